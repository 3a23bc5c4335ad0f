/*
 * Behaviour tests for the model editor core, built on the EditorTest fixture. They cover creating
 * stocks and values, default names, flows with their clouds, influence arrows and the reasons they
 * are refused, selecting and dragging, the cursor, popups and dialogs, and renaming in place. The
 * last group tests the name rules IstGueltigerName and ErsetzeNamen directly. Each test drives the
 * editor with tool clicks and mouse events, then checks the object list, the host and dialog
 * doubles' records and the scripted messages.
 */
#include "EditorFixture.h"

#include "editor/Namensregeln.h"
#include "editor/Pfeilregeln.h"
#include "geometry/GeoUtil.h"

#include <algorithm>

namespace vorlenz::testing {
namespace {

using platform::TPoint;
using platform::TRect;

// ---- creating stocks and values ------------------------------------------------------------------

TEST_F(EditorTest, StockToolCreatesSelectedStockWithFirstDefaultNameAndFallsBackToNormal)
{
    auto* s = NeuerZustand(200, 100);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name, "namenlos_1");
    EXPECT_EQ(s->Position, (TPoint{200, 100}));
    EXPECT_TRUE(s->Ausgewaehlt);
    // After one creation the editor falls back to the normal tool and tells the host.
    EXPECT_EQ(Editor.Werkzeug(), WerkzeugNormal);
    EXPECT_EQ(Host.Werkzeugwechsel.back(), WerkzeugNormal);

    // Without choosing the tool again the next click only deselects.
    Klick(400, 300);
    EXPECT_EQ(Objekte.Count(), 1);
    EXPECT_FALSE(s->Ausgewaehlt);
}

TEST_F(EditorTest, AltAloneAtReleaseKeepsTheToolAndEveryClickTakesTheNextName)
{
    Editor.WerkzeugClick(WerkzeugParameter);
    for (int i = 0; i < 3; ++i)
        Klick(100 + 60 * i, 100, 0, /*beimLoslassen=*/ssAlt);
    EXPECT_EQ(Editor.Werkzeug(), WerkzeugParameter);
    ASSERT_EQ(Objekte.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Objekte.HoleObjekt(i)->Art, ArtWert);
        EXPECT_EQ(Objekte.HoleObjekt(i)->Name, "namenlos_" + std::to_string(i + 1));
    }
    // Each new value takes the selection, so only the last one remains selected.
    EXPECT_EQ(Ausgewaehlte(), std::vector<std::string>{"namenlos_3"});

    // Alt with Shift or Ctrl is not Alt alone.
    Klick(400, 100, 0, ssAlt | ssShift);
    EXPECT_EQ(Editor.Werkzeug(), WerkzeugNormal);
}

TEST_F(EditorTest, DefaultNamesCountAcrossKindsAndNeverReset)
{
    NeuerZustand(100, 100);
    NeuerWert(200, 100);
    Fluss({100, 100}, {400, 100});
    // Order so far: 0 stock namenlos_1, 1 value namenlos_2, 2 valve namenlos_3, 3 the target
    // cloud.
    EXPECT_EQ(Objekte.HoleObjekt(1)->Name, "namenlos_2");
    EXPECT_EQ(Objekte.HoleObjekt(2)->Name, "namenlos_3"); // the valve; the cloud names itself
    EXPECT_EQ(Objekte.HoleObjekt(3)->Name, "YYY");
    Objekte.LoescheAlle();
    // Clearing the list does not reset the counter. NeuerName hands out 4 and advances the counter
    // to 5.
    EXPECT_EQ(Editor.NeuerName(), "namenlos_4");
    EXPECT_EQ(Editor.NamenZaehler(), 5);

    // Names a loaded model holds already, in whatever letter case, are passed over.
    NeuerZustand(100, 100)->Name = "NAMENLOS_7"; // was namenlos_5
    NeuerZustand(200, 100)->Name = "namenlos_8"; // was namenlos_6
    // The counter is at 7 after the two stocks above. namenlos_7 matches NAMENLOS_7 ignoring case
    // and namenlos_8 is taken, so 9 is handed out.
    EXPECT_EQ(NeuerZustand(300, 100)->Name, "namenlos_9");
}

TEST_F(EditorTest, EveryPressButTheRightOneMarksTheModelChanged)
{
    Klick(500, 500);
    // A left click on empty space counts as a change.
    EXPECT_EQ(Host.ModellGeaendertGesetzt, 1);
    Editor.MouseDown(TMausTaste::mbMiddle, 0, 500, 500);
    Editor.MouseUp(TMausTaste::mbMiddle, 0, 500, 500);
    EXPECT_EQ(Host.ModellGeaendertGesetzt, 2);
    Editor.MouseDown(TMausTaste::mbRight, 0, 500, 500);
    Editor.MouseUp(TMausTaste::mbRight, 0, 500, 500);
    // The right press opens a popup and does not count.
    EXPECT_EQ(Host.ModellGeaendertGesetzt, 2);
}

// ---- flows ---------------------------------------------------------------------------------------

