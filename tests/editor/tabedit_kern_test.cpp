// The table-function editor without a window: loading, clicking, recomputing, drawing, storing.

#include "editor/Namensregeln.h"
#include "editor/ObjektPruefung.h"
#include "editor/TabEdit.h"
#include "tests/editor/objektdialog_modell.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vorlenz::testing {
namespace {

using Zeilen = std::vector<std::string>;

class TabEditKernTest : public ::testing::Test, protected ModellBauer {
protected:
    TTabEditKern Kern{Objekte, Messages};

    TWertObjekt* NeuerWert(const std::string& name)
    {
        TWertObjekt* w = Wert(name, "");
        w->Definiert = false;
        w->TabXMin = 0;
        w->TabXMax = 10;
        w->TabYMin = 0;
        w->TabYMax = 10;
        return w;
    }
    bool Alle(const std::string& xmin, const std::string& xmax, const std::string& ymin, const std::string& ymax)
    {
        return Kern.CalculateAll(xmin, xmax, ymin, ymax);
    }
};

TEST_F(TabEditKernTest, NewValueOpensWithDefaultRows)
{
    TWertObjekt* w = NeuerWert("w");
    w->TabXMin = 5; // the default rows do not follow the bounds
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Kern.Eingaenge, (Zeilen{"0,00", "1,00", "2,00", "3,00", "4,00", "5,00", "6,00", "7,00", "8,00",
                                      "9,00", "10,00"}));
    EXPECT_EQ(Kern.Ausgaenge, Zeilen(11, "0,00"));
    EXPECT_EQ(Kern.XBeschriftung, "Zeit");
    EXPECT_EQ(Kern.XMin, 5);
    EXPECT_EQ(Kern.YMax, 10);
    EXPECT_EQ(Kern.Bildbreite(), 280);
    EXPECT_EQ(Kern.Bildhoehe(), 230);

    // Opening again after a cancelled edit shows eleven rows again, not twenty-two.
    Kern.Klick(28, 0);
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Kern.Eingaenge.size(), 11u);
    EXPECT_EQ(Kern.Ausgaenge.size(), 11u);
    EXPECT_EQ(Kern.Hoehen[1], 0);
}

TEST_F(TabEditKernTest, StoredTableLoadsAsPercentages)
{
    TWertObjekt* b = Wert("Bestand");
    TWertObjekt* w = NeuerWert("w");
    Pfeil(b, w);
    w->IstTabelle = true;
    w->TabYMin = -10;
    w->TabYMax = 30;
    for (int i = 0; i < 11; ++i)
        w->Tabelle.push_back(TPunkt{i * 2.5, -10 + i * 4.0});
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Kern.XBeschriftung, "Bestand");
    EXPECT_EQ(Kern.Eingaenge[1], "2,50");
    EXPECT_EQ(Kern.Ausgaenge[10], "30,00");
    const std::array<int, 11> erwartet{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    EXPECT_EQ(Kern.Hoehen, erwartet);
}

TEST_F(TabEditKernTest, DegenerateStoredTablesLoadWithoutFault)
{
    TWertObjekt* w = NeuerWert("w");
    w->IstTabelle = true;
    w->TabYMin = w->TabYMax = 4; // no range: every height is 0
    w->Tabelle = {{0, 4}, {1, 9}, {2, std::numeric_limits<double>::quiet_NaN()}, {3, 1e300}};
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Kern.Hoehen, (std::array<int, 11>{}));
    // Fewer than eleven points: the missing rows are the new table's.
    EXPECT_EQ(Kern.Eingaenge.size(), 11u);
    EXPECT_EQ(Kern.Eingaenge[10], "10,00");

    w->TabYMax = 5;
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Kern.Hoehen[1], 500);
    EXPECT_EQ(Kern.Hoehen[2], 0);
    EXPECT_EQ(Kern.Hoehen[3], 1'000'000);
    platform::testing::RecordingCanvas c;
    Kern.Zeichne(c); // far-off heights draw off the picture, not out of the integer range
    EXPECT_TRUE(Kern.Speichere("w"));
    ASSERT_EQ(w->Tabelle.size(), 11u);
    EXPECT_EQ(w->Tabelle[2].Y, 0); // "NAN" does not read back
}

