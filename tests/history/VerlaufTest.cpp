#include "history/Verlauf.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlenz {
namespace {

TModellStand Stand(std::uint8_t b, std::size_t laenge = 1) { return TModellStand(laenge, b); }

TEST(Verlauf, UndoAndRedoWalkTheLineAndNameTheirActions)
{
    TVerlauf v;
    v.Beginne(Stand(0));
    EXPECT_FALSE(v.KannRueckgaengig());
    EXPECT_EQ(v.Rueckgaengig(), nullptr);
    EXPECT_TRUE(v.Notiere("eins", Stand(1)));
    EXPECT_TRUE(v.Notiere("zwei", Stand(2)));
    EXPECT_EQ(v.RueckgaengigAktion(), "zwei");
    EXPECT_EQ(v.WiederholenAktion(), "");

    ASSERT_NE(v.Rueckgaengig(), nullptr);
    EXPECT_EQ(v.Aktuell(), Stand(1));
    EXPECT_EQ(v.RueckgaengigAktion(), "eins");
    EXPECT_EQ(v.WiederholenAktion(), "zwei");
    EXPECT_EQ(*v.Rueckgaengig(), Stand(0));
    EXPECT_FALSE(v.KannRueckgaengig());
    EXPECT_EQ(*v.Wiederholen(), Stand(1));
    EXPECT_EQ(*v.Wiederholen(), Stand(2));
    EXPECT_EQ(v.Wiederholen(), nullptr);
}

TEST(Verlauf, AStateEqualToTheCurrentOneIsNoStep)
{
    TVerlauf v;
    v.Beginne(Stand(0));
    EXPECT_FALSE(v.Notiere("nichts", Stand(0)));
    EXPECT_FALSE(v.KannRueckgaengig());
    EXPECT_EQ(v.Anzahl(), 1u);
}

TEST(Verlauf, ANewChangeAfterUndoDropsTheStepsAhead)
{
    TVerlauf v;
    v.Beginne(Stand(0));
    v.Notiere("eins", Stand(1));
    v.Notiere("zwei", Stand(2));
    v.Rueckgaengig();
    EXPECT_TRUE(v.Notiere("drei", Stand(3)));
    EXPECT_FALSE(v.KannWiederholen());
    EXPECT_EQ(v.Anzahl(), 3u);
    EXPECT_EQ(v.Speicher(), 3u);
    EXPECT_EQ(*v.Rueckgaengig(), Stand(1));
}

// The modified mark follows whether the current state is the saved one, through undo, redo, a
// cut-off branch and a save in the middle of the line.
TEST(Verlauf, SavedStateIsRecognisedWhereverTheLineIs)
{
    TVerlauf v;
    v.Beginne(Stand(0));
    EXPECT_TRUE(v.AmGespeichertenStand());
    v.Notiere("eins", Stand(1));
    EXPECT_FALSE(v.AmGespeichertenStand());
    v.Rueckgaengig();
    EXPECT_TRUE(v.AmGespeichertenStand());
    v.Wiederholen();
    v.MarkiereGespeichert();
    v.Notiere("zwei", Stand(2));
    v.Rueckgaengig();
    EXPECT_TRUE(v.AmGespeichertenStand());
    v.Rueckgaengig();
    EXPECT_FALSE(v.AmGespeichertenStand());
    // The saved state lay ahead and is cut off: no state is the saved one any more.
    v.Notiere("drei", Stand(3));
    v.Rueckgaengig();
    EXPECT_FALSE(v.AmGespeichertenStand());
}

TEST(Verlauf, TheMemoryBoundForgetsTheOldestStatesButNeverTheCurrent)
{
    TVerlauf v(/*speicherGrenze=*/25);
    v.Beginne(Stand(0, 10));
    v.Notiere("eins", Stand(1, 10));
    EXPECT_EQ(v.Anzahl(), 2u);
    v.Notiere("zwei", Stand(2, 10));
    EXPECT_EQ(v.Anzahl(), 2u);
    EXPECT_EQ(v.Speicher(), 20u);
    EXPECT_FALSE(v.AmGespeichertenStand());
    EXPECT_EQ(*v.Rueckgaengig(), Stand(1, 10));
    EXPECT_FALSE(v.KannRueckgaengig());
    EXPECT_FALSE(v.AmGespeichertenStand()); // the saved state was forgotten

    v.Wiederholen();
    v.Notiere("gross", Stand(3, 40)); // larger than the bound alone
    EXPECT_EQ(v.Anzahl(), 1u);
    EXPECT_EQ(v.Aktuell(), Stand(3, 40));
}

TEST(Verlauf, ReplacingTheCurrentStateAddsNoStep)
{
    TVerlauf v;
    v.Beginne(Stand(0));
    v.Notiere("eins", Stand(1));
    v.ErsetzeAktuellen(Stand(7, 3));
    EXPECT_EQ(v.Anzahl(), 2u);
    EXPECT_EQ(v.Speicher(), 4u);
    EXPECT_EQ(v.RueckgaengigAktion(), "eins");
    EXPECT_FALSE(v.Notiere("gleich", Stand(7, 3)));
}

} // namespace
} // namespace vorlenz