struct FlussFall {
    const char* Name;
    bool VonZustand;
    bool InZustand;
    // The valve's name and ends are checked only when the gesture created something.
    std::vector<std::int32_t> ArtenDanach; // kinds in list order after the gesture
};

class FlussTabelle : public EditorTest, public ::testing::WithParamInterface<FlussFall> {};

TEST_P(FlussTabelle, ReleaseCreatesWhatTheEndsCallFor)
{
    const FlussFall& f = GetParam();
    // Source stock at (100, 200), target stock at (300, 150).
    TZustandObjekt* q = f.VonZustand ? NeuerZustand(100, 200) : nullptr;
    TZustandObjekt* z = f.InZustand ? NeuerZustand(300, 150) : nullptr;
    const std::int32_t vorher = Objekte.Count();
    const TPoint von = q ? TPoint{102, 203} : TPoint{100, 200};
    // Without a target stock the release point is empty space, where the cloud is placed.
    const TPoint nach = z ? TPoint{298, 148} : TPoint{320, 260};
    Fluss(von, nach);

    std::vector<std::int32_t> arten;
    for (auto* o : Alle())
        arten.push_back(o->Art);
    EXPECT_EQ(arten, f.ArtenDanach);
    // In the LeereInsLeere case nothing is created, so the remaining checks are skipped.
    if (Objekte.Count() == vorher)
        return;

    TVentilObjekt* v = nullptr;
    TWolkeObjekt* w = nullptr;
    for (auto* o : Alle()) {
        if (auto* vv = dynamic_cast<TVentilObjekt*>(o))
            v = vv;
        if (auto* ww = dynamic_cast<TWolkeObjekt*>(o))
            w = ww;
    }
    ASSERT_NE(v, nullptr);
    // Each stock created above took one name, so the valve gets the number after them. With two
    // stocks that is namenlos_3.
    EXPECT_EQ(v->Name, "namenlos_" + std::to_string(vorher + 1));
    // A missing end is replaced by the cloud on that side.
    EXPECT_EQ(v->Quelle, q ? static_cast<TSimuObjekt*>(q) : w);
    EXPECT_EQ(v->Ziel, z ? static_cast<TSimuObjekt*>(z) : w);
    if (w) {
        EXPECT_EQ(w->Ventil, v);
        // The cloud stands at the release point when it is the target, and at the press point when
        // it is the source.
        EXPECT_EQ(w->Position, q ? nach : von) << "cloud at the release point or at the press point";
    }
    if (q) {
        ASSERT_EQ(q->AnzahlAbfluesse, 1);
        EXPECT_EQ(q->Abfluesse[0].Objekt, v);
    }
    if (z) {
        ASSERT_EQ(z->AnzahlZufluesse, 1);
        EXPECT_EQ(z->Zufluesse[0].Objekt, v);
    }
    EXPECT_EQ(Editor.Werkzeug(), WerkzeugNormal);
}

