// Symbols of stocks, flows, values and clouds on the recording canvas: strokes, name labels, marks,
// the pen state each operation leaves, hit tests and the move rules.

#include "ModellFixture.h"

#include "geometry/GeoUtil.h"

namespace vorlenz::testing {
namespace {

using platform::clBlack;
using platform::clBlue;
using platform::clRed;
using platform::clWhite;
using platform::TPenMode;
using platform::TPoint;
using platform::TRect;
using platform::testing::CanvasCall;
using platform::testing::RecordingCanvas;

// Turns each recorded call into its ToString form, so two recordings can be compared as plain
// lists of strings.
std::vector<std::string> Strokes(const std::vector<CanvasCall>& calls)
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        out.push_back(c.ToString());
    return out;
}

class Symbole : public ModellFixture {};

// ---- drawing ----------------------------------------------------------------------------------

TEST_F(Symbole, BestandMitNamenUndFragezeichen)
{
    TZustandObjekt* s = Bestand(200, 100, "Bestand");
    C.Pen.Mode = TPenMode::pmNotXor;
    // The stock frame runs 16 to either side of x 200 and 11 above and below y 100, giving
    // 184..216 by 89..111.
    s->Zeichne(C);

    ASSERT_EQ(C.Calls.size(), 3u);
    EXPECT_EQ(C.Calls[0].ToString(), "Rectangle(184,89 216,111)");
    EXPECT_EQ(C.Calls[0].Pen.Color, clBlue);
    const int w = 7 * C.CharWidth;
    // The name is centred below the frame: its width is 7 letters times CharWidth, it starts half
    // that width left of 200, and its top is 113, two below the frame's bottom of 111.
    EXPECT_EQ(C.Calls[1].ToString(), "TextOut(" + std::to_string(200 - w / 2) + ",113 \"Bestand\")");
    EXPECT_EQ(C.Calls[1].Font.Name, "Arial");
    EXPECT_EQ(C.Calls[1].Font.Size, 8);
    EXPECT_EQ(C.Calls[1].Font.Color, clBlack);
    EXPECT_EQ(C.Calls[2].ToString(), "TextOut(197,94 \"?\")") << "centred on the position";
    // The frame is drawn in blue, and afterwards the pen colour is set back to black.
    EXPECT_EQ(C.Pen.Color, clBlack);
    EXPECT_EQ(C.Pen.Mode, TPenMode::pmNotXor) << "Zeichne keeps the pen mode";

    C.Clear();
    s->Definiert = true;
    s->Zeichne(C);
    // A defined stock loses the question mark, leaving only the name.
    EXPECT_EQ(C.CallsOf("TextOut").size(), 1u);
}

TEST_F(Symbole, WertKreisRotOhneEingaengeSchwarzMitEingaengen)
{
    TWertObjekt* p = Wert(100, 100, "p");
    p->Definiert = true;
    p->Zeichne(C);
    ASSERT_EQ(C.CallsOf("Ellipse").size(), 1u);
    // A value is a circle of radius 11 around its position, drawn red while it has no inputs.
    EXPECT_EQ(C.Calls[0].ToString(), "Ellipse(89,89 111,111)");
    EXPECT_EQ(C.Calls[0].Pen.Color, clRed);
    EXPECT_EQ(C.Pen.Color, clBlack);

    TWertObjekt* z = Wert(300, 100, "z");
    z->Definiert = true;
    Pfeil(p, z);
    C.Clear();
    z->Zeichne(C);
    EXPECT_EQ(C.Calls[0].Op, "Ellipse");
    // Once arrow p leads into z, z's circle is black.
    EXPECT_EQ(C.Calls[0].Pen.Color, clBlack);

    C.Clear();
    z->IstTabelle = true;
    z->Zeichne(C);
    const auto texte = C.CallsOf("TextOut");
    ASSERT_EQ(texte.size(), 2u);
    // A table value gets a tilde at the same offset as the stock's question mark, 3 left of and 6
    // above the position, followed by its name.
    EXPECT_EQ(texte[0].ToString(), "TextOut(297,94 \"~\")");
    EXPECT_EQ(texte[1].Text, "z");
}

TEST_F(Symbole, FlussZeichnetRohrVentilUndNamen)
{
    struct Zeile {
        const char* was;
        bool quelleWolke, zielWolke;
    };
    for (const Zeile& z : {Zeile{"from a cloud", true, false}, Zeile{"to a cloud", false, true},
                           Zeile{"between stocks", false, false}}) {
        SCOPED_TRACE(z.was);
        Liste.LoescheAlle();
        // The cast gives both branches of the conditional the common base pointer type, which the
        // mixed cloud and stock pointers would not otherwise share.
        TSimuObjekt* q = z.quelleWolke ? static_cast<TSimuObjekt*>(Wolke(100, 200)) : Bestand(100, 150);
        TSimuObjekt* ziel = z.zielWolke ? static_cast<TSimuObjekt*>(Wolke(400, 200)) : Bestand(400, 150);
        TVentilObjekt* v = Fluss(q, ziel, "F");
        v->Definiert = true;
        C.Clear();
        v->Zeichne(C);

        RecordingCanvas erwartet;
        // The expected strokes come from the same pipe, valve and drawing helpers run on a second
        // canvas, with the pipe helper chosen by which end is a cloud.
        if (z.quelleWolke)
            ZeichneRohrVonWolke(erwartet, q->Rahmen, ziel->Rahmen, v->VentilPunkt);
        else if (z.zielWolke)
            ZeichneRohrZuWolke(erwartet, q->Rahmen, ziel->Rahmen, v->VentilPunkt);
        else
            ZeichneRohrZwischen(erwartet, q->Rahmen, ziel->Rahmen, v->VentilPunkt);
        ZeichneVentil(erwartet, v->VentilPunkt.X, v->VentilPunkt.Y);
        // The one-letter name is centred on the flow's x and placed 29 below the valve point.
        erwartet.TextOut(v->Position.X - C.CharWidth / 2, v->VentilPunkt.Y + 29, "F");
        EXPECT_EQ(Strokes(C.Calls), Strokes(erwartet.Calls));
    }
}

TEST_F(Symbole, WolkeOhneNamenUndGeloeschtGarNicht)
{
    TWolkeObjekt* w = Wolke(50, 60);
    w->Zeichne(C);
    RecordingCanvas erwartet;
    ZeichneWolke(erwartet, 50, 60);
    EXPECT_EQ(Strokes(C.Calls), Strokes(erwartet.Calls));
    C.Clear();
    w->Geloescht = true;
    w->Zeichne(C);
    // A deleted cloud draws nothing at all; a live one draws only its shape and no name.
    EXPECT_TRUE(C.Calls.empty());
}

// ---- erasing ----------------------------------------------------------------------------------

TEST_F(Symbole, RadiereZeichntInvertiertUndSchreibtDenNamenWeiss)
{
    TZustandObjekt* s = Bestand(200, 100, "S");
    C.Pen.Mode = TPenMode::pmCopy;
    s->Radiere(C);
    // The frame is drawn in pmNotXor even though the pen started in pmCopy; the five calls are
    // that frame, Zeichne's two texts and LoescheNamen's two.
    ASSERT_EQ(C.Calls.size(), 5u);
    EXPECT_EQ(C.Calls[0].Op, "Rectangle");
    EXPECT_EQ(C.Calls[0].Pen.Mode, TPenMode::pmNotXor);
    // Zeichne's own label in black, then LoescheNamen's in white, "?" included.
    EXPECT_EQ(C.Calls[1].Font.Color, clBlack);
    EXPECT_EQ(C.Calls[3].Font.Color, clWhite);
    EXPECT_EQ(C.Calls[3].Text, "S");
    EXPECT_EQ(C.Calls[4].Font.Color, clWhite);
    EXPECT_EQ(C.Calls[4].Text, "?");
    EXPECT_EQ(C.Pen.Mode, TPenMode::pmNotXor) << "Radiere leaves pmNotXor";
}

TEST_F(Symbole, RadiereEinerTabelleLoeschtAuchDieTilde)
{
    TWertObjekt* t = Wert(100, 100, "t");
    t->IstTabelle = true;
    t->Definiert = true;
    C.Font.Color = clWhite;
    t->Radiere(C);
    // Each text is tagged with its font colour so order and colour are checked together; the font
    // was already white before the call.
    std::vector<std::string> texte;
    for (const auto& c : C.CallsOf("TextOut"))
        texte.push_back(c.Text + (c.Font.Color == clWhite ? "/white" : "/black"));
    // Drawn black whatever font was set before, and erased in white like the name.
    EXPECT_EQ(texte, (std::vector<std::string>{"~/black", "t/black", "t/white", "~/white"}));
}

TEST_F(Symbole, LoescheNamenSchreibtDieselbenTexteWeiss)
{
    TWertObjekt* w = Wert(100, 100, "abc");
    w->SchreibeNamen(C);
    w->LoescheNamen(C);
    const auto texte = C.CallsOf("TextOut");
    ASSERT_EQ(texte.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        // Erasing repeats each text at the same points with the same string, switching only black
        // to white.
        EXPECT_EQ(texte[i].Points, texte[i + 2].Points);
        EXPECT_EQ(texte[i].Text, texte[i + 2].Text);
        EXPECT_EQ(texte[i].Font.Color, clBlack);
        EXPECT_EQ(texte[i + 2].Font.Color, clWhite);
    }
}

// ---- marks ------------------------------------------------------------------------------------

TEST_F(Symbole, MarkenInDenEckenUndDiagonal)
{
    struct Zeile {
        const char* was;
        TSimuObjekt* o;
        platform::TColor farbe;
        std::vector<std::string> bloecke;
    };
    TZustandObjekt* s = Bestand(100, 100, "s");
    TWertObjekt* w = Wert(300, 100, "w");
    TVentilObjekt* v = Fluss(s, Wolke(500, 100), "v");
    const TPoint p = v->Position;
    // Builds the expected string of a Rectangle call from its two corners.
    auto blk = [](int x1, int y1, int x2, int y2) {
        return "Rectangle(" + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
               std::to_string(y2) + ")";
    };
    // Stock blocks sit just inside the frame corners, 5 wide and 4 high. Value and flow blocks run
    // diagonally outward from 9 to 14 pixels off the centre. Each kind uses its own brush colour.
    const Zeile zeilen[] = {
        {"stock", s, clBlue,
         {blk(85, 90, 90, 94), blk(115, 90, 110, 94), blk(85, 110, 90, 106), blk(115, 110, 110, 106)}},
        {"value", w, clRed,
         {blk(291, 91, 286, 86), blk(309, 91, 314, 86), blk(291, 109, 286, 114), blk(309, 109, 314, 114)}},
        {"flow", v, clBlack,
         {blk(p.X - 9, p.Y - 9, p.X - 14, p.Y - 14), blk(p.X + 9, p.Y - 9, p.X + 14, p.Y - 14),
          blk(p.X - 9, p.Y + 9, p.X - 14, p.Y + 14), blk(p.X + 9, p.Y + 9, p.X + 14, p.Y + 14)}},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.was);
        C.Clear();
        C.Pen.Mode = TPenMode::pmCopy;
        // Draws four corner blocks in pmNotXor and then a focus rectangle around the name;
        // afterwards the pen is back in pmCopy and the brush is white.
        z.o->ZeichneMarkierung(C);
        ASSERT_EQ(C.Calls.size(), 5u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(C.Calls[i].ToString(), z.bloecke[i]);
            EXPECT_EQ(C.Calls[i].Pen.Mode, TPenMode::pmNotXor);
            EXPECT_EQ(C.Calls[i].Brush.Color, z.farbe);
        }
        EXPECT_EQ(C.Calls[4].Op, "DrawFocusRect");
        const TRect n = z.o->getPositionNamen(C);
        // The focus rectangle is exactly the rectangle that getPositionNamen returns.
        EXPECT_EQ(C.Calls[4].Points, (std::vector<TPoint>{{n.Left, n.Top}, {n.Right, n.Bottom}}));
        EXPECT_EQ(C.Pen.Mode, TPenMode::pmCopy) << "marks leave pmCopy";
        EXPECT_EQ(C.Brush.Color, clWhite);
    }
    C.Clear();
    v->Ziel->ZeichneMarkierung(C); // the cloud
    // A cloud has no marks.
    EXPECT_TRUE(C.Calls.empty());
}

