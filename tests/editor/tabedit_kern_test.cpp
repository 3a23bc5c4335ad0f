// The table-function editor without a window: loading, pressing and dragging, bounds, typed
// values, the number of points, drawing, storing.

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

class TabEditKernTest : public ::testing::Test, protected ModellBauer {
protected:
    // The core works on the fixture's object list and reports through its scripted messages, so
    // each test can read both the stored value and the texts shown.
    TTabEditKern Kern{Objekte, Messages};

    // Makes a value with no equation and both axes spanning 0 to 10; most expected numbers below,
    // such as inputs 0 to 10 on columns 28 pixels apart, follow from these bounds.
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
    std::vector<double> Ys() const
    {
        std::vector<double> y;
        for (const TPunkt& p : Kern.Punkte)
            y.push_back(p.Y);
        return y;
    }
    std::vector<double> Xs() const
    {
        std::vector<double> x;
        for (const TPunkt& p : Kern.Punkte)
            x.push_back(p.X);
        return x;
    }
    // Stores under the given name with the bounds written as the editor shows them, so OK behaves
    // as if no bound field had been touched.
    bool Ok(const std::string& name = "w")
    {
        return Kern.Speichere(name, TTabEditKern::Zahl(Kern.XMin), TTabEditKern::Zahl(Kern.XMax),
                              TTabEditKern::Zahl(Kern.YMin), TTabEditKern::Zahl(Kern.YMax));
    }
};

TEST_F(TabEditKernTest, NewValueOpensWithElevenPointsAlongTheBottom)
{
    TWertObjekt* w = NeuerWert("w");
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Xs(), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Ys(), std::vector<double>(11, 0.0));
    EXPECT_EQ(Kern.XBeschriftung, "Zeit");
    EXPECT_FALSE(Kern.Geaendert());
    // The drawing is 280 by 230 pixels: input 0 lands on column 0, input 10 on column 280, and
    // output 0 on the bottom row 229.
    EXPECT_EQ(Kern.Bildpunkt(0), (platform::TPoint{0, 229}));
    EXPECT_EQ(Kern.Bildpunkt(10), (platform::TPoint{280, 229}));

    // Opening again after a cancelled edit starts afresh.
    Kern.Klick(28, 0);
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Ys(), std::vector<double>(11, 0.0));
}

TEST_F(TabEditKernTest, StoredTableLoadsAsItIsAndIsStoredBackBitForBit)
{
    TWertObjekt* b = Wert("Bestand");
    TWertObjekt* w = NeuerWert("w");
    Pfeil(b, w);
    w->IstTabelle = true;
    w->TabYMin = -10;
    w->TabYMax = 30;
    // Values that two decimals cannot show, and a number of points the editor never makes.
    w->Tabelle = {{0, 0.123456789}, {0.1 + 0.2, -9.87654321}, {7.333333333, 29.999}};
    // Copied before loading so the stored table can be compared value by value afterwards.
    const TPunktListe vorher = w->Tabelle;
    Kern.SetzeObjekt(*w);
    EXPECT_EQ(Kern.XBeschriftung, "Bestand");
    ASSERT_EQ(Kern.Punkte.size(), 3u);
    // Leaving every field and every cell as shown changes nothing.
    EXPECT_TRUE(Kern.SetzeGrenze(TGrenze::YMax, "30,00"));
    // -9,88 is how -9.87654321 shows with two decimals, so typing that text back must keep the
    // full value, not the rounded one.
    EXPECT_TRUE(Kern.SetzeWert(1, TSpalte::Ausgang, "-9,88"));
    EXPECT_FALSE(Kern.Geaendert());
    EXPECT_TRUE(Ok());
    ASSERT_EQ(w->Tabelle.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w->Tabelle[i].X, vorher[i].X);
        EXPECT_EQ(w->Tabelle[i].Y, vorher[i].Y);
    }
    // Bestand names the table's input because of the arrow drawn from it to w.
    EXPECT_EQ(w->Gleichung, "Tabelle(Bestand)");
}