// The list orders show the cloud added before the valve when it is the source, and after it when
// it is the target.
INSTANTIATE_TEST_SUITE_P(
    Editor, FlussTabelle,
    ::testing::Values(FlussFall{"WolkeZuZustand", false, true, {ArtZustand, ArtWolke, ArtVentil}},
                      FlussFall{"ZustandZuZustand", true, true, {ArtZustand, ArtZustand, ArtVentil}},
                      FlussFall{"ZustandInsLeere", true, false, {ArtZustand, ArtVentil, ArtWolke}},
                      FlussFall{"LeereInsLeere", false, false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorTest, FlowFromAStockIntoTheSameStockLeavesAndEntersIt)
{
    auto* s = NeuerZustand(200, 200);
    // Both the press and the release fall on the same stock, which gives a valve with that stock
    // at both ends and no cloud.
    Fluss({200, 200}, {205, 203});
    ASSERT_EQ(Objekte.Count(), 2);
    auto* v = dynamic_cast<TVentilObjekt*>(Objekte.HoleObjekt(1));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Quelle, s);
    EXPECT_EQ(v->Ziel, s);
}

TEST_F(EditorTest, FlowReleasedOnAValueEndsInACloud)
{
    NeuerZustand(100, 100);
    NeuerWert(300, 100);
    Fluss({100, 100}, {300, 100});
    // Stock, value, valve and cloud. The value is not used as the target.
    ASSERT_EQ(Objekte.Count(), 4);
    EXPECT_EQ(Objekte.HoleObjekt(3)->Art, ArtWolke);
    EXPECT_EQ(Objekte.HoleObjekt(3)->Position, (TPoint{300, 100}));
}

TEST_F(EditorTest, FlowPressedOnAValueStartsNothing)
{
    NeuerWert(300, 100);
    Fluss({300, 100}, {500, 100});
    // Only the value remains; a flow pressed on a value creates nothing.
    EXPECT_EQ(Objekte.Count(), 1);
}

// The valve preview is the 22-pixel circle of ZeichneVentil: box (x-11, y+5)-(x+11, y+27).
TPoint LetztesVorschauVentil(const platform::testing::RecordingCanvas& c)
{
    // Stays (-1, -1) if no recorded arc has a 22×22 box.
    TPoint v{-1, -1};
    for (const auto& call : c.CallsOf("Arc")) {
        const TPoint a = call.Points[0];
        const TPoint b = call.Points[1];
        if (b.X - a.X == 22 && b.Y - a.Y == 22)
            v = TPoint{a.X + 11, a.Y - 5};
    }
    return v;
}

TEST_F(EditorTest, ValvePreviewStaysOnTheCloudsRowOrHalfwayFromAStock)
{
    Editor.WerkzeugClick(WerkzeugZustandsaenderung);
    Editor.MouseDown(TMausTaste::mbLeft, 0, 100, 200);
    // Clearing after the press leaves only the drawing of the move in the record.
    Canvas.Clear();
    Editor.MouseMove(0, 301, 261);
    // From a cloud pressed at (100, 200) to (301, 261): x = (100 + 301) / 2 = 200 in integer
    // division, and y stays on the cloud's row at 200.
    EXPECT_EQ(LetztesVorschauVentil(Canvas), (TPoint{200, 200}));
    Editor.MouseUp(TMausTaste::mbLeft, 0, 301, 261);

    NeuerZustand(300, 150);
    Editor.WerkzeugClick(WerkzeugZustandsaenderung);
    Editor.MouseDown(TMausTaste::mbLeft, 0, 305, 152);
    Canvas.Clear();
    Editor.MouseMove(0, 401, 251);
    // From the stock at (300, 150), not the press point (305, 152), to (401, 251): x = (300 + 401)
    // / 2 = 350 and y = (150 + 251) / 2 = 200.
    EXPECT_EQ(LetztesVorschauVentil(Canvas), (TPoint{350, 200}));
    Editor.MouseUp(TMausTaste::mbLeft, 0, 401, 251);
}

TEST_F(EditorTest, FlowBeyondTheStocksFiveOutflowsIsRefusedWithAMessage)
{
    auto* s = NeuerZustand(100, 100);
    for (int i = 0; i < 5; ++i)
        Fluss({100, 100}, {400, 100 + 60 * i});
    ASSERT_EQ(s->AnzahlAbfluesse, 5);
    const std::int32_t vorher = Objekte.Count();
    const int zaehler = Editor.NamenZaehler();
    Fluss({100, 100}, {400, 500});
    EXPECT_EQ(Objekte.Count(), vorher);
    EXPECT_EQ(s->AnzahlAbfluesse, 5);
    // A refused flow uses up no name number.
    EXPECT_EQ(Editor.NamenZaehler(), zaehler);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, TextFlussGrenze);
    EXPECT_EQ(Messages.Shown[0].Type, platform::TMsgDlgType::mtInformation);
}

// ---- influence arrows ----------------------------------------------------------------------------

TEST_F(EditorTest, ArrowFromStockToValueConnectsBothAndIsSelected)
{
    auto* s = NeuerZustand(100, 100);
    auto* w = NeuerWert(300, 100);
    Pfeil({100, 100}, {300, 100});
    ASSERT_EQ(Objekte.Count(), 3);
    auto* a = dynamic_cast<TWirkPfeilObjekt*>(Objekte.HoleObjekt(2));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Quelle, s);
    EXPECT_EQ(a->Ziel, w);
    EXPECT_EQ(s->AnzahlAusgaenge, 1);
    EXPECT_EQ(w->AnzahlEingaenge, 1);
    // The new arrow takes the selection under its name Wirkpfeil.
    EXPECT_EQ(Ausgewaehlte(), std::vector<std::string>{"Wirkpfeil"});
}

TEST_F(EditorTest, ArrowNeedsAnObjectAtBothEnds)
{
    NeuerZustand(100, 100);
    Pfeil({100, 100}, {500, 500});
    Pfeil({500, 500}, {100, 100});
    // Each gesture has one end on empty space, so neither creates an arrow.
    EXPECT_EQ(Objekte.Count(), 1);
}

