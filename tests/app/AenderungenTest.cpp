// Undo and redo of the model through the one place that records changes: the editor's gestures,
// the settings and the information, each undone and redone to the very bytes a save would write.

#include "app/Aenderungen.h"

#include "app/AppContext.h"
#include "app/MainCommands.h"
#include "editor/Modelleditor.h"
#include "history/Verlauf.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/NullCanvas.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The editor window as far as undo needs it: changes go to MeldeAenderung, a restored model
// makes the editor drop what it held.
struct EditorFenster : ModelleditorHost, HauptfensterPort {
    AppContext& Ctx;
    // Set by the fixture after construction, because the editor itself needs this window;
    // EditorNeuzeichnen dereferences it.
    TModelleditorKern* Kern = nullptr;
    // Stands in for the inline name editor: ZeigeNamenfeld stores the shown text, a test may
    // overwrite it, and NamenfeldText returns it when the edit ends.
    std::string Namenfeld;
    explicit EditorFenster(AppContext& ctx) : Ctx(ctx) {}

    void SetzeCursor(TEditorCursor) override {}
    void ZeigePopup(TEditorPopup, platform::TPoint) override {}
    void ZeichenflaecheGeaendert() override {}
    // Editor modifications set the context's changed flag, which the saved-state test expects undo
    // to clear again.
    void SetzeModellGeaendert() override { Ctx.Aenderungen.SetzeGeaendert(); }
    void WerkzeugGewechselt(int) override {}
    void ZeigeNamenfeld(const platform::TRect&, const std::string& text) override { Namenfeld = text; }
    void VersteckeNamenfeld() override {}
    std::string NamenfeldText() const override { return Namenfeld; }
    void Starten() override {}
    void Modellinfo() override {}
    // Each finished editor action is recorded under its action name through MeldeAenderung, the
    // single recording point under test.
    void ModellVeraendert(const std::string& aktion) override { MeldeAenderung(Ctx, aktion); }

    bool OeffnenDialog(std::string&) override { return false; }
    bool SpeichernDialog(std::string&) override { return false; }
    // Undo and redo restore the model and then ask for a redraw; passing it on as ModellErsetzt
    // lets the editor drop what referred to the replaced objects.
    void EditorNeuzeichnen() override { Kern->ModellErsetzt(); }
    void HauptfensterSchliessen() override {}
};

class AenderungenTest : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    // A fixed seed makes any randomness in the context repeat from run to run.
    platform::RandomSource Random{1};
    platform::NullCanvas Canvas;
    AppContext Ctx{Messages, Help, Random, Canvas};
    EditorFenster Fenster{Ctx};
    // Declared after Ctx and Fenster because it takes references to both, and members are built in
    // declaration order.
    TModelleditorKern Editor{*Ctx.Objekte, Canvas, Messages, Fenster};

    AenderungenTest() { Fenster.Kern = &Editor; }

    // Selects the tool, then presses, moves through the midpoint and releases, so tools that need
    // movement see two moves; for example, (60,200) to (200,200) passes through (130,200).
    void Ziehe(int x0, int y0, int x1, int y1, int werkzeug = WerkzeugNormal)
    {
        Editor.WerkzeugClick(werkzeug);
        Editor.MouseDown(TMausTaste::mbLeft, 0, x0, y0);
        Editor.MouseMove(0, (x0 + x1) / 2, (y0 + y1) / 2);
        Editor.MouseMove(0, x1, y1);
        Editor.MouseUp(TMausTaste::mbLeft, 0, x1, y1);
    }
    // A click is a drag of zero length with the same tool.
    void Klick(int x, int y, int werkzeug = WerkzeugNormal) { Ziehe(x, y, x, y, werkzeug); }
};

