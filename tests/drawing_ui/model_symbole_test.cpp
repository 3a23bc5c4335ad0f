// Model symbols on the Qt raster canvas: marks drawn twice leave the picture as it was, erasing
// leaves a white drawing area, an influence arrow drawn and erased disappears.

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/qt/QtCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorlenz {
namespace {

using platform::QtCanvas;
using platform::TPenMode;
using platform::TPoint;
using platform::TRect;

// Each test gets a fresh 600×400 Qt canvas, a scripted message sink and an object list bound to
// both. The helpers create an object, initialise it, hand ownership to the list and return the raw
// pointer that the list now holds.
class ModellPixel : public ::testing::Test {
protected:
    QtCanvas C{600, 400};
    platform::testing::ScriptedMessages M;
    // Declared after C and M, so both are already constructed when the list takes them; moving
    // this member above them would hand it unconstructed objects.
    tObjektListe Liste{C, M};

    TZustandObjekt* Bestand(int x, int y, const std::string& name)
    {
        auto o = std::make_unique<TZustandObjekt>();
        o->Init(TPoint{x, y}, name);
        return Liste.Add(std::move(o));
    }
    TWertObjekt* Wert(int x, int y, const std::string& name)
    {
        auto o = std::make_unique<TWertObjekt>();
        o->Init(x, y, name);
        return Liste.Add(std::move(o));
    }
    // Init must succeed here. After the valve is in the list, every end that is a cloud is linked
    // back to it with SetVentil; ends that are not clouds fail the dynamic_cast and are skipped.
    TVentilObjekt* Fluss(TSimuObjekt* q, TSimuObjekt* z, const std::string& name)
    {
        auto o = std::make_unique<TVentilObjekt>();
        EXPECT_TRUE(o->Init(0, 0, name, q, z));
        TVentilObjekt* v = Liste.Add(std::move(o));
        for (TSimuObjekt* ende : {q, z})
            if (auto* w = dynamic_cast<TWolkeObjekt*>(ende))
                w->SetVentil(v);
        return v;
    }
    TWolkeObjekt* Wolke(int x, int y)
    {
        auto o = std::make_unique<TWolkeObjekt>();
        o->Init(x, y);
        return Liste.Add(std::move(o));
    }
    TWirkPfeilObjekt* Pfeil(TSimuObjekt* q, TSimuObjekt* z)
    {
        auto o = std::make_unique<TWirkPfeilObjekt>();
        EXPECT_TRUE(o->Init(q, z));
        return Liste.Add(std::move(o));
    }

    // A small model of every kind: a stock fed from a cloud and drained into another stock, a
    // parameter, a table function and two arrows.
    void BaueModell()
    {
        TZustandObjekt* s = Bestand(250, 120, "Bestand");
        TZustandObjekt* t = Bestand(470, 200, "Lager");
        // The argument Wolke(60, 120) is added before the valve, so the list order becomes 0
        // Bestand, 1 Lager, 2 cloud, 3 Zufluss, then 4 Abfluss, 5 Rate, 6 Tabelle.
        Fluss(Wolke(60, 120), s, "Zufluss");
        Fluss(s, t, "Abfluss");
        TWertObjekt* p = Wert(150, 300, "Rate");
        p->Definiert = true;
        TWertObjekt* tab = Wert(350, 320, "Tabelle");
        tab->IstTabelle = true;
        // By the order above, index 3 is the Zufluss valve, so this arrow runs from the parameter
        // Rate into the inflow.
        Pfeil(p, Liste.HoleObjekt(3));
        Pfeil(s, tab);
    }

    // Non-white pixels outside `ausser`.
    int NichtWeiss(const TRect& ausser = TRect{}) const
    {
        // Scans every pixel of the canvas on each call, so each count costs width × height
        // lookups.
        int n = 0;
        for (int y = 0; y < C.Height(); ++y)
            for (int x = 0; x < C.Width(); ++x)
                if (C.Pixel(x, y) != platform::clWhite && !platform::PtInRect(ausser, TPoint{x, y}))
                    ++n;
        return n;
    }
};

TEST_F(ModellPixel, MarkenZweimalGezeichnetStellenDasBildWiederHer)
{
    BaueModell();
    Liste.ZeichneAlle();
    ASSERT_GT(NichtWeiss(), 0);
    const QImage vorher = C.Image().copy();
    for (int i = 0; i < Liste.Count(); ++i) {
        TSimuObjekt* o = Liste.HoleObjekt(i);
        SCOPED_TRACE(std::string(o->KlassenName()) + " " + o->Name);
        // The pen is set to pmCopy before each mark, so ZeichneMarkierung has to set up its own
        // inverting mode rather than rely on a mode left by the previous object.
        C.Pen.Mode = TPenMode::pmCopy;
        o->ZeichneMarkierung(C);
        // Only these kinds are required to make the first drawing visible. For every object the
        // second drawing must bring back the saved picture.
        if (o->Art > 0 || o->Art == ArtWirkpfeil) {
            EXPECT_NE(C.Image(), vorher) << "the marks show";
        }
        o->ZeichneMarkierung(C);
        EXPECT_EQ(C.Image(), vorher);
    }
}

TEST_F(ModellPixel, AlleMarkierenUndMarkierungenLoeschen)
{
    BaueModell();
    Liste.ZeichneAlle();
    const QImage vorher = C.Image().copy();
    Liste.MarkiereAlle();
    EXPECT_NE(C.Image(), vorher);
    Liste.LoescheAlleMarkierungen();
    EXPECT_EQ(C.Image(), vorher);
}

TEST_F(ModellPixel, RadiereHinterlaesstWeiss)
{
    enum class Art { BestandOffen, BestandDefiniert, Parameter, Wolke };
    struct Zeile {
        const char* was;
        Art art;
    };
    const Zeile zeilen[] = {
        {"stock with undefined equation", Art::BestandOffen},
        {"stock, defined, name with umlaut", Art::BestandDefiniert},
        {"parameter", Art::Parameter},
        {"cloud", Art::Wolke},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.was);
        // The list, the canvas and the pen mode are reset per row, so no row inherits objects,
        // pixels or a mode from the one before.
        Liste.LoescheAlle();
        C.Clear();
        C.Pen.Mode = TPenMode::pmCopy;
        TSimuObjekt* o = nullptr;
        switch (z.art) {
        case Art::BestandOffen: o = Bestand(200, 150, "Bestand"); break;
        case Art::BestandDefiniert:
            // The name is written as one single-byte encoded umlaut (0xF6), which is how the model
            // stores such names.
            o = Bestand(200, 150, "Bev\xF6lkerung");
            o->Definiert = true;
            break;
        case Art::Parameter: o = Wert(200, 150, "Rate"); break;
        case Art::Wolke: o = Wolke(200, 150); break;
        }
        o->Zeichne(C);
        ASSERT_GT(NichtWeiss(), 0);
        o->Radiere(C);
        EXPECT_EQ(NichtWeiss(), 0);
        // Radiere is required to leave the pen in pmNotXor, not to restore the pmCopy set above.
        EXPECT_EQ(C.Pen.Mode, TPenMode::pmNotXor);
    }
}

TEST_F(ModellPixel, RadiereEinerTabelleLaesstNichtsZurueck)
{
    TWertObjekt* t = Wert(200, 150, "Tabelle");
    t->IstTabelle = true;
    t->Definiert = true;
    C.Pen.Mode = TPenMode::pmCopy;
    // The font colour is white before drawing, so a visible ~ means Zeichne picks its own text
    // colour.
    C.Font.Color = platform::clWhite; // as an erased label leaves it
    t->Zeichne(C);
    const int w = C.TextWidth("~");
    const int h = C.TextHeight("~");
    // The box is centred on the object point. For example, w = 8 and h = 16 give (196, 142)–(204,
    // 158).
    const TRect tilde{200 - w / 2, 150 - h / 2, 200 - w / 2 + w, 150 - h / 2 + h};
    EXPECT_GT(NichtWeiss(tilde), 0) << "the ~ shows in black";
    t->Radiere(C);
    EXPECT_EQ(NichtWeiss(), 0);
}

TEST_F(ModellPixel, FlussRadierenLaesstNurPunkteDesVentilstiels)
{
    TZustandObjekt* s = Bestand(400, 150, "Bestand");
    TVentilObjekt* v = Fluss(Wolke(100, 150), s, "Zufluss");
    C.Pen.Mode = TPenMode::pmCopy;
    v->Zeichne(C);
    v->Radiere(C);
    // The valve's stem crosses both pipe walls and touches the circle; those pixels belong to two
    // strokes and are inverted twice. The editor repaints after deleting, which removes them.
    const TPoint vp = v->VentilPunkt;
    // All leftovers must lie in the one-pixel column at vp.X around the valve point, and at most
    // three pixels may remain in total.
    EXPECT_EQ(NichtWeiss(TRect{vp.X, vp.Y - 5, vp.X + 1, vp.Y + 6}), 0);
    EXPECT_LE(NichtWeiss(), 3);
}

TEST_F(ModellPixel, PfeilGezeichnetUndRadiertVerschwindet)
{
    TWertObjekt* a = Wert(100, 100, "a");
    TWertObjekt* b = Wert(400, 250, "b");
    TWirkPfeilObjekt* p = Pfeil(a, b);
    // Moving the first control point off the straight line bends the curve, so erasing is checked
    // on a curved arrow.
    p->VeraendereBezierPunkt1(TPoint{150, 30});
    p->Zeichne(C);
    ASSERT_GT(NichtWeiss(), 0);
    p->Radiere(C);
    EXPECT_EQ(NichtWeiss(), 0);
}

// Mode 2 erases the arrowhead as a polygon outline after it was drawn as a polyline; where two
// edges of the head share a pixel away from their corner both figures must invert it alike.
TEST_F(ModellPixel, GebogenerPfeilNeuGezeichnetUndRadiertVerschwindet)
{
    TWirkPfeilObjekt* p = Pfeil(Wert(100, 100, "a"), Wert(400, 250, "b"));
    p->VeraendereBezierPunkt1(TPoint{150, 30});
    p->Zeichne(C);
    // The shape changes between the first drawing and the redraw, so Radiere must erase the shape
    // drawn last, not the one drawn first.
    p->VeraendereBezierPunkt2(TPoint{300, 300});
    p->ZeichnePfeil(C, p->Punkte, TWirkPfeilObjekt::PfeilNeuZeichnen);
    p->Radiere(C);
    EXPECT_EQ(NichtWeiss(), 0);
}

TEST_F(ModellPixel, LoeschenEinesBestandsRaeumtDieZeichnungAuf)
{
    TZustandObjekt* s = Bestand(300, 150, "Bestand");
    TWertObjekt* w = Wert(150, 300, "Rate");
    w->Definiert = true;
    Pfeil(w, s);
    // Only the stock is selected, so LoescheMarkierte must remove it together with the arrow that
    // ends at it and keep the value.
    s->SetzeAuswahl();
    C.Pen.Mode = TPenMode::pmCopy;
    Liste.ZeichneAlle();
    // A separate canvas holding only the value gives the reference. After deletion the editor
    // canvas must match it pixel for pixel, with no trace of the stock or the arrow and the value
    // untouched.
    QtCanvas nurWert(C.Width(), C.Height());
    w->Zeichne(nurWert);
    Liste.LoescheMarkierte();
    ASSERT_EQ(Liste.Count(), 1);
    EXPECT_EQ(C.Image(), nurWert.Image());
}

} // namespace
} // namespace vorlenz