TEST_F(EditorTest, MeaninglessArrowsAreRefusedWithAMessage)
{
    auto* s = NeuerZustand(100, 100);
    auto* w = NeuerWert(300, 100);
    Pfeil({100, 100}, {300, 100}); // the one arrow that is made; its curve runs along y = 100
    // A second value, away from the arrow, to serve as the other end of the last two cases.
    NeuerWert(200, 300);
    struct Fall {
        TPoint Von, Nach;
        TPfeilBefund Befund;
    };
    const Fall faelle[] = {
        {{100, 100}, {102, 101}, TPfeilBefund::AufSichSelbst},
        {{100, 100}, {300, 100}, TPfeilBefund::Doppelt},
        {{200, 300}, {200, 100}, TPfeilBefund::ZielOhneGleichung}, // onto the arrow
        {{200, 100}, {200, 300}, TPfeilBefund::QuelleOhneWert},    // from the arrow
    };
    for (const Fall& f : faelle) {
        Messages.Shown.clear();
        Pfeil(f.Von, f.Nach);
        // Stock, value, arrow and the second value; no case adds anything.
        EXPECT_EQ(Objekte.Count(), 4);
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextPfeilBefund(f.Befund)});
        EXPECT_EQ(Editor.Werkzeug(), WerkzeugNormal);
        // A refusal also ends the gesture and restores the normal tool.
        EXPECT_FALSE(Editor.GesteLaeuft());
    }
    EXPECT_EQ(s->AnzahlAusgaenge, 1);
    EXPECT_EQ(s->AnzahlEingaenge, 0);
    // The refusals left the connection counts as the first arrow made them.
    EXPECT_EQ(w->AnzahlEingaenge, 1);
    // The other way round is another connection.
    Messages.Shown.clear();
    Pfeil({300, 100}, {100, 100});
    // Value to stock is accepted beside stock to value, with no message.
    EXPECT_EQ(Objekte.Count(), 5);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(EditorTest, EleventhArrowIntoAnObjectIsRefusedWithAMessage)
{
    auto* s = NeuerZustand(100, 100);
    for (int i = 0; i < 11; ++i)
        NeuerWert(40 + 60 * i, 300);
    for (int i = 0; i < 10; ++i)
        Pfeil({40 + 60 * i, 300}, {100, 100});
    ASSERT_EQ(s->AnzahlEingaenge, 10);
    Pfeil({640, 300}, {100, 100});
    // 1 stock, 11 values and 10 arrows.
    EXPECT_EQ(Objekte.Count(), 22);
    ASSERT_EQ(Messages.Texts(), std::vector<std::string>{TextPfeilGrenze});
}

TEST_F(EditorTest, DraggingAControlPointBendsTheArrowUntilRelease)
{
    NeuerZustand(100, 100);
    NeuerWert(300, 100);
    Pfeil({100, 100}, {300, 100});
    auto* a = dynamic_cast<TWirkPfeilObjekt*>(Objekte.HoleObjekt(2));
    ASSERT_NE(a, nullptr);
    // The inner control points of the straight arrow from (100, 100) to (300, 100).
    ASSERT_EQ(a->Punkte[1], (TPoint{142, 100}));
    ASSERT_EQ(a->Punkte[3], (TPoint{258, 100}));

    // A press on a control point drags that point instead of starting a rubber band.
    Ziehe({142, 100}, {{145, 90}}, {150, 40});
    EXPECT_EQ(a->Punkte[1], (TPoint{150, 40}));
    // The start point is recomputed at the source's edge, facing the new control point. The other
    // control point does not move.
    EXPECT_EQ(a->Punkte[0], Randpunkt(TPoint{100, 100}, TPoint{150, 40}));
    EXPECT_EQ(a->Punkte[3], (TPoint{258, 100}));

    Editor.MouseMove(0, 170, 20); // no button held: nothing follows
    EXPECT_EQ(a->Punkte[1], (TPoint{150, 40}));

    Ziehe({258, 100}, {}, {250, 160});
    EXPECT_EQ(a->Punkte[3], (TPoint{250, 160}));
    // The end point is likewise recomputed at the target's edge, facing the moved second control
    // point.
    EXPECT_EQ(a->Punkte[5], Randpunkt(TPoint{300, 100}, TPoint{250, 160}));
}

// ---- selecting and moving ------------------------------------------------------------------------

TEST_F(EditorTest, RubberBandSelectsWhatItEnclosesInAnyDirection)
{
    NeuerZustand(100, 100);            // namenlos_1
    NeuerZustand(200, 100);            // namenlos_2
    NeuerWert(150, 180);               // namenlos_3
    Fluss({400, 300}, {200, 100});     // cloud, valve namenlos_4 at (300, 316)
    Pfeil({100, 100}, {150, 180});     // arrow
    const std::vector<std::string> alle{"namenlos_1", "namenlos_2", "namenlos_3", "namenlos_4"};

    struct Band {
        TPoint Von, Nach;
    };
    const Band baender[] = {
        {{50, 50}, {450, 450}}, {{450, 450}, {50, 50}}, {{450, 50}, {50, 450}}, {{50, 450}, {450, 50}}};
    for (const Band& b : baender) {
        KeinerAusgewaehlt();
        Ziehe(b.Von, {{300, 300}}, b.Nach);
        // The cloud and the arrow are enclosed too but never appear among the selected names.
        EXPECT_EQ(Ausgewaehlte(), alle) << b.Von.X << "," << b.Von.Y;
    }
    KeinerAusgewaehlt();
    Ziehe({160, 250}, {{300, 300}}, {50, 50}); // up and left, around the first stock and the value
    EXPECT_EQ(Ausgewaehlte(), (std::vector<std::string>{"namenlos_1", "namenlos_3"}));
}

TEST_F(EditorTest, RubberBandEndsAtTheLastReportedMove)
{
    NeuerZustand(100, 100);
    KeinerAusgewaehlt();
    Editor.MouseDown(TMausTaste::mbLeft, 0, 50, 50);
    Editor.MouseMove(0, 80, 80); // the stock is outside this band
    // The release at (150, 150) would enclose the stock, but the band ends at (80, 80).
    Editor.MouseUp(TMausTaste::mbLeft, 0, 150, 150);
    EXPECT_TRUE(Ausgewaehlte().empty());
}