// ---- name rectangle and hit tests -------------------------------------------------------------

TEST_F(Symbole, NamensrechteckIstHalboffen)
{
    C.CharWidth = 8;
    TWertObjekt* w = Wert(100, 100, "abcde"); // 40 pixels wide
    // For a 40-pixel text the rectangle reaches 21 to either side of x 100, and runs from 113, two
    // below the circle, down to 126.
    EXPECT_EQ(w->getPositionNamen(C), (TRect{79, 113, 121, 126}));
    struct Zeile {
        int x, y;
        bool treffer;
    };
    // Left and Top are inside, Right and Bottom are not: 79,113 and 120,125 hit, while x 121, x
    // 78, y 126 and y 112 miss.
    for (const Zeile& z : {Zeile{79, 113, true}, Zeile{120, 125, true}, Zeile{121, 120, false},
                           Zeile{78, 120, false}, Zeile{100, 126, false}, Zeile{100, 112, false}}) {
        SCOPED_TRACE(std::to_string(z.x) + "," + std::to_string(z.y));
        EXPECT_EQ(w->istNamen(C, z.x, z.y), z.treffer);
    }
    // Measuring the name leaves the canvas font at Arial size 8.
    EXPECT_EQ(C.Font.Name, "Arial");
    EXPECT_EQ(C.Font.Size, 8);
}

