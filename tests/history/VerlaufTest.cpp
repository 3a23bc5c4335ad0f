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

// The buffer is recorded only when it differs from the current state, and stays apart from it.
TEST(Verlauf, ABufferedStateIsCopiedOnlyWhenItDiffers)
{
    TVerlauf v;
    v.Beginne(Stand(0, 3));
    v.Puffer() = Stand(0, 3);
    EXPECT_FALSE(v.NotierePuffer("nichts"));
    EXPECT_EQ(v.Anzahl(), 1u);
    v.Puffer()[1] = 7;
    EXPECT_TRUE(v.NotierePuffer("sieben"));
    EXPECT_EQ(v.Aktuell(), (TModellStand{0, 7, 0}));
    v.Puffer() = TModellStand{0, 8, 0}; // the recorded state is no longer the buffer
    EXPECT_EQ(v.Aktuell(), (TModellStand{0, 7, 0}));
    EXPECT_EQ(v.RueckgaengigAktion(), "sieben");
    EXPECT_EQ(*v.Rueckgaengig(), Stand(0, 3));
}

// A change of a few bytes in a large state costs one piece; every state still comes back whole,
// and forgetting the state that first held a shared piece keeps that piece counted.
TEST(Verlauf, StatesShareTheirUnchangedPieces)
{
    constexpr std::size_t S = TVerlauf::StueckGroesse;
    TModellStand a(3 * S + 5);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<std::uint8_t>(i * 7);
    TModellStand b = a;
    b[S + 1] ^= 1;
    TModellStand c = b;
    c.push_back(9); // only the short last piece differs

    TVerlauf v(/*speicherGrenze=*/a.size() + S + 6 + 5);
    v.Beginne(a);
    EXPECT_EQ(v.Speicher(), a.size());
    v.Notiere("b", b);
    EXPECT_EQ(v.Speicher(), a.size() + S);
    v.Notiere("c", c);
    EXPECT_EQ(v.Speicher(), a.size() + S + 6);
    EXPECT_EQ(*v.Rueckgaengig(), b);
    EXPECT_EQ(*v.Rueckgaengig(), a);
    EXPECT_EQ(*v.Wiederholen(), b);
    EXPECT_EQ(*v.Wiederholen(), c);

    // Past the bound: a goes, and b and c now count the pieces they shared with it.
    TModellStand d = c;
    d[0] ^= 1;
    v.Notiere("d", d);
    EXPECT_EQ(v.Anzahl(), 3u);
    EXPECT_EQ(v.Speicher(), (3 * S + 5) + 6 + S); // b took over a's pieces; c and d brought 6 and S
    EXPECT_EQ(*v.Rueckgaengig(), c);
    EXPECT_EQ(*v.Rueckgaengig(), b);
    EXPECT_FALSE(v.KannRueckgaengig());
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