TEST_F(TabEditKernTest, DegenerateStoredTablesLoadAndDrawWithoutFault)
{
    TWertObjekt* w = NeuerWert("w");
    w->IstTabelle = true;
    w->TabYMin = w->TabYMax = 4;
    w->Tabelle = {{0, 4}, {1, 9}, {2, std::numeric_limits<double>::quiet_NaN()}, {3, 1e300}, {-1e300, 0}};
    Kern.SetzeObjekt(*w);
    platform::testing::RecordingCanvas c;
    Kern.Zeichne(c);
    EXPECT_EQ(Kern.Bildpunkt(1).Y, 229); // no output range: everything on the bottom row
    w->TabYMax = 5;
    Kern.SetzeObjekt(*w);
    Kern.Zeichne(c);
    // With outputs 4 to 5 the point at 1e300 would lie far off the picture; the expected row is
    // exactly one million pixels above the bottom row, so the row stops at that distance.
    EXPECT_EQ(Kern.Bildpunkt(3).Y, 229 - 1'000'000);
    // The bounds of the file must be mended before OK takes them.
    w->TabYMax = 4;
    Kern.SetzeObjekt(*w);
    // Written by Zahl, the equal bounds 4 and 4 reach Speichere as equal texts and are refused
    // with the output-bounds message.
    EXPECT_FALSE(Ok());
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextYGrenzen});
}

TEST_F(TabEditKernTest, PressTakesTheNearestColumnAndDragMovesIt)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    struct Fall {
        int X, Y, Index;
        double Ausgang;
    };
    // Columns lie 28 pixels apart and one output unit is 23 pixels, so each expected output is
    // (229 - y) / 23 rounded to a whole unit: y = 115 gives 4.96 and expects 5, y = 0 gives 9.96
    // and expects 10. x = 14, halfway between columns 0 and 1, takes column 1; presses beyond the
    // picture take the end column and the nearest bound.
    const Fall faelle[] = {{13, 0, 0, 10}, {14, 229, 1, 0}, {279, 115, 10, 5}, {41, 114, 1, 5}, {42, 1, 2, 10},
                           {-500, 9999, 0, 0}, {9999, -50, 10, 10}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(Kern.Klick(f.X, f.Y), f.Index) << f.X;
        EXPECT_EQ(Kern.Punkte[static_cast<std::size_t>(f.Index)].Y, f.Ausgang) << f.X << "," << f.Y;
    }
    EXPECT_TRUE(Kern.Geaendert());
    // The point pressed follows the mouse up and down, wherever it goes sideways, until released.
    Kern.Klick(56, 229);
    // From y = 46 the output is (229 - 46) / 23 = 7.96, expected as 8; only the row is passed, so
    // the input stays 2.
    Kern.Ziehe(46);
    EXPECT_EQ(Kern.Punkte[2].Y, 8);
    EXPECT_EQ(Kern.Punkte[2].X, 2);
    Kern.LasseLos();
    // After the release a move no longer reaches any point.
    Kern.Ziehe(0);
    EXPECT_EQ(Kern.Punkte[2].Y, 8);
}