TEST_F(Symbole, TrefferflaechenDerSymbole)
{
    TZustandObjekt* s = Bestand(100, 100, "s");
    TWertObjekt* w = Wert(300, 100, "w");
    TVentilObjekt* v = Fluss(Wolke(500, 300), Bestand(700, 300, "z"), "v");
    const TPoint vp = v->Position;
    struct Zeile {
        const char* was;
        TSimuObjekt* o;
        int x, y;
        bool treffer;
    };
    // A stock is hit in its half-open frame 84..116 by 89..111 or on its name. A value is hit
    // within 12 on each axis, one more than its drawn radius. A flow is hit within 12 of its
    // Position, which is 16 below the valve point. Its name starts 29 below the valve point, so 13
    // below Position lands on the name, while a point just above the valve point lies 17 above
    // Position and misses.
    const Zeile zeilen[] = {
        {"stock: top left corner", s, 84, 89, true},
        {"stock: inside bottom right", s, 115, 110, true},
        {"stock: right edge", s, 116, 100, false},
        {"stock: bottom edge", s, 100, 111, false},
        {"stock: on its name", s, 100, 113, true},
        {"value: 12 right and 12 below", w, 312, 112, true},
        {"value: 12 left and 12 above", w, 288, 88, true},
        {"value: 13 right", w, 313, 100, false},
        {"value: 13 above", w, 300, 87, false},
        {"value: on its name", w, 300, 120, true},
        {"flow: around the valve circle", v, vp.X + 12, vp.Y - 12, true},
        {"flow: 13 below the centre", v, vp.X, vp.Y + 13, true}, // the name starts there
        {"flow: 13 left", v, vp.X - 13, vp.Y, false},
        {"flow: on the pipe", v, v->VentilPunkt.X, v->VentilPunkt.Y - 1, false},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.was);
        EXPECT_EQ(z.o->istObjekt(C, z.x, z.y), z.treffer);
    }
    EXPECT_FALSE(v->Quelle->istObjekt(C, 500, 300)) << "clouds never report a hit";
}