TEST_F(AenderungenTest, EveryKindOfChangeIsUndoneAndRedoneToTheSameBytes)
{
    struct Schritt {
        const char* Aktion;
        std::function<void()> Tue;
    };
    // The steps build on each other: the flow runs from empty space at (60,200) into the stock at
    // (200,200), and the arrow runs from the parameter to the stock. The parameter is then moved
    // to (450,160), where Umbenennen finds it, and deleting the stock at the end takes its
    // connections with it.
    const std::vector<Schritt> schritte = {
        {"Zustand anlegen", [&] { Klick(200, 200, WerkzeugZustand); }},
        {"Parameter anlegen", [&] { Klick(400, 100, WerkzeugParameter); }},
        {"Zustandsänderung anlegen", [&] { Ziehe(60, 200, 200, 200, WerkzeugZustandsaenderung); }},
        {"Wirkungspfeil anlegen", [&] { Ziehe(400, 100, 200, 200, WerkzeugWirkungspfeil); }},
        {"Verschieben", [&] { Klick(400, 100); Ziehe(400, 100, 450, 160); }},
        {"Umbenennen",
         [&] {
             Klick(450, 160);
             Editor.Namenaendern1Click();
             Fenster.Namenfeld = "Rate";
             Editor.EditNameExit();
         }},
        {"Numerik",
         [&] {
             // Endzeit starts at 100, as the check after undoing everything confirms.
             Ctx.Numerik->Endzeit = 50;
             MeldeAenderung(Ctx, "Numerik");
         }},
        {"Modellinfo",
         [&] {
             Ctx.ModellInfo = {"Zeile"};
             MeldeAenderung(Ctx, "Modellinfo");
         }},
        {"Löschen", [&] { Klick(200, 200); Editor.LoeschenClick(); }},
    };

    // staende[k] holds the saved bytes after k steps; staende[0] is the empty model.
    std::vector<Bytes> staende{ModellBytes(Ctx)};
    for (const Schritt& s : schritte) {
        s.Tue();
        EXPECT_EQ(Ctx.Verlauf->RueckgaengigAktion(), s.Aktion);
        EXPECT_EQ(RueckgaengigText(Ctx), std::string("Rückgängig: ") + s.Aktion);
        // Each step must change the saved bytes, or its undo could not be told apart from doing
        // nothing.
        ASSERT_NE(ModellBytes(Ctx), staende.back()) << s.Aktion;
        staende.push_back(ModellBytes(Ctx));
    }
    EXPECT_EQ(Ctx.Objekte->Count(), 1); // the stock's deletion took the flow, its cloud and the arrow

    // Walks back from the newest state: after each undo the bytes must equal the state before that
    // step, and redo must offer that same step.
    for (std::size_t i = staende.size() - 1; i > 0; --i) {
        ASSERT_TRUE(Rueckgaengig(Ctx, Fenster));
        EXPECT_EQ(ModellBytes(Ctx), staende[i - 1]) << schritte[i - 1].Aktion;
        EXPECT_EQ(WiederholenText(Ctx), std::string("Wiederholen: ") + schritte[i - 1].Aktion);
    }
    // With the history used up, undo fails, and the menu text carries no action name; the
    // numerical and info edits have been undone too.
    EXPECT_FALSE(Rueckgaengig(Ctx, Fenster));
    EXPECT_EQ(RueckgaengigText(Ctx), "Rückgängig");
    EXPECT_EQ(Ctx.Numerik->Endzeit, 100);
    EXPECT_TRUE(Ctx.ModellInfo.empty());

    // Redo replays the steps forward and must reach each recorded state again.
    for (std::size_t i = 1; i < staende.size(); ++i) {
        ASSERT_TRUE(Wiederholen(Ctx, Fenster));
        EXPECT_EQ(ModellBytes(Ctx), staende[i]) << schritte[i - 1].Aktion;
    }
    EXPECT_FALSE(Wiederholen(Ctx, Fenster));
}

TEST_F(AenderungenTest, SelectingWithoutChangingRecordsNothing)
{
    Klick(200, 200, WerkzeugZustand);
    // Counts the entries after one creation; clicks on empty space and on the stock, select all
    // and a rubber-band drag must add none.
    const std::size_t anzahl = Ctx.Verlauf->Anzahl();
    Klick(10, 10);
    Klick(200, 200);
    Editor.Allesauswaehlen1Click();
    Ziehe(0, 0, 300, 300);
    EXPECT_EQ(Ctx.Verlauf->Anzahl(), anzahl);
}

