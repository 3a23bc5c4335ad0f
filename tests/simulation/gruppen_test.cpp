// Which passes run in groups, where the groups put the objects, and that the groups compute what
// the equations evaluated one by one in their order compute.

#include "simulation/Gruppendurchgang.h"

#include "equations/Parser.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vorlenz::testing {
namespace {

// Pass objects X1 .. Xr (object ids 0 .. r-1) with the given equations, stocks S1 .. Sm (ids r ..).
struct TFall {
    const char* Name;
    int Bestaende;
    std::vector<std::string> Gleichungen;
    bool InGruppen;
};

// The equations for i = 1 .. n, with # replaced by i and $ by i + Versatz.
std::vector<std::string> Je(int n, const std::string& Vorlage, int Versatz = 0)
{
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) {
        std::string t;
        for (char c : Vorlage)
            t += c == '#' ? std::to_string(i) : c == '$' ? std::to_string(i + Versatz) : std::string(1, c);
        v.push_back(t);
    }
    return v;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// S(3i mod 8) + 1: the stocks in an order of their own, which the groups gather.
std::vector<std::string> Verstreut()
{
    std::vector<std::string> v;
    for (int i = 0; i < 8; ++i)
        v.push_back("S" + std::to_string((3 * i) % 8 + 1) + " * 2");
    return v;
}

const TFall Faelle[] = {
    {"four copies of a small structure", 8,
     Je(4, "S# * S$", 4) + Je(4, "0,002 * X#") + Je(4, "1 - S#/1000") + Je(4, "0,1 * S# * X$", 8), true},
    {"every shape", 4,
     Je(4, "7") + Je(4, "S#") + Je(4, "S# * X#") + Je(4, "S# + X#") + Je(4, "S# - X#") + Je(4, "S# / X#") +
         Je(4, "S# * 2") + Je(4, "S# + 2") + Je(4, "S# - 2") + Je(4, "S# / 4") + Je(4, "3 - S#") +
         Je(4, "3 / S#") + Je(4, "1 - S#/1000") + Je(4, "0,1 * S# * X#"),
     true},
    {"operands in an order of their own and the time", 8, Verstreut() + Je(8, "S# + 1") + Je(8, "X# * ZEIT"),
     true},
    {"a function call", 4, Je(4, "S# * 2") + Je(4, "SIN(X#)"), false},
    {"a value computed later", 4, Je(4, "X$ * 2", 4) + Je(8, "S1 + #"), false},
    {"a value reading itself", 4, Je(4, "X# + 1"), false},
    {"groups of one", 4, {"S1 * 2", "S2 + 1", "S3 - S1", "S4 / 3"}, false},
};

struct TUmgebung {
    platform::testing::ScriptedMessages Meldungen;
    platform::RandomSource Zufall{1};
    TParser P{Meldungen, Zufall};
    std::vector<double> Werte; // X1 .. Xr, S1 .. Sm
    std::vector<TCode> Codes;

