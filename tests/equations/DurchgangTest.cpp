// A pass program against one Berechne call per code: the same values and, when it gives up, a
// state from which BerechneExakt gives what Berechne gives.

#include "ParserFixture.h"

#include "equations/Durchgang.h"

#include <bit>
#include <cmath>
#include <limits>

namespace vorlenz::testing {
namespace {

class DurchgangTest : public ParserTest {};

TEST_F(DurchgangTest, AgreesWithBerechneForEveryShapeAndOperandState)
{
    // Single fused shapes, fused endings, two-instruction shapes, stack programs, jumps, calls.
    const char* const Texte[] = {
        "7", "A", "A*B", "A*2", "A+B", "A-B", "A+2", "A-2", "A/4", "A/B", "2-A", "2/A", "1 - A/1000",
        "0,1*A*B", "(A+B)*B", "(A+B)*2", "(A+B)+B", "(A+B)+2", "(A+B)-B", "(A+B)-2", "2-(A+B)", "(A+B)/2",
        "(A+B)/0", "A/0", "1 - A/0", "(A*B)/(A-B)", "A^B", "A^0,5", "SQRT(A)", "LN(A)", "EXP(A)", "SQR(A)",
        "WENN(A > B; A/B; B/A)", "IF(A = 0; 1; 1/A) + C", "MAX(A; B) * MIN(A; C)", "ABS(A) + SIGN(B)",
        "A*B + A/B - B*3 + A/2", "-(A+B)", "INT(A) + SWITCH(A; B; C) + CLIP(A; B; C; 1)", "SIN(A) * COS(B)",
    };
    const double Gross = std::numeric_limits<double>::max();
    const double Unendlich = std::numeric_limits<double>::infinity();
    const double Zustaende[][2] = {{2, 3}, {0, 3}, {3, 0}, {0, 0}, {-2, 5}, {Gross, 2}, {2, Unendlich},
                                   {Unendlich, 2}, {-Unendlich, 1}, {std::nan(""), 1}, {1e200, 1e200}};

    std::vector<TCode> Codes;
    for (const char* T : Texte) {
        Codes.push_back(P.Uebersetze(T));
        ASSERT_FALSE(P.Fehler) << T;
    }
    std::vector<double> Ziele(Codes.size());
    std::vector<std::pair<const TCode*, double*>> Folge;
    for (std::size_t i = 0; i < Codes.size(); ++i)
        Folge.emplace_back(&Codes[i], &Ziele[i]);
    // Each code alone, so that every one of them meets every state.
    for (const double* Z : Zustaende) {
        for (std::size_t i = 0; i < Codes.size(); ++i) {
            A = Z[0];
            B = Z[1];
            const double Soll = P.Berechne(Codes[i]);
            const std::uint8_t SollFehler = P.Rechenfehler;
            TDurchgang D;
            D.Baue({Folge[i]});
            Ziele[i] = -1.0;
            const std::size_t k = D.Rechne(P);
            SCOPED_TRACE(std::string(Texte[i]) + " with A = " + std::to_string(A) + ", B = " + std::to_string(B));
            if (k == 1) {
                EXPECT_EQ(SollFehler, 0);
                EXPECT_EQ(P.Rechenfehler, 0);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(Ziele[i]), std::bit_cast<std::uint64_t>(Soll));
            } else {
                ASSERT_EQ(k, 0u);
                EXPECT_EQ(Ziele[i], -1.0); // nothing stored
                const double Exakt = P.BerechneExakt(Codes[i]);
                EXPECT_EQ(P.Rechenfehler, SollFehler);
                if (SollFehler == 0) {
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(Exakt), std::bit_cast<std::uint64_t>(Soll));
                }
            }
        }
    }
}

TEST_F(DurchgangTest, StopsAtTheFirstObjectThatFailsAndLaterObjectsSeeEarlierResults)
{
    // X = A + 1; C = X * 2; A is the divisor of the third; the fourth reads C.
    TCode Erst = P.Uebersetze("A + 1");
    TCode Zweit = P.Uebersetze("X * 2");
    TCode Dritt = P.Uebersetze("1 / (A - 2)");
    TCode Viert = P.Uebersetze("C + 1");
    double Rest = 99;
    TDurchgang D;
    D.Baue({{&Erst, &X}, {&Zweit, &C}, {&Dritt, &Groesse}, {&Viert, &Rest}});
    A = 5;
    EXPECT_EQ(D.Rechne(P), 4u);
    EXPECT_EQ(X, 6);
    EXPECT_EQ(C, 12);
    EXPECT_EQ(Groesse, 1.0 / 3.0);
    EXPECT_EQ(Rest, 13);
    A = 2;
    EXPECT_EQ(D.Rechne(P), 2u);
    EXPECT_EQ(X, 3);
    EXPECT_EQ(C, 6);
    EXPECT_EQ(Groesse, 1.0 / 3.0); // left as it was
    EXPECT_EQ(Rest, 13);
    P.BerechneExakt(Dritt);
    EXPECT_EQ(P.Rechenfehler, RechenfehlerDivision);
}

} // namespace
} // namespace vorlenz::testing