TEST_F(TabEditKernTest, ClickPicksTheNearestColumnAndHeight)
{
    TWertObjekt* w = NeuerWert("w");
    Kern.SetzeObjekt(*w);
    struct Fall {
        int X, Y, Index, Prozent;
    };
    const Fall faelle[] = {{13, 0, 0, 100}, {14, 229, 1, 0}, {279, 115, 10, 50}, {41, 114, 1, 50}, {42, 1, 2, 100}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(Kern.Klick(f.X, f.Y), f.Index) << f.X;
        EXPECT_EQ(Kern.Hoehen[static_cast<std::size_t>(f.Index)], f.Prozent) << f.X << "," << f.Y;
    }
    // Coordinates outside the picture stay within the columns and percentages.
    EXPECT_EQ(Kern.Klick(-500, 9999), 0);
    EXPECT_EQ(Kern.Hoehen[0], 0);
    EXPECT_EQ(Kern.Klick(9999, -50), 10);
    EXPECT_EQ(Kern.Hoehen[10], 100);
}

TEST_F(TabEditKernTest, ClickAtHalfHeightGivesHalfTheRange)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    const int i = Kern.Klick(56, 115);
    EXPECT_TRUE(Kern.AktualisiereAusgang(i, "0,00", "10,00"));
    EXPECT_EQ(Kern.Ausgaenge[2], "5,00");
    EXPECT_EQ(Kern.Ausgaenge[3], "0,00");
}

TEST_F(TabEditKernTest, NewBoundsRescaleOutputsWithoutMovingTheCurve)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    for (int i = 0; i <= 10; ++i)
        Kern.Hoehen[static_cast<std::size_t>(i)] = i * 10;
    ASSERT_TRUE(Alle("0,00", "10,00", "0,00", "10,00"));
    EXPECT_EQ(Kern.Ausgaenge[5], "5,00");
    ASSERT_TRUE(Alle("0,00", "10,00", "0,00", "20,00"));
    EXPECT_EQ(Kern.Ausgaenge, (Zeilen{"0,00", "2,00", "4,00", "6,00", "8,00", "10,00", "12,00", "14,00", "16,00",
                                      "18,00", "20,00"}));
    EXPECT_EQ(Kern.Hoehen[5], 50);
    ASSERT_TRUE(Alle("-1", "1", "0", "1"));
    EXPECT_EQ(Kern.Eingaenge[0], "-1,00");
    EXPECT_EQ(Kern.Eingaenge[5], "0,00");
    EXPECT_EQ(Kern.Eingaenge[7], "0,40");
    EXPECT_EQ(Kern.YMax, 1);
}

TEST_F(TabEditKernTest, NumberWithAPointGivesTheDecimalCommaMessage)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    const Zeilen vorher = Kern.Ausgaenge;
    EXPECT_FALSE(Alle("2", "1.5", "3", "4"));
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextFehlerhafteZahl});
    EXPECT_EQ(Messages.Shown[0].Type, platform::TMsgDlgType::mtError);
    // XMin was read before the faulty text and keeps its new value; nothing later was read.
    EXPECT_EQ(Kern.XMin, 2);
    EXPECT_EQ(Kern.XMax, 10);
    EXPECT_EQ(Kern.YMin, 0);
    EXPECT_EQ(Kern.Ausgaenge, vorher);
    EXPECT_EQ(Kern.Eingaenge[0], "0,00");

    Messages.Shown.clear();
    EXPECT_FALSE(Kern.AktualisiereAusgang(0, "", "5"));
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextFehlerhafteZahl});
}