    explicit TUmgebung(const TFall& F)
    {
        const std::size_t r = F.Gleichungen.size();
        Werte.assign(r + static_cast<std::size_t>(F.Bestaende), 0.0);
        for (std::size_t i = 0; i < r; ++i)
            P.DeklariereVariable("X" + std::to_string(i + 1), &Werte[i], nullptr, nullptr);
        for (int j = 0; j < F.Bestaende; ++j) {
            P.DeklariereVariable("S" + std::to_string(j + 1), &Werte[r + static_cast<std::size_t>(j)], nullptr, nullptr);
            Werte[r + static_cast<std::size_t>(j)] = 1.5 + 3.25 * j;
        }
        P.SetzeKonstante(P.Zeit, 2.5);
        for (const std::string& G : F.Gleichungen) {
            Codes.push_back(P.Uebersetze(G));
            EXPECT_FALSE(P.Fehler) << G;
        }
    }
    std::ptrdiff_t Objekt(const double* A) const
    {
        return A >= Werte.data() && A < Werte.data() + Werte.size() ? A - Werte.data() : -1;
    }
};

TEST(Gruppendurchgang, GroupsWhatItCanAndComputesTheSameBits)
{
    for (const TFall& F : Faelle) {
        SCOPED_TRACE(F.Name);
        TUmgebung U(F);
        std::vector<const TCode*> Codes;
        for (const TCode& C : U.Codes)
            Codes.push_back(&C);
        TGruppendurchgang G;
        const bool InGruppen =
            G.Analysiere(Codes, static_cast<std::size_t>(F.Bestaende), [&U](const double* A) { return U.Objekt(A); });
        EXPECT_EQ(InGruppen, F.InGruppen);
        if (!InGruppen)
            continue;

        // The results first, then the stocks, each object at a slot of its own.
        const std::size_t r = Codes.size();
        const std::vector<std::uint32_t>& Lage = G.Lage();
        ASSERT_EQ(Lage.size(), U.Werte.size());
        std::vector<std::uint32_t> Sortiert = Lage;
        std::sort(Sortiert.begin(), Sortiert.end());
        for (std::size_t i = 0; i < Sortiert.size(); ++i)
            EXPECT_EQ(Sortiert[i], i);
        for (std::size_t i = 0; i < r; ++i)
            EXPECT_LT(Lage[i], r);

        std::vector<double> W(U.Werte.size() + 1, -1.0);
        for (std::size_t Id = r; Id < U.Werte.size(); ++Id)
            W[Lage[Id]] = U.Werte[Id];
        G.Baue(W.data());
        ASSERT_TRUE(G.Rechne());
        for (std::size_t i = 0; i < r; ++i) {
            U.Werte[i] = U.P.Berechne(U.Codes[i]);
            ASSERT_EQ(U.P.Rechenfehler, 0);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(W[Lage[i]]), std::bit_cast<std::uint64_t>(U.Werte[i]))
                << F.Gleichungen[i];
        }
        EXPECT_EQ(W.back(), -1.0); // nothing written past the objects
    }
}

// A result or a divisor that is not finite anywhere in a group makes the pass report failure, so
// that the caller can evaluate it in order and find the first error.
TEST(Gruppendurchgang, ReportsEveryResultOrDivisorThatIsNotFinite)
{
    struct TStoerung {
        const char* Name;
        std::vector<std::string> Gleichungen;
        int Bestand;     // which stock (0-based) gets the value
        double Wert;
    };
    const double Unendlich = std::numeric_limits<double>::infinity();
    const TStoerung Faelle[] = {
        {"product overflows", Je(5, "S# * 10"), 4, 1e308},
        {"division by zero", Je(5, "1 / S#"), 2, 0.0},
        {"division by an infinite divisor", Je(5, "1 / S#"), 3, Unendlich},
        {"value divided by an infinite value", Je(5, "S1 / S#"), 4, Unendlich},
        {"copy of a NaN", Je(5, "S#"), 0, std::numeric_limits<double>::quiet_NaN()},
        {"last of an odd group", Je(5, "S# * 2"), 4, Unendlich},
    };
    for (const auto& S : Faelle) {
        SCOPED_TRACE(S.Name);
        const TFall F{S.Name, 5, S.Gleichungen, true};
        TUmgebung U(F);
        std::vector<const TCode*> Codes;
        for (const TCode& C : U.Codes)
            Codes.push_back(&C);
        TGruppendurchgang G;
        ASSERT_TRUE(G.Analysiere(Codes, 5, [&U](const double* A) { return U.Objekt(A); }));
        std::vector<double> W(U.Werte.size() + 1, 0.0);
        for (std::size_t Id = Codes.size(); Id < U.Werte.size(); ++Id)
            W[G.Lage()[Id]] = U.Werte[Id];
        G.Baue(W.data());
        EXPECT_TRUE(G.Rechne());
        W[G.Lage()[Codes.size() + static_cast<std::size_t>(S.Bestand)]] = S.Wert;
        EXPECT_FALSE(G.Rechne());
    }
}

} // namespace
} // namespace vorlenz::testing
