// A pass program in machine code against the same program interpreted: the same object where it
// gives up, the same stored bits, the same error code, the same random numbers drawn, for every
// instruction shape and for random equations of every operation, function and depth.

#include "ParserFixture.h"

#include "equations/Durchgang.h"
#include "equations/Maschinencode.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <span>

namespace vorlenz::testing {
namespace {

class MaschinencodeTest : public ParserTest {
protected:
    void SetUp() override
    {
        if (!TMaschinendurchgang::Verfuegbar())
            GTEST_SKIP() << "no machine code on this build or processor";
        HistorieA = {tRR{1}, tRR{2}, tRR{3}, tRR{4}};
    }

    // Runs the codes as one pass both ways from the same state and compares everything; the
    // size of the machine code (0 if it was refused). The results go to Ablage if given (as many
    // doubles as codes), else to an array of their own, which holds Vorher before each pass. With
    // Weiter, the same codes run a second pass after it has changed the state, as the steps of a
    // run do.
    std::size_t Vergleiche(const std::vector<TCode>& Codes, const std::string& Beschreibung, double* Ablage = nullptr,
                           const std::function<void()>& Weiter = {}, double Vorher = -1.0)
    {
        std::vector<double> Eigene(Ablage ? 0 : Codes.size()), Soll(Codes.size());
        const std::span<double> Ziele(Ablage ? Ablage : Eigene.data(), Codes.size());
        std::vector<std::pair<const TCode*, double*>> Folge;
        for (std::size_t i = 0; i < Codes.size(); ++i)
            Folge.emplace_back(&Codes[i], &Ziele[i]);
        TDurchgang D;
        D.Baue(Folge);
        TMaschinendurchgang M;
        ++Versuche_;
        if (!M.Baue(D, P)) {
            ++Abgelehnt_; // too deep a stack: the program runs it
            return 0;
        }

        SCOPED_TRACE(Beschreibung);
        for (int Durchgang = 0; Durchgang < (Weiter ? 2 : 1); ++Durchgang) {
            if (Durchgang > 0)
                Weiter();
            std::fill(Ziele.begin(), Ziele.end(), Vorher);
            Zufall.Seed(99);
            const std::size_t SollK = D.Rechne(P);
            const std::uint8_t SollFehler = P.Rechenfehler;
            const double SollZufall = Zufall.Next();
            std::copy(Ziele.begin(), Ziele.end(), Soll.begin());

            std::fill(Ziele.begin(), Ziele.end(), Vorher);
            Zufall.Seed(99);
            const std::size_t k = M.Rechne(P);
            SCOPED_TRACE("pass " + std::to_string(Durchgang + 1));
            EXPECT_EQ(k, SollK);
            EXPECT_EQ(P.Rechenfehler, SollFehler);
            EXPECT_EQ(Zufall.Next(), SollZufall);
            for (std::size_t i = 0; i < Ziele.size(); ++i)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(Ziele[i]), std::bit_cast<std::uint64_t>(Soll[i])) << i;
        }
        return M.Groesse();
    }
    int Versuche_ = 0;
    int Abgelehnt_ = 0;
};

const double Gross = std::numeric_limits<double>::max();
const double Unendlich = std::numeric_limits<double>::infinity();
const double Zustaende[][3] = {{2, 3, -4}, {0, 3, 1},  {3, 0, 0},       {0, 0, -0.0},      {-2, 5, 7},
                               {Gross, 2, 1}, {2, Unendlich, 1}, {Unendlich, 2, 3}, {-Unendlich, 1, 2},
                               {std::nan(""), 1, 1}, {1e200, 1e200, -1e200}, {0.5, -0.25, 4}};

TEST_F(MaschinencodeTest, AgreesWithTheProgramForEveryShapeAndOperandState)
{
    const char* const Texte[] = {
        "7", "A", "A*B", "A*2", "A+B", "A-B", "A+2", "A-2", "A/4", "A/B", "2-A", "2/A", "1 - A/1000",
        "0,1*A*B", "(A+B)*B", "(A+B)*2", "(A+B)+B", "(A+B)+2", "(A+B)-B", "(A+B)-2", "2-(A+B)", "(A+B)/2",
        "(A+B)/0", "A/0", "1 - A/0", "(A*B)/(A-B)", "A^B", "A^0,5", "SQRT(A)", "LN(A)", "EXP(A)", "SQR(A)",
        "WENN(A > B; A/B; B/A)", "IF(A = 0; 1; 1/A) + C", "MAX(A; B) * MIN(A; C)", "ABS(A) + SIGN(B)",
        "A*B + A/B - B*3 + A/2", "-(A+B)", "INT(A) + SWITCH(A; B; C) + CLIP(A; B; C; 1)", "SIN(A) * COS(B)",
        "WENN(A <> B; 1; 2) + WENN(A <= B; 3; 4) + WENN(A >= C; 5; 6) + WENN(A < 2; B; C)",
        "ALTERWERT(A; B; C) + 1", "NOISE(A) + ZUFALL(B)", "MOD(A; B) + DIV(A; 3) + RAMP(A; B) + PULSE(A; B; C)",
        "ABS(-0) + SIGN(C) + SIGN(-A)", "A/B/C", "C - (A - (B - (A - (B - (A - C)))))",
        "A/(B+C)", "2/(A+B)", "(A+B) - A*B", "(A+B) - A/B", "(A+B) - A/0", "(A+B) + B*0,5", "(A+B)^C",
        "EXP(A) / (B - C)", "MAX(A+B; C) - MIN(-A; B*C)", "0,5 * A * C", "3 - B/0,5", "TABELLE(A)() + B",
        "WENN(A > C; B; 7)", "WENN(A > C; 7; B)",
    };
    std::vector<TCode> Codes;
    for (const char* T : Texte) {
        Codes.push_back(P.Uebersetze(T));
        ASSERT_FALSE(P.Fehler) << T;
    }
    for (const double* Z : Zustaende) {
        A = Z[0];
        B = Z[1];
        C = Z[2];
        const std::string Zustand = " with A = " + std::to_string(A) + ", B = " + std::to_string(B) +
                                    ", C = " + std::to_string(C);
        for (std::size_t i = 0; i < Codes.size(); ++i) {
            std::vector<TCode> Einer;
            Einer.push_back(P.Uebersetze(Texte[i]));
            Vergleiche(Einer, Texte[i] + Zustand);
        }
        Vergleiche(Codes, "all" + Zustand);
    }
    EXPECT_EQ(Abgelehnt_, 0);
}

// Random equations over A, B, C and numbers with every operation, comparison and function.
class TZufallsgleichung {
public:
    explicit TZufallsgleichung(unsigned Saat) : G_(Saat) {}
    std::string Neu(int Tiefe)
    {
        if (Tiefe == 0 || Wahl(4) == 0)
            return Blatt();
        const std::string a = Neu(Tiefe - 1);
        switch (Wahl(12)) {
        case 0: return "(" + a + " + " + Neu(Tiefe - 1) + ")";
        case 1: return "(" + a + " - " + Neu(Tiefe - 1) + ")";
        case 2: return "(" + a + " * " + Neu(Tiefe - 1) + ")";
        case 3: return "(" + a + " / " + Neu(Tiefe - 1) + ")";
        case 4: return "-(" + a + ")";
        case 5: {
            static const char* const F1[] = {"SIN", "COS", "ABS", "SIGN", "INT", "SQR", "SQRT", "LN", "EXP",
                                             "NOISE", "ARCTAN", "TANH"};
            return std::string(F1[Wahl(12)]) + "(" + a + ")";
        }
        case 6: {
            static const char* const F2[] = {"MAX", "MIN", "MOD", "DIV", "RAMP"};
            return std::string(F2[Wahl(5)]) + "(" + a + "; " + Neu(Tiefe - 1) + ")";
        }
        case 7: {
            static const char* const V[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
            return "WENN(" + a + V[Wahl(6)] + Neu(Tiefe - 1) + "; " + Neu(Tiefe - 1) + "; " + Neu(Tiefe - 1) + ")";
        }
        case 8: return "SWITCH(" + a + "; " + Neu(Tiefe - 1) + "; " + Neu(Tiefe - 1) + ")";
        case 9: return "CLIP(" + a + "; " + Neu(Tiefe - 1) + "; " + Neu(Tiefe - 1) + "; " + Blatt() + ")";
        case 10: return "ALTERWERT(A; " + a + "; " + Blatt() + ")";
        default: return "(" + a + ")^" + Blatt();
        }
    }

private:
    std::mt19937 G_;
    unsigned Wahl(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(G_); }
    std::string Blatt()
    {
        static const char* const B[] = {"A", "B", "C", "2", "0,5", "0", "1000", "ZEIT"};
        return B[Wahl(8)];
    }
};

TEST_F(MaschinencodeTest, AgreesWithTheProgramOnRandomEquations)
{
    TZufallsgleichung Z(2026);
    for (int Runde = 0; Runde < 150; ++Runde) {
        std::vector<TCode> Codes;
        std::string Texte;
        for (int i = 0; i < 6; ++i) {
            const std::string T = Z.Neu(1 + Runde % 5);
            TCode C = P.Uebersetze(T);
            if (P.Fehler)
                continue;
            Codes.push_back(std::move(C));
            Texte += T + " | ";
        }
        for (const double* S : Zustaende) {
            A = S[0];
            B = S[1];
            C = S[2];
            Vergleiche(Codes, Texte + " with A = " + std::to_string(A));
        }
    }
    EXPECT_LT(Abgelehnt_ * 10, Versuche_);
}

// Copies of two equations whose operands lie side by side in one array run as one loop; a
// failing copy gives up at its own index, as the program does.
TEST_F(MaschinencodeTest, RepeatedObjectsRunAsALoopWithTheSameResults)
{
    constexpr std::size_t n = 24;
    std::vector<double> Werte(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string i = std::to_string(k);
        P.DeklariereVariable("X" + i, &Werte[2 * k], nullptr, nullptr);
        P.DeklariereVariable("Y" + i, &Werte[2 * k + 1], nullptr, nullptr);
    }
    std::vector<TCode> Codes;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string X = "X" + std::to_string(k), Y = "Y" + std::to_string(k);
        Codes.push_back(P.Uebersetze("WENN(" + X + " > " + Y + "; " + X + "/" + Y + "; SQRT(" + X + ")) + C"));
        ASSERT_FALSE(P.Fehler);
        Codes.push_back(P.Uebersetze(X + " * " + Y + " - NOISE(C) / (" + X + " - 1)"));
        ASSERT_FALSE(P.Fehler);
    }
    for (const std::size_t Fehler : {n, std::size_t{0}, std::size_t{5}, n - 1}) {
        for (std::size_t k = 0; k < n; ++k) {
            Werte[2 * k] = 0.5 + static_cast<double>(k) * 0.37;
            Werte[2 * k + 1] = 3.0 - static_cast<double>(k) * 0.11;
        }
        if (Fehler < n)
            Werte[2 * Fehler] = 1.0; // X - 1 = 0: a division by zero
        C = 0.25;
        Vergleiche(Codes, "copy " + std::to_string(Fehler) + " fails");
    }
    EXPECT_EQ(Abgelehnt_, 0);
}

// Copies of several equations each, over variables a few slots apart: a round then moves its
// results and operands by 24, 40 or 56 bytes, which loops address with counters of their own.
// More distinct moves than the counters cover are written out copy by copy; all agree.
TEST_F(MaschinencodeTest, CopiesOfSeveralObjectsLoopWhateverTheirDistance)
{
    struct TFall {
        std::size_t Gleichungen; // per copy: its results lie this many slots apart
        std::size_t AbstandX;    // slots between the copies' X
        std::size_t AbstandY;
        bool Schleife;
    };
    const TFall Faelle[] = {{3, 1, 2, true}, {5, 3, 6, true}, {5, 1, 2, true}, {4, 1, 2, true}, {6, 5, 3, true}, {7, 5, 3, false}};
    for (std::size_t f = 0; f < std::size(Faelle); ++f) {
        const TFall& F = Faelle[f];
        std::size_t Groesse[2] = {};
        for (const std::size_t n : {12, 24}) {
            // Names of their own: a name declared again keeps its first place.
            const std::string Fall = "F" + std::to_string(f) + "N" + std::to_string(n) + "_";
            // The variables and the results in one array: loops address both from one base.
            std::vector<double> Speicher((F.AbstandX + F.AbstandY + F.Gleichungen) * n);
            double* const X = Speicher.data();
            double* const Y = X + F.AbstandX * n;
            double* const Ergebnisse = Y + F.AbstandY * n;
            for (std::size_t k = 0; k < n; ++k) {
                const std::string i = Fall + std::to_string(k);
                P.DeklariereVariable("X" + i, &X[F.AbstandX * k], nullptr, nullptr);
                P.DeklariereVariable("Y" + i, &Y[F.AbstandY * k], nullptr, nullptr);
                X[F.AbstandX * k] = 0.5 + static_cast<double>(k) * 0.37;
                Y[F.AbstandY * k] = k == 9 ? 0.0 : 3.0 - static_cast<double>(k) * 0.11; // copy 9 divides by 0
            }
            const char* const Vorlagen[] = {"X * Y", "1 - X / 500", "X / Y", "MIN(X; Y) + 2", "SIN(X) * C", "X - Y", "Y * Y"};
            std::vector<TCode> Codes;
            for (std::size_t k = 0; k < n; ++k)
                for (std::size_t g = 0; g < F.Gleichungen; ++g) {
                    const std::string i = Fall + std::to_string(k);
                    std::string T = Vorlagen[g];
                    T = std::regex_replace(std::regex_replace(T, std::regex(R"(\bX\b)"), "X" + i), std::regex(R"(\bY\b)"), "Y" + i);
                    Codes.push_back(P.Uebersetze(T));
                    ASSERT_FALSE(P.Fehler) << T;
                }
            C = 1.5;
            Groesse[n == 24] =
                Vergleiche(Codes, std::to_string(F.Gleichungen) + " equations, " + std::to_string(n) + " copies", Ergebnisse);
        }
        ASSERT_GT(Groesse[0], 0u);
        // Written out, twelve more copies cost twelve more copies' code; as a loop, a table entry.
        EXPECT_EQ(Groesse[1] < Groesse[0] + 12 * 8 * F.Gleichungen, F.Schleife) << F.Gleichungen;
    }
}

// The machine code reads a delay's entry itself: every branch of the rule, for a history of its
// own and for a column of a shared ring whose oldest entries are let go.
TEST_F(MaschinencodeTest, DelaysReadTheEntryTheFunctionReads)
{
    THistorienRing Ring(3);
    const auto Fuelle = [&](bool Geteilt, std::size_t n, std::size_t Verworfen) {
        HistorieX.Trenne();
        if (Geteilt) {
            Ring.Leere();
            HistorieX.Teile(Ring, 2);
            for (std::size_t k = 0; k < n; ++k) {
                tRR* Zeile = Ring.NeueZeile(Verworfen);
                Zeile[0].Wert = Zeile[1].Wert = -1;
                Zeile[2].Wert = 10.0 + static_cast<double>(k);
            }
        } else {
            for (std::size_t k = 0; k < n; ++k)
                HistorieX.push_back(tRR{10.0 + static_cast<double>(k)});
        }
        HistorieX.Verwirf(Verworfen);
    };
    struct TFall {
        const char* Name;
        double Zeit, Dt, Start, Verzoegerung;
        std::size_t Eintraege, Verworfen;
    };
    const TFall Faelle[] = {
        {"an entry in the middle", 5, 0.1, 0, 2, 60, 0},
        {"rounded to the nearest entry", 5.04, 0.1, 0, 2.01, 60, 0},
        {"rounded up to the next entry", 5.07, 0.1, 0, 2, 60, 0},
        {"before the delay is reached", 1, 0.1, 0, 2, 60, 0},
        {"a delay shorter than DT", 5, 0.1, 0, 0.05, 60, 0},
        {"no entry yet", 5, 0.1, 0, 2, 0, 0},
        {"beyond the last entry", 50, 0.1, 0, 2, 60, 0},
        {"the first entry kept", 5, 0.1, 2, 3, 60, 20},
        {"from a negative start", 3, 0.3, -7, 1, 60, 10},
        {"DT not a number", 5, std::nan(""), 0, 2, 60, 0},
        {"time infinite", std::numeric_limits<double>::infinity(), 0.1, 0, 2, 60, 0},
    };
    for (const TFall& F : Faelle) {
        for (const bool Geteilt : {false, true}) {
            Fuelle(Geteilt, F.Eintraege, F.Verworfen);
            P.Zeit->Wert = F.Zeit;
            P.Dt->Wert = F.Dt;
            P.SetzeStartzeit(F.Start);
            A = F.Verzoegerung;
            B = 7;
            std::vector<TCode> Einer;
            Einer.push_back(P.Uebersetze("ALTERWERT(X; A; B)"));
            Vergleiche(Einer, std::string(F.Name) + (Geteilt ? " (shared ring)" : ""));
            // Delays in turn within one pass: each read works out its own entry.
            std::vector<TCode> Folge;
            for (const char* T : {"ALTERWERT(X; A; B)", "ALTERWERT(X; A + 0,5; B)", "ALTERWERT(X; A; B)", "ALTERWERT(X; A * 0; B)"})
                Folge.push_back(P.Uebersetze(T));
            Vergleiche(Folge, std::string(F.Name) + ", delays in turn" + (Geteilt ? " (shared ring)" : ""));
        }
    }
    HistorieX.Trenne();
    EXPECT_EQ(Abgelehnt_, 0);
}

// The machine code reads a table itself: below, on and between the points, beyond the last,
// tables of one point, of none, with a repeated last x, not ascending, with a NaN and long, and
// arguments that are not finite.
TEST_F(MaschinencodeTest, TablesReadWhatTheFunctionReads)
{
    const double Nan = std::nan("");
    TPunktListe Tabellen[] = {
        {{0, 1}, {20, 3}, {40, 4}, {80, 7}, {120, 8}, {200, 5}},
        {{-5, 2}},
        {},
        {{0, 1}, {10, 4}, {10, 9}},
        {{0, 1e308}, {1, -1e308}},
        {{0, 1}, {50, 2}, {20, 3}, {40, 4}}, // x not ascending: the first point beyond X counts
        {{0, 1}, {Nan, 2}, {20, 3}, {40, 4}},
        {}, // many points, filled below: ascending,
        {}, // with x repeated,
        {}, // and with one x out of order
    };
    const std::size_t Lang = std::size(Tabellen) - 3;
    for (int i = 0; i < 40; ++i) {
        const TPunkt Q{static_cast<double>(i * 7 - 20), static_cast<double>(i % 5)};
        Tabellen[Lang].push_back(Q);
        Tabellen[Lang + 1].push_back(TPunkt{static_cast<double>((i / 3) * 20 - 20), Q.Y + i});
        Tabellen[Lang + 2].push_back(i == 25 ? TPunkt{100, 9} : Q);
    }
    const double Argumente[] = {-10, 0,  5,  20,   39.999, 80, 120, 150, 160,      200,
                                250, 10, 0.5, -0.0, 45,     60, Nan, Unendlich, -Unendlich};
    for (std::size_t t = 0; t < std::size(Tabellen); ++t) {
        // A divisor hides an infinite table value, unless it is checked.
        for (const char* Text : {"2 * TABELLE(A)", "2 / TABELLE(A)"}) {
            std::vector<TCode> Einer;
            Einer.push_back(P.Uebersetze(Text, &Tabellen[t]));
            ASSERT_FALSE(P.Fehler) << t;
            for (const double x : Argumente) {
                A = x;
                Vergleiche(Einer, std::string(Text) + ", table " + std::to_string(t) + " at " + std::to_string(x));
            }
        }
    }

    // Copies, each with a table of its own: all with the same points (read as the code's own
    // numbers), or one copy's differing (a point's y, a NaN for a point's x): every copy reads its own.
    constexpr std::size_t n = std::size(Argumente);
    std::vector<double> Werte(n);
    std::vector<TPunktListe> Je(n, Tabellen[0]);
    for (std::size_t k = 0; k < n; ++k)
        P.DeklariereVariable("X" + std::to_string(k), &Werte[k], nullptr, nullptr);
    const auto Kopien = [&](const std::string& Wie) {
        std::vector<TCode> Codes;
        for (std::size_t k = 0; k < n; ++k) {
            Codes.push_back(P.Uebersetze("3 / TABELLE(X" + std::to_string(k) + ")", &Je[k]));
            ASSERT_FALSE(P.Fehler) << k;
        }
        for (std::size_t Start = 0; Start < n; Start += 5) {
            for (std::size_t k = 0; k < n; ++k)
                Werte[k] = Argumente[(Start + k) % n];
            Vergleiche(Codes, Wie + ", arguments from " + std::to_string(Start));
        }
    };
    Kopien("equal tables");
    Je[n - 2][3].Y = 6.5;
    Kopien("one copy's point moved");
    Je[n - 2] = Tabellen[5];
    Je[n - 2][1].X = Nan;
    Kopien("one copy's x NaN");
    for (std::size_t k = 0; k < n; ++k) {
        Je[k] = Tabellen[Lang + k % 2];
        for (TPunkt& Q : Je[k])
            Q.Y += static_cast<double>(k);
    }
    Kopien("long tables, each its own");
    for (TPunktListe& T : Je)
        T = Tabellen[4];
    Kopien("equal tables that overflow");
    EXPECT_EQ(Abgelehnt_, 0);
}

// Copies that differ in their numbers (operands, comparisons, divisors) and in the tables and
// histories they read run as a loop too, each round with its own; a divisor of 0 in one copy
// and a failing copy give the same results and the same place to give up.
TEST_F(MaschinencodeTest, CopiesWithTheirOwnNumbersAndListsAgree)
{
    constexpr std::size_t n = 20;
    std::vector<double> Werte(2 * n);
    std::vector<TPunktListe> Tabellen(n);
    std::vector<tRRListe> Historien(n);
    bool Merker = true;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string i = std::to_string(k);
        P.DeklariereVariable("X" + i, &Werte[2 * k], &Merker, &Historien[k]);
        P.DeklariereVariable("Y" + i, &Werte[2 * k + 1], nullptr, nullptr);
        const double d = static_cast<double>(k);
        Tabellen[k] = {{0, d}, {10, 2 * d}, {20, -d}};
        for (int j = 0; j < 30; ++j)
            Historien[k].push_back(tRR{d * 100 + j});
    }
    P.Zeit->Wert = 2;
    P.Dt->Wert = 0.1;
    const auto Pruefe = [&](const std::string& Historienart, const std::function<void()>& Weiter = {}) {
        for (const std::size_t Null : {n, std::size_t{7}}) {
            std::vector<TCode> Codes;
            for (std::size_t k = 0; k < n; ++k) {
                const std::string X = "X" + std::to_string(k), Y = "Y" + std::to_string(k);
                const std::string z = std::to_string(k) + ",25", Teiler = k == Null ? "0" : std::to_string(k + 1);
                // Runs of rounds with the same delay, one before the first entry, one reaching
                // back before the first entry kept; the last copy's delay is the first's.
                const char* Verzoegerung[] = {"1", "1", "2", "2", "2,5", "1", "0,5"};
                Codes.push_back(P.Uebersetze("WENN(" + X + " > " + z + "; " + X + " / " + Teiler + "; " + z +
                                             " - " + X + ") + ALTERWERT(" + X + "; " + Verzoegerung[k % 7] +
                                             "; " + z + ")"));
                ASSERT_FALSE(P.Fehler);
                Codes.push_back(P.Uebersetze(Y + " * 2 - " + z + " * TABELLE(" + Y + ")", &Tabellen[k]));
                ASSERT_FALSE(P.Fehler);
            }
            for (const std::size_t Fehler : {n, std::size_t{3}}) {
                for (std::size_t k = 0; k < n; ++k) {
                    Werte[2 * k] = static_cast<double>(k % 4) * 3.5;
                    Werte[2 * k + 1] = 1.5 - static_cast<double>(k) * 0.7;
                }
                if (Fehler < n)
                    Werte[2 * Fehler + 1] = std::numeric_limits<double>::infinity();
                P.Zeit->Wert = 2;
                Vergleiche(Codes,
                           Historienart + ", divisor 0 in copy " + std::to_string(Null) + ", copy " +
                               std::to_string(Fehler) + " fails",
                           nullptr, Weiter);
            }
        }
    };
    Pruefe("histories of their own");
    // The same histories as the columns of one ring, the first 8 entries let go.
    THistorienRing Ring(n);
    for (std::size_t k = 0; k < n; ++k)
        Historien[k].Teile(Ring, k);
    for (int j = 0; j < 30; ++j) {
        tRR* Zeile = Ring.NeueZeile(8);
        for (std::size_t k = 0; k < n; ++k)
            Zeile[k].Wert = static_cast<double>(k) * 100 + j + 0.5;
    }
    // Each column its own mark, letting go of more or fewer entries.
    for (std::size_t k = 0; k < n; ++k)
        Historien[k].Verwirf(8 + k % 3);
    Pruefe("a shared ring");
    // The same columns letting go together, as the columns of one delay length do in a run.
    Ring.Leere();
    for (std::size_t k = 0; k < n; ++k)
        Historien[k].Teile(Ring, k, 0);
    for (int j = 0; j < 30; ++j) {
        tRR* Zeile = Ring.NeueZeile(8);
        for (std::size_t k = 0; k < n; ++k)
            Zeile[k].Wert = static_cast<double>(k) * 100 + j + 0.25;
    }
    Historien[0].Verwirf(8);
    // A second pass a step later, a row appended: every round reads the row after.
    Pruefe("a shared ring, one mark", [&] {
        P.Zeit->Wert = 2.1;
        tRR* Zeile = Ring.NeueZeile(8);
        for (std::size_t k = 0; k < n; ++k)
            Zeile[k].Wert = -static_cast<double>(k);
    });
    // The columns of one mark in the other order than the copies.
    Ring.Leere();
    for (std::size_t k = 0; k < n; ++k)
        Historien[k].Teile(Ring, n - 1 - k, 0);
    for (int j = 0; j < 30; ++j) {
        tRR* Zeile = Ring.NeueZeile(8);
        for (std::size_t k = 0; k < n; ++k)
            Zeile[k].Wert = static_cast<double>(k) * 10 - j;
    }
    Pruefe("a shared ring, one mark, the columns reversed");
    // A delay that WENN chooses, a number in either branch: each round's own.
    std::vector<TCode> Gewaehlt;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string X = "X" + std::to_string(k);
        Gewaehlt.push_back(P.Uebersetze("ALTERWERT(" + X + "; WENN(" + X + " > 3; 1; 0,5); 7)"));
        ASSERT_FALSE(P.Fehler);
        Werte[2 * k] = static_cast<double>(k % 4) * 3.5;
    }
    Vergleiche(Gewaehlt, "a delay chosen by WENN");
    for (tRRListe& H : Historien)
        H.Trenne();
    EXPECT_EQ(Abgelehnt_, 0);
}

