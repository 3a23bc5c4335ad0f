#include "tests/simulation/TestModell.h"

#include "simulation/Ordnung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace vorlenz;
using namespace vorlenz::testing;

namespace {

// The exchange walk exactly as the rule reads: after every exchange it starts again from the first
// object. Works on names; Eingaben maps a name to the names it uses (values and flows only).
// Returns false after more than Grenze exchanges.
bool WoertlicherGang(std::vector<std::string>& Ordnung, const std::map<std::string, std::vector<std::string>>& Eingaben,
                     long Grenze)
{
    long Tausche = 0;
    for (std::size_t j = 0; j < Ordnung.size();) {
        std::ptrdiff_t b = -1;
        const auto it = Eingaben.find(Ordnung[j]);
        if (it != Eingaben.end())
            for (const std::string& e : it->second) {
                const auto p = std::find(Ordnung.begin(), Ordnung.end(), e) - Ordnung.begin();
                if (p > static_cast<std::ptrdiff_t>(j) && p > b)
                    b = p;
            }
        if (b < 0) {
            ++j;
            continue;
        }
        std::swap(Ordnung[j], Ordnung[static_cast<std::size_t>(b)]);
        if (++Tausche > Grenze)
            return false;
        j = 0;
    }
    return true;
}

// A random model of values and flows without cycles, added in random order, plus its input map.
struct ZufallsModell : TTestModell {
    std::map<std::string, std::vector<std::string>> Eingaben;
    std::vector<std::string> Anfangsordnung;

    // Umgekehrt: the objects are added mostly in reverse order of use, which makes the walk
    // exchange a lot (hundreds to thousands of times).
    ZufallsModell(unsigned Saat, int n, bool Umgekehrt = false)
    {
        std::mt19937 g(Saat);
        std::vector<int> Rang(static_cast<std::size_t>(n)); // Rang decides which may use which
        for (int i = 0; i < n; ++i)
            Rang[i] = Umgekehrt ? n - 1 - i : i;
        if (Umgekehrt) {
            for (int i = 0; i + 1 < n; i += 2)
                if (g() % 2)
                    std::swap(Rang[i], Rang[i + 1]);
        } else {
            std::shuffle(Rang.begin(), Rang.end(), g);
        }
        std::vector<TSimuObjekt*> O(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::string Name = "o" + std::to_string(i);
            O[i] = g() % 3 == 0 ? static_cast<TSimuObjekt*>(Ventil(Name, "1", nullptr, nullptr))
                                : static_cast<TSimuObjekt*>(Wert(Name, "1"));
        }
        for (int i = 0; i < n; ++i)
            for (int e = 0; e < 3; ++e) {
                int q = static_cast<int>(g() % static_cast<unsigned>(n));
                if (Umgekehrt && e == 0)
                    q = i + 1 + static_cast<int>(g() % 2); // a near neighbour
                else if (Umgekehrt && g() % 4 != 0)
                    continue;
                if (q >= n)
                    continue;
                if (Rang[q] < Rang[i] && O[q]->HatFreienAusgang() && O[i]->HatFreienEingang()) {
                    Pfeil(O[q], O[i]);
                    Eingaben[O[i]->Name].push_back(O[q]->Name);
                }
            }
        // Values first, then flows: the order after the sort by kind.
        for (int Art : {ArtWert, ArtVentil})
            for (int i = 0; i < n; ++i)
                if (O[i]->Art == Art)
                    Anfangsordnung.push_back(O[i]->Name);
    }

    std::vector<std::string> WerteUndVentile() const
    {
        std::vector<std::string> r;
        for (std::int32_t i = 0; i < Liste.Count(); ++i)
            if (Liste.HoleObjekt(i)->Art == ArtWert || Liste.HoleObjekt(i)->Art == ArtVentil)
                r.push_back(Liste.HoleObjekt(i)->Name);
        return r;
    }

