// Copying and pasting objects between object lists: what travels, names, places, damaged data.

#include "editor/Zwischenablage.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/NullCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::TPoint;

// The fixture keeps two separate object lists, Quelle and Ziel, on the same canvas and message
// objects, so a test can copy out of Quelle and paste either back into Quelle or into the empty
// Ziel.
class ZwischenablageTest : public ::testing::Test {
protected:
    platform::NullCanvas Canvas;
    platform::testing::ScriptedMessages Messages;
    tObjektListe Quelle{Canvas, Messages};
    tObjektListe Ziel{Canvas, Messages};

    // Creates a stock at (x, y) with the given name and moves it into the list; the raw pointer
    // Add returns is what the tests keep using.
    static TZustandObjekt* Bestand(tObjektListe& l, int x, int y, const std::string& name)
    {
        auto s = std::make_unique<TZustandObjekt>();
        s->Init(TPoint{x, y}, name);
        return l.Add(std::move(s));
    }
    static TWertObjekt* Wert(tObjektListe& l, int x, int y, const std::string& name, const std::string& gleichung)
    {
        auto w = std::make_unique<TWertObjekt>();
        w->Init(x, y, name);
        w->Gleichung = gleichung;
        return l.Add(std::move(w));
    }
    // A flow; a null end becomes a cloud at the given point.
    static TVentilObjekt* Fluss(tObjektListe& l, TSimuObjekt* von, TSimuObjekt* nach, const std::string& name,
                                TPoint wolke = {40, 40})
    {
        // At most one cloud is made; when it exists, it is linked back to the valve once the valve
        // is built.
        TWolkeObjekt* w = nullptr;
        if (!von || !nach) {
            auto neu = std::make_unique<TWolkeObjekt>();
            neu->Init(wolke.X, wolke.Y);
            w = l.Add(std::move(neu));
            (von ? nach : von) = w;
        }
        // The conditional assignment above writes the cloud into whichever of von and nach was
        // null, so Init sees a flow with two ends.
        auto v = std::make_unique<TVentilObjekt>();
        EXPECT_TRUE(v->Init(0, 0, name, von, nach));
        // The link is set while v.get() is still at hand, before the unique_ptr is moved into the
        // list.
        if (w)
            w->SetVentil(v.get());
        return l.Add(std::move(v));
    }
    static TWirkPfeilObjekt* Pfeil(tObjektListe& l, TSimuObjekt* von, TSimuObjekt* nach)
    {
        auto p = std::make_unique<TWirkPfeilObjekt>();
        EXPECT_TRUE(p->Init(von, nach));
        return l.Add(std::move(p));
    }
    // Collects names in list order, skipping objects whose Art is not positive; as the expected
    // lists below show, clouds and arrows are left out this way, so only stocks, values and flows
    // appear.
    static std::vector<std::string> Namen(const tObjektListe& l, bool nurAusgewaehlte = false)
    {
        std::vector<std::string> v;
        for (std::int32_t i = 0; i < l.Count(); ++i) {
            const TSimuObjekt* o = l.HoleObjekt(i);
            if (o->Art > 0 && (!nurAusgewaehlte || o->Ausgewaehlt))
                v.push_back(o->Name);
        }
        return v;
    }
    // Counts objects of exactly one Art, including the clouds and arrows that Namen skips.
    static int Anzahl(const tObjektListe& l, std::int32_t art)
    {
        int n = 0;
        for (std::int32_t i = 0; i < l.Count(); ++i)
            n += l.HoleObjekt(i)->Art == art ? 1 : 0;
        return n;
    }
    template <class T>
    static T* Letztes(const tObjektListe& l)
    {
        // Scanning from the end returns the most recently added object of type T, which after a
        // paste is the copy rather than the original; nullptr when the list has none.
        for (std::int32_t i = l.Count() - 1; i >= 0; --i)
            if (auto* o = dynamic_cast<T*>(l.HoleObjekt(i)))
                return o;
        return nullptr;
    }
};

// With nothing selected the copy is empty, and pasting an empty TAblage adds 0 objects.
TEST_F(ZwischenablageTest, NothingSelectedCopiesNothing)
{
    Bestand(Quelle, 100, 100, "S");
    EXPECT_TRUE(KopiereAuswahl(Quelle).empty());
    EXPECT_EQ(FuegeEin(Ziel, {}), 0);
}