// ---- moving -----------------------------------------------------------------------------------

class Verschieben : public ModellFixture {};

TEST_F(Verschieben, VentilZwischenBestaendenWirdZurueckgeholt)
{
    struct Zeile {
        int dX, dY;
        TPoint ventilPunkt;
    };
    // The valve starts at (200,100), midway between a and b. Landing at or between the stock
    // centres keeps it there, as +100 gives 300 and (50,40) gives (250,140). Going past one, by
    // +101 or +150 to the right or -150 to the left, puts it back 20 inside that stock, at 280 or
    // 120.
    for (const Zeile& z : {Zeile{150, 0, {280, 100}}, Zeile{-150, 0, {120, 100}}, Zeile{50, 40, {250, 140}},
                           Zeile{100, 0, {300, 100}}, Zeile{101, 0, {280, 100}}}) {
        SCOPED_TRACE(z.dX);
        Liste.LoescheAlle();
        TZustandObjekt* a = Bestand(100, 100, "a");
        TZustandObjekt* b = Bestand(300, 100, "b");
        TVentilObjekt* v = Fluss(a, b);
        v->Verschiebe(z.dX, z.dY, C, M);
        EXPECT_EQ(v->VentilPunkt, z.ventilPunkt);
        // Position stays 16 below the valve point, and the frame spans 20 to either side and from
        // 1 to 31 below it.
        EXPECT_EQ(v->Position, (TPoint{z.ventilPunkt.X, z.ventilPunkt.Y + 16}));
        EXPECT_EQ(v->Rahmen, (TRect{z.ventilPunkt.X - 20, z.ventilPunkt.Y + 1, z.ventilPunkt.X + 20,
                                    z.ventilPunkt.Y + 31}));
    }
    // None of these moves reports anything.
    EXPECT_TRUE(M.Shown.empty());
}