TEST_F(TabEditKernTest, PaintsGridAndCurve)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    Kern.Hoehen[1] = 100;
    Kern.Hoehen[2] = 50;
    platform::testing::RecordingCanvas c;
    Kern.Zeichne(c);
    ASSERT_EQ(c.Calls.size(), 1u + 18u + 1u);
    EXPECT_EQ(c.Calls[0].Op, "FillRect");
    EXPECT_EQ(c.Calls[0].Brush.Color, platform::clWhite);
    EXPECT_EQ(c.Calls[0].Points, (std::vector<platform::TPoint>{{0, 0}, {280, 230}}));
    for (int i = 1; i <= 18; ++i) {
        EXPECT_EQ(c.Calls[static_cast<std::size_t>(i)].Op, "LineTo");
        EXPECT_EQ(c.Calls[static_cast<std::size_t>(i)].Pen.Color, platform::clGreen);
        EXPECT_EQ(c.Calls[static_cast<std::size_t>(i)].Pen.Style, platform::TPenStyle::psDot);
    }
    EXPECT_EQ(c.Calls[1].Points, (std::vector<platform::TPoint>{{0, 23}, {280, 23}}));
    EXPECT_EQ(c.Calls[18].Points, (std::vector<platform::TPoint>{{252, 0}, {252, 230}}));
    const auto& kurve = c.Calls[19];
    EXPECT_EQ(kurve.Op, "Polyline");
    EXPECT_EQ(kurve.Pen.Color, platform::clBlue);
    EXPECT_EQ(kurve.Pen.Style, platform::TPenStyle::psSolid);
    ASSERT_EQ(kurve.Points.size(), 11u);
    EXPECT_EQ(kurve.Points[0], (platform::TPoint{0, 229}));
    EXPECT_EQ(kurve.Points[1], (platform::TPoint{28, -1}));
    EXPECT_EQ(kurve.Points[2], (platform::TPoint{56, 114}));
    EXPECT_EQ(kurve.Points[10], (platform::TPoint{280, 229}));
}

TEST_F(TabEditKernTest, StoresElevenPointsAndTheTableEquation)
{
    TWertObjekt* b = Wert("Bestand");
    TWertObjekt* w = NeuerWert("w");
    Pfeil(b, w);
    Kern.SetzeObjekt(*w);
    Kern.Klick(28, 0);
    ASSERT_TRUE(Alle("0,00", "5,00", "-1,00", "1,00"));
    EXPECT_TRUE(Kern.Speichere("w"));
    EXPECT_TRUE(w->IstTabelle);
    EXPECT_TRUE(w->Definiert);
    EXPECT_EQ(w->Gleichung, "Tabelle(Bestand)");
    EXPECT_EQ(w->TabXMax, 5);
    EXPECT_EQ(w->TabYMin, -1);
    ASSERT_EQ(w->Tabelle.size(), 11u);
    EXPECT_EQ(w->Tabelle[1].X, 0.5);
    EXPECT_EQ(w->Tabelle[1].Y, 1);
    EXPECT_EQ(w->Tabelle[2].Y, -1);
    EXPECT_TRUE(Kern.Eingaenge.empty());
    EXPECT_TRUE(Kern.Ausgaenge.empty());

    TWertObjekt* p = NeuerWert("p");
    Kern.SetzeObjekt(*p);
    EXPECT_TRUE(Kern.Speichere("p"));
    EXPECT_EQ(p->Gleichung, "Tabelle(Zeit)");
}

TEST_F(TabEditKernTest, NameChangeFollowsTheNameRules)
{
    TWertObjekt* w = NeuerWert("w");
    Wert("Menge");
    TWertObjekt* z = Wert("z", "2*w");
    Pfeil(w, z);
    Kern.SetzeObjekt(*w);
    EXPECT_FALSE(Kern.Speichere("MENGE"));
    EXPECT_FALSE(Kern.Speichere("W"));
    EXPECT_FALSE(Kern.Speichere("1w"));
    EXPECT_FALSE(Kern.Speichere("w€x"));
    EXPECT_FALSE(Kern.Speichere("wΩ"));
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{TextNameVergeben, TextNameVergeben, TextFehlerhafterName,
                                                          TextFehlerhafterName, TextZeichenImNamen("Ω")}));
    EXPECT_FALSE(w->IstTabelle);
    EXPECT_EQ(Kern.Eingaenge.size(), 11u);

    EXPECT_TRUE(Kern.Speichere("Wachstum_mit_einem_sehr_langen_Namen"));
    EXPECT_EQ(w->Name, "Wachstum_mit_einem_sehr_langen_N");
    EXPECT_EQ(z->Gleichung, "2*Wachstum_mit_einem_sehr_langen_N");
}

TEST_F(TabEditKernTest, ValueDeletedMeanwhileIsNotWritten)
{
    TWertObjekt* w = NeuerWert("w");
    Kern.SetzeObjekt(*w);
    Objekte.Delete(Objekte.IndexOf(w));
    EXPECT_FALSE(Kern.ObjektVorhanden());
    EXPECT_TRUE(Kern.Speichere("w"));
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextWertNichtMehrDa});
}

} // namespace
} // namespace vorlenz::testing
