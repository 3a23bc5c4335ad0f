// Compiling into an existing code, names read across comments and window ends, many names
// cleared and declared again, and texts far longer than the parser's usual working storage.

#include "ParserFixture.h"

#include "equations/Tabelle.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlenz::testing {
namespace {

// Compares doubles by their bit patterns, so two results match only if they are identical to the
// last bit; two NaNs with the same bits also count as equal, which operator== would never accept.
std::uint64_t Bits(double Wert) { return std::bit_cast<std::uint64_t>(Wert); }

// Gives every case data to read: a three-point table for TABELLE, stored earlier values of X, and
// values of X, A and the constant Zeit set here over those of the base fixture.
class UebersetzeAnOrtTest : public ParserTest {
protected:
    UebersetzeAnOrtTest()
    {
        // The points are (0,0), (10,100) and (20,400), each y the square of its x.
        for (const double Xw : {0.0, 10.0, 20.0}) {
            TPunkt Punkt;
            Punkt.Setze(Xw, Xw * Xw);
            Tabelle.push_back(Punkt);
        }
        HistorieX = {tRR{1.5}, tRR{2.5}, tRR{3.5}, tRR{4.5}};
        X = 5.5;
        A = 7.25;
        P.SetzeKonstante(P.Zeit, 3);
    }

    // One evaluation as its raw bits plus the parser's Rechenfehler code, so that runs can be
    // compared exactly, error codes included.
    struct TWert {
        std::uint64_t Bits = 0;
        std::uint8_t Rechenfehler = 0;
    };
    // Both evaluations of a code, which must agree with each other.
    TWert Werte(const TCode& Code, const std::string& Text)
    {
        // Rechenfehler of the fast evaluation is saved before BerechneExakt runs, because that
        // call sets P.Rechenfehler again; both evaluations must leave the same code and
        // bit-identical values.
        const double Schnell = P.Berechne(Code);
        const std::uint8_t Fehler = P.Rechenfehler;
        const double Exakt = P.BerechneExakt(Code);
        EXPECT_EQ(P.Rechenfehler, Fehler) << Text;
        EXPECT_EQ(::vorlenz::testing::Bits(Exakt), ::vorlenz::testing::Bits(Schnell)) << Text;
        // Callers get the fast result; it has just been checked to equal the exact one.
        return {::vorlenz::testing::Bits(Schnell), Fehler};
    }