TEST_F(TabEditKernTest, BoundsKeepTheCurveInPlaceAndMustBeOrdered)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    // Each output equals its index, so the rescaling can be checked point by point.
    for (int i = 0; i <= 10; ++i)
        Kern.Punkte[static_cast<std::size_t>(i)].Y = i;
    // Raising the top bound from 10 to 20 doubles every output, which keeps each point at the same
    // place in the picture.
    ASSERT_TRUE(Kern.SetzeGrenze(TGrenze::YMax, "20"));
    EXPECT_EQ(Ys(), (std::vector<double>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    // The inputs spread over -10 to 10 in the same way: point 5, halfway, goes from 5 to 0.
    ASSERT_TRUE(Kern.SetzeGrenze(TGrenze::XMin, "-10"));
    EXPECT_EQ(Kern.Punkte[0].X, -10);
    EXPECT_EQ(Kern.Punkte[5].X, 0);
    EXPECT_EQ(Kern.Punkte[10].X, 10);

    struct Fall {
        TGrenze Grenze;
        const char* Text;
        const char* Meldung;
    };
    // A decimal point and an empty field are not read as numbers; equal or crossed bounds are
    // refused for either axis, each axis with its own message.
    const Fall faelle[] = {
        {TGrenze::XMax, "1.5", TextFehlerhafteZahl}, {TGrenze::YMin, "", TextFehlerhafteZahl},
        {TGrenze::XMax, "-10", TextXGrenzen},        {TGrenze::XMin, "11", TextXGrenzen},
        {TGrenze::YMin, "20", TextYGrenzen},         {TGrenze::YMax, "-1", TextYGrenzen},
    };
    const TPunktListe vorher = Kern.Punkte;
    for (const Fall& f : faelle) {
        Messages.Shown.clear();
        EXPECT_FALSE(Kern.SetzeGrenze(f.Grenze, f.Text)) << f.Text;
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{f.Meldung}) << f.Text;
        EXPECT_EQ(Messages.Shown[0].Type, platform::TMsgDlgType::mtError);
    }
    // None of the refused entries changed a bound or a point.
    EXPECT_EQ(Kern.XMin, -10);
    EXPECT_EQ(Kern.XMax, 10);
    EXPECT_EQ(Kern.YMin, 0);
    EXPECT_EQ(Kern.YMax, 20);
    EXPECT_EQ(Ys(), (std::vector<double>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
}

TEST_F(TabEditKernTest, TypedValuesAndTheNumberOfPoints)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    // The last point goes to 10 while all others stay 0, which makes the ramp the resampling below
    // follows.
    EXPECT_TRUE(Kern.SetzeWert(10, TSpalte::Ausgang, "10"));
    // A comma is the decimal separator in typed values.
    EXPECT_TRUE(Kern.SetzeWert(3, TSpalte::Eingang, "3,25"));
    EXPECT_EQ(Kern.Punkte[3].X, 3.25);
    EXPECT_FALSE(Kern.SetzeWert(4, TSpalte::Ausgang, "x"));
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextFehlerhafteZahl});
    // Index 11 lies past the last of the eleven points and is refused.
    EXPECT_FALSE(Kern.SetzeWert(11, TSpalte::Ausgang, "1"));

    // More points follow the curve: a ramp from 0 at x = 9 to 10 at x = 10.
    Kern.SetzeAnzahl(21);
    ASSERT_EQ(Kern.Punkte.size(), 21u);
    // Twenty-one points over 0 to 10 lie half a unit apart; point 19 at x = 9.5 is halfway up the
    // ramp, so 5.
    EXPECT_EQ(Kern.Punkte[1].X, 0.5);
    EXPECT_EQ(Kern.Punkte[19].Y, 5);
    EXPECT_EQ(Kern.Punkte[20].Y, 10);
    // The count is held between 2 and 101: asking for 1 gives 2, asking for 500 gives 101.
    Kern.SetzeAnzahl(1);
    EXPECT_EQ(Kern.Punkte.size(), 2u);
    Kern.SetzeAnzahl(500);
    EXPECT_EQ(Kern.Punkte.size(), 101u);
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Objekte.HoleObjekt(0)->Art, ArtWert);
    EXPECT_EQ(dynamic_cast<TWertObjekt*>(Objekte.HoleObjekt(0))->Tabelle.size(), 101u);
}

TEST_F(TabEditKernTest, EditedInputsMustAscend)
{
    TWertObjekt* w = NeuerWert("w");
    Kern.SetzeObjekt(*w);
    // Point 5 at input 3 follows point 4 at input 4, so the inputs descend there.
    ASSERT_TRUE(Kern.SetzeWert(5, TSpalte::Eingang, "3"));
    EXPECT_FALSE(Ok());
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextEingaengeAufsteigend});
    EXPECT_FALSE(w->IstTabelle);
    // Two equal inputs are allowed: the function jumps there.
    ASSERT_TRUE(Kern.SetzeWert(5, TSpalte::Eingang, "4"));
    EXPECT_TRUE(Ok());
}

TEST_F(TabEditKernTest, PaintsGridCurveAndPoints)
{
    Kern.SetzeObjekt(*NeuerWert("w"));
    Kern.Punkte[1].Y = 10;
    Kern.Punkte[2].Y = 5;
    platform::testing::RecordingCanvas c;
    Kern.Zeichne(c);
    // One background fill, nine dotted horizontal and nine vertical grid lines, the curve, and one
    // marker per point.
    ASSERT_EQ(c.Calls.size(), 1u + 18u + 1u + 11u);
    EXPECT_EQ(c.Calls[0].Op, "FillRect");
    EXPECT_EQ(c.Calls[0].Points, (std::vector<platform::TPoint>{{0, 0}, {280, 230}}));
    // The first grid line lies one output unit, 23 pixels, below the top; the last vertical one,
    // call 18, lies nine columns of 28 pixels in.
    EXPECT_EQ(c.Calls[1].Points, (std::vector<platform::TPoint>{{0, 23}, {280, 23}}));
    EXPECT_EQ(c.Calls[1].Pen.Color, platform::clGreen);
    EXPECT_EQ(c.Calls[1].Pen.Style, platform::TPenStyle::psDot);
    EXPECT_EQ(c.Calls[18].Points, (std::vector<platform::TPoint>{{252, 0}, {252, 230}}));
    const auto& kurve = c.Calls[19];
    EXPECT_EQ(kurve.Op, "Polyline");
    EXPECT_EQ(kurve.Pen.Color, platform::clBlue);
    // Output 10 maps to row 229 - 10 * 23 = -1, just above the picture, and output 5 to 229 - 115
    // = 114.
    EXPECT_EQ(kurve.Points, (std::vector<platform::TPoint>{{0, 229}, {28, -1}, {56, 114}, {84, 229}, {112, 229},
                                                            {140, 229}, {168, 229}, {196, 229}, {224, 229},
                                                            {252, 229}, {280, 229}}));
    EXPECT_EQ(c.Calls[21].Op, "Rectangle");
    // The marker of point 1 reaches from two pixels left of and above (28, -1) to three pixels
    // right of and below it.
    EXPECT_EQ(c.Calls[21].Points, (std::vector<platform::TPoint>{{26, -3}, {31, 2}}));
}