TEST_F(AenderungenTest, UndoingBackToTheSavedStateClearsTheModifiedMark)
{
    Klick(200, 200, WerkzeugZustand);
    MerkeGespeichert(Ctx); // as a successful save does
    // MerkeGespeichert has marked this history position, and clearing the flag completes what a
    // save does.
    Ctx.Aenderungen.SetzeUnveraendert();
    Klick(300, 300, WerkzeugParameter);
    EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
    // The first undo returns to the marked position and clears the mark; the second leaves it and
    // sets it again; redo returns to it and clears it.
    Rueckgaengig(Ctx, Fenster);
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());
    Rueckgaengig(Ctx, Fenster);
    EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
    Wiederholen(Ctx, Fenster);
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());
}

TEST_F(AenderungenTest, NewStartsTheHistoryOver)
{
    Klick(200, 200, WerkzeugZustand);
    ASSERT_TRUE(Ctx.Verlauf->KannRueckgaengig());
    // The unsaved-changes question is answered with not saving, so FileNew goes on without needing
    // the empty save command.
    Messages.Answer(platform::TModalResult::mrNichtSpeichern);
    FileNew(Ctx, Fenster, {});
    EXPECT_FALSE(Ctx.Verlauf->KannRueckgaengig());
    EXPECT_TRUE(Ctx.Verlauf->AmGespeichertenStand());
}

// A gesture under way when undo comes is dropped; its previews and references go with it.
TEST_F(AenderungenTest, UndoDuringAGestureEndsIt)
{
    Klick(200, 200, WerkzeugZustand);
    Editor.WerkzeugClick(WerkzeugZustandsaenderung);
    Editor.MouseDown(TMausTaste::mbLeft, 0, 200, 200);
    Editor.MouseMove(0, 300, 250);
    // Undo comes while the flow drag is under way; the later move and release must create nothing,
    // and the count of 0 shows that the stock's creation was undone as well.
    Rueckgaengig(Ctx, Fenster);
    EXPECT_FALSE(Editor.GesteLaeuft());
    Editor.MouseMove(0, 320, 260);
    Editor.MouseUp(TMausTaste::mbLeft, 0, 320, 260);
    EXPECT_EQ(Ctx.Objekte->Count(), 0);
}

// Thousands of random gestures with undo and redo among them; every undo together leads back
// to the empty model, and every redo to the newest state.
TEST_F(AenderungenTest, RandomGesturesWithUndoAndRedoAllUndoToTheEmptyModel)
{
    const Bytes leer = ModellBytes(Ctx);
    // The fixed seed makes the 3000 steps repeat exactly.
    std::mt19937 zufall(18);
    auto punkt = [&](int max) { return std::uniform_int_distribution<int>(0, max)(zufall); };
    for (int i = 0; i < 3000; ++i) {
        // wahl is drawn from 0 to 11, so both 10 and 11 fall to the default case, a short drag by
        // (30,20).
        const int wahl = punkt(11);
        // Coordinates lie between 20 and 420.
        const int x = 20 + punkt(400);
        const int y = 20 + punkt(400);
        switch (wahl) {
        case 0: Klick(x, y, WerkzeugZustand); break;
        case 1: Klick(x, y, WerkzeugParameter); break;
        case 2: Ziehe(x, y, 20 + punkt(400), 20 + punkt(400), WerkzeugZustandsaenderung); break;
        case 3: Ziehe(x, y, 20 + punkt(400), 20 + punkt(400), WerkzeugWirkungspfeil); break;
        case 4: Ziehe(x, y, 20 + punkt(400), 20 + punkt(400)); break;
        case 5: Klick(x, y); break;
        case 6: Editor.LoeschenClick(); break;
        case 7: Rueckgaengig(Ctx, Fenster); break;
        case 8: Wiederholen(Ctx, Fenster); break;
        case 9: Editor.Allesauswaehlen1Click(); break;
        default: Ziehe(x, y, x + 30, y + 20); break;
        }
    }
    // Redoing everything first makes `ende` the newest state, whatever redo steps the random run
    // left pending.
    while (Wiederholen(Ctx, Fenster)) {
    }
    const Bytes ende = ModellBytes(Ctx);
    // Undoes until undo fails, which must end at the bytes of the empty model.
    while (Rueckgaengig(Ctx, Fenster)) {
    }
    EXPECT_EQ(ModellBytes(Ctx), leer);
    EXPECT_EQ(Ctx.Objekte->Count(), 0);
    while (Wiederholen(Ctx, Fenster)) {
    }
    EXPECT_EQ(ModellBytes(Ctx), ende);
}

} // namespace
} // namespace vorlenz