// Pasting into the same model: clashing names get a suffix, the pasted equations follow them,
// the copies stand 20 pixels off and are the only selected objects.
TEST_F(ZwischenablageTest, PastingIntoTheSameModelRenamesAndOffsets)
{
    auto* s = Bestand(Quelle, 100, 100, "Bestand");
    auto* w = Wert(Quelle, 200, 200, "Rate2", "0,1*Bestand");
    auto* f = Fluss(Quelle, s, nullptr, "Abfluss", {300, 100});
    Pfeil(Quelle, s, w);
    s->Ausgewaehlt = w->Ausgewaehlt = f->Ausgewaehlt = true;

    const TAblage ablage = KopiereAuswahl(Quelle);
    ASSERT_FALSE(ablage.empty());
    // Three objects were selected, yet five arrive: the flow brings its cloud, and the arrow
    // travels because both of its ends, stock and value, were copied.
    EXPECT_EQ(FuegeEin(Quelle, ablage), 5); // stock, value, cloud, valve, arrow
    // "Bestand" clashes and becomes "Bestand1"; "Rate2" loses its trailing number and becomes
    // "Rate1", the first free number counted from 1.
    EXPECT_EQ(Namen(Quelle), (std::vector<std::string>{"Bestand", "Rate2", "Abfluss", "Bestand1", "Rate1", "Abfluss1"}));
    EXPECT_EQ(Namen(Quelle, /*nurAusgewaehlte=*/true), (std::vector<std::string>{"Bestand1", "Rate1", "Abfluss1"}));
    auto* kopie = dynamic_cast<TWertObjekt*>(Quelle.HoleObjekt(Quelle.IndexOf(w) + 0));
    EXPECT_EQ(kopie->Gleichung, "0,1*Bestand"); // the original is untouched
    auto* neuerWert = Letztes<TWertObjekt>(Quelle);
    // The copy's equation is rewritten to name the renamed copy of the stock, not the original.
    EXPECT_EQ(neuerWert->Gleichung, "0,1*Bestand1");
    // Without a paste point every copy moves by 20 on both axes: (200, 200) becomes (220, 220).
    EXPECT_EQ(neuerWert->Position, (TPoint{220, 220}));
    auto* neuerFluss = Letztes<TVentilObjekt>(Quelle);
    // The new flow runs from the copied stock at (100+20, 100+20) to its copied cloud at (300+20,
    // 100+20).
    EXPECT_EQ(neuerFluss->Quelle->Position, (TPoint{120, 120}));
    EXPECT_EQ(neuerFluss->Ziel->Position, (TPoint{320, 120}));
    EXPECT_EQ(neuerFluss->Position.X, f->Position.X + 20);
}

// A flow is copied with its clouds; a stock at an end that is not copied becomes a cloud in its place.
TEST_F(ZwischenablageTest, AFlowWhoseStocksStayBehindGetsCloudsAtBothEnds)
{
    auto* a = Bestand(Quelle, 100, 100, "A");
    auto* b = Bestand(Quelle, 300, 100, "B");
    auto* f = Fluss(Quelle, a, b, "F");
    auto* w = Wert(Quelle, 200, 200, "W", "");
    Pfeil(Quelle, w, f); // the value is not copied: nor is the arrow
    Pfeil(Quelle, a, f); // the stock is not copied: nor is the arrow
    f->Ausgewaehlt = true;

    // Three objects: the valve and two clouds. Both arrows stay behind because each has one end, w
    // or a, that is not copied.
    ASSERT_EQ(FuegeEin(Ziel, KopiereAuswahl(Quelle)), 3);
    EXPECT_EQ(Anzahl(Ziel, ArtWolke), 2);
    EXPECT_EQ(Anzahl(Ziel, ArtWirkpfeil), 0);
    auto* v = Letztes<TVentilObjekt>(Ziel);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Name, "F"); // no clash in the other model
    EXPECT_EQ(v->Quelle->Art, ArtWolke);
    EXPECT_EQ(v->Ziel->Art, ArtWolke);
    // The cloud stands where stock A stood, shifted by the same 20 as the other copies, even
    // though Ziel is a different list.
    EXPECT_EQ(v->Quelle->Position, (TPoint{120, 120}));
    EXPECT_EQ(v->Ziel->Position, (TPoint{320, 120}));
    EXPECT_EQ(dynamic_cast<TWolkeObjekt*>(v->Quelle)->Ventil, v);
    // The original model keeps all it had.
    EXPECT_EQ(Quelle.Count(), 6);
    EXPECT_EQ(a->AnzahlAbfluesse, 1);

    // With one stock copied, only the other end becomes a cloud; the stock keeps the flow.
    Ziel.LoescheAlle();
    f->Ausgewaehlt = false;
    a->Ausgewaehlt = f->Ausgewaehlt = true;
    // Now stock a and the flow are copied: the stock keeps its end, b still becomes a cloud, and
    // the arrow a -> f travels because both its ends do.
    ASSERT_EQ(FuegeEin(Ziel, KopiereAuswahl(Quelle)), 4); // stock, valve, cloud, arrow a -> f
    auto* s = Letztes<TZustandObjekt>(Ziel);
    EXPECT_EQ(s->AnzahlAbfluesse, 1);
    EXPECT_EQ(Letztes<TVentilObjekt>(Ziel)->Ziel->Art, ArtWolke);
}