TEST_F(TabEditKernTest, StoresThePointsBoundsAndTheTableEquation)
{
    TWertObjekt* b = Wert("Bestand");
    TWertObjekt* w = NeuerWert("w");
    Pfeil(b, w);
    Kern.SetzeObjekt(*w);
    // Point 1 goes to the top bound, 10.
    Kern.Klick(28, 0);
    // Bounds typed but never left are taken at OK.
    EXPECT_TRUE(Kern.Speichere("w", "0,00", "5,00", "-1,00", "1,00"));
    EXPECT_TRUE(w->IstTabelle);
    EXPECT_TRUE(w->Definiert);
    EXPECT_EQ(w->Gleichung, "Tabelle(Bestand)");
    EXPECT_EQ(w->TabXMax, 5);
    EXPECT_EQ(w->TabYMin, -1);
    ASSERT_EQ(w->Tabelle.size(), 11u);
    // The new bounds 0 to 5 and -1 to 1 are applied at OK and the points keep their places: input
    // 1 becomes 0.5, the top output 1 and the bottom outputs -1.
    EXPECT_EQ(w->Tabelle[1].X, 0.5);
    EXPECT_EQ(w->Tabelle[1].Y, 1);
    EXPECT_EQ(w->Tabelle[2].Y, -1);

    TWertObjekt* p = NeuerWert("p");
    Kern.SetzeObjekt(*p);
    // Without an input arrow the table is a function of Zeit.
    EXPECT_TRUE(Ok("p"));
    EXPECT_EQ(p->Gleichung, "Tabelle(Zeit)");
}

TEST_F(TabEditKernTest, NameChangeFollowsTheNameRules)
{
    TWertObjekt* w = NeuerWert("w");
    Wert("Menge");
    TWertObjekt* z = Wert("z", "2*w");
    Pfeil(w, z);
    Kern.SetzeObjekt(*w);
    // MENGE clashes with Menge and W with the edited value's own name w, case aside; 1w and w€x
    // are refused as malformed, wΩ for its letter and Zeit as a built-in name.
    for (const char* name : {"MENGE", "W", "1w", "w€x", "wΩ", "Zeit"})
        EXPECT_FALSE(Ok(name)) << name;
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{TextNameVergeben, TextNameVergeben, TextFehlerhafterName,
                                                          TextFehlerhafterName, TextZeichenImNamen("Ω"),
                                                          TextEingebauterName("Zeit")}));
    EXPECT_FALSE(w->IstTabelle);

    // Names longer than 32 characters are cut to 32, and the equation of z, which uses w, follows
    // the new name.
    EXPECT_TRUE(Ok("Wachstum_mit_einem_sehr_langen_Namen"));
    EXPECT_EQ(w->Name, "Wachstum_mit_einem_sehr_langen_N");
    EXPECT_EQ(z->Gleichung, "2*Wachstum_mit_einem_sehr_langen_N");
}

TEST_F(TabEditKernTest, ValueDeletedMeanwhileIsNotWritten)
{
    TWertObjekt* w = NeuerWert("w");
    Kern.SetzeObjekt(*w);
    // The value leaves the list while the editor still holds it.
    Objekte.Delete(Objekte.IndexOf(w));
    EXPECT_FALSE(Kern.ObjektVorhanden());
    // OK still succeeds but only reports the value as gone; w is not read after the delete.
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextWertNichtMehrDa});
}

} // namespace
} // namespace vorlenz::testing