TEST_F(EditorTest, ShiftClickTogglesAnObjectInTheSelection)
{
    NeuerZustand(100, 100);
    NeuerZustand(300, 100);
    Klick(100, 100);
    EXPECT_EQ(Ausgewaehlte(), std::vector<std::string>{"namenlos_1"});
    Klick(300, 100, ssShift);
    // Shift adds an unselected object to the selection.
    EXPECT_EQ(Ausgewaehlte(), (std::vector<std::string>{"namenlos_1", "namenlos_2"}));
    Klick(100, 100, ssShift);
    // Shift on a selected object removes it.
    EXPECT_EQ(Ausgewaehlte(), std::vector<std::string>{"namenlos_2"});
    Klick(100, 100, ssShift);
    EXPECT_EQ(Ausgewaehlte(), (std::vector<std::string>{"namenlos_1", "namenlos_2"}));
    Klick(500, 500, ssShift); // empty space with Shift keeps the selection
    EXPECT_EQ(Ausgewaehlte(), (std::vector<std::string>{"namenlos_1", "namenlos_2"}));
    Klick(300, 100);          // a selected object without Shift: nothing changes at the press
    EXPECT_EQ(Ausgewaehlte(), (std::vector<std::string>{"namenlos_1", "namenlos_2"}));
}

TEST_F(EditorTest, DragFollowsTheMouseFromThePressAlsoWhenTheFirstMoveLeavesTheObject)
{
    auto* a = NeuerZustand(100, 100);
    auto* b = NeuerZustand(300, 100);
    Klick(100, 100);
    Klick(300, 100, ssShift);
    // Both selected stocks move by the drag offset (30, 10).
    Ziehe({100, 100}, {{101, 101}}, {130, 110});
    EXPECT_EQ(a->Position, (TPoint{130, 110}));
    EXPECT_EQ(b->Position, (TPoint{330, 110}));

    // The first move lies far beside the stock (a quick flick): the drag still takes it.
    KeinerAusgewaehlt();
    // The press at (130, 110) selects a. The first move at (200, 250) lies far outside it, yet a
    // still follows the press offset to (230, 260) while b stays.
    Ziehe({130, 110}, {{200, 250}}, {230, 260});
    EXPECT_EQ(a->Position, (TPoint{230, 260}));
    EXPECT_EQ(b->Position, (TPoint{330, 110}));

    // A freshly created stock is selected and can be dragged in the same gesture.
    Editor.WerkzeugClick(WerkzeugZustand);
    // The stock created at (500, 500) moves by (11, 20) within the same gesture.
    Ziehe({500, 500}, {{501, 500}}, {511, 520});
    EXPECT_EQ(Objekte.HoleObjekt(2)->Position, (TPoint{511, 520}));
}

TEST_F(EditorTest, MovesStopAtTheLeftAndTopEdges)
{
    auto* a = NeuerZustand(100, 100);
    Ziehe({100, 100}, {{50, 50}}, {-300, -200}); // the drag leaves the area past its corner
    EXPECT_EQ(a->Position, (TPoint{17, 14}));    // MarkierteGrenzen keeps 17 and 14 pixels around
    // A move that would cross an edge is refused as a whole, not clamped on one axis.
    Editor.VerschiebeAuswahl(-1, -10);
    EXPECT_EQ(a->Position, (TPoint{17, 14}));
    Editor.VerschiebeAuswahl(10, 1);
    // (17, 14) + (10, 1).
    EXPECT_EQ(a->Position, (TPoint{27, 15}));
}

TEST_F(EditorTest, SelectAllTakesStocksValuesAndValvesOnly)
{
    NeuerZustand(100, 100);
    NeuerWert(200, 200);
    Fluss({100, 100}, {400, 100});
    Pfeil({200, 200}, {100, 100});
    KeinerAusgewaehlt();
    Editor.Allesauswaehlen1Click();
    for (auto* o : Alle())
        EXPECT_EQ(o->Ausgewaehlt, o->Art > 0) << o->Name;
}

TEST_F(EditorTest, CursorShowsAHandOverObjectsWithTheNormalTool)
{
    NeuerZustand(100, 100);
    Editor.MouseMove(0, 100, 100);
    // With the normal tool the cursor follows what is under the mouse.
    EXPECT_EQ(Host.Cursor, TEditorCursor::crHandPoint);
    Editor.MouseMove(0, 400, 400);
    EXPECT_EQ(Host.Cursor, TEditorCursor::crDefault);

    const std::pair<int, TEditorCursor> werkzeuge[] = {{WerkzeugZustand, TEditorCursor::crHandPoint},
                                                       {WerkzeugParameter, TEditorCursor::crCross},
                                                       {WerkzeugWirkungspfeil, TEditorCursor::crHandPoint},
                                                       {WerkzeugZustandsaenderung, TEditorCursor::crHandPoint},
                                                       {WerkzeugNormal, TEditorCursor::crDefault}};
    for (auto [w, c] : werkzeuge) {
        Editor.WerkzeugClick(w);
        // Choosing a tool sets its cursor at once.
        EXPECT_EQ(Host.Cursor, c) << w;
        Editor.MouseMove(0, 400, 400); // only the normal tool follows objects
        EXPECT_EQ(Host.Cursor, c) << w;
    }
}

