// The model editor's gestures on the real raster canvas: whatever a complete gesture leaves on the
// drawing area must be exactly what a fresh repaint of the model draws, so no preview, mark or
// erased symbol leaves pixels behind.

#include "editor/Modelleditor.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/qt/QtCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "tests/editor/EditorFixture.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace vorlenz::testing {
namespace {

using platform::TPoint;

// The canvas may be smaller than the drawing area: the repaint's fill and every figure are clipped
// to it alike, and a smaller picture keeps the long random run quick.
template <int Breite, int Hoehe>
class EditorPixelBasis : public ::testing::Test {
public:
    platform::QtCanvas Canvas{Breite, Hoehe};
    platform::QtCanvas Frisch{Breite, Hoehe};
    platform::testing::ScriptedMessages Messages;
    tObjektListe Objekte{Canvas, Messages};
    HostDouble Host;
    TModelleditorKern Editor{Objekte, Canvas, Messages, Host};

    // A black square that no repaint of the editor draws: where it survives, nothing was repainted.
    std::optional<platform::TRect> Marke;

    // The whole model drawn afresh on a white area, as the window's repaint draws it.
    const QImage& FrischesBild()
    {
        Frisch.Clear();
        Frisch.Pen = platform::TPen{};
        Frisch.Brush = platform::TBrush{};
        Frisch.Font = platform::TFont{};
        platform::Canvas& vorher = Objekte.Canvas();
        Objekte.SetzeCanvas(Frisch);
        Objekte.ZeichneAlle();
        Objekte.SetzeCanvas(vorher);
        if (Marke)
            SetzeMarke(Frisch);
        return Frisch.Image();
    }
    void SetzeMarke(platform::QtCanvas& c)
    {
        c.Brush = platform::TBrush{platform::clBlack, platform::TBrushStyle::bsSolid};
        c.FillRect(*Marke);
        c.Brush = platform::TBrush{};
    }

    // Number of differing pixels (within `nur` when given); on a difference both pictures go to
    // the temp directory.
    ::testing::AssertionResult WieNeuGezeichnet(const std::string& schritt,
                                                std::optional<platform::TRect> nur = std::nullopt)
    {
        const QImage& soll = FrischesBild();
        const QImage& ist = Canvas.Image();
        if (!nur && ist.format() == soll.format() && ist.size() == soll.size()) {
            bool gleich = true;
            const auto bytes = static_cast<std::size_t>(ist.bytesPerLine());
            for (int y = 0; y < ist.height() && gleich; ++y)
                gleich = std::memcmp(ist.constScanLine(y), soll.constScanLine(y), bytes) == 0;
            if (gleich)
                return ::testing::AssertionSuccess();
        }
        int anders = 0;
        int erstesX = -1, erstesY = -1;
        const platform::TRect r = nur.value_or(platform::TRect{0, 0, Breite, Hoehe});
        for (int y = std::max(0, r.Top); y < std::min(Hoehe, r.Bottom); ++y)
            for (int x = std::max(0, r.Left); x < std::min(Breite, r.Right); ++x)
                if (ist.pixel(x, y) != soll.pixel(x, y)) {
                    if (anders++ == 0) {
                        erstesX = x;
                        erstesY = y;
                    }
                }
        if (anders == 0)
            return ::testing::AssertionSuccess();
        const QString basis = QDir::tempPath() + QStringLiteral("/editor_gesten_");
        ist.save(basis + QStringLiteral("ist.png"));
        soll.save(basis + QStringLiteral("soll.png"));
        return ::testing::AssertionFailure() << schritt << ": " << anders << " pixels differ, first at (" << erstesX
                                             << ", " << erstesY << "); pictures in " << basis.toStdString() << "*.png";
    }

