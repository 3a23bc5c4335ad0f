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

// Columns that follow one mark keep and let go of their entries together; a column with a mark
// of its own is not touched by them, and clearing the ring keeps everything again.
TEST(Historienring, ColumnsOfOneMarkLetGoTogether)
{
    THistorienRing Ring(3);
    tRRListe Listen[3];
    Listen[0].Teile(Ring, 0, 0);
    Listen[1].Teile(Ring, 1, 0);
    Listen[2].Teile(Ring, 2);
    for (std::size_t k = 0; k < 10; ++k) {
        tRR* Zeile = Ring.NeueZeile(0);
        for (std::size_t c = 0; c < 3; ++c)
            Zeile[c].Wert = Erwartet(k, c);
    }
    Listen[1].Verwirf(6);
    EXPECT_EQ(Listen[0].Erster(), 6u);
    EXPECT_EQ(Listen[1].Erster(), 6u);
    EXPECT_EQ(Listen[2].Erster(), 0u);
    EXPECT_EQ(Listen[0].front().Wert, Erwartet(6, 0));
    Listen[0].Verwirf(20); // the last entry stays
    EXPECT_EQ(Listen[1].front().Wert, Erwartet(9, 1));
    Ring.Leere();
    EXPECT_EQ(Listen[1].Erster(), 0u);
    EXPECT_TRUE(Listen[1].empty());
}

} // namespace
} // namespace vorlenz::testing