TEST_F(EditorTest, ASecondButtonDuringAGestureIsIgnored)
{
    NeuerZustand(100, 100);
    KeinerAusgewaehlt();
    Editor.MouseDown(TMausTaste::mbLeft, 0, 50, 50);
    Editor.MouseMove(0, 300, 300);
    // The right button arrives during a left-button band.
    Editor.MouseDown(TMausTaste::mbRight, 0, 300, 300);
    Editor.MouseUp(TMausTaste::mbRight, 0, 300, 300);
    EXPECT_TRUE(Host.Popups.empty());
    EXPECT_TRUE(Editor.GesteLaeuft());
    Editor.MouseUp(TMausTaste::mbLeft, 0, 300, 300);
    // The band from (50, 50) to (300, 300) encloses the stock at (100, 100).
    EXPECT_EQ(Ausgewaehlte(), std::vector<std::string>{"namenlos_1"});
}

// ---- popups, commands, double click --------------------------------------------------------------

TEST_F(EditorTest, RightPressOpensTheObjectPopupOverAnObjectAndTheEditPopupElsewhere)
{
    NeuerZustand(100, 100);
    Editor.MouseDown(TMausTaste::mbRight, 0, 100, 100);
    Editor.MouseDown(TMausTaste::mbRight, 0, 400, 400);
    ASSERT_EQ(Host.Popups.size(), 2u);
    EXPECT_EQ(Host.Popups[0].first, TEditorPopup::PopupObjekt);
    // The popup is requested at the press point.
    EXPECT_EQ(Host.Popups[0].second, (TPoint{100, 100}));
    EXPECT_EQ(Host.Popups[1].first, TEditorPopup::PopupBearbeiten);
    // A right press starts no gesture.
    EXPECT_FALSE(Editor.GesteLaeuft());
}

TEST_F(EditorTest, DeleteInTheObjectPopupDeletesTheSelectionNotTheClickedObject)
{
    NeuerZustand(100, 100);
    NeuerZustand(300, 100); // selected
    Editor.MouseDown(TMausTaste::mbRight, 0, 100, 100);
    // The selection is the stock created last, not the one under the right press.
    Editor.Loeschen1Click();
    ASSERT_EQ(Objekte.Count(), 1);
    EXPECT_EQ(Objekte.HoleObjekt(0)->Name, "namenlos_1");
}

TEST_F(EditorTest, DeletingAStockTakesItsFlowsArrowsAndClouds)
{
    NeuerZustand(100, 100);
    Fluss({100, 100}, {400, 100});
    NeuerWert(100, 300);
    Pfeil({100, 300}, {100, 100});
    Klick(100, 100);
    Editor.LoeschenClick();
    ASSERT_EQ(Objekte.Count(), 1);
    EXPECT_EQ(Objekte.HoleObjekt(0)->Art, ArtWert);
    // The valve, its cloud and the arrow are gone; the value survives with no outgoing arrow.
    EXPECT_EQ(Objekte.HoleObjekt(0)->AnzahlAusgaenge, 0);
}

TEST_F(EditorTest, DoubleClickOpensTheTableEditorForATableAndTheObjectDialogOtherwise)
{
    auto* w = NeuerWert(100, 100);
    w->IstTabelle = true;
    auto* s = NeuerZustand(300, 100);

    Klick(100, 100);
    Editor.DblClick();
    EXPECT_EQ(TabEditor.Geladen, std::vector<TSimuObjekt*>{w});
    EXPECT_EQ(TabEditor.Gezeigt, 1);
    // Opening the table editor leaves nothing selected.
    EXPECT_TRUE(Ausgewaehlte().empty());

    Klick(300, 100);
    Editor.DblClick();
    EXPECT_EQ(ObjektDialog.Geladen, std::vector<TSimuObjekt*>{s});

    // "Bearbeiten" in the popup always takes the object dialog.
    Editor.MouseDown(TMausTaste::mbRight, 0, 100, 100);
    Editor.Bearbeiten2Click();
    // Bearbeiten after a right press on the table loads the object dialog, not the table editor.
    EXPECT_EQ(ObjektDialog.Geladen, (std::vector<TSimuObjekt*>{s, w}));
    EXPECT_EQ(TabEditor.Gezeigt, 1);

    // Nothing there: nothing opens.
    Editor.MouseDown(TMausTaste::mbRight, 0, 600, 600);
    Editor.Bearbeiten2Click();
    Klick(600, 600);
    Editor.DblClick();
    // Still the two showings for s and w; neither attempt on empty space opened anything.
    EXPECT_EQ(ObjektDialog.Gezeigt, 2);
}