TEST_F(ZwischenablageTest, PastingAtAPointCentresThereButKeepsOffTheEdges)
{
    // The selection spans x 100 to 300 and y 100 to 200, with its centre at (200, 150).
    auto* a = Bestand(Quelle, 100, 100, "A");
    auto* b = Bestand(Quelle, 300, 200, "B");
    a->Ausgewaehlt = b->Ausgewaehlt = true;
    const TAblage ablage = KopiereAuswahl(Quelle);

    // Pasting at (500, 500) moves everything by (300, 350), so A lands at (400, 450) and B at
    // (600, 550).
    FuegeEin(Ziel, ablage, TPoint{500, 500});
    EXPECT_EQ(Ziel.HoleObjekt(0)->Position, (TPoint{400, 450}));
    EXPECT_EQ(Ziel.HoleObjekt(1)->Position, (TPoint{600, 550}));

    Ziel.LoescheAlle();
    // Centring at (0, 0) would put A at (-100, -50); instead the group is pushed to EinfuegeRand
    // and keeps its 200/100 spacing.
    FuegeEin(Ziel, ablage, TPoint{0, 0});
    EXPECT_EQ(Ziel.HoleObjekt(0)->Position, (TPoint{EinfuegeRand, EinfuegeRand}));
    EXPECT_EQ(Ziel.HoleObjekt(1)->Position, (TPoint{EinfuegeRand + 200, EinfuegeRand + 100}));
}

TEST_F(ZwischenablageTest, RepeatedPastesKeepEveryNameUnique)
{
    // Pasting the same data three times into its own list: the trailing number is dropped and the
    // next free number is used each time, giving _2, _3 and _4.
    auto* a = Bestand(Quelle, 100, 100, "namenlos_1");
    a->Ausgewaehlt = true;
    const TAblage ablage = KopiereAuswahl(Quelle);
    for (int i = 0; i < 3; ++i)
        FuegeEin(Quelle, ablage);
    EXPECT_EQ(Namen(Quelle), (std::vector<std::string>{"namenlos_1", "namenlos_2", "namenlos_3", "namenlos_4"}));
}

TEST_F(ZwischenablageTest, FreeNamesFollowTheNameRules)
{
    // "A" and "A1" taken gives "A2"; "B7" and "X12" lose their numbers and take 1; a name of 32
    // characters is cut to 31 so the suffix keeps it at 32.
    const std::set<std::string> belegt{"A", "A1", "B7", "X12", std::string(32, 'L'), "ZU"};
    auto vergeben = [&](const std::string& n) { return belegt.count(n) > 0; };
    struct Fall {
        std::string Name, Erwartet;
    };
    const Fall faelle[] = {
        {"frei", "frei"},
        {"A", "A2"},
        {"B7", "B1"},
        {"X12", "X1"},
        {std::string(32, 'L'), std::string(31, 'L') + "1"},
        {"ZU", "ZU1"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FreierName(f.Name, vergeben), f.Erwartet) << f.Name;
}

TEST_F(ZwischenablageTest, DamagedOrForeignDataPastesNothing)
{
    auto* a = Bestand(Quelle, 100, 100, "A");
    auto* b = Bestand(Quelle, 300, 100, "B");
    // The flow and stock a are copied; b stays behind, so the data also holds a cloud.
    Fluss(Quelle, a, b, "F")->Ausgewaehlt = true;
    a->Ausgewaehlt = true;
    const TAblage gut = KopiereAuswahl(Quelle);
    Bestand(Ziel, 50, 50, "Vorher");

    TAblage fremd = gut;
    // Flipping bits in the first byte makes the data start with another mark.
    fremd[0] ^= 0x55; // not our mark
    // Three bytes, the first half of good data, and data with a foreign mark must each paste 0
    // objects and leave "Vorher" alone.
    const std::vector<TAblage> schlecht{
        {1, 2, 3}, TAblage(gut.begin(), gut.begin() + static_cast<long>(gut.size() / 2)), fremd};
    for (const TAblage& daten : schlecht) {
        EXPECT_EQ(FuegeEin(Ziel, daten), 0);
        EXPECT_EQ(Namen(Ziel), std::vector<std::string>{"Vorher"});
    }
    // Single damaged bytes: either refused or read as some objects, never a broken list.
    for (std::size_t i = 4; i < gut.size(); i += 3) {
        TAblage kaputt = gut;
        kaputt[i] = static_cast<std::uint8_t>(kaputt[i] + 97);
        FuegeEin(Ziel, kaputt);
        for (std::int32_t k = 0; k < Ziel.Count(); ++k)
            Ziel.HoleObjekt(k)->Ausgewaehlt = true;
        Ziel.LoescheMarkierte();
        EXPECT_EQ(Ziel.Count(), 0);
        Bestand(Ziel, 50, 50, "Vorher");
    }
}

} // namespace
} // namespace vorlenz
