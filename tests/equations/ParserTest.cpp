// The language: reader, grammar, error recording, evaluation rules.

#include "ParserFixture.h"

#include <cmath>
#include <string>

namespace vorlenz::testing {
namespace {

struct WertFall {
    const char* Text;
    double Erwartet;
};

TEST_F(ParserTest, EvaluatesExpressions)
{
    const double Pi = 3.141592653589793;
    // With A=2, B=3, C=-4: "^" groups to the right (2^3^2 is 2^9 = 512), both comma and point mark
    // decimals, lowercase names resolve, and braced comments are skipped. A worked case: A-B*C+A/B
    // = 2+12+2/3.
    const WertFall Faelle[] = {
        {"2+3*4", 14},          {"2^3^2", 512},        {"2^-1", 0.5},        {"10/4/5", 0.5},
        {"2-3-4", -5},          {"-A*B", -6},          {"--2", 2},           {"2*-3", -6},
        {"-(2-5)", 3},          {"(1+2)*(3+4)", 21},   {"A^2", 4},           {"2^A", 4},
        {"1,5", 1.5},           {"1.5", 1.5},          {"3.", 3},            {"3,", 3},
        {"0,25", 0.25},         {"1E3", 1000},         {"1e3", 1000},        {"1E+3", 1000},
        {"1E-3", 0.001},        {"2,5E2", 250},        {"0E99", 0},          {"9E35", 9E35},
        {"1E-36", 1E-36},       {"0", 0},              {"007", 7},           {"A {Kommentar} + 1", 3},
        {"A+{x}1", 3},          {"A {x}", 2},          {"sin(zeit)", 0},     {"SIN(ZEIT)", 0},
        {"PI", Pi},             {"pi/2", Pi / 2},      {"E", 2.718281828459045}, {"DT", 1},
        {"ZEIT", 0},            {"a+b*c", -10},        {"gr\xF6\xDF" "e", 42}, {"GR\xD6\xDF" "E", 42},
        {"1/4*2", 0.5},         {"A-B*C+A/B", 2 + 12 + 2.0 / 3}, {"10-A", 8}, {"10/A", 5},
        {"(A*B)-(B*A)", 0},     {"(A+B)/(A-B)", -5},   {"  7  ", 7},
        {"A*B + B*C", -6},      {"A*B - B/A", 4.5},    {"A*B + 2*C", -2},    {"A*B - C/4", 7},
        {"A*B + 2/C", 5.5},     {"A*B - B*2", 0},      {"WENN(A<B;1;2) + B*C", -11},
    };
    for (const auto& F : Faelle) {
        const TErgebnis E = Rechne(F.Text);
        ASSERT_TRUE(E.Uebersetzt) << F.Text << " error " << int(E.Syntaxfehler);
        EXPECT_EQ(E.Rechenfehler, 0) << F.Text;
        // The tolerance is relative for large values, so for 9E35 it is 9E23, and it is absolute
        // 1e-12 below magnitude 1.
        EXPECT_NEAR(E.Wert, F.Erwartet, 1e-12 * std::max(1.0, std::fabs(F.Erwartet))) << F.Text;
    }
}

// Also used by the power and evaluation-error tests, where Erwartet may involve Fehlerwert.
struct WennFall {
    const char* Text;
    double Erwartet;
    std::uint8_t Rechenfehler;
};

TEST_F(ParserTest, ConditionalComparesExactlyAndEvaluatesOnlyTheChosenBranch)
{
    // A = 2, B = 3
    const WennFall Faelle[] = {
        {"WENN(A<B;1;2)", 1, 0},  {"WENN(A>B;1;2)", 2, 0},  {"WENN(A=B;1;2)", 2, 0},
        {"WENN(A=2;1;2)", 1, 0},  {"WENN(A>=2;1;2)", 1, 0}, {"WENN(A<=1;1;2)", 2, 0},
        {"WENN(A<=B;1;2)", 1, 0}, {"WENN(A<>B;1;2)", 1, 0}, {"WENN(A<>2;1;2)", 2, 0},
        {"IF(1=1;5;6)", 5, 0},    {"wenn(-A<(B);A+B;0)", 5, 0},
        {"WENN(1<2;1;1/0)", 1, 0}, {"WENN(1>2;1;1/0)", 1, RechenfehlerDivision},
        {"WENN(A<B;WENN(B<A;7;8);9)", 8, 0},
    };
    for (const auto& F : Faelle) {
        const TErgebnis E = Rechne(F.Text);
        ASSERT_TRUE(E.Uebersetzt) << F.Text << " error " << int(E.Syntaxfehler);
        EXPECT_EQ(E.Rechenfehler, F.Rechenfehler) << F.Text;
        EXPECT_EQ(E.Wert, F.Erwartet) << F.Text;
    }
    // The comparison is exact, with no tolerance.
    EXPECT_EQ(Rechne("WENN((A+1E-15)=A;1;2)").Wert, 2);
}

// Tokenanfang is a 1-based position in the text; for "A B" it is 3, where B starts.
struct FehlerFall {
    const char* Text;
    std::uint8_t Syntaxfehler;
    std::int32_t Tokenanfang;
};

TEST_F(ParserTest, ReportsTheFirstCompileErrorAndWhereItWasFound)
{
    // Only the first error counts: "ZZ + $" reports the unknown name at 1, not the bad character.
    // Number errors point to where the number starts, as with 5 in "A + 1EX". In these cases 1E-36
    // and 9E35 are accepted, while 5E-36, 2E36 and 1E37 are rejected. A leading "+" and "="
    // outside WENN are not allowed.
    const FehlerFall Faelle[] = {
        {"", FehlerEingabe, 1},
        {"   ", FehlerAusdruck, 3},
        {"A B", FehlerOperator, 3},
        {"A Q", FehlerBezeichner, 3},
        {"Q + 1", FehlerBezeichner, 1},
        {"2 3", FehlerOperator, 3},
        {"(1)(2)", FehlerOperator, 4},
        {"A=B", FehlerOperator, 2},
        {"1 + * 2", FehlerAusdruck, 5},
        {"2 +", FehlerAusdruck, 3},
        {"(1", FehlerKlammerZu, 2},
        {"A $", FehlerZeichen, 3},
        {"A\tB", FehlerZeichen, 2},
        {"A\r\n", FehlerZeichen, 2},
        {"{x} A", FehlerZeichen, 1},
        {"A {a}{b}", FehlerZeichen, 6},
        {"A + 1 {offen", FehlerKommentar, 12},
        {"A {", FehlerKommentar, 3},
        {"1E", FehlerZahl, 1},
        {"1E+", FehlerZahl, 1},
        {"A + 1EX", FehlerZahl, 5},
        {"5E-36", FehlerZahl, 1},
        {"1E37", FehlerZahl, 1},
        {"2E36", FehlerZahl, 1},
        {"1000000000000000000000000000000000000000", FehlerZahl, 1},
        {"SIN^2", FehlerKlammerAuf, 4},
        {"SIN 2", FehlerKlammerAuf, 5},
        {"SIN(1;2)", FehlerKlammerZu, 6},
        {"SIN()", FehlerAusdruck, 5},
        {"MAX(1 2)", FehlerSemikolon, 7},
        {"MAX(1;2", FehlerKlammerZu, 7},
        {"PULSE(1+2;3;4)", FehlerSemikolon, 8},
        {"CLIP(1;2;3)", FehlerSemikolon, 11},
        {"WENN(A;1;2)", FehlerWenn, 7},
        {"WENN(A+1<B;1;2)", FehlerWenn, 7},
        {"WENN(A=<B;1;2)", FehlerWenn, 7},
        {"WENN(A==B;1;2)", FehlerWenn, 7},
        {"WENN(A=>B;1;2)", FehlerWenn, 7},
        {"WENN(A>>B;1;2)", FehlerWenn, 7},
        {"WENN(A><B;1;2)", FehlerWenn, 7},
        {"WENN(A<<B;1;2)", FehlerWenn, 7},
        {"WENN(A< =B;1;2)", FehlerAusdruck, 9},
        {"WENN(A<B+1;1;2)", FehlerSemikolon, 9},
        {"WENN(A<B;1)", FehlerSemikolon, 11},
        {"WENN(A<B;1;2", FehlerKlammerZu, 12},
        {"WENN A<B", FehlerKlammerAuf, 6},
        {"ALTERWERT(2;2;0)", FehlerAlterWert, 12},
        {"ALTERWERT(A+1;2;0)", FehlerAlterWert, 12},
        {"ALTERWERT(PI;2;0)", FehlerAlterWert, 13},
        {"ALTERWERT(A 2;0)", FehlerAlterWert, 13},
        {"ALTERWERT(A;2 0)", FehlerAlterWert, 15},
        {"ALTERWERT(A;2;0", FehlerKlammerZu, 15},
        {"ALTERWERT(A;2;1+2)", FehlerKlammerZu, 16},
        {"TABELLE(A)", FehlerKlammerAuf, 10},
        {"TABELLE(A)(1)", FehlerTabelle, 12},
        {"TABELLE A", FehlerKlammerAuf, 9},
        {"ZZ + $", FehlerBezeichner, 1},
        {"1E + Q", FehlerZahl, 1},
        {"A + (1/Q) + $", FehlerBezeichner, 8},
        {"+1", FehlerAusdruck, 1},
    };
    for (const auto& F : Faelle) {
        const TErgebnis E = Rechne(F.Text);
        EXPECT_FALSE(E.Uebersetzt) << F.Text;
        // P.Fehler is read directly because Rechne returns before evaluating and only checks it
        // against the code.
        EXPECT_TRUE(P.Fehler) << F.Text;
        EXPECT_EQ(int(E.Syntaxfehler), int(F.Syntaxfehler)) << F.Text;
        EXPECT_EQ(E.Tokenanfang, F.Tokenanfang) << F.Text;
    }
}

TEST_F(ParserTest, CompilingAgainClearsTheErrorFields)
{
    EXPECT_TRUE(P.Uebersetze("Q").Leer());
    EXPECT_EQ(P.Syntaxfehler, FehlerBezeichner);
    EXPECT_FALSE(P.Uebersetze("A+1").Leer());
    EXPECT_FALSE(P.Fehler);
    EXPECT_EQ(P.Syntaxfehler, 0);
    EXPECT_EQ(P.FehlerText(), "Kein Fehler!");
    // A failing compile after a successful one sets the fields anew.
    EXPECT_TRUE(P.Uebersetze("").Leer());
    EXPECT_EQ(P.Syntaxfehler, FehlerEingabe);
}

TEST_F(ParserTest, ReadsOnlyTheFirst256Characters)
{
    // Character 257 would be an invalid character; it is never seen.
    EXPECT_EQ(Rechne("1" + std::string(255, ' ') + "$").Wert, 1);
    // At position 256 it is seen.
    EXPECT_EQ(Rechne("1" + std::string(254, ' ') + "$").Syntaxfehler, FehlerZeichen);
    EXPECT_EQ(P.Tokenanfang, 256);
    // A 300-character text whose last operand lies beyond the window ends after the "+".
    const std::string Lang = "A" + std::string(254, ' ') + "+1" + std::string(43, ' ');
    ASSERT_EQ(Lang.size(), 300u);
    EXPECT_EQ(Rechne(Lang).Syntaxfehler, FehlerAusdruck);
    EXPECT_EQ(Rechne(Lang, nullptr, 1000).Wert, 3);
    // A comment whose closing brace lies beyond the window is not closed.
    EXPECT_EQ(Rechne("A {" + std::string(300, 'x') + "}").Syntaxfehler, FehlerKommentar);
    EXPECT_EQ(Rechne("A {" + std::string(252, 'x') + "}").Wert, 2); // brace at 256
}

TEST_F(ParserTest, CommentsAreSkippedWhereverTheReaderFetchesACharacter)
{
    // The reader treats a comment as absent, even inside a name or a number.
    EXPECT_EQ(Rechne("1{x}2").Wert, 12);
    EXPECT_EQ(Rechne("PI{x}").Wert, 3.141592653589793);
    // "<{x}=" reads as "<=", and since 2 <= 3 the first branch gives 1.
    EXPECT_EQ(Rechne("WENN(A<{x}=B;1;2)").Wert, 1);
}

TEST_F(ParserTest, PowerAndNegationFollowTheLanguagesPrecedence)
{
    // Unary minus binds tighter than "^": -2^2 is (-2)^2, an error since the base is not positive.
    const WennFall Faelle[] = {
        {"-2^2", Fehlerwert, RechenfehlerBereich},
        {"(-2)^2", Fehlerwert, RechenfehlerBereich},
        {"0^2", Fehlerwert, RechenfehlerBereich},
        {"-(2^2)", -4, 0},
        {"C^0,5", Fehlerwert, RechenfehlerBereich},
    };
    for (const auto& F : Faelle) {
        const TErgebnis E = Rechne(F.Text);
        ASSERT_TRUE(E.Uebersetzt) << F.Text;
        EXPECT_EQ(E.Rechenfehler, F.Rechenfehler) << F.Text;
        EXPECT_NEAR(E.Wert, F.Erwartet, 1e-12) << F.Text;
    }
    // The power is exp(y * ln(x)), not an exact integer power.
    EXPECT_EQ(Rechne("2^3^2").Wert, std::exp(std::exp(2.0 * std::log(3.0)) * std::log(2.0)));
    EXPECT_NEAR(Rechne("2^3^2").Wert, 512, 1e-9);
}

TEST_F(ParserTest, EvaluationErrorsStopFurtherEvaluation)
{
    // Worked values: a division by zero yields 1 (A/(B-3) gives 1), so A*B + B/0 gives 6+1 = 7. An
    // operand evaluated after the error yields Fehlerwert, so 1/0 + 5 gives 1 + Fehlerwert while
    // the first error code is kept. The tolerance here is absolute, 1e-9.
    const WennFall Faelle[] = {
        {"1/0", 1, RechenfehlerDivision},
        {"1/0 + LN(-1)", 1 + Fehlerwert, RechenfehlerDivision},
        {"1/0 + 5", 1 + Fehlerwert, RechenfehlerDivision},
        {"LN(0)", Fehlerwert, RechenfehlerBereich},
        {"5 + LN(0)", 5 + Fehlerwert, RechenfehlerBereich},
        {"A/(B-3)", 1, RechenfehlerDivision},
        {"A*B + B/0", 7, RechenfehlerDivision},
        {"A*B - B/(A-2)", 5, RechenfehlerDivision},
        {"(1/0)^(LN(0))", 1, RechenfehlerDivision},
        // A function above the failing node still runs and may replace the code.
        {"SQRT(-(1/0))", Fehlerwert, RechenfehlerBereich},
        {"EXP(709)*EXP(709)", Fehlerwert, RechenfehlerUeberlauf},
        // the divisor fails first; the dividend is then skipped and yields the error value too
        {"1/(EXP(709)*EXP(709))", 1, RechenfehlerUeberlauf},
        {"1E36*1E36*1E36*1E36*1E36*1E36*1E36*1E36*1E36", Fehlerwert, RechenfehlerUeberlauf},
        {"1E36^9", Fehlerwert, RechenfehlerUeberlauf},
        {"1E36/1E-36/1E-36/1E-36/1E-36/1E-36/1E-36/1E-36/1E-36", Fehlerwert, RechenfehlerUeberlauf},
        {"WENN((EXP(709)*10)>0;1;2)", Fehlerwert, RechenfehlerUeberlauf},
        {"-1E36*1E36*1E36*1E36*1E36*1E36*1E36*1E36*1E36-1", 0, RechenfehlerUeberlauf},
    };
    for (const auto& F : Faelle) {
        const TErgebnis E = Rechne(F.Text);
        ASSERT_TRUE(E.Uebersetzt) << F.Text;
        EXPECT_EQ(int(E.Rechenfehler), int(F.Rechenfehler)) << F.Text;
        EXPECT_NEAR(E.Wert, F.Erwartet, 1e-9) << F.Text;
    }
}

TEST_F(ParserTest, NonFiniteVariableValuesEndTheEvaluation)
{
    // X*X would be 1E612 and X/0,001 would be 1E309, both beyond double range. B/X is only tiny,
    // so it raises no error.
    X = 1E306;
    EXPECT_EQ(Rechne("A*B + X*X").Rechenfehler, RechenfehlerUeberlauf);
    EXPECT_EQ(Rechne("A*B - X/0,001").Rechenfehler, RechenfehlerUeberlauf);
    EXPECT_EQ(Rechne("A*B + B/X").Rechenfehler, 0);
    A = std::numeric_limits<double>::infinity();
    // A non-finite value is an error as soon as the variable is read, even alone or inside a WENN
    // condition.
    EXPECT_EQ(Rechne("A").Rechenfehler, RechenfehlerUeberlauf);
    EXPECT_EQ(Rechne("B*B + B/A").Rechenfehler, RechenfehlerUeberlauf);
    EXPECT_EQ(Rechne("1/A").Rechenfehler, RechenfehlerUeberlauf);
    EXPECT_EQ(Rechne("WENN(A>0;1;2)").Rechenfehler, RechenfehlerUeberlauf);
    A = std::nan("");
    EXPECT_EQ(Rechne("B+A").Rechenfehler, RechenfehlerUeberlauf);
    // B*2 never reads A, so the NaN has no effect.
    EXPECT_EQ(Rechne("B*2").Rechenfehler, 0);
}

TEST_F(ParserTest, VariablesAreReadFromTheirSlotsAtEvaluationTime)
{
    TCode Code = P.Uebersetze("A*2+B");
    ASSERT_FALSE(Code.Leer());
    EXPECT_EQ(P.Berechne(Code), 7);
    // The code reads the slot's address when evaluating, so A=10 gives 10*2+3 = 23 without
    // recompiling.
    A = 10;
    EXPECT_EQ(P.Berechne(Code), 23);
    // Removing the variables does not affect code compiled before.
    P.LoescheVariablen();
    EXPECT_EQ(P.Variablen().size(), 0u);
    EXPECT_EQ(P.Berechne(Code), 23);
    EXPECT_TRUE(P.Uebersetze("A").Leer());
    EXPECT_EQ(P.Syntaxfehler, FehlerBezeichner);
    // Moving the code keeps it usable; an empty code yields 0 without error.
    TCode Anderer = std::move(Code);
    EXPECT_EQ(P.Berechne(Anderer), 23);
    // Deleting the tree leaves empty code, which evaluates to 0 and clears Rechenfehler.
    P.LoescheBaum(Anderer);
    EXPECT_TRUE(Anderer.Leer());
    EXPECT_EQ(P.Berechne(Anderer), 0);
    EXPECT_EQ(P.Rechenfehler, 0);
}

TEST_F(ParserTest, ConstantsAreReadAtEvaluationTime)
{
    TCode Code = P.Uebersetze("ZEIT*10+DT");
    // Set after compiling: 2.5*10+0.5 = 25.5, so the code reads the constants when it runs.
    P.SetzeKonstante(P.Zeit, 2.5);
    P.SetzeKonstante(P.Dt, 0.5);
    EXPECT_EQ(P.Berechne(Code), 25.5);
}

TEST_F(ParserTest, DeclarationsFollowTheNameRules)
{
    double E = 99, Zeit = 98, A2 = 97, Klein = 96;
    bool Merker = true;
    // E is already a built-in constant, so this declaration never takes the flag, which stays
    // true.
    P.DeklariereVariable("E", &E, &Merker, nullptr);
    EXPECT_TRUE(Merker) << "a declaration of a known name is dropped";
    P.DeklariereVariable("zeit", &Zeit, &Merker, nullptr); // stored as ZEIT, never found
    EXPECT_FALSE(Merker);
    P.DeklariereVariable("A", &A2, nullptr, nullptr);
    P.DeklariereVariable("a", &Klein, nullptr, nullptr); // stored as A, the earlier A wins
    EXPECT_EQ(Rechne("E").Wert, 2.718281828459045);
    EXPECT_EQ(Rechne("ZEIT").Wert, 0);
    // Source text is uppercased before lookup, so "a" finds the first A, the fixture's A with
    // value 2.
    EXPECT_EQ(Rechne("a").Wert, 2);
    EXPECT_EQ(Rechne("Gr\xF6\xDF" "E").Wert, 42); // ß stays, ö becomes Ö

    // The earlier A keeps its slot, the fixture's A, not A2.
    EXPECT_EQ(P.SucheBezeichner("A")->WertAdresse, &this->A);
    EXPECT_EQ(P.SucheBezeichner("a"), nullptr) << "lookups compare exactly";
    EXPECT_EQ(P.SucheBezeichner("SIN")->Art, ArtFunktion1);
}

TEST_F(ParserTest, DelayFunctionMarksItsVariable)
{
    // The fixture's constructor declared A and X, which set their flags to false.
    EXPECT_FALSE(MerkerA) << "declaring clears the flag";
    EXPECT_FALSE(MerkerX);
    EXPECT_TRUE(Rechne("ALTERWERT(X;2;0)").Uebersetzt);
    // Only the flag of the variable named in ALTERWERT is set, so MerkerA stays false.
    EXPECT_TRUE(MerkerX);
    EXPECT_FALSE(MerkerA);
    // Parentheses around the variable are accepted.
    EXPECT_TRUE(Rechne("ALTERWERT((A);2;0)").Uebersetzt);
    EXPECT_TRUE(MerkerA);
    EXPECT_TRUE(Rechne("ALTERWERT(C;2;0)").Uebersetzt) << "a variable without flag or history";
}

TEST(GrossSchreibenTest, ChangesOnlyLettersAndTheThreeUmlauts)
{
    // Only ASCII letters change; the digits, space and underscore are left as they are.
    EXPECT_EQ(GrossSchreiben("abc xyz_09"), "ABC XYZ_09");
    EXPECT_EQ(GrossSchreiben("\xE4\xF6\xFC\xDF"), "\xC4\xD6\xDC\xDF");
    // Other high bytes and braces pass through unchanged.
    EXPECT_EQ(GrossSchreiben("\xE9\xE0{}"), "\xE9\xE0{}");
    EXPECT_EQ(GrossSchreiben(""), "");
}

} // namespace
} // namespace vorlenz::testing
