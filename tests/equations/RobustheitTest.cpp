// Random texts and random expressions: nothing crashes, and the fast evaluation always agrees
// with the node-by-node one.

#include "ParserFixture.h"

#include <cstring>
#include <random>
#include <string>

namespace vorlenz::testing {
namespace {

// Runs 20000 random texts of 0 to 300 characters. The alphabet mixes operators, separators,
// braces, whitespace, high bytes and letters that spell parts of function names.
TEST_F(ParserTest, RandomTextsNeverCrash)
{
    const std::string Alphabet = "ABCXZ019.,E+-*/^()<=>;{} \t$_\xE4\xDF\xFF" "SINWENALTRPUMO";
    // The fixed seed makes any failing text reproducible.
    std::mt19937 Gen(7);
    for (int i = 0; i < 20000; ++i) {
        std::string Text;
        const int Laenge = std::uniform_int_distribution<int>(0, 300)(Gen);
        for (int j = 0; j < Laenge; ++j)
            Text.push_back(Alphabet[std::uniform_int_distribution<std::size_t>(0, Alphabet.size() - 1)(Gen)]);
        const TErgebnis E = Rechne(Text);
        // Tokenanfang is expected to be 1-based and at least 1 even for the empty text. It is
        // capped at min(length, 256), so a 300-character text may report at most 256.
        EXPECT_GE(E.Tokenanfang, 1);
        EXPECT_LE(E.Tokenanfang, std::max<std::int32_t>(1, std::min<std::int32_t>(Laenge, 256)));
        // Only a text that both translates and evaluates without an error code must give a finite
        // value.
        if (E.Uebersetzt && E.Rechenfehler == 0) {
            EXPECT_TRUE(std::isfinite(E.Wert)) << Text;
        }
    }
}

// Builds random well-formed expressions over the whole language.
class Zufallsausdruck {
public:
    explicit Zufallsausdruck(unsigned Seed) : Gen(Seed) {}