// Random equations copied many times, each copy over its own variables and with its own numbers
// (0 among them, so that a precondition holds for some copies and not for others): the copies
// that the machine code runs as loops agree with the program.
TEST_F(MaschinencodeTest, RandomCopiesWithTheirOwnNumbersAgree)
{
    constexpr std::size_t n = 16;
    std::vector<double> Werte(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        P.DeklariereVariable("X" + std::to_string(k), &Werte[2 * k], nullptr, nullptr);
        P.DeklariereVariable("Y" + std::to_string(k), &Werte[2 * k + 1], nullptr, nullptr);
    }
    const char* const Zahlen[] = {"2", "0,5", "0", "1000", "3,25", "7", "0,125"};
    const std::regex Zahl(R"(\b[0-9]+(,[0-9]+)?\b)"), NameA(R"(\bA\b)"), NameB(R"(\bB\b)");
    TZufallsgleichung Z(77);
    std::mt19937 G(5);
    for (int Runde = 0; Runde < 60; ++Runde) {
        const std::string Vorlage = Z.Neu(1 + Runde % 4);
        std::vector<TCode> Codes;
        for (std::size_t k = 0; k < n; ++k) {
            // Most copies share their numbers, some take others.
            std::string T;
            std::size_t Ende = 0;
            for (std::sregex_iterator i(Vorlage.begin(), Vorlage.end(), Zahl), e; i != e; ++i) {
                T += Vorlage.substr(Ende, static_cast<std::size_t>(i->position()) - Ende);
                T += G() % 3 == 0 ? Zahlen[G() % 7] : i->str();
                Ende = static_cast<std::size_t>(i->position() + i->length());
            }
            T += Vorlage.substr(Ende);
            T = std::regex_replace(std::regex_replace(T, NameA, "X" + std::to_string(k)), NameB, "Y" + std::to_string(k));
            TCode C = P.Uebersetze(T);
            if (P.Fehler)
                continue;
            Codes.push_back(std::move(C));
        }
        for (const double* S : Zustaende) {
            for (std::size_t k = 0; k < n; ++k) {
                Werte[2 * k] = k % 5 == 4 ? S[1] : S[0];
                Werte[2 * k + 1] = S[1];
            }
            C = S[2];
            Vergleiche(Codes, Vorlage + " with A = " + std::to_string(S[0]));
        }
    }
    EXPECT_LT(Abgelehnt_ * 10, Versuche_);
}