TEST_F(EditorTest, DoubleClickWithAnotherToolStillSelectedDoesNothing)
{
    NeuerZustand(100, 100);
    Editor.WerkzeugClick(WerkzeugZustand);
    Editor.MouseDown(TMausTaste::mbLeft, 0, 100, 100);
    // Alt at release keeps the stock tool, so the double click is not handled by the normal tool.
    Editor.MouseUp(TMausTaste::mbLeft, ssAlt, 100, 100); // tool kept
    Editor.DblClick();
    EXPECT_EQ(ObjektDialog.Gezeigt, 0);
}

TEST_F(EditorTest, StartAndInfoGoToTheMainWindow)
{
    Editor.Starten1Click();
    Editor.Info1Click();
    EXPECT_EQ(Host.GestartetAnzahl, 1);
    EXPECT_EQ(Host.ModellinfoAnzahl, 1);
}

// ---- renaming in place ---------------------------------------------------------------------------

class Umbenennen : public EditorTest {
protected:
    TZustandObjekt* S = nullptr;
    void SetUp() override
    {
        S = NeuerZustand(200, 100);  // namenlos_1, label (169, 113)-(231, 126) on this canvas
        NeuerZustand(400, 100);      // namenlos_2
        KeinerAusgewaehlt();
        // With nothing selected, this press and release on the label open the name field.
        Klick(200, 120);             // on the label: selects at the press, opens the field at the release
    }
    void Enter(const std::string& text)
    {
        Host.Namenfeld = text;
        // 13 is the Enter key. The editor sets key to 0 once it has taken it.
        char key = 13;
        Editor.EditNameKeyPress(key);
        EXPECT_EQ(key, 0);
    }
};

TEST_F(Umbenennen, AClickOnTheLabelOpensTheFieldOverIt)
{
    EXPECT_TRUE(Editor.NamenBearbeiten());
    EXPECT_TRUE(Host.NamenfeldSichtbar);
    // The field is 3 pixels wider and 1 pixel taller than the label box given above.
    EXPECT_EQ(Host.NamenfeldRahmen, (TRect{169, 113, 234, 127}));
    EXPECT_EQ(Host.Namenfeld, "namenlos_1");
    EXPECT_EQ(Editor.UmbenanntesObjekt(), S);
    // While the field is open the stock is not selected.
    EXPECT_FALSE(S->Ausgewaehlt);
}

TEST_F(Umbenennen, EnterStoresAValidNewName)
{
    Enter("Bestand");
    EXPECT_EQ(S->Name, "Bestand");
    EXPECT_FALSE(Editor.NamenBearbeiten());
    EXPECT_FALSE(Host.NamenfeldSichtbar);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(Umbenennen, UmlautsArriveAsWindows1252AndLongNamesAreCut)
{
    Enter("\xC3\x96lpreis_mit_einem_sehr_langen_Namen_X");
    // The UTF-8 input is stored as single bytes and cut to 32 characters: from "Ö" through "Na".
    EXPECT_EQ(S->Name, std::string("\xD6lpreis_mit_einem_sehr_langen_Na"));
}

struct Abgelehnt {
    // The text entered and the message expected for it.
    const char* Text;
    const char* Meldung;
};

class UmbenennenAbgelehnt : public Umbenennen, public ::testing::WithParamInterface<Abgelehnt> {};

TEST_P(UmbenennenAbgelehnt, ShowsTheMessageAndKeepsTheFieldOpen)
{
    Enter(GetParam().Text);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, GetParam().Meldung);
    EXPECT_EQ(Messages.Shown[0].Type, platform::TMsgDlgType::mtError);
    // One error message with only an OK button.
    EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbOK);
    EXPECT_TRUE(Editor.NamenBearbeiten());
    EXPECT_TRUE(Host.NamenfeldSichtbar);
    EXPECT_EQ(S->Name, "namenlos_1");

    // A press elsewhere tries again first and is then handled as usual.
    Klick(600, 600);
    // A press elsewhere first commits the pending text again, which adds a second message; the
    // field stays open.
    EXPECT_EQ(Messages.Shown.size(), 2u);
    EXPECT_TRUE(Editor.NamenBearbeiten());
    Enter("Neu");
    EXPECT_EQ(S->Name, "Neu");
    EXPECT_FALSE(Editor.NamenBearbeiten());
}

// Built once, before the test cases below use its c_str().
const std::string MeldungZeit = TextEingebauterName("ZEIT");