TEST_F(Verschieben, WolkeFolgtDemMarkiertenZiel)
{
    TZustandObjekt* s = Bestand(300, 150, "s");
    TVentilObjekt* v = FlussVonWolke(100, 200, s);
    TWolkeObjekt* w = static_cast<TWolkeObjekt*>(v->Quelle);
    s->SetzeAuswahl();
    // Moving the selected stock by (25,-10) takes its unselected inflow along: the valve goes from
    // (200,200) to (225,190) and the source cloud from (100,200) to (125,190), with a frame 9 to
    // either side.
    Liste.VerschiebeMarkierte(25, -10);
    EXPECT_EQ(s->Position, (TPoint{325, 140}));
    EXPECT_EQ(v->VentilPunkt, (TPoint{225, 190}));
    EXPECT_EQ(w->Position, (TPoint{125, 190}));
    EXPECT_EQ(w->Rahmen, (TRect{116, 181, 134, 199}));
    EXPECT_TRUE(C.Calls.empty()) << "a cloud that moves along is not redrawn";
}

TEST_F(Verschieben, WolkeWirdSonstAmVentilGespiegelt)
{
    TZustandObjekt* s = Bestand(300, 150, "s");
    TVentilObjekt* vonWolke = FlussVonWolke(100, 200, s);
    TWolkeObjekt* quelle = static_cast<TWolkeObjekt*>(vonWolke->Quelle);
    vonWolke->Verschiebe(10, 5, C, M);
    EXPECT_EQ(vonWolke->VentilPunkt, (TPoint{210, 205}));
    // Moving the flow alone mirrors the cloud through the valve from the stock's x of 300:
    // 2*210-300 = 120. The cloud takes the valve's y of 205, and its frame is 9 to either side.
    EXPECT_EQ(quelle->Position, (TPoint{2 * 210 - 300, 205}));
    EXPECT_EQ(quelle->Rahmen, (TRect{111, 196, 129, 214}));
    // SetPosition erases the cloud at the old place and draws it at the new one.
    const auto boegen = C.CallsOf("Arc");
    // There are eight arcs: four at the old place (100,200), then four at (120,205) in pmNotXor.
    ASSERT_EQ(boegen.size(), 8u);
    EXPECT_EQ(boegen[0].Points[2], (TPoint{100, 200}));
    EXPECT_EQ(boegen[4].Points[2], (TPoint{120, 205}));
    EXPECT_EQ(boegen[4].Pen.Mode, TPenMode::pmNotXor);

    TWolkeObjekt* senke = Wolke(600, 100);
    TVentilObjekt* zuWolke = Fluss(s, senke);
    zuWolke->Verschiebe(-20, 0, C, M);
    // The same mirror rule holds for a cloud at the target end.
    EXPECT_EQ(senke->Position, (TPoint{2 * zuWolke->VentilPunkt.X - 300, zuWolke->VentilPunkt.Y}));
    EXPECT_TRUE(M.Shown.empty());
}