    void Ziehe(TPoint von, std::vector<TPoint> weg, TPoint nach, TShiftState druck = 0, TShiftState los = 0,
               TMausTaste taste = TMausTaste::mbLeft)
    {
        Editor.MouseDown(taste, druck, von.X, von.Y);
        for (auto p : weg)
            Editor.MouseMove(druck, p.X, p.Y);
        Editor.MouseMove(druck, nach.X, nach.Y);
        Editor.MouseUp(taste, los, nach.X, nach.Y);
    }
    void MitWerkzeug(int w, TPoint von, std::vector<TPoint> weg, TPoint nach)
    {
        Editor.WerkzeugClick(w);
        Ziehe(von, std::move(weg), nach);
    }
};

using EditorPixelTest = EditorPixelBasis<ModellBreite, ModellHoehe>;
using EditorZufallTest = EditorPixelBasis<520, 480>;

// Gestures that change nothing must leave nothing, without help from a repaint.
TEST_F(EditorPixelTest, GesturesThatCreateNothingLeaveNoTrace)
{
    Editor.NeuzeichnenNachGeste = false;
    MitWerkzeug(WerkzeugZustand, {200, 200}, {}, {200, 200});
    MitWerkzeug(WerkzeugParameter, {400, 200}, {}, {400, 200});
    Editor.Neuzeichnen1Click();
    ASSERT_TRUE(WieNeuGezeichnet("two symbols"));

    struct Fall {
        const char* Name;
        int Werkzeug;
        TPoint Von;
        std::vector<TPoint> Weg;
        TPoint Nach;
    };
    const Fall faelle[] = {
        {"flow from empty space to empty space", WerkzeugZustandsaenderung, {100, 400}, {{150, 420}, {300, 500}, {260, 300}}, {500, 600}},
        {"flow from empty space, back to its start", WerkzeugZustandsaenderung, {100, 400}, {{300, 380}}, {100, 400}},
        {"arrow started on empty space", WerkzeugWirkungspfeil, {100, 600}, {{200, 200}}, {300, 650}},
        {"arrow from a stock into empty space", WerkzeugWirkungspfeil, {200, 200}, {{260, 260}, {350, 150}}, {600, 700}},
        {"flow pressed on a value", WerkzeugZustandsaenderung, {400, 200}, {{300, 300}}, {200, 400}},
        {"rubber band over nothing", WerkzeugNormal, {600, 600}, {{700, 700}, {650, 500}}, {500, 500}},
        {"rubber band backwards over both", WerkzeugNormal, {600, 400}, {{300, 300}}, {100, 100}},
    };
    for (const Fall& f : faelle) {
        Editor.WerkzeugClick(f.Werkzeug);
        Objekte.LoescheAlleMarkierungen();
        Ziehe(f.Von, f.Weg, f.Nach);
        EXPECT_EQ(Objekte.Count(), 2) << f.Name;
        EXPECT_TRUE(WieNeuGezeichnet(f.Name));
    }
}

// Symbols that do not overlap come out of the incremental drawing exactly as a repaint draws them.
TEST_F(EditorPixelTest, BuildingAModelStepByStepMatchesARepaintAfterEveryGesture)
{
    Editor.NeuzeichnenNachGeste = false;
    struct Schritt {
        const char* Name;
        int Werkzeug;
        TPoint Von;
        std::vector<TPoint> Weg;
        TPoint Nach;
        TShiftState Druck = 0;
    };
    const Schritt schritte[] = {
        {"stock A", WerkzeugZustand, {150, 150}, {}, {150, 150}},
        {"stock B", WerkzeugZustand, {450, 150}, {}, {450, 150}},
        {"value", WerkzeugParameter, {300, 400}, {}, {300, 400}},
        {"flow A to B", WerkzeugZustandsaenderung, {150, 150}, {{200, 160}, {400, 140}}, {448, 152}},
        {"flow from a cloud into A", WerkzeugZustandsaenderung, {30, 150}, {{300, 320}, {200, 200}}, {150, 152}},
        {"flow from B into empty space", WerkzeugZustandsaenderung, {452, 150}, {{500, 200}, {620, 260}}, {700, 150}},
        {"arrow B to the value", WerkzeugWirkungspfeil, {450, 150}, {{350, 300}, {420, 200}}, {300, 400}},
        {"select A", WerkzeugNormal, {150, 150}, {}, {150, 150}},
        {"add the value with Shift", WerkzeugNormal, {300, 400}, {}, {300, 400}, ssShift},
        {"rubber band over everything", WerkzeugNormal, {20, 20}, {{300, 300}}, {780, 700}},
        {"click on empty space", WerkzeugNormal, {700, 900}, {}, {700, 900}},
    };
    for (const Schritt& s : schritte) {
        Editor.WerkzeugClick(s.Werkzeug);
        Ziehe(s.Von, s.Weg, s.Nach, s.Druck);
        EXPECT_TRUE(WieNeuGezeichnet(s.Name));
    }
    EXPECT_EQ(Objekte.Count(), 9);
}

// A change repaints the places it touched and nothing else: the old and the new place of a moved
// stock with the pipes and arrows that hang on it, the marks of what was selected or deselected,
// what was deleted. A square far from the model survives every step, and everything else is as a
// repaint of everything draws it.
TEST_F(EditorPixelTest, AChangeRepaintsWhatItTouchedAndNothingElse)
{
    const struct {
        int Werkzeug;
        TPoint Von, Nach;
    } modell[] = {
        {WerkzeugZustand, {150, 150}, {150, 150}},          {WerkzeugZustand, {450, 150}, {450, 150}},
        {WerkzeugParameter, {300, 400}, {300, 400}},        {WerkzeugZustandsaenderung, {150, 150}, {448, 152}},
        {WerkzeugZustandsaenderung, {452, 150}, {700, 150}}, {WerkzeugWirkungspfeil, {450, 150}, {300, 400}},
        {WerkzeugWirkungspfeil, {300, 400}, {150, 150}},
    };
    for (const auto& m : modell)
        MitWerkzeug(m.Werkzeug, m.Von, {TPoint{(m.Von.X + m.Nach.X) / 2, (m.Von.Y + m.Nach.Y) / 2 + 3}}, m.Nach);
    ASSERT_EQ(Objekte.Count(), 8);
    Editor.Neuzeichnen1Click();
    Marke = platform::TRect{700, 1000, 706, 1006};
    SetzeMarke(Canvas);

    struct Schritt {
        const char* Name;
        std::function<void()> Tue;
    };
    const Schritt schritte[] = {
        {"select B", [&] { Ziehe({450, 150}, {}, {450, 150}); }},
        {"drag B down and right", [&] { Ziehe({450, 150}, {{455, 160}}, {480, 230}); }},
        {"arrow keys move B back", [&] { Editor.VerschiebeAuswahl(-30, -80); }},
        {"band around A and the value", [&] { Ziehe({100, 100}, {{200, 200}}, {320, 420}); }},
        {"drag A and the value", [&] { Ziehe({300, 400}, {{310, 410}}, {340, 380}); }},
        {"click on empty space", [&] { Ziehe({600, 800}, {}, {600, 800}); }},
        {"delete the value", [&] {
             Ziehe({340, 380}, {}, {340, 380});
             Editor.LoeschenClick();
         }},
    };
    for (const Schritt& s : schritte) {
        s.Tue();
        EXPECT_EQ(Canvas.Pixel(703, 1003), platform::clBlack) << s.Name << ": repainted everything";
        EXPECT_TRUE(WieNeuGezeichnet(s.Name));
    }
}

// A change much larger than the window draws only what is in view at once; an arrow out of view
// still takes its new curve, so that a click finds it where it is now.
TEST_F(EditorPixelTest, ArrowsOutOfViewFollowALargeMove)
{
    MitWerkzeug(WerkzeugZustand, {150, 150}, {}, {150, 150});
    MitWerkzeug(WerkzeugParameter, {300, 400}, {}, {300, 400});
    MitWerkzeug(WerkzeugWirkungspfeil, {150, 150}, {{200, 300}}, {300, 400});
    ASSERT_EQ(Objekte.Count(), 3);
    auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(Objekte.HoleObjekt(2));
    ASSERT_NE(pfeil, nullptr);
    Host.Sichtbar = platform::TRect{0, 0, 100, 100};
    Editor.Allesauswaehlen1Click();
    Editor.VerschiebeAuswahl(200, 300);
    EXPECT_EQ(pfeil->Kurve, TWirkPfeilObjekt::BerechneKurve(pfeil->AnzeigePunkte()));
    Editor.ZeigeBereich(platform::TRect{0, 0, ModellBreite, ModellHoehe});
    EXPECT_TRUE(WieNeuGezeichnet("moved out of view"));
}

// Any sequence of gestures, commands and renames ends with the picture a repaint draws. `pruefe`
// looks at the picture after every step.
void ZufaelligeGesten(EditorZufallTest& t, std::mt19937& zufall,
                      const std::function<void(const std::string& schritt)>& pruefe);

TEST_F(EditorZufallTest, RandomGestureSequencesLeaveThePictureOfARepaint)
{
    std::mt19937 zufall(20031);
    ZufaelligeGesten(*this, zufall, [&](const std::string& schritt) { ASSERT_TRUE(WieNeuGezeichnet(schritt)); });
}

// The same with a window that shows only a part of the area and is scrolled now and then: the part
// shown is up to date after every step, the rest once it is shown, and every arrow's hit-test curve
// lies where the arrow is now, drawn or not.
TEST_F(EditorZufallTest, PartsOutOfViewAreDrawnWhenShown)
{
    std::mt19937 zufall(4711);
    const platform::TRect ganz{0, 0, 520, 480};
    Host.Sichtbar = platform::TRect{0, 0, 260, 200};
    ZufaelligeGesten(*this, zufall, [&](const std::string& schritt) {
        const platform::TRect sicht = *Host.Sichtbar;
        ASSERT_TRUE(WieNeuGezeichnet(schritt + " (visible part)", sicht));
        for (std::int32_t i = 0; i < Objekte.Count(); ++i) {
            auto* a = dynamic_cast<TWirkPfeilObjekt*>(Objekte.HoleObjekt(i));
            const TWirkPfeilObjekt::TPunkte p = a ? a->AnzeigePunkte() : TWirkPfeilObjekt::TPunkte{};
            if (a && p[0] != p[5]) {
                ASSERT_EQ(a->Kurve, TWirkPfeilObjekt::BerechneKurve(p)) << schritt;
            }
        }
        Editor.ZeigeBereich(ganz);
        ASSERT_TRUE(WieNeuGezeichnet(schritt));
        // Scrolled elsewhere for the next step.
        const int x = std::uniform_int_distribution<int>(0, 260)(zufall);
        const int y = std::uniform_int_distribution<int>(0, 280)(zufall);
        Host.Sichtbar = platform::TRect{x, y, x + 260, y + 200};
    });
}

void ZufaelligeGesten(EditorZufallTest& t, std::mt19937& zufall,
                      const std::function<void(const std::string& schritt)>& pruefe)
{
    auto& Objekte = t.Objekte;
    auto& Editor = t.Editor;
    auto& Host = t.Host;
    auto zahl = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(zufall); };
    // Points near the objects make hits likely; the area is kept small so that symbols overlap.
    auto punkt = [&]() -> TPoint {
        if (Objekte.Count() > 0 && zahl(0, 2) > 0) {
            TSimuObjekt* o = Objekte.HoleObjekt(zahl(0, Objekte.Count() - 1));
            const int dy = zahl(0, 3) == 0 ? 18 : 0; // now and then on the name label
            return TPoint{o->Position.X + zahl(-6, 6), o->Position.Y + dy + zahl(-4, 4)};
        }
        return TPoint{zahl(20, 420), zahl(20, 380)};
    };
    int namen = 0;
    std::set<std::int32_t> arten;