INSTANTIATE_TEST_SUITE_P(Editor, UmbenennenAbgelehnt,
                         ::testing::Values(Abgelehnt{"", TextFehlerhafterName}, Abgelehnt{"a b", TextFehlerhafterName},
                                           Abgelehnt{"1x", TextFehlerhafterName},
                                           Abgelehnt{"Preis\xE2\x82\xAC", TextFehlerhafterName},
                                           Abgelehnt{"Zins\xE2\x9C\x93", TextFehlerhafterName},
                                           Abgelehnt{"NAMENLOS_2", TextNameVergeben},
                                           Abgelehnt{"Namenlos_2", TextNameVergeben},
                                           Abgelehnt{"ZEIT", MeldungZeit.c_str()}),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

TEST_F(Umbenennen, ACaseOnlyChangeIsDiscarded)
{
    Enter("NAMENLOS_1");
    EXPECT_EQ(S->Name, "namenlos_1");
    EXPECT_FALSE(Editor.NamenBearbeiten());
    // Changing only the letter case of its own name closes the field with no message and keeps the
    // old spelling.
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(Umbenennen, RenamingChangesNoEquation)
{
    Objekte.HoleObjekt(1)->Gleichung = "namenlos_1*2";
    Enter("Bestand");
    // The other stock's equation still names namenlos_1 after the rename.
    EXPECT_EQ(Objekte.HoleObjekt(1)->Gleichung, "namenlos_1*2");
}

TEST_F(Umbenennen, DeletingTheObjectUnderTheFieldClosesTheField)
{
    Enter("");                      // refused: the field stays open
    Editor.Allesauswaehlen1Click();
    Editor.LoeschenClick();
    EXPECT_EQ(Objekte.Count(), 0);
    EXPECT_FALSE(Editor.NamenBearbeiten());
    EXPECT_FALSE(Host.NamenfeldSichtbar);
    // Called after the object is gone, this must do nothing.
    Editor.EditNameExit();          // nothing left to rename
}

TEST_F(Umbenennen, ReplacingTheModelClosesTheFieldWithoutTouchingTheOldObject)
{
    Enter("");                      // refused: the field stays open
    Objekte.LoescheAlle();          // "new" empties the model, then asks for a repaint
    Editor.ModellErsetzt();
    EXPECT_FALSE(Editor.NamenBearbeiten());
    EXPECT_FALSE(Host.NamenfeldSichtbar);
    Klick(100, 100);                // nothing left to rename
    // Still only the message from the refused empty name; no retry happens after the model is
    // replaced.
    EXPECT_EQ(Messages.Shown.size(), 1u);
}

TEST_F(EditorTest, ReplacingTheModelDuringAGestureDropsTheGesture)
{
    NeuerZustand(100, 100);
    Editor.WerkzeugClick(WerkzeugWirkungspfeil);
    Editor.MouseDown(TMausTaste::mbLeft, 0, 100, 100);
    Editor.MouseMove(0, 200, 200);
    Objekte.LoescheAlle();
    Editor.ModellErsetzt();
    EXPECT_FALSE(Editor.GesteLaeuft());
    Editor.MouseMove(0, 220, 220);
    Editor.MouseUp(TMausTaste::mbLeft, 0, 220, 220);
    // The move and release after the replacement create no arrow.
    EXPECT_EQ(Objekte.Count(), 0);
}

TEST_F(Umbenennen, DoubleClickWhileRenamingOnlyClosesTheField)
{
    Host.Namenfeld = "Bestand";
    Editor.DblClick();
    // A double click while renaming commits the field text and opens no dialog.
    EXPECT_EQ(S->Name, "Bestand");
    EXPECT_EQ(ObjektDialog.Gezeigt, 0);
}

// ---- the name rules used by renaming --------------------------------------------------------------

TEST(Namensregeln, ValidNames)
{
    const std::pair<std::string, bool> faelle[] = {
        {"namenlos_12", true}, {"Bestand", true}, {"\xD6lpreis", true}, {"x1", true}, {"a_b", true},
        {"\xDF", true},        {"1x", false},     {"_a", false},        {"a b", false}, {"a-b", false},
        {"", false},           {"Preis\x80", false}, {"\xE9t\xE9", false}};
    for (const auto& [text, gueltig] : faelle)
        EXPECT_EQ(IstGueltigerName(text), gueltig) << text;
}

TEST(Namensregeln, ReplaceOnlyASingleOccurrence)
{
    struct Fall {
        std::string Gleichung, Alt, Neu, Danach;
        bool Ergebnis;
    };
    // The old name is replaced only when it occurs exactly once, and matching is case-sensitive.
    // On refusal the equation is left unchanged.
    const Fall faelle[] = {{"2*K", "K", "Kap", "2*Kap", true},
                           {"K*K", "K", "Kap", "K*K", false},
                           {"k*2", "K", "Kap", "k*2", false},
                           {"max(b;c)", "a", "zz", "mzzx(b;c)", true},
                           // Cut to 255 characters it would no longer be the equation accepted.
                           {std::string(250, '1') + "+K", "K", "Kapazitaet", std::string(250, '1') + "+K", false}};
    for (const auto& f : faelle) {
        // ErsetzeNamen changes its argument in place, so it works on a copy and the case stays
        // intact for the message.
        std::string g = f.Gleichung;
        EXPECT_EQ(ErsetzeNamen(g, f.Alt, f.Neu), f.Ergebnis) << f.Gleichung;
        EXPECT_EQ(g, f.Danach);
    }
}

} // namespace
} // namespace vorlenz::testing
