// The ring that histories keep their entries in: entries keep their numbers while rows wrap
// around and when the ring grows, and every column of a shared ring reads its own values.

#include "equations/Historie.h"

#include <gtest/gtest.h>

namespace vorlenz::testing {
namespace {

// Entry k of column c holds 1000 * c + k.
double Erwartet(std::size_t k, std::size_t c) { return 1000.0 * static_cast<double>(c) + static_cast<double>(k); }

TEST(Historienring, EntriesKeepTheirNumbersThroughWrapAndGrowth)
{
    constexpr std::size_t Spalten = 3;
    THistorienRing Ring(Spalten);
    tRRListe Listen[Spalten];
    for (std::size_t c = 0; c < Spalten; ++c)
        Listen[c].Teile(Ring, c);
    // First a window of 5 entries (the ring wraps many times at 8 rows), then of 40 (it has to
    // grow while the oldest entries still needed lie anywhere in it).
    std::size_t Aeltester = 0;
    for (std::size_t k = 0; k < 500; ++k) {
        const std::size_t Fenster = k < 200 ? 5 : 40;
        tRR* Zeile = Ring.NeueZeile(Aeltester);
        for (std::size_t c = 0; c < Spalten; ++c)
            Zeile[c].Wert = Erwartet(k, c);
        for (std::size_t c = 0; c < Spalten; ++c) {
            if (k >= Fenster + c)
                Listen[c].Verwirf(k - Fenster - c);
            ASSERT_EQ(Listen[c].size(), k + 1);
            for (std::size_t j = Listen[c].Erster(); j <= k; ++j)
                ASSERT_EQ(Listen[c][j].Wert, Erwartet(j, c)) << "entry " << j << " of column " << c << " at " << k;
            EXPECT_EQ(Listen[c].back().Wert, Erwartet(k, c));
        }
        Aeltester = std::min({Listen[0].Erster(), Listen[1].Erster(), Listen[2].Erster()});
    }
    EXPECT_LE(Listen[0].Gehalten(), 64u);

    // A list of its own after the ring is gone, and one filled on its own.
    Listen[0].Trenne();
    EXPECT_TRUE(Listen[0].empty());
    tRRListe Eigene = {tRR{1}, tRR{2}, tRR{3}};
    for (int i = 4; i <= 100; ++i)
        Eigene.push_back(tRR{static_cast<double>(i)});
    ASSERT_EQ(Eigene.size(), 100u);
    EXPECT_EQ(Eigene.front().Wert, 1);
    EXPECT_EQ(Eigene[49].Wert, 50);
    EXPECT_EQ(Eigene.Gehalten(), 100u);
}

} // namespace
} // namespace vorlenz::testing
