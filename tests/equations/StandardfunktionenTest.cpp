// The built-in functions and constants at their boundaries.

#include "ParserFixture.h"

#include "equations/CodeIntern.h"
#include "equations/Standardfunktionen.h"

#include <cmath>
#include <string>
#include <vector>

namespace vorlenz::testing {
namespace {

// One expected outcome: the value is checked only when the expected error code is 0.
struct Fall {
    const char* Text;
    double Erwartet;
    std::uint8_t Rechenfehler;
};

// Checks translation, then the error code, then the value within a relative tolerance of
// 1e-12·max(1, |expected|); for an expected 9 that allows 9e-12. When an error code is expected,
// the value must be exactly Fehlerwert.
void Pruefe(const Fall& F, const TErgebnis& E)
{
    ASSERT_TRUE(E.Uebersetzt) << F.Text << " error " << int(E.Syntaxfehler);
    EXPECT_EQ(int(E.Rechenfehler), int(F.Rechenfehler)) << F.Text;
    if (F.Rechenfehler == 0) {
        EXPECT_NEAR(E.Wert, F.Erwartet, 1e-12 * std::max(1.0, std::fabs(F.Erwartet))) << F.Text;
    } else {
        EXPECT_EQ(E.Wert, Fehlerwert) << F.Text;
    }
}

TEST_F(ParserTest, BuiltInsOfOneAndTwoArguments)
{
    // The cases expect 0 for SIN(1E19) and COS(-1E19) but the library value for SIN(9E18). They
    // expect TANH(710) to overflow while TANH(709) gives 1. The MOD and DIV cases expect both
    // arguments cut to integers first: MOD(7,9;3,2) is 7 mod 3 = 1, a divisor of 0,5 becomes 0 and
    // fails, remainders take the dividend's sign, and DIV(7,9;-2,5) = −3. FIFZE picks its first
    // value when the third argument is 0. FIFGE picks its first value when the third argument is
    // at least the fourth.
    const Fall Faelle[] = {
        {"SIN(PI/2)", 1, 0},          {"COS(0)", 1, 0},             {"SIN(1E19)", 0, 0},
        {"COS(-1E19)", 0, 0},         {"SIN(9E18)", std::sin(9E18), 0},
        {"ARCTAN(1)", std::atan(1.0), 0}, {"ARCTAN(-1E30)", std::atan(-1E30), 0},
        {"SINH(1)", std::sinh(1.0), 0}, {"COSH(1)", std::cosh(1.0), 0}, {"TANH(1)", std::tanh(1.0), 0},
        {"SINH(710)", 0, RechenfehlerUeberlauf}, {"COSH(-710)", 0, RechenfehlerUeberlauf},
        {"TANH(710)", 0, RechenfehlerUeberlauf}, {"TANH(709)", 1, 0},
        {"LN(E)", 1, 0},              {"LN(0)", 0, RechenfehlerBereich}, {"LN(-1)", 0, RechenfehlerBereich},
        {"EXP(0)", 1, 0},             {"EXP(709)", std::exp(709.0), 0}, {"EXP(710)", 0, RechenfehlerUeberlauf},
        {"EXP(-1000)", 0, 0},
        {"SQR(3)", 9, 0},             {"QUADRAT(-3)", 9, 0},        {"SQR(1E36*1E36*1E36*1E36*1E36)", 0, RechenfehlerUeberlauf},
        {"SQRT(0)", 0, 0},            {"WURZEL(2,25)", 1.5, 0},     {"SQRT(-0,0001)", 0, RechenfehlerBereich},
        {"ABS(-3)", 3, 0},            {"ABS(3)", 3, 0},
        {"SIGN(-0,0)", 0, 0},         {"SIGN(-3)", -1, 0},          {"SIGN(0,001)", 1, 0},
        {"INT(-2,7)", -2, 0},         {"INT(2,7)", 2, 0},
        {"MAX(1;1)", 1, 0},           {"MIN(1;1)", 1, 0},           {"MAX(1;2)", 2, 0},
        {"MIN(1;2)", 1, 0},           {"MAX(-A;C)", -2, 0},
        {"MOD(7;3)", 1, 0},           {"MOD(-7;3)", -1, 0},         {"MOD(7;-3)", 1, 0},
        {"MOD(-7;-3)", -1, 0},        {"MOD(6;3)", 0, 0},           {"MOD(7,9;3,2)", 1, 0},
        {"MOD(5;0,5)", 0, RechenfehlerDivision}, {"MOD(5;0)", 0, RechenfehlerDivision},
        {"DIV(-7;2)", -3, 0},         {"DIV(7;2)", 3, 0},           {"DIV(7,9;-2,5)", -3, 0},
        {"DIV(5;0,5)", 0, RechenfehlerDivision},
        {"NOISE(0)", 0, 0},
        {"FIFZE(1;2;0)", 1, 0},       {"FIFZE(1;2;0,001)", 2, 0},   {"SWITCH(1;2;(A-2))", 1, 0},
        {"FIFGE(1;2;3;3)", 1, 0},     {"FIFGE(1;2;2;3)", 2, 0},     {"CLIP(A;B;4;3)", 2, 0},
    };
    for (const auto& F : Faelle)
        Pruefe(F, Rechne(F.Text));
    // TAN(PI/2) does not fail: the cosine of the double nearest to pi/2 is tiny, not 0.
    const TErgebnis Tan = Rechne("TAN(PI/2)");
    EXPECT_EQ(Tan.Rechenfehler, 0);
    // The tolerance of 1e3 is tiny next to a result near 1.6e16.
    EXPECT_NEAR(Tan.Wert, 1.633123935319537e16, 1e3);
    EXPECT_NEAR(Rechne("TAN(PI/4)").Wert, 1.0, 1e-15);
}

struct ZeitFall {
    const char* Text;
    double Zeit;
    double Dt;
    double Erwartet;
    std::uint8_t Rechenfehler;
};

TEST_F(ParserTest, TimeDependentBuiltInsReadZeitAndDt)
{
    // RAMP(slope;start) is expected to be 0 up to the start and slope·(ZEIT − start) after it: at
    // 12 that is 2·(12 − 10) = 4. The second pulse, at 12,6, is expected only at 13.
    const ZeitFall Faelle[] = {
        {"RAMP(2;10)", 10, 1, 0, 0},      {"RAMP(2;10)", 12, 1, 4, 0},
        {"RAMPE(2;10)", 9, 1, 0, 0},      {"RAMP(-1;0)", 5, 1, -5, 0},
        // period 0 or a pulse counter beyond 32 bits
        {"PULSE(5;3;0)", 3, 1, 0, RechenfehlerUeberlauf},
        {"PULSE(5;3;0)", 2, 1, 0, 0},
        {"PULSE(5;0;1E-30)", 1E3, 1, 0, RechenfehlerUeberlauf},
        // off the time grid: the first instant is caught by both neighbours
        {"PULSE(5;2,6;10)", 1, 1, 0, 0}, {"PULSE(5;2,6;10)", 2, 1, 5, 0},
        {"PULSE(5;2,6;10)", 3, 1, 5, 0}, {"PULSE(5;2,6;10)", 4, 1, 0, 0},
        {"PULSE(5;2,6;10)", 12, 1, 0, 0}, {"PULSE(5;2,6;10)", 13, 1, 5, 0},
        {"PULSE(5;2,6;10)", 14, 1, 0, 0},
        // DT 0,5 on the grid
        {"IMPULS(2;1;1)", 0.5, 0.5, 0, 0}, {"IMPULS(2;1;1)", 1, 0.5, 2, 0},
        {"IMPULS(2;1;1)", 1.5, 0.5, 0, 0}, {"IMPULS(2;1;1)", 2, 0.5, 2, 0},
    };
    // ZEIT and DT are set before each text is translated and evaluated. The values are compared
    // exactly, not with a tolerance.
    for (const auto& F : Faelle) {
        P.SetzeKonstante(P.Zeit, F.Zeit);
        P.SetzeKonstante(P.Dt, F.Dt);
        const TErgebnis E = Rechne(F.Text);
        ASSERT_TRUE(E.Uebersetzt) << F.Text;
        EXPECT_EQ(int(E.Rechenfehler), int(F.Rechenfehler)) << F.Text << " at " << F.Zeit;
        if (F.Rechenfehler == 0) {
            EXPECT_EQ(E.Wert, F.Erwartet) << F.Text << " at " << F.Zeit;
        }
    }
}

TEST_F(ParserTest, PulseOnTheGridGivesItsHeightOncePerPeriod)
{
    // Height 5, first at 3, period 10, with the fixture's DT of 1. Over ZEIT 0 to 30 this gives
    // pulses at 3, 13 and 23 and 0 everywhere else.
    TCode Code = P.Uebersetze("PULSE(5;3;10)");
    std::vector<int> Impulse;
    for (int Zeit = 0; Zeit <= 30; ++Zeit) {
        P.SetzeKonstante(P.Zeit, Zeit);
        const double Wert = P.Berechne(Code);
        ASSERT_EQ(P.Rechenfehler, 0);
        if (Wert != 0) {
            EXPECT_EQ(Wert, 5);
            Impulse.push_back(Zeit);
        }
    }
    EXPECT_EQ(Impulse, (std::vector<int>{3, 13, 23}));
}

TEST_F(ParserTest, NoiseDrawsFromTheGivenSource)
{
    TCode Code = P.Uebersetze("ZUFALL(1)");
    // Matching each draw to a second source seeded 12345 ties this test to the fixture's source
    // having that seed and being drawn once per evaluation. NOISE(10) scales the next draw by 10.
    platform::RandomSource Vergleich{12345};
    for (int i = 0; i < 100; ++i) {
        const double Wert = P.Berechne(Code);
        EXPECT_EQ(P.Rechenfehler, 0);
        EXPECT_GE(Wert, 0.0);
        EXPECT_LT(Wert, 1.0);
        EXPECT_EQ(Wert, Vergleich.Next());
    }
    EXPECT_EQ(P.Berechne(P.Uebersetze("NOISE(10)")), Vergleich.Next() * 10);
}

// Simulates the history the simulator keeps: X has the value 100 + k at start + k * DT, and
// the entry of a step is appended after that step's evaluations.
TEST_F(ParserTest, DelayReadsTheHistoryRelativeToTheStartTime)
{
    TCode Code = P.Uebersetze("ALTERWERT(X;2;7)");
    ASSERT_FALSE(Code.Leer());
    // Two start times show that the delay is counted from the start time, not from zero.
    for (const double Start : {0.0, 10.0}) {
        HistorieX.clear();
        P.SetzeStartzeit(Start);
        P.SetzeKonstante(P.Dt, 1.0);
        std::vector<double> Werte;
        for (int k = 0; k < 6; ++k) {
            P.SetzeKonstante(P.Zeit, Start + k);
            X = 100 + k;
            Werte.push_back(P.Berechne(Code));
            ASSERT_EQ(P.Rechenfehler, 0);
            HistorieX.push_back(tRR{X});
        }
        // With delay 2 and DT 1, steps 0 and 1 have no entry two steps back and give the initial
        // value 7. Step k ≥ 2 reads entry k − 2, which is 100 + k − 2.
        EXPECT_EQ(Werte, (std::vector<double>{7, 7, 100, 101, 102, 103})) << "start " << Start;
    }
}

TEST_F(ParserTest, DelayShorterThanDtFails)
{
    P.SetzeKonstante(P.Dt, 1.0);
    // A delay below DT or a negative delay gives RechenfehlerAlterWert.
    const Fall Faelle[] = {
        {"ALTERWERT(X;0,5;7)", 0, RechenfehlerAlterWert},
        {"ALTERWERT(X;1;7)", 7, 0}, // a delay equal to DT is accepted
        {"ALTERWERT(X;-1;7)", 0, RechenfehlerAlterWert},
    };
    for (const auto& F : Faelle)
        Pruefe(F, Rechne(F.Text));
}

TEST_F(ParserTest, DelayNeverReadsOutsideItsHistory)
{
    // At ZEIT 50 with delay 2 the wanted entry is 48, but only two exist. The expected 2 and 1 are
    // the newest and oldest recorded entries. C has no history, so only the initial value 7 comes
    // back.
    TCode Code = P.Uebersetze("ALTERWERT(X;2;7)");
    P.SetzeKonstante(P.Zeit, 50);
    EXPECT_EQ(P.Berechne(Code), 7) << "empty history";
    HistorieX = {tRR{1}, tRR{2}};
    EXPECT_EQ(P.Berechne(Code), 2) << "entry 48 was never recorded";
    P.SetzeKonstante(P.Dt, 0.0);
    EXPECT_EQ(P.Berechne(Code), 2);
    P.SetzeKonstante(P.Dt, -1.0);
    EXPECT_EQ(P.Berechne(Code), 1);
    EXPECT_EQ(P.Rechenfehler, 0);
    TCode OhneHistorie = P.Uebersetze("ALTERWERT(C;2;7)");
    EXPECT_EQ(P.Berechne(OhneHistorie), 7);
}

TEST_F(ParserTest, DelayEvaluatesTheInitialValueBeforeTheDelay)
{
    // Both arguments fail; the initial value is evaluated first, so its code is reported.
    const TErgebnis E = Rechne("ALTERWERT(X;1/0;LN(0))");
    // The 1/0 in the delay would give a different code, so RechenfehlerBereich shows that LN(0)
    // ran first.
    EXPECT_EQ(E.Rechenfehler, RechenfehlerBereich);
}

TEST_F(ParserTest, BuiltInsAreRegisteredInTheirOrder)
{
    // Bezeichnerliste is expected in registration order: ZEIT and DT first, aliases right after
    // their function, PI and E last. PI and E hold the doubles nearest pi and e; ZEIT starts at 0
    // and DT at 1.
    std::vector<std::string> Namen;
    for (const auto& B : P.Bezeichnerliste())
        Namen.push_back(B->Name);
    const std::vector<std::string> Erwartet = {
        "ZEIT", "DT", "SIN", "COS", "TAN", "ARCTAN", "SINH", "COSH", "TANH", "LN", "EXP", "SQR",
        "QUADRAT", "SQRT", "WURZEL", "ABS", "SIGN", "NOISE", "ZUFALL", "INT", "MAX", "MIN", "RAMP",
        "RAMPE", "MOD", "DIV", "PULSE", "IMPULS", "SWITCH", "FIFZE", "CLIP", "FIFGE", "WENN", "IF",
        "XTBF", "TABELLE", "ALTERWERT", "PI", "E"};
    EXPECT_EQ(Namen, Erwartet);
    EXPECT_EQ(P.SucheBezeichner("PI")->Wert, 3.141592653589793);
    EXPECT_EQ(P.SucheBezeichner("E")->Wert, 2.718281828459045);
    EXPECT_EQ(P.Zeit->Wert, 0.0);
    EXPECT_EQ(P.Dt->Wert, 1.0);
}

// A built-in that is one of the language's operations must have an instruction of its own, or
// the compiler would silently call it instead of running it inline.
TEST_F(ParserTest, BuiltInsThatAreOperationsHaveTheirOwnInstruction)
{
    using operation::TArt;
    int Inline = 0;
    for (const auto& B : P.Bezeichnerliste()) {
        // Keine marks a built-in that is called rather than run inline. For the others,
        // AufDemStapel must map the kind to an instruction other than TOp::Ende.
        const TArt Art = Standard::Operation(*B);
        if (Art == TArt::Keine)
            continue;
        ++Inline;
        EXPECT_NE(detail::AufDemStapel(Art), detail::TOp::Ende) << B->Name;
    }
    EXPECT_EQ(Inline, 15); // LN, EXP, SQR, QUADRAT, SQRT, WURZEL, ABS, SIGN, INT, MAX, MIN, SWITCH, FIFZE, CLIP, FIFGE
    // FIFGE shares CLIP's kind, while SIN and WENN are not inline operations.
    EXPECT_EQ(Standard::Operation(*P.SucheBezeichner("FIFGE")), TArt::Clip);
    EXPECT_EQ(Standard::Operation(*P.SucheBezeichner("QUADRAT")), TArt::Quadrat);
    EXPECT_EQ(Standard::Operation(*P.SucheBezeichner("SIN")), TArt::Keine);
    EXPECT_EQ(Standard::Operation(*P.SucheBezeichner("WENN")), TArt::Keine);
}

} // namespace
} // namespace vorlenz::testing
