// Influence arrows: initial points, the curve, the three drawing modes, marks, hit tests and the
// operations that move end and control points.

#include "ModellFixture.h"

#include "geometry/GeoUtil.h"

namespace vorlenz::testing {
namespace {

using platform::clBlack;
using platform::clBlue;
using platform::TPenMode;
using platform::TPoint;
using platform::testing::CanvasCall;

// Copies the points into a vector, so curve and head arrays compare directly with the expected
// vectors and with the recorded canvas points.
std::vector<TPoint> V(std::span<const TPoint> p)
{
    return {p.begin(), p.end()};
}

class WirkPfeil : public ModellFixture {
protected:
    // An arrow between two values centred at a and b.
    TWirkPfeilObjekt* PfeilZwischen(TPoint a, TPoint b)
    {
        // Source and target are new value objects named q and z centred at a and b, joined by an
        // arrow.
        return Pfeil(Wert(a.X, a.Y, "q"), Wert(b.X, b.Y, "z"));
    }
};

TEST_F(WirkPfeil, AnfangspunkteAufDerGeraden)
{
    struct Zeile {
        const char* was;
        TPoint q, z;
        TPoint p0, p1, p3, p5;
    };
    // Each row traces the rule for a new arrow: P0 lies 12 from the source centre towards the
    // target, P1 30 further on, P3 30 back from P5, and P5 12 short of the target centre; from
    // (0,100) to (124,100) that gives x = 12, 42, 82 and 112. On the diagonal, 12 and 30 shrink by
    // the square root of 2 per axis and are rounded, so 8 and 8 + 21 = 29. For an arrow to itself,
    // P0 and P5 coincide 12 below the centre.
    const Zeile zeilen[] = {
        {"pointing right", {0, 100}, {124, 100}, {12, 100}, {42, 100}, {82, 100}, {112, 100}},
        {"pointing left", {124, 100}, {0, 100}, {112, 100}, {82, 100}, {42, 100}, {12, 100}},
        {"pointing down", {100, 0}, {100, 124}, {100, 12}, {100, 42}, {100, 82}, {100, 112}},
        {"pointing up", {100, 124}, {100, 0}, {100, 112}, {100, 82}, {100, 42}, {100, 12}},
        {"diagonal", {0, 0}, {100, 100}, {8, 8}, {29, 29}, {71, 71}, {92, 92}},
        {"to itself", {50, 50}, {50, 50}, {50, 62}, {50, 92}, {50, 32}, {50, 62}},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.was);
        // The list is emptied for each row, so the q and z of earlier rows do not stay in the
        // model.
        Liste.LoescheAlle();
        TWertObjekt* q = Wert(z.q.X, z.q.Y, "q");
        // An arrow to itself needs the same object as source and target; a second value at the
        // same point would be a different object.
        TWirkPfeilObjekt* p = z.q == z.z ? Pfeil(q, q) : Pfeil(q, Wert(z.z.X, z.z.Y, "z"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Punkte[0], z.p0);
        EXPECT_EQ(p->Punkte[1], z.p1);
        EXPECT_EQ(p->Punkte[3], z.p3);
        EXPECT_EQ(p->Punkte[5], z.p5);
        // Slots 2 and 4 are not set when the arrow is built, and they stay zero.
        EXPECT_EQ(p->Punkte[2], (TPoint{0, 0}));
        EXPECT_EQ(p->Punkte[4], (TPoint{0, 0}));
    }
}

TEST_F(WirkPfeil, InitSetztNamenArtUndVerbindungen)
{
    TWertObjekt* q = Wert(0, 0, "q");
    TZustandObjekt* z = Bestand(100, 0, "z");
    TWirkPfeilObjekt* p = Pfeil(q, z);
    EXPECT_EQ(p->Name, "Wirkpfeil");
    EXPECT_EQ(p->Art, ArtWirkpfeil);
    EXPECT_TRUE(p->Definiert);
    EXPECT_EQ(p->Position, (TPoint{0, 0}));
    EXPECT_EQ(p->Quelle, q);
    EXPECT_EQ(p->Ziel, z);
    // Creating the arrow enters it as the first output of its source and as the first input of its
    // target, so both sides of the connection name it.
    EXPECT_EQ(q->Ausgaenge[0].Objekt, p);
    EXPECT_EQ(z->Eingaenge[0].Objekt, p);
    EXPECT_EQ(p->Kurve, TWirkPfeilObjekt::TKurve{}) << "an arrow never drawn has an all-zero curve";
}

TEST(WirkPfeilKurve, GeradeBleibtGerade)
{
    // All control points lie on y = 100, so every sample must stay on that line and move strictly
    // to the right.
    const TWirkPfeilObjekt::TPunkte p = {TPoint{12, 100}, {42, 100}, {}, {82, 100}, {}, {112, 100}};
    const auto k = TWirkPfeilObjekt::BerechneKurve(p);
    for (std::size_t i = 0; i < k.size(); ++i) {
        EXPECT_EQ(k[i].Y, 100) << i;
        if (i > 0) {
            EXPECT_GT(k[i].X, k[i - 1].X) << i;
        }
    }
    // Index 20 is the last sample: the curve starts exactly at P0 and ends exactly at P5.
    EXPECT_EQ(k[0], p[0]);
    EXPECT_EQ(k[20], p[5]);
}

TEST(WirkPfeilKurve, GebogeneKurvePunktFuerPunkt)
{
    struct Zeile {
        TWirkPfeilObjekt::TPunkte p;
        std::vector<TPoint> kurve;
    };
    // Slots 2 and 4 hold junk such as 999 and -999, yet the expected curves follow from P0, P1, P3
    // and P5 alone. In row one the middle sample is (12 + 15*42 + 15*82 + 112)/32 = 62 and (100 +
    // 15*60 + 15*140 + 100)/32 = 100; in row two its x is (0 + 450 - 1050 + 5)/32 = -18.6, rounded
    // to -19.
    const Zeile zeilen[] = {
        {{TPoint{12, 100}, {42, 60}, {999, 999}, {82, 140}, {-999, 5}, {112, 100}},
         {{12, 100}, {19, 91}, {25, 84}, {30, 80}, {34, 78}, {39, 78}, {44, 80}, {48, 83}, {53, 88}, {57, 94},
          {62, 100}, {67, 106}, {71, 112}, {76, 117}, {80, 120}, {85, 122}, {90, 122}, {94, 120}, {99, 116},
          {105, 109}, {112, 100}}},
        {{TPoint{0, 0}, {30, 200}, {}, {-70, 90}, {}, {5, -40}},
         {{0, 0}, {7, 45}, {11, 81}, {14, 108}, {14, 128}, {13, 141}, {9, 148}, {3, 150}, {-3, 148},
          {-11, 143}, {-19, 135}, {-26, 125}, {-33, 113}, {-38, 100}, {-41, 86}, {-42, 70}, {-40, 54},
          {-34, 35}, {-25, 14}, {-12, -10}, {5, -40}}},
    };
    for (const auto& z : zeilen) {
        const auto k = TWirkPfeilObjekt::BerechneKurve(z.p);
        EXPECT_EQ(V(k), z.kurve);
    }
}

TEST(WirkPfeilKurve, HalbeWerdenZurGeradenZahlGerundet)
{
    // At t = 1/2 the point is (P0 + 15 P1 + 15 P3 + P5) / 32, here exactly (1.5, 2.5).
    const TWirkPfeilObjekt::TPunkte p = {TPoint{1, 2}, {1, 2}, {}, {2, 3}, {}, {2, 3}};
    // Both 1.5 and 2.5 round to their even neighbour 2, so the middle sample is (2,2), not (2,3).
    EXPECT_EQ(TWirkPfeilObjekt::BerechneKurve(p)[10], (TPoint{2, 2}));
}

// ---- drawing ----------------------------------------------------------------------------------

TEST_F(WirkPfeil, ZeichnenRadierenNeuZeichnen)
{
    TWirkPfeilObjekt* p = PfeilZwischen({0, 100}, {124, 100});
    // The canvas starts in copy mode, so the test can see that drawing switches it to not-xor and
    // leaves it in that mode.
    C.Pen.Mode = TPenMode::pmCopy;
    p->Zeichne(C);
    const auto kurve = TWirkPfeilObjekt::BerechneKurve(p->Punkte);
    // The head is built from the second to last curve sample towards the end point P5 at
    // (112,100).
    const auto spitze = BerechnePfeilspitze(kurve[19].X, kurve[19].Y, 112, 100);
    // The head comes first and then the curve, both blue in not-xor mode; afterwards the pen
    // colour is black again, while the mode stays not-xor.
    ASSERT_EQ(C.Calls.size(), 2u);
    EXPECT_EQ(C.Calls[0].Op, "Polyline");
    EXPECT_EQ(C.Calls[0].Points, V(spitze));
    EXPECT_EQ(C.Calls[1].Op, "Polyline");
    EXPECT_EQ(C.Calls[1].Points, V(kurve));
    for (const CanvasCall& c : C.Calls) {
        EXPECT_EQ(c.Pen.Mode, TPenMode::pmNotXor);
        EXPECT_EQ(c.Pen.Color, clBlue);
    }
    EXPECT_EQ(C.Pen.Color, clBlack);
    EXPECT_EQ(C.Pen.Mode, TPenMode::pmNotXor);
    // Drawing stores the curve and the head in the arrow, and the erase and redraw below repeat
    // exactly these points.
    EXPECT_EQ(p->Kurve, kurve);
    EXPECT_EQ(p->Spitze, spitze);

    C.Clear();
    // Erasing goes the other way round, curve before head, and draws the head as a polygon.
    p->Radiere(C);
    ASSERT_EQ(C.Calls.size(), 2u);
    EXPECT_EQ(C.Calls[0].Op, "Polyline");
    EXPECT_EQ(C.Calls[0].Points, V(kurve));
    EXPECT_EQ(C.Calls[1].Op, "Polygon");
    EXPECT_EQ(C.Calls[1].Points, V(spitze));

    // Bend it: mode 3 removes the old curve and head and draws the new ones.
    C.Clear();
    p->VeraendereBezierPunkt1(TPoint{42, 40});
    p->ZeichnePfeil(C, p->Punkte, TWirkPfeilObjekt::PfeilNeuZeichnen);
    const auto neu = TWirkPfeilObjekt::BerechneKurve(p->Punkte);
    // After the bend, the expected head is taken from sample 18 instead of sample 19.
    const auto neueSpitze = BerechnePfeilspitze(neu[18].X, neu[18].Y, 112, 100);
    // Mode 3 first repeats the old head and curve, then draws the new curve and the new head, and
    // keeps the new ones in Kurve and Spitze.
    ASSERT_EQ(C.Calls.size(), 4u);
    EXPECT_EQ(C.Calls[0].Op, "Polygon");
    EXPECT_EQ(C.Calls[0].Points, V(spitze));
    EXPECT_EQ(C.Calls[1].Points, V(kurve));
    EXPECT_EQ(C.Calls[2].Points, V(neu));
    EXPECT_EQ(C.Calls[3].Op, "Polyline");
    EXPECT_EQ(C.Calls[3].Points, V(neueSpitze));
    EXPECT_EQ(p->Kurve, neu);
    EXPECT_EQ(p->Spitze, neueSpitze);
}

TEST_F(WirkPfeil, PfeilAufSichSelbstIstEineSchleifeUeberSeinemObjekt)
{
    TWertObjekt* w = Wert(200, 200, "w");
    TWirkPfeilObjekt* p = Pfeil(w, w);
    const TWirkPfeilObjekt::TPunkte gespeichert = p->Punkte;
    ASSERT_EQ(gespeichert[0], gespeichert[5]);
    p->Zeichne(C);
    ASSERT_FALSE(C.Calls.empty());
    for (const platform::TPoint& k : p->Kurve) {
        // The stored P0 and P5 lie below the centre, as in the first test, yet the drawn samples
        // stay within 32 pixels either side of x = 200 and between y = 160 and 190, above the
        // value at (200,200).
        EXPECT_NEAR(k.X, 200, 32);
        EXPECT_GE(k.Y, 160);
        EXPECT_LE(k.Y, 190) << "above the symbol";
    }
    EXPECT_FALSE(p->istObjekt(C, 3, 3)) << "nothing lies at the origin";
    EXPECT_TRUE(p->istObjekt(C, p->Kurve[10].X, p->Kurve[10].Y));
    EXPECT_EQ(p->Punkte, gespeichert) << "the file form stays";
    // Bending takes the loop as it is shown.
    p->Ausgewaehlt = true;
    // AnzeigePunkte yields the points as they are displayed; the P1 test must accept the displayed
    // P1 of a selected loop.
    const platform::TPoint p1 = p->AnzeigePunkte()[1];
    EXPECT_TRUE(p->IstBezierPunkt1(p1.X, p1.Y));
    p->VeraendereBezierPunkt1(platform::TPoint{p1.X + 5, p1.Y});
    // After the drag the stored points take the displayed form, so P3 equals its displayed
    // position and the two ends no longer coincide.
    EXPECT_EQ(p->Punkte[3], p->AnzeigePunkte()[3]);
    EXPECT_NE(p->Punkte[0], p->Punkte[5]);
}

TEST_F(WirkPfeil, GeloeschterPfeilZeichnetWederKurveNochMarken)
{
    TWirkPfeilObjekt* p = PfeilZwischen({0, 100}, {124, 100});
    p->Geloescht = true;
    p->Zeichne(C);
    p->ZeichneMarkierung(C);
    EXPECT_TRUE(C.Calls.empty());
}

TEST_F(WirkPfeil, MarkenAnDenKontrollpunkten)
{
    TWirkPfeilObjekt* p = PfeilZwischen({0, 100}, {124, 100}); // P0 (12,100) P1 (42,100) P3 (82,100) P5 (112,100)
    C.Pen.Mode = TPenMode::pmCopy;
    // The marks are a rectangle reaching 4 pixels either side in x and 3 in y around P1 (42,100)
    // and P3 (82,100), then dotted lines from P0 to P1 and from P5 to P3, all in not-xor. The pen
    // style is solid again afterwards.
    p->ZeichneMarkierung(C);
    std::vector<std::string> strokes;
    for (const auto& c : C.Calls)
        strokes.push_back(c.ToString() + (c.Pen.Style == platform::TPenStyle::psDot ? " dotted" : ""));
    EXPECT_EQ(strokes, (std::vector<std::string>{"Rectangle(38,97 46,103)", "Rectangle(78,97 86,103)",
                                                 "LineTo(12,100 42,100) dotted", "LineTo(112,100 82,100) dotted"}));
    EXPECT_EQ(C.Calls[0].Pen.Mode, TPenMode::pmNotXor);
    EXPECT_EQ(C.Pen.Style, platform::TPenStyle::psSolid);
    EXPECT_EQ(C.Pen.Mode, TPenMode::pmNotXor);
}

// ---- hit tests --------------------------------------------------------------------------------

TEST_F(WirkPfeil, TrefferAufDerKurveBisDreiPixel)
{
    TWirkPfeilObjekt* p = PfeilZwischen({0, 100}, {124, 100});
    p->Zeichne(C);
    struct Zeile {
        int x, y;
        bool treffer;
    };
    // The straight curve runs from x = 12 to 112 along y = 100. Points 3 pixels off in x or y
    // count as hits and points 4 off do not: (9,97) hits and (8,100) misses, (50,103) hits and
    // (50,104) misses, (115,100) hits and (116,100) misses.
    for (const Zeile& z : {Zeile{9, 97, true}, Zeile{9, 103, true}, Zeile{8, 100, false}, Zeile{50, 104, false},
                           Zeile{50, 96, false}, Zeile{50, 103, true}, Zeile{115, 100, true}, Zeile{116, 100, false}}) {
        SCOPED_TRACE(std::to_string(z.x) + "," + std::to_string(z.y));
        EXPECT_EQ(p->istObjekt(C, z.x, z.y), z.treffer);
    }
}

TEST_F(WirkPfeil, KontrollpunkteTreffenNurAusgewaehlt)
{
    TWirkPfeilObjekt* p = PfeilZwischen({0, 100}, {124, 100});
    p->VeraendereBezierPunkt1(TPoint{42, 20});
    p->VeraendereBezierPunkt2(TPoint{82, 20});
    p->Zeichne(C);
    // The control points at (42,20) and (82,20) lie far from the curve, and they hit only once the
    // arrow is selected. (85,23), 3 off in both axes, still counts; (86,20), 4 off, does not.
    EXPECT_FALSE(p->istObjekt(C, 42, 20));
    EXPECT_FALSE(p->istObjekt(C, 82, 20));
    p->SetzeAuswahl();
    EXPECT_TRUE(p->istObjekt(C, 42, 20));
    EXPECT_TRUE(p->istObjekt(C, 85, 23));
    EXPECT_FALSE(p->istObjekt(C, 86, 20));
}

TEST_F(WirkPfeil, PunkttestsUndIhreGrenzen)
{
    // A bare arrow with its points set directly: the point tests need neither a canvas nor
    // connected objects.
    TWirkPfeilObjekt p;
    p.Punkte = {TPoint{0, 0}, {100, 0}, {}, {200, 0}, {}, {300, 0}};
    struct Zeile {
        const char* was;
        bool (TWirkPfeilObjekt::*test)(std::int32_t, std::int32_t) const;
        TPoint mitte;
        int reichweite;
    };
    // Each test covers a square around its point: 5 pixels for the start point, 3 for the others.
    // The corners at r in both axes hit, and one pixel more along a single axis misses.
    const Zeile zeilen[] = {
        {"IstAnfangspunkt", &TWirkPfeilObjekt::IstAnfangspunkt, {0, 0}, 5},
        {"IstBezierPunkt1", &TWirkPfeilObjekt::IstBezierPunkt1, {100, 0}, 3},
        {"IstBezierPunkt2", &TWirkPfeilObjekt::IstBezierPunkt2, {200, 0}, 3},
        {"IstEndPunkt", &TWirkPfeilObjekt::IstEndPunkt, {300, 0}, 3},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.was);
        const int r = z.reichweite;
        EXPECT_TRUE((p.*z.test)(z.mitte.X + r, z.mitte.Y - r));
        EXPECT_TRUE((p.*z.test)(z.mitte.X - r, z.mitte.Y + r));
        EXPECT_FALSE((p.*z.test)(z.mitte.X + r + 1, z.mitte.Y));
        EXPECT_FALSE((p.*z.test)(z.mitte.X, z.mitte.Y - r - 1));
    }
}

// ---- moving points ----------------------------------------------------------------------------

TEST_F(WirkPfeil, EndenUndKontrollpunkteVerschieben)
{
    TWirkPfeilObjekt* p = PfeilZwischen({100, 100}, {300, 100});
    // The objects sit at x = 100 and 300, so P1 starts at (142,100), P3 at (258,100) and P5 at
    // (288,100).
    EXPECT_EQ(p->Punkte[0], (TPoint{112, 100}));

    // Moving the start shifts P0 and P1 together, (112,100) and (142,100) by (5,-5); moving the
    // end does the same with P5 and P3.
    p->VerschiebeAnfang(5, -5);
    EXPECT_EQ(p->Punkte[0], (TPoint{117, 95}));
    EXPECT_EQ(p->Punkte[1], (TPoint{147, 95}));
    p->VerschiebeEnde(-3, 2);
    EXPECT_EQ(p->Punkte[5], (TPoint{285, 102}));
    EXPECT_EQ(p->Punkte[3], (TPoint{255, 102}));

    // A control point dragged behind its object turns the end round the object's centre.
    p->VeraendereBezierPunkt1(TPoint{40, 100});
    EXPECT_EQ(p->Punkte[1], (TPoint{40, 100}));
    // P1 dragged to (40,100) lies left of the source centre (100,100), so P0 goes to 12 left of
    // that centre, (88,100). In the same way, P3 at (300,20) puts P5 12 above the target centre,
    // at (300,88).
    EXPECT_EQ(p->Punkte[0], (TPoint{88, 100}));
    p->VeraendereBezierPunkt2(TPoint{300, 20});
    EXPECT_EQ(p->Punkte[3], (TPoint{300, 20}));
    EXPECT_EQ(p->Punkte[5], (TPoint{300, 88}));

    const auto vorher = p->Punkte;
    p->Verschiebe(50, 50, C, M);
    EXPECT_EQ(p->Punkte, vorher) << "an arrow moves only through its ends";
}

} // namespace
} // namespace vorlenz::testing