    bool Topologisch(const std::vector<std::string>& Ordnung) const
    {
        for (std::size_t j = 0; j < Ordnung.size(); ++j) {
            const auto it = Eingaben.find(Ordnung[j]);
            if (it == Eingaben.end())
                continue;
            for (const std::string& e : it->second)
                if (std::find(Ordnung.begin(), Ordnung.end(), e) - Ordnung.begin() > static_cast<std::ptrdiff_t>(j))
                    return false;
        }
        return true;
    }
};

TEST(OrdneFuerSimulation, SortsByKindAndKeepsTheOrderWithinAKind)
{
    TTestModell M;
    TZustandObjekt* S1 = M.Bestand("S1", "1");
    TWertObjekt* W1 = M.Wert("W1", "1");
    M.Ventil("V1", "1", S1, nullptr); // adds a cloud, then the flow
    TZustandObjekt* S2 = M.Bestand("S2", "1");
    TWertObjekt* W2 = M.Wert("W2", "1");
    M.Pfeil(W2, S2);
    M.Pfeil(W1, S1);
    ASSERT_TRUE(OrdneFuerSimulation(M.Liste));
    std::vector<std::int32_t> Arten;
    for (std::int32_t i = 0; i < M.Liste.Count(); ++i)
        Arten.push_back(M.Liste.HoleObjekt(i)->Art);
    EXPECT_EQ(Arten, (std::vector<std::int32_t>{ArtWolke, ArtWirkpfeil, ArtWirkpfeil, ArtWert, ArtWert, ArtVentil,
                                                ArtZustand, ArtZustand}));
    EXPECT_EQ(M.Namen(), (std::vector<std::string>{"YYY", "Wirkpfeil", "Wirkpfeil", "W1", "W2", "V1", "S1", "S2"}));
}

TEST(OrdneFuerSimulation, ExchangesWithTheInputStandingLast)
{
    // A uses C; the walk exchanges A and C and leaves B where it is.
    TTestModell M;
    TWertObjekt* A = M.Wert("A", "C");
    M.Wert("B", "1");
    TWertObjekt* C = M.Wert("C", "1");
    M.Pfeil(C, A);
    ASSERT_TRUE(OrdneFuerSimulation(M.Liste));
    EXPECT_EQ(M.Namen(), (std::vector<std::string>{"Wirkpfeil", "C", "B", "A"}));
}

// About a quarter of these models need more than 500 exchanges.
TEST(OrdneFuerSimulation, GivesWhatTheWalkGivesAlsoBeyond500Exchanges)
{
    for (unsigned Saat = 1; Saat <= 40; ++Saat) {
        const bool Umgekehrt = Saat % 2 == 0;
        ZufallsModell M(Saat, static_cast<int>(Saat) * (Umgekehrt ? 6 : 3) + 20, Umgekehrt);
        std::vector<std::string> Erwartet = M.Anfangsordnung;
        ASSERT_TRUE(WoertlicherGang(Erwartet, M.Eingaben, 1'000'000));
        ASSERT_TRUE(OrdneFuerSimulation(M.Liste)) << Saat;
        EXPECT_EQ(M.WerteUndVentile(), Erwartet) << Saat;
    }
}

TEST(OrdneFuerSimulation, FinishesTopologicallyWhenTheWalkWouldTakeTooLong)
{
    for (unsigned Saat = 1; Saat <= 10; ++Saat) {
        ZufallsModell M(Saat, 120);
        ASSERT_TRUE(OrdneFuerSimulation(M.Liste, /*Tauschbudget=*/5)) << Saat;
        const auto Ordnung = M.WerteUndVentile();
        EXPECT_TRUE(M.Topologisch(Ordnung)) << Saat;
        EXPECT_EQ(Ordnung.size(), M.Anfangsordnung.size());
    }
}

TEST(OrdneFuerSimulation, CyclesFailWhateverTheBudget)
{
    for (std::int64_t Budget : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{3}}) {
        TTestModell M;
        TWertObjekt* A = M.Wert("A", "C");
        TWertObjekt* B = M.Wert("B", "A");
        TWertObjekt* C = M.Wert("C", "B");
        M.Wert("D", "1");
        M.Pfeil(C, A);
        M.Pfeil(A, B);
        M.Pfeil(B, C);
        EXPECT_FALSE(Budget < 0 ? OrdneFuerSimulation(M.Liste) : OrdneFuerSimulation(M.Liste, Budget)) << Budget;
    }
    // An object using itself makes the walk wait for nothing.
    TTestModell M;
    TWertObjekt* A = M.Wert("A", "A + 1");
    M.Pfeil(A, A);
    EXPECT_TRUE(OrdneFuerSimulation(M.Liste));
}

} // namespace