TEST_F(Verschieben, BestandNimmtNichtMarkierteFluesseMit)
{
    TZustandObjekt* s = Bestand(300, 150, "s");
    TVentilObjekt* rein = FlussVonWolke(100, 150, s);
    TVentilObjekt* raus = Fluss(s, Wolke(500, 150));
    raus->SetzeAuswahl();
    s->Verschiebe(0, 30, C, M);
    // The unselected inflow's valve follows the stock 30 down, from (200,150) to (200,180).
    EXPECT_EQ(rein->VentilPunkt, (TPoint{200, 180}));
    EXPECT_EQ(raus->VentilPunkt, (TPoint{400, 150})) << "a selected flow is moved by the list";
}

TEST_F(Verschieben, UngueltigeEndenMeldenSichUndVerschiebenTrotzdem)
{
    TWertObjekt* w = Wert(100, 100, "w");
    TZustandObjekt* s = Bestand(300, 100, "s");
    TVentilObjekt* v = Fluss(w, s);
    ASSERT_NE(v, nullptr);
    // A flow from a value does not run between valid ends. One system message with the internal
    // error caption is shown, yet the valve still moves from (200,100) by (10,20) and the frame
    // follows.
    v->Verschiebe(10, 20, C, M);
    ASSERT_EQ(M.Shown.size(), 1u);
    EXPECT_TRUE(M.Shown[0].System);
    EXPECT_EQ(M.Shown[0].Text, "Verschiebe Ventile!");
    EXPECT_EQ(M.Shown[0].Caption, "Interner Fehler");
    EXPECT_EQ(v->VentilPunkt, (TPoint{210, 120}));
    EXPECT_EQ(v->Rahmen, (TRect{190, 121, 230, 151}));
}

TEST_F(Verschieben, WolkeVerschiebtNurSich)
{
    TWolkeObjekt* w = Wolke(10, 10);
    w->Verschiebe(5, 5, C, M);
    EXPECT_EQ(w->Position, (TPoint{15, 15}));
    // A cloud's frame is 9 to either side of its position, and moving it draws nothing.
    EXPECT_EQ(w->Rahmen, (TRect{6, 6, 24, 24}));
    EXPECT_TRUE(C.Calls.empty());
}

TEST_F(Verschieben, PositionenAmRandDesZahlenbereichsLaufenNichtUeber)
{
    TWertObjekt* w = Wert(2147483600, -2147483600, "w");
    w->Verschiebe(100, -100, C, M);
    // Both coordinates are clamped: 2147483600 + 100 stops at the largest int and -2147483600 -
    // 100 at the smallest.
    EXPECT_EQ(w->Position, (TPoint{2147483647, -2147483647 - 1}));
    // A hit test at the opposite extremes, more than four billion away on each axis, reports a
    // miss.
    EXPECT_FALSE(w->istObjekt(C, -2147483647 - 1, 2147483647));
}

} // namespace
} // namespace vorlenz::testing