    for (int schritt = 0; schritt < 300; ++schritt) {
        std::ostringstream was;
        const int art = zahl(0, 19);
        if (art < 14) {
            const int werkzeug = zahl(0, 4);
            Editor.WerkzeugClick(werkzeug);
            const TPoint von = punkt();
            std::vector<TPoint> weg;
            for (int i = zahl(0, 4); i > 0; --i)
                weg.push_back(zahl(0, 1) ? punkt() : TPoint{von.X + zahl(-30, 30), von.Y + zahl(-30, 30)});
            const TPoint nach = zahl(0, 1) ? punkt() : TPoint{von.X + zahl(-60, 60), von.Y + zahl(-60, 60)};
            const TShiftState druck = zahl(0, 4) == 0 ? TShiftState{ssShift} : 0u;
            const TShiftState los = zahl(0, 3) == 0 ? TShiftState{ssAlt} : 0u;
            was << "gesture tool " << werkzeug << " from (" << von.X << "," << von.Y << ") to (" << nach.X << ","
                << nach.Y << ")";
            // Now and then the area is repainted in the middle of the gesture; the preview must
            // survive it so that the next move still erases it.
            Editor.MouseDown(TMausTaste::mbLeft, druck, von.X, von.Y);
            for (auto p : weg) {
                if (zahl(0, 5) == 0) {
                    Editor.Neuzeichnen1Click();
                    was << ", repainted";
                }
                Editor.MouseMove(druck, p.X, p.Y);
            }
            Editor.MouseMove(druck, nach.X, nach.Y);
            Editor.MouseUp(TMausTaste::mbLeft, los, nach.X, nach.Y);
        } else if (art < 16) {
            const TPoint p = punkt();
            Editor.MouseDown(TMausTaste::mbLeft, 0, p.X, p.Y);
            Editor.MouseUp(TMausTaste::mbLeft, 0, p.X, p.Y);
            Editor.DblClick();
            Editor.MouseDown(TMausTaste::mbLeft, 0, p.X, p.Y);
            Editor.MouseUp(TMausTaste::mbLeft, 0, p.X, p.Y);
            was << "double click";
        } else if (art == 16) {
            Editor.Allesauswaehlen1Click();
            was << "select all";
        } else if (art == 17) {
            Editor.LoeschenClick();
            was << "delete";
        } else {
            const TPoint p = punkt();
            Editor.MouseDown(TMausTaste::mbRight, 0, p.X, p.Y);
            Editor.MouseUp(TMausTaste::mbRight, 0, p.X, p.Y);
            Editor.Loeschen1Click();
            was << "popup delete";
        }
        if (Editor.NamenBearbeiten()) {
            Host.Namenfeld = zahl(0, 2) == 0 ? "NAMENLOS_1" : "Name" + std::to_string(++namen);
            char enter = 13;
            Editor.EditNameKeyPress(enter);
            if (Editor.NamenBearbeiten()) { // refused (taken name): another try
                Host.Namenfeld = "Name" + std::to_string(++namen);
                enter = 13;
                Editor.EditNameKeyPress(enter);
            }
            was << ", renamed";
        }
        ASSERT_FALSE(Editor.GesteLaeuft()) << schritt << ": " << was.str();
        ASSERT_FALSE(Editor.NamenBearbeiten()) << schritt << ": " << was.str();
        pruefe("step " + std::to_string(schritt) + ": " + was.str());
        if (::testing::Test::HasFatalFailure())
            return;
        for (std::int32_t i = 0; i < Objekte.Count(); ++i)
            arten.insert(Objekte.HoleObjekt(i)->Art);
    }
    // The sequence reached every kind of object.
    EXPECT_EQ(arten, (std::set<std::int32_t>{ArtWolke, ArtWirkpfeil, ArtWert, ArtVentil, ArtZustand}));
}

} // namespace
} // namespace vorlenz::testing