    // Handed to Uebersetze only for cases with MitTabelle set; the other cases pass nullptr.
    TPunktListe Tabelle;
};

// Each case compiles Text twice: once into a new code as the reference, and once in place into
// Ziel, which first holds the program of Vorher or nothing at all. Error flag, error code, error
// position, emptiness and both evaluations must match.
TEST_F(UebersetzeAnOrtTest, CompilingIntoACodeGivesTheSameProgramAndOutcomeAsANewCode)
{
    // The long text serves as the old content being replaced by a short text, and as the new
    // content replacing a short one, so in-place compiling is tried both growing and shrinking the
    // code.
    const std::string Gross =
        "WENN(A<B;SIN(A)*COS(B)+MAX(A;B)/3;LN(B)-A^2)+CLIP(A;B;C;X)+ALTERWERT(X;2;0)*(A+B)/(C-X)";
    const struct {
        const char* Vorher; // held by the code before; nullptr: an empty code
        std::string Text;
        bool MitTabelle;
    } Faelle[] = {
        {nullptr, "A*B+C", false},
        {Gross.c_str(), "A+1", false},
        {"B", Gross, false},
        {"A", "1/(B-3)+A", false}, // evaluation error
        {"A*B", "2*TABELLE((A*2))", true},
        {"TABELLE(A)()", "X-TABELLE(A)()", false},
        {"WENN(A>B;1;2)", "ALTERWERT(X;2;A)+ALTERWERT(B;1;C)", false},
        {"ALTERWERT(X;2;0)", "A^0,5-PI", false},
        // failed compilations leave the code empty
        {nullptr, "A+Q", false},
        {Gross.c_str(), "A+Q", false},
        {"A*B", "", false},
        {"A*B", "TABELLE(A)+1", true},
        {"A*B", "SIN(A;B)", false},
        {"A*B", "A {offen", false},
    };
    // Keeps both codes and the value of each successful case, so they can be evaluated again after
    // later compilations.
    struct TErgebnisAnOrt {
        TCode Ziel;
        TCode Referenz;
        TWert Wert;
        std::string Text;
    };
    std::vector<TErgebnisAnOrt> Ergebnisse;
    for (const auto& F : Faelle) {
        const TPunktListe* Punkte = F.MitTabelle ? &Tabelle : nullptr;
        TCode Ziel;
        // Ziel must really hold a program before the case, otherwise the case would not test
        // replacing an existing one.
        if (F.Vorher != nullptr) {
            P.Uebersetze(Ziel, F.Vorher);
            ASSERT_FALSE(Ziel.Leer()) << F.Vorher;
        }
        // The reference runs first and its error state is copied out, because the in-place compile
        // below overwrites P.Fehler, P.Syntaxfehler and P.Tokenanfang.
        TCode Referenz = P.Uebersetze(F.Text, Punkte);
        const bool Fehler = P.Fehler;
        const std::uint8_t Syntaxfehler = P.Syntaxfehler;
        const std::int32_t Tokenanfang = P.Tokenanfang;

        P.Uebersetze(Ziel, F.Text, Punkte);
        EXPECT_EQ(P.Fehler, Fehler) << F.Text;
        EXPECT_EQ(int(P.Syntaxfehler), int(Syntaxfehler)) << F.Text;
        EXPECT_EQ(P.Tokenanfang, Tokenanfang) << F.Text;
        // A failed in-place compile must leave Ziel empty even when it held the program of Vorher,
        // and a successful one must never leave it empty.
        EXPECT_EQ(Ziel.Leer(), Referenz.Leer()) << F.Text;
        EXPECT_EQ(Ziel.Leer(), Fehler) << F.Text;
        if (Fehler)
            continue;

        // The reference is evaluated first; its value and error code are what the in-place code
        // must match, including the case marked as an evaluation error.
        const TWert Erwartet = Werte(Referenz, F.Text);
        const TWert Wert = Werte(Ziel, F.Text);
        EXPECT_EQ(Wert.Bits, Erwartet.Bits) << F.Text;
        EXPECT_EQ(int(Wert.Rechenfehler), int(Erwartet.Rechenfehler)) << F.Text;
        Ergebnisse.push_back({std::move(Ziel), std::move(Referenz), Erwartet, F.Text});
    }
    // Eight cases compile and the six after the comment about failed compilations do not; the
    // count catches a case that fails unexpectedly and is skipped by the continue.
    ASSERT_EQ(Ergebnisse.size(), 8u);

    // Every code compiled since, into new codes or in place, used the parser's working storage
    // again; the earlier codes hold their own programs.
    TCode Spaeter;
    // Compiles into a further code and then into a fresh one, both reusing the working storage.
    // The final check expects C*C-1 to be 15, which holds only with C at 4.
    P.Uebersetze(Spaeter, "C*C-1+Gr\xF6\xDF" "e");
    EXPECT_EQ(P.Berechne(P.Uebersetze("A-B")), A - B);
    // Both codes of every stored case must still give their recorded bits and error code; this
    // would fail if they still referred to the reused storage.
    for (const TErgebnisAnOrt& E : Ergebnisse) {
        for (const TCode* Code : {&E.Ziel, &E.Referenz}) {
            const TWert Wert = Werte(*Code, E.Text);
            EXPECT_EQ(Wert.Bits, E.Wert.Bits) << E.Text;
            EXPECT_EQ(int(Wert.Rechenfehler), int(E.Wert.Rechenfehler)) << E.Text;
        }
    }
    // Spaeter is checked only after all the evaluations above, so they must not have disturbed it
    // either.
    EXPECT_EQ(P.Berechne(Spaeter), 15 + Groesse);
}

// Each case reads Text through a window of Fenster characters. A comment in braces may split a
// name, and the name goes on behind it. A blank, a brace right after a comment, or the end of the
// window ends the name. Tokenanfang counts from 1: an error at the very first character reports 1.
TEST_F(ParserTest, NamesGoOnBehindACommentAndEndAtTheWindow)
{
    // Groesse is declared as Windows-1252 "Größe".
    const struct {
        std::string Text;
        std::size_t Fenster;
        std::uint8_t Syntaxfehler;
        std::int32_t Tokenanfang;
        double Wert;
    } Faelle[] = {
        {"Gr{x}\xF6\xDF" "e", Lesefenster, 0, 0, 42},
        {"gr\xF6\xDF{ein Kommentar}E + 1", Lesefenster, 0, 0, 43},
        {"G{}r{}\xF6{}\xDF{}e{}", Lesefenster, 0, 0, 42},
        {"A{x}B{y}", Lesefenster, FehlerBezeichner, 1, 0}, // one name "AB"
        {"Gr{x} \xF6\xDF" "e", Lesefenster, FehlerBezeichner, 1, 0},
        {"Gr{x}{y}\xF6\xDF" "e", Lesefenster, FehlerBezeichner, 1, 0}, // "{" right after "}" is no comment
        {"AB", 1, 0, 0, 2},
        {"Gr\xF6\xDF" "e", 4, FehlerBezeichner, 1, 0},
        {std::string(251, ' ') + "Gr\xF6\xDF" "e", Lesefenster, 0, 0, 42},
        {std::string(252, ' ') + "Gr\xF6\xDF" "e", Lesefenster, FehlerBezeichner, 253, 0},
        {std::string(249, ' ') + "Gr{x}\xF6\xDF" "e", Lesefenster, FehlerBezeichner, 250, 0},
    };
    // Rechne compiles with the given window and then evaluates; the error position is checked only
    // for failing cases, and the value only for cases that compile.
    for (const auto& F : Faelle) {
        const TErgebnis E = Rechne(F.Text, nullptr, F.Fenster);
        EXPECT_EQ(int(E.Syntaxfehler), int(F.Syntaxfehler)) << F.Text;
        if (F.Syntaxfehler != 0) {
            EXPECT_EQ(E.Tokenanfang, F.Tokenanfang) << F.Text;
            continue;
        }
        EXPECT_EQ(E.Wert, F.Wert) << F.Text;
    }
}

// The stem followed by the decimal index, e.g. Name("Wert", 12) gives "Wert12".
std::string Name(const char* Stamm, std::size_t i) { return Stamm + std::to_string(i); }

// Declares 150 names and looks each one up in a different case. Then it clears them, declares
// every third name again at a new address, adds 150 fresh names, and checks which names are still
// found.
TEST_F(ParserTest, ManyNamesAreFoundBeforeAndAfterClearingAndDeclaringAgain)
{
    // More names than the index's first size, some declared in lower case with an umlaut.
    constexpr std::size_t Anzahl = 150;
    // The vectors are sized once and never resized, so the addresses given to DeklariereVariable
    // stay valid for the whole test.
    std::vector<double> Alt(Anzahl), Neu(Anzahl);
    for (std::size_t i = 0; i < Anzahl; ++i) {
        Alt[i] = 0.5 + static_cast<double>(i);
        Neu[i] = -1000.0 - static_cast<double>(i);
        // Odd indices get the umlaut stem and even ones "Wert"; the lookups below use the other
        // case of each stem, including the upper-case umlaut.
        P.DeklariereVariable(Name(i % 2 ? "m\xE4nge" : "Wert", i), &Alt[i], nullptr, nullptr);
    }
    for (std::size_t i = 0; i < Anzahl; ++i) {
        EXPECT_EQ(Rechne(Name(i % 2 ? "M\xC4NGE" : "wert", i)).Wert, Alt[i]) << i;
    }
    EXPECT_EQ(Rechne("A+B+Gr\xF6\xDF" "e").Wert, 47) << "names declared before the index grew";
    TCode Frueher = P.Uebersetze("WERT10*2+M\xC4NGE11");
    ASSERT_FALSE(Frueher.Leer());
    // Index 150 is one past the last declared name, so this gives the unknown-name error; its code
    // and position later serve as the reference for cleared names.
    const TErgebnis Unbekannt = Rechne("1 + Wert" + std::to_string(Anzahl));
    EXPECT_EQ(Unbekannt.Syntaxfehler, FehlerBezeichner);

    // Clears every declared name, the base fixture's included; built-ins stay, and codes compiled
    // earlier keep reading their old addresses.
    P.LoescheVariablen();
    EXPECT_TRUE(P.Variablen().empty());
    // Every third name again at another address, in reverse order; then names never seen
    // before, which take over the cleared names' symbols.
    for (std::size_t i = Anzahl; i-- > 0;)
        if (i % 3 == 0)
            P.DeklariereVariable(Name(i % 2 ? "m\xE4nge" : "Wert", i), &Neu[i], nullptr, nullptr);
    // Also sized once, so the fresh names' addresses stay valid.
    std::vector<double> Frisch(Anzahl);
    for (std::size_t i = 0; i < Anzahl; ++i) {
        Frisch[i] = 3.0 * static_cast<double>(i);
        P.DeklariereVariable(Name("Frisch", i), &Frisch[i], nullptr, nullptr);
    }

    for (std::size_t i = 0; i < Anzahl; ++i) {
        const TErgebnis E = Rechne(Name(i % 2 ? "M\xC4NGE" : "wert", i));
        // Only multiples of 3 were declared again; every other name must fail with
        // FehlerBezeichner and must not compile at all.
        if (i % 3 == 0) {
            EXPECT_EQ(E.Wert, Neu[i]) << i;
        } else {
            EXPECT_FALSE(E.Uebersetzt) << i;
            EXPECT_EQ(E.Syntaxfehler, FehlerBezeichner) << i;
        }
        EXPECT_EQ(Rechne(Name("frisch", i)).Wert, Frisch[i]) << i;
    }
    // 10 is not a multiple of 3, so Wert10 stays cleared; it must fail with the same code and
    // position as the never-declared Wert150.
    const TErgebnis Geloescht = Rechne("1 + Wert10");
    EXPECT_EQ(Geloescht.Syntaxfehler, Unbekannt.Syntaxfehler);
    EXPECT_EQ(Geloescht.Tokenanfang, Unbekannt.Tokenanfang);
    // A and Groesse came from the base fixture and are gone after the clearing, while ZEIT and PI
    // stay.
    EXPECT_EQ(Rechne("A").Syntaxfehler, FehlerBezeichner);
    EXPECT_EQ(Rechne("Gr\xF6\xDF" "e").Syntaxfehler, FehlerBezeichner);
    EXPECT_EQ(Rechne("ZEIT+PI").Syntaxfehler, 0) << "built-ins stay";
    // Code compiled before the clearing still reads the old addresses.
    EXPECT_EQ(P.Berechne(Frueher), Alt[10] * 2 + Alt[11]);
}

// Sums 5000 names with values 1/(i+1) in 100 bracketed groups of 50. The text is compiled with a
// window as long as itself, so it is read in full.
TEST_F(ParserTest, AVeryLongAssembledTextCompilesAndLeavesTheParserUsable)
{
    // 5000 names summed in groups of 50: the tree stays far below the nesting limit.
    constexpr std::size_t Anzahl = 5000, Gruppe = 50;
    std::vector<double> Werte(Anzahl);
    for (std::size_t i = 0; i < Anzahl; ++i) {
        Werte[i] = 1.0 / static_cast<double>(i + 1);
        P.DeklariereVariable(Name("Gr\xF6\xDF" "e_", i), &Werte[i], nullptr, nullptr);
    }
    std::string Text;
    double Erwartet = 0.0;
    // Group 0 starts with "(" and every later group with "+(", so the text reads
    // (n0+…+n49)+(n50+…)+….
    for (std::size_t g = 0; g < Anzahl / Gruppe; ++g) {
        Text += g == 0 ? "(" : "+(";
        double Summe = 0.0;
        for (std::size_t j = 0; j < Gruppe; ++j) {
            const std::size_t i = g * Gruppe + j;
            Text += (j == 0 ? "" : "+") + Name("gr\xF6\xDF" "e_", i);
            // Summe and Erwartet add in the same order and grouping as the brackets of the text; a
            // different order could change the last bits and fail the bit-exact checks.
            Summe = j == 0 ? Werte[i] : Summe + Werte[i];
        }
        Text += ")";
        Erwartet = g == 0 ? Summe : Erwartet + Summe;
    }
    // Ensures the text is far longer than the usual window.
    ASSERT_GT(Text.size(), 50000u);

    // Lang starts with a one-name program, so compiling the long text in place has to grow it.
    TCode Lang = P.Uebersetze("A");
    P.Uebersetze(Lang, Text, nullptr, Text.size());
    ASSERT_FALSE(Lang.Leer()) << int(P.Syntaxfehler) << " at " << P.Tokenanfang;
    EXPECT_EQ(Bits(P.Berechne(Lang)), Bits(Erwartet));
    EXPECT_EQ(Bits(P.BerechneExakt(Lang)), Bits(Erwartet));

    // Short texts after it, into a new code and in place into the long one.
    const TErgebnis Kurz = Rechne("A*B+gr\xF6\xDF" "e_4999");
    EXPECT_EQ(Kurz.Wert, 6 + Werte[4999]);
    TCode Klein = P.Uebersetze("Gr\xF6\xDF" "e-2");
    EXPECT_EQ(P.Berechne(Klein), 40);
    // The long program must be unchanged after two later compilations reused the working storage.
    EXPECT_EQ(Bits(P.Berechne(Lang)), Bits(Erwartet));
    EXPECT_EQ(Bits(P.BerechneExakt(Lang)), Bits(Erwartet));
    // Shrinks Lang in place again; with the comment skipped, B/A must give 1.5.
    P.Uebersetze(Lang, "B{x}/A");
    EXPECT_EQ(P.Berechne(Lang), 1.5);
    EXPECT_EQ(P.Berechne(Klein), 40);
    // The same text read through the usual window stops inside it.
    EXPECT_TRUE(P.Uebersetze(Text).Leer());
}

} // namespace
} // namespace vorlenz::testing
