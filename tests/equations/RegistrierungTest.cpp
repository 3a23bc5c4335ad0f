// Internal consistency checks: a faulty registration or misuse shows its box and ends the
// program, which the parser signals with TInternerFehler.

#include "equations/Parser.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorlenz {
namespace {

// Stub callbacks, one for each registration signature. Their return values are never checked here;
// they only give each Registriere call a function of the right type.
double Eins(TParser&, double) { return 1; }
double Zwei(TParser&, double, double) { return 2; }
double Drei(TParser&, double, double, double) { return 3; }
double Vier(TParser&, double, double, double, double) { return 4; }
double Tab(TParser&, const TPunktListe*, double) { return 5; }
double Alt(TParser&, const tRRListe*, double, double, double, double, double) { return 6; }

TEST(RegistrierungTest, AKnownNameEndsTheProgramWithItsMessage)
{
    // Each case pairs one misuse of the registration interface with the exact text expected in its
    // error box. The texts are compared character for character, so they must match exactly.
    const struct {
        std::function<void(TParser&)> Registriere;
        const char* Meldung;
    } Faelle[] = {
        {[](TParser& P) { P.RegistriereFunktion1("SIN", Eins); }, "Innterner Fehler 10!"},
        {[](TParser& P) { P.RegistriereFunktion2("PI", Zwei); }, "Interner Fehler  11!"},
        {[](TParser& P) { P.RegistriereFunktion3("ZEIT", Drei); }, "Interner Fehler 13!"},
        {[](TParser& P) { P.RegistriereFunktion4("CLIP", Vier); }, "Interner Fehler 14!"},
        {[](TParser& P) { P.RegistriereWenn("IF"); }, "Interner Fehler 15!"},
        {[](TParser& P) { P.RegistriereTabelle("XTBF", Tab); }, "Interner Fehler 15!"},
        {[](TParser& P) { P.RegistriereAlterWert("ALTERWERT", Alt); }, "Interner Fehler 15!"},
        {[](TParser& P) { P.RegistriereKonstante("E", 1); }, "Interner Fehler 16!"},
        {[](TParser& P) { P.SetzeKonstante(nullptr, 1); }, "Interner Fehler 17!"},
        {[](TParser& P) { P.SetzeKonstante(P.SucheBezeichner("SIN"), 1); }, "Interner Fehler 18!"},
    };
    // Each case gets a fresh parser with the default built-ins, so names such as SIN, PI, ZEIT, IF
    // and E are already taken. No registration from an earlier case can leak into a later one.
    for (const auto& F : Faelle) {
        platform::testing::ScriptedMessages Meldungen;
        platform::RandomSource Zufall{1};
        TParser P{Meldungen, Zufall};
        // A misuse must both throw TInternerFehler and leave exactly one box behind, an error box
        // with only an OK button.
        EXPECT_THROW(F.Registriere(P), TInternerFehler) << F.Meldung;
        ASSERT_EQ(Meldungen.Shown.size(), 1u) << F.Meldung;
        EXPECT_EQ(Meldungen.Shown[0].Text, F.Meldung);
        EXPECT_EQ(Meldungen.Shown[0].Type, platform::TMsgDlgType::mtError);
        EXPECT_EQ(Meldungen.Shown[0].Buttons, platform::mbOK);
    }
}

TEST(RegistrierungTest, RegisteredFunctionsAreCalledWithTheirArgumentsInOrder)
{
    platform::testing::ScriptedMessages Meldungen;
    platform::RandomSource Zufall{1};
    // Built-ins are left out, so only the functions registered below are known. This is why SIN is
    // expected to fail to translate.
    TParser P{Meldungen, Zufall, /*MitStandardfunktionen=*/false};
    P.RegistriereFunktion2("DIFF", [](TParser&, double A, double B) { return A - B; });
    P.RegistriereFunktion3("F3", [](TParser&, double A, double B, double C) { return A * 100 + B * 10 + C; });
    P.RegistriereFunktion4("F4", [](TParser&, double A, double B, double C, double D) {
        return A * 1000 + B * 100 + C * 10 + D;
    });
    // FEHL sets a code of its own and returns Fehlerwert. The later expectations show that the
    // code reaches Rechenfehler unchanged and that the sum evaluates to Fehlerwert + Fehlerwert.
    P.RegistriereFunktion1("FEHL", [](TParser& Q, double) {
        Q.Rechenfehler = 9;
        return Fehlerwert;
    });
    P.RegistriereKonstante("k", 4); // constants are stored in upper case
    // Arguments are separated by semicolons. F3 and F4 weigh their arguments by position:
    // F3(1;2;3) = 1·100 + 2·10 + 3 = 123, so a swapped argument order would change the digits.
    EXPECT_EQ(P.Berechne(P.Uebersetze("DIFF(5;2)")), 3);
    EXPECT_EQ(P.Berechne(P.Uebersetze("F3(1;2;3)")), 123);
    // K finds the constant registered as "k", with value 4, giving 1234.
    EXPECT_EQ(P.Berechne(P.Uebersetze("F4(1;2;3;K)")), 1234);
    EXPECT_EQ(P.Berechne(P.Uebersetze("FEHL(1) + 1")), Fehlerwert + Fehlerwert);
    EXPECT_EQ(P.Rechenfehler, 9) << "codes without a text pass through";
    // An empty TCode marks a failed translation.
    EXPECT_TRUE(P.Uebersetze("SIN(1)").Leer());
    // None of these calls may show a message.
    EXPECT_TRUE(Meldungen.Shown.empty());
}

} // namespace
} // namespace vorlenz