    // Tiefe bounds the recursion: each nesting level passes Tiefe − 1, and Blatt ends it at 0.
    // Zahl(0, 12) picks among 13 forms, and the default case is ALTERWERT.
    std::string Ausdruck(int Tiefe)
    {
        if (Tiefe <= 0)
            return Blatt();
        switch (Zahl(0, 12)) {
        case 0: return Ausdruck(Tiefe - 1) + " + " + Ausdruck(Tiefe - 1);
        case 1: return Ausdruck(Tiefe - 1) + " - " + Ausdruck(Tiefe - 1);
        case 2: return Ausdruck(Tiefe - 1) + " * " + Ausdruck(Tiefe - 1);
        case 3: return Ausdruck(Tiefe - 1) + " / " + Ausdruck(Tiefe - 1);
        // The base is parenthesised so that ^ applies to the whole generated subexpression.
        case 4: return "(" + Ausdruck(Tiefe - 1) + ")^" + Faktor(Tiefe - 1);
        case 5: return "-" + Faktor(Tiefe - 1);
        case 6: {
            static const char* F1[] = {"SIN", "COS", "TAN", "ARCTAN", "SINH", "COSH", "TANH", "LN",
                                       "EXP", "SQR", "SQRT", "ABS", "SIGN", "INT"};
            return std::string(F1[Zahl(0, 13)]) + "(" + Ausdruck(Tiefe - 1) + ")";
        }
        case 7: {
            static const char* F2[] = {"MAX", "MIN", "RAMP", "MOD", "DIV"};
            return std::string(F2[Zahl(0, 4)]) + "(" + Ausdruck(Tiefe - 1) + ";" + Ausdruck(Tiefe - 1) + ")";
        }
        case 8: return "PULSE(" + Faktor(Tiefe - 1) + ";" + Faktor(Tiefe - 1) + ";" + Faktor(Tiefe - 1) + ")";
        case 9: return "SWITCH(" + Faktor(Tiefe - 1) + ";" + Faktor(Tiefe - 1) + ";" + Faktor(Tiefe - 1) + ")";
        case 10:
            return "CLIP(" + Faktor(Tiefe - 1) + ";" + Faktor(Tiefe - 1) + ";" + Faktor(Tiefe - 1) + ";" +
                   Faktor(Tiefe - 1) + ")";
        case 11: {
            static const char* V[] = {"=", ">", "<", ">=", "<=", "<>"};
            // The first WENN argument is a comparison of two factors, e.g. "WENN(A>=1;…;…)",
            // followed by the two branches.
            return "WENN(" + Faktor(Tiefe - 1) + V[Zahl(0, 5)] + Faktor(Tiefe - 1) + ";" + Ausdruck(Tiefe - 1) +
                   ";" + Ausdruck(Tiefe - 1) + ")";
        }
        // Only X is delayed, because the fixture supplies a history for X.
        default: return "ALTERWERT(X;" + Ausdruck(Tiefe - 1) + ";" + Faktor(Tiefe - 1) + ")";
        }
    }

private:
    // Half the time a leaf, otherwise a parenthesised expression of the same remaining depth.
    std::string Faktor(int Tiefe) { return Zahl(0, 1) ? Blatt() : "(" + Ausdruck(Tiefe) + ")"; }
    std::string Blatt()
    {
        // Decimals use a comma. Extreme values such as 1E30, 1E-30, 300 and 710 are mixed in so
        // that EXP, SINH and powers reach overflow and underflow.
        static const char* Blaetter[] = {"A", "B", "C", "X", "ZEIT", "DT", "PI", "0", "1", "2,5",
                                         "1E30", "1E-30", "0,001", "300", "710"};
        return Blaetter[Zahl(0, 14)];
    }
    // Both bounds are inclusive.
    int Zahl(int Von, int Bis) { return std::uniform_int_distribution<int>(Von, Bis)(Gen); }
    std::mt19937 Gen;
};

TEST_F(ParserTest, FastEvaluationAgreesWithTheTreeBitForBit)
{
    Zufallsausdruck Z(42);
    // Three recorded entries give ALTERWERT(X;…) something to read.
    HistorieX = {tRR{1}, tRR{2}, tRR{3}};
    int Fehlerfrei = 0;
    for (int i = 0; i < 20000; ++i) {
        // Depths cycle through 1 to 5.
        const std::string Text = Z.Ausdruck(1 + i % 5);
        A = (i % 7) - 3.0;
        B = (i % 5) * 0.5;
        // X cycles through 0, 1E200 and 2E200, so products of X overflow often.
        X = 1E200 * (i % 3);
        P.SetzeKonstante(P.Zeit, i % 11);
        P.SetzeKonstante(P.Dt, (i % 4 + 1) * 0.25);
        TCode Code = P.Uebersetze(Text, nullptr, 100000);
        ASSERT_FALSE(Code.Leer()) << Text << ": " << int(P.Syntaxfehler) << " at " << P.Tokenanfang;
        // The exact result's error code is saved before Berechne runs, because Berechne sets
        // Rechenfehler again.
        const double Exakt = P.BerechneExakt(Code);
        const std::uint8_t ExaktFehler = P.Rechenfehler;
        const double Schnell = P.Berechne(Code);
        ASSERT_EQ(P.Rechenfehler, ExaktFehler) << Text;
        // memcmp compares bit patterns. A NaN or a sign-of-zero difference would therefore fail
        // here, while == would let it pass or fail wrongly.
        ASSERT_EQ(std::memcmp(&Exakt, &Schnell, sizeof(double)), 0) << Text << ": " << Exakt << " " << Schnell;
        if (ExaktFehler == 0) {
            ++Fehlerfrei;
            ASSERT_TRUE(std::isfinite(Schnell)) << Text;
        }
    }
    // At least a quarter of the 20000 expressions must evaluate without error, or the comparison
    // would mostly cover error paths.
    EXPECT_GT(Fehlerfrei, 5000) << "the corpus should exercise the fast path";
}

TEST_F(ParserTest, DeepExpressionsUseTheLargeStack)
{
    // Every level keeps a partial result on the stack: more than the fixed stack holds.
    std::string Text = "1";
    // Each of the 200 levels adds A*B. With the fixture's values this is 6, so the expected total
    // is 1 + 200·6 = 1201.
    for (int i = 0; i < 200; ++i)
        Text = "(A*B)+(" + Text + ")";
    TCode Code = P.Uebersetze(Text, nullptr, 100000);
    ASSERT_FALSE(Code.Leer());
    EXPECT_EQ(P.Berechne(Code), 1 + 200 * 6);
    EXPECT_EQ(P.BerechneExakt(Code), 1 + 200 * 6);
    // Nesting beyond what the grammar accepts is refused instead of exhausting the stack.
    const std::string Tief = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_TRUE(P.Uebersetze(Tief, nullptr, 100000).Leer());
    EXPECT_EQ(P.Syntaxfehler, FehlerAusdruck);
    EXPECT_FALSE(P.Uebersetze(std::string(120, '(') + "1" + std::string(120, ')')).Leer());
    // So is a long operator chain, which the grammar reads in a loop but which makes a deep tree.
    std::string Kette = "1";
    for (int i = 0; i < 50000; ++i)
        Kette += "+1";
    // 50000 "+1" terms are refused. The 1001-character prefix is "1" followed by 500 "+1" terms,
    // so it sums to 501.
    EXPECT_TRUE(P.Uebersetze(Kette, nullptr, Kette.size()).Leer());
    EXPECT_EQ(P.Syntaxfehler, FehlerAusdruck);
    EXPECT_EQ(P.Berechne(P.Uebersetze(Kette.substr(0, 1001), nullptr, 100000)), 501);
}

} // namespace
} // namespace vorlenz::testing