// Copies of arithmetic run two at a time where no copy reads what another stores. Copies that
// read the copy before (its new result), the copy after (its previous result) or their own
// previous result agree as well, with an odd and an even number of copies, and when the first or
// the second of two copies fails after the pair has stored what it computed before.
TEST_F(MaschinencodeTest, CopiesReadingEachOthersResultsAgree)
{
    struct TFall {
        const char* Name;
        const char* Erste; // R1 of copy k: X, Y its operands, R2V the copy before's R2, R1N the next's R1,
                           // R1D copy 3's R1
        const char* Zweite;
        double Vorher = -1.0; // the results of the pass before
    };
    const double Unendlich = std::numeric_limits<double>::infinity();
    const TFall Faelle[] = {
        {"independent", "X * Y - X / 7", "-(X - Y) * 0,5 + MIN(X; Y) / Y"},
        {"reads the copy before", "X * 2 + R2V", "(X - R1) / Y"},
        {"reads the next copy", "R1N * 0,5 + X", "X / Y - R1"},
        {"reads itself", "R1 * 0,5 + X", "X / Y + R2"},
        // Stored by the loop, but by a later round: the pass before's infinity, to be checked.
        {"compares with the next copy", "X * 2 - Y", "WENN(R1N > X; X; Y) + R1", Unendlich},
        {"compares with copy 3", "X * 2 - Y", "WENN(R1D > X; X; Y) + R1", Unendlich},
    };
    int Fall = 0;
    for (const TFall& F : Faelle)
        for (const std::size_t n : {std::size_t{9}, std::size_t{10}}) {
            // Copies 1..n over X_k, Y_k, storing R1_k, R2_k; copies 0 and n + 1 only for the
            // neighbours the first and the last read. One array, so that loops address it all
            // from one base: the operands first, then the results.
            const std::size_t Ergebnis = 2 * (n + 2);
            std::vector<double> Speicher(4 * (n + 2));
            const std::string Vorsatz = "F" + std::to_string(Fall++) + "_";
            const auto Name = [&](const char* Was, std::size_t k) { return Vorsatz + Was + "_" + std::to_string(k); };
            for (std::size_t k = 0; k < n + 2; ++k) {
                P.DeklariereVariable(Name("X", k), &Speicher[2 * k], nullptr, nullptr);
                P.DeklariereVariable(Name("Y", k), &Speicher[2 * k + 1], nullptr, nullptr);
                P.DeklariereVariable(Name("R1", k), &Speicher[Ergebnis + 2 * k], nullptr, nullptr);
                P.DeklariereVariable(Name("R2", k), &Speicher[Ergebnis + 2 * k + 1], nullptr, nullptr);
            }
            std::vector<TCode> Codes;
            for (std::size_t k = 1; k <= n; ++k)
                for (const char* Vorlage : {F.Erste, F.Zweite}) {
                    std::string T = Vorlage;
                    T = std::regex_replace(T, std::regex(R"(\bR2V\b)"), Name("R2", k - 1));
                    T = std::regex_replace(T, std::regex(R"(\bR1N\b)"), Name("R1", k + 1));
                    T = std::regex_replace(T, std::regex(R"(\bR1D\b)"), Name("R1", 3));
                    for (const char* V : {"X", "Y", "R1", "R2"})
                        T = std::regex_replace(T, std::regex(std::string(R"(\b)") + V + R"(\b)"), Name(V, k));
                    Codes.push_back(P.Uebersetze(T));
                    ASSERT_FALSE(P.Fehler) << T;
                }
            for (const std::size_t Fehler : {n + 5, std::size_t{1}, std::size_t{2}, std::size_t{5}, n}) {
                for (std::size_t k = 0; k < n + 2; ++k) {
                    Speicher[2 * k] = 0.5 + static_cast<double>(k) * 0.37;
                    Speicher[2 * k + 1] = k == Fehler ? 0.0 : 3.0 - static_cast<double>(k) * 0.11;
                }
                Speicher[Ergebnis + 1] = 0.75;            // R2 of copy 0
                Speicher[Ergebnis + 2 * (n + 1)] = -1.25; // R1 of copy n + 1
                Vergleiche(Codes,
                           std::string(F.Name) + ", " + std::to_string(n) + " copies, copy " + std::to_string(Fehler) +
                               " divides by 0",
                           &Speicher[Ergebnis + 2], {}, F.Vorher);
            }
        }
    EXPECT_EQ(Abgelehnt_, 0);
}

TEST_F(MaschinencodeTest, SwitchedOffByTheEnvironment)
{
    ::setenv("VORLENZ_JIT", "0", 1);
    EXPECT_FALSE(TMaschinendurchgang::Verfuegbar());
    TCode C = P.Uebersetze("A+1");
    double Ziel = 0;
    TDurchgang D;
    D.Baue({{&C, &Ziel}});
    TMaschinendurchgang M;
    EXPECT_FALSE(M.Baue(D, P));
    ::unsetenv("VORLENZ_JIT");
    EXPECT_TRUE(TMaschinendurchgang::Verfuegbar());
}

} // namespace
} // namespace vorlenz::testing
