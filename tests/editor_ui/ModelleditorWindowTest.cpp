/*
 * Drives the model editor window through Qt events sent straight to its drawing area and checks
 * the objects, the picture, the menus and the widgets that result. The fixture builds an
 * AppContext from scripted messages, recorded help, a seeded random source and a Qt canvas, then
 * creates the editor with a main-window double. Before each test it clears the clipboard, hands
 * the editor a dialog double and shows the window. The mouse helpers send press, move and release
 * as separate events, so a gesture can be left open, cancelled or interrupted between them. Many
 * tests compare the picture after a gesture, a scroll, a zoom or an undo with a full repaint of
 * the same model.
 */
#include "app/Aenderungen.h"
#include "app/AppContext.h"
#include "app/MainCommands.h"
#include "editor/ObjektEditorHost.h"
#include "editor/ui/Modelleditor.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Random.h"
#include "platform/qt/QtCanvas.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace vorlenz {
namespace {

// Mouse and key events delivered straight to a widget, as the window system would.
void SendeMaus(QWidget* w, QEvent::Type typ, QPoint p, Qt::MouseButton taste, Qt::MouseButtons gehalten,
               Qt::KeyboardModifiers m)
{
    // The global position comes from mapToGlobal, so a handler reading either coordinate sees the
    // same point.
    QMouseEvent e(typ, QPointF(p), QPointF(w->mapToGlobal(p)), taste, gehalten, m);
    QApplication::sendEvent(w, &e);
}

// A press reports its button both as the cause and as held; the release below reports none held.
void Druecke(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
{
    SendeMaus(w, QEvent::MouseButtonPress, p, b, b, m);
}
void LasseLos(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
{
    SendeMaus(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
}
// A move holds the left button unless told otherwise, so it continues a drag.
void Bewege(QWidget* w, QPoint p, Qt::MouseButtons gehalten = Qt::LeftButton)
{
    SendeMaus(w, QEvent::MouseMove, p, Qt::NoButton, gehalten, Qt::NoModifier);
}
// Press and release together, as one typed key.
void Taste(QWidget* w, int taste)
{
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

// Counts the two main-window commands reached from the edit popup, so tests can see those items
// forward to the main window.
struct HauptfensterDouble : Hauptfenster {
    int Gestartet = 0;
    int Info = 0;
    void Starten1Click() override { ++Gestartet; }
    void Modellinfo1Click() override { ++Info; }
};

// Records each object handed over and each showing, in place of the object dialog.
struct DialogDouble : ObjektEditorHost {
    std::vector<TSimuObjekt*> Geladen;
    int Gezeigt = 0;
    void SetzeObjekt(TSimuObjekt& o) override { Geladen.push_back(&o); }
    void ShowModal() override { ++Gezeigt; }
};

class ModelleditorWindow : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    platform::RandomSource Random{7};
    platform::QtCanvas Canvas{ModellBreite, ModellHoehe};
    AppContext Ctx{Messages, Help, Random, Canvas};
    HauptfensterDouble Haupt;
    DialogDouble ObjektDialog;
    // Declared after Ctx and Haupt, so both exist when the editor is made and outlive it.
    std::unique_ptr<TModelleditor> Editor{ErzeugeModelleditor(Ctx, Haupt)};

    void SetUp() override
    {
        // Copied objects of an earlier test would make "Einfügen" apply.
        QGuiApplication::clipboard()->clear();
        Editor->SetzeObjektDialog(&ObjektDialog);
        // Shown and processed so that size, visibility and focus are real before the test sends
        // events.
        Editor->resize(700, 500);
        Editor->show();
        QApplication::processEvents();
    }

    QWidget* Flaeche() { return Editor->Modell; }
    void Klick(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        Druecke(Flaeche(), b, m, p);
        LasseLos(Flaeche(), b, m, p);
    }
    // The first move is one pixel to the side so the drag begins right after the press; modifiers
    // go only with the release, where Alt decides whether the tool stays.
    void Ziehe(QPoint von, QPoint nach, Qt::KeyboardModifiers beimLoslassen = Qt::NoModifier)
    {
        Druecke(Flaeche(), Qt::LeftButton, Qt::NoModifier, von);
        Bewege(Flaeche(), von + QPoint(1, 0));
        Bewege(Flaeche(), (von + nach) / 2);
        Bewege(Flaeche(), nach);
        LasseLos(Flaeche(), Qt::LeftButton, beimLoslassen, nach);
    }
    // Objects are numbered in the order they were added.
    TSimuObjekt* Objekt(int i) { return Ctx.Objekte->HoleObjekt(i); }
};

TEST_F(ModelleditorWindow, ComponentsCarryTheirCaptionsHintsAndPlaces)
{
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Modelleditor"));
    EXPECT_EQ(Editor->Panel1->width(), 33);
    struct Knopf {
        QToolButton* Button;
        int Oben;
        const char* Hinweis;
    };
    // The tool buttons stand 25 pixels apart starting at 8 from the top, and only Normal is down
    // at start.
    const Knopf knoepfe[] = {{Editor->StandardBtn, 8, "Normal"},
                             {Editor->VentilBtn, 33, "Zustandsänderung"},
                             {Editor->RechteckBtn, 58, "Zustand"},
                             {Editor->KreisBtn, 83, "Parameter"},
                             {Editor->PfeilBtn, 108, "Wirkungspfeil"}};
    for (const Knopf& k : knoepfe) {
        EXPECT_EQ(k.Button->geometry(), QRect(4, k.Oben, 25, 25)) << k.Hinweis;
        EXPECT_EQ(k.Button->toolTip(), QString::fromUtf8(k.Hinweis));
        EXPECT_EQ(k.Button->isChecked(), k.Button == Editor->StandardBtn);
    }
    EXPECT_EQ(Editor->Modell->size(), QSize(800, 1200));
    EXPECT_FALSE(Editor->EditName->isVisible());
}

TEST_F(ModelleditorWindow, EditMenuOfGroupOneWithItsShortcuts)
{
    const auto menus = Editor->MergedMenuList();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].Gruppe, 1);
    EXPECT_EQ(menus[0].Menu->title(), QStringLiteral("&Bearbeiten"));
    EXPECT_EQ(menus[1].Gruppe, 1);
    EXPECT_EQ(menus[1].Menu->title(), QStringLiteral("A&nsicht"));

    struct Eintrag {
        const char* Text;
        const char* Taste;
        bool Aktiv;
        const char* Hinweis;
    };
    // With nothing selected and the clipboard cleared in SetUp, cut, copy and paste are off; the
    // fifth entry is a separator with no text.
    const Eintrag soll[] = {{"&Ausschneiden", "Ctrl+X", false, "Markierte Objekte ausschneiden"},
                            {"&Kopieren", "Ctrl+C", false, "Markierte Objekte in die Zwischenablage kopieren"},
                            {"&Einfügen", "Ctrl+V", false, "Objekte aus der Zwischenablage einfügen"},
                            {"&Löschen", "Ctrl+D", true, "Markierte Objekte löschen"},
                            {"", "", true, ""},
                            {"Alles aus&wählen", "Ctrl+A", true, "Alle Objektel markieren"},
                            {"&Neu zeichnen", "Ctrl+N", true, "Modellfenster neu zeichnen"}};
    const auto ist = menus[0].Menu->actions();
    ASSERT_EQ(ist.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ist[i]->text(), QString::fromUtf8(soll[i].Text)) << i;
        EXPECT_EQ(ist[i]->shortcut().toString(), QString::fromUtf8(soll[i].Taste)) << i;
        EXPECT_EQ(ist[i]->isEnabled(), soll[i].Aktiv) << i;
        EXPECT_EQ(ist[i]->statusTip(), QString::fromUtf8(soll[i].Hinweis)) << i;
    }

    // Lists a menu's entries with each separator as a dash.
    auto texte = [](QMenu* m) {
        QStringList t;
        for (QAction* a : m->actions())
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    };
    EXPECT_EQ(texte(Editor->PopupObjekt),
              (QStringList{QStringLiteral("Bearbeiten"), QStringLiteral("Namen ändern"), QStringLiteral("-"),
                           QStringLiteral("Löschen")}));
    EXPECT_EQ(texte(Editor->PopupBearbeiten),
              (QStringList{QStringLiteral("Alles Auswählen"), QStringLiteral("Neu zeichnen"), QStringLiteral("Löschen"),
                           QStringLiteral("Einfügen"), QStringLiteral("-"), QStringLiteral("Starten"), QStringLiteral("Weiterrechnen"),
                           QStringLiteral("Info")}));
}

TEST_F(ModelleditorWindow, AClickWithTheStockToolCreatesAStockAndPressesNormalAgain)
{
    Editor->RechteckBtn->click();
    // The stock tool shows a pointing hand until its one object is made; then the tool falls back
    // to Normal.
    EXPECT_EQ(Editor->Gesten().Werkzeug(), WerkzeugZustand);
    EXPECT_EQ(Flaeche()->cursor().shape(), Qt::PointingHandCursor);
    Klick(QPoint(200, 150));
    ASSERT_EQ(Ctx.Objekte->Count(), 1);
    EXPECT_EQ(Objekt(0)->Art, ArtZustand);
    EXPECT_EQ(Objekt(0)->Position, (platform::TPoint{200, 150}));
    EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
    EXPECT_TRUE(Editor->StandardBtn->isChecked());
    EXPECT_EQ(Editor->Gesten().Werkzeug(), WerkzeugNormal);
    // The picture shows the blue box.
    EXPECT_EQ(Editor->ModellCanvas().Pixel(184, 150), platform::clBlue);
}

TEST_F(ModelleditorWindow, AltAtReleaseKeepsTheToolButtonDown)
{
    Editor->KreisBtn->click();
    // Alt held at the release keeps the value tool, so two clicks make two values and the cross
    // cursor stays.
    Klick(QPoint(100, 100), Qt::AltModifier);
    Klick(QPoint(200, 100), Qt::AltModifier);
    EXPECT_TRUE(Editor->KreisBtn->isChecked());
    EXPECT_EQ(Ctx.Objekte->Count(), 2);
    EXPECT_EQ(Flaeche()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ModelleditorWindow, RightClickOpensTheFittingPopupAndChangesNothing)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(200, 150));
    // Reset after the stock is made, so the check below sees only what the right clicks did.
    Ctx.Aenderungen.SetzeUnveraendert();
    Klick(QPoint(200, 150), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Editor->LetztesPopup(), Editor->PopupObjekt);
    Editor->LetztesPopup()->close();
    // An empty place gets the edit popup instead.
    Klick(QPoint(500, 500), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Editor->LetztesPopup(), Editor->PopupBearbeiten);
    Editor->LetztesPopup()->close();
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());

    // These items reach the main window's commands, counted by the double.
    Editor->Starten1->trigger();
    Editor->Info1->trigger();
    EXPECT_EQ(Haupt.Gestartet, 1);
    EXPECT_EQ(Haupt.Info, 1);
}

TEST_F(ModelleditorWindow, PopupDeleteTakesTheSelection)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->RechteckBtn->click();
    Klick(QPoint(300, 100)); // selected
    // The right click on the other stock opens the popup but leaves the selection, so delete takes
    // the stock at 300 and not the one clicked.
    Klick(QPoint(100, 100), Qt::NoModifier, Qt::RightButton);
    Editor->LetztesPopup()->close();
    Editor->Lschen1->trigger();
    ASSERT_EQ(Ctx.Objekte->Count(), 1);
    EXPECT_EQ(Objekt(0)->Position.X, 100);
}

TEST_F(ModelleditorWindow, MainWindowCutDeletesTheSelectionAndRepaints)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    ASSERT_EQ(Editor->ModellCanvas().Pixel(84, 100), platform::clBlue);
    // The command interface the main window calls; its delete also clears the stock's box, whose
    // left edge is at x = 84.
    static_cast<ModelleditorBefehle&>(*Editor).LoeschenClick();
    EXPECT_EQ(Ctx.Objekte->Count(), 0);
    EXPECT_EQ(Editor->ModellCanvas().Pixel(84, 100), platform::clWhite);
}

TEST_F(ModelleditorWindow, DoubleClickHandsTheObjectToTheDialog)
{
    Editor->KreisBtn->click();
    Klick(QPoint(150, 150));
    // Two single clicks first, then the double-click event and a release, in the order the window
    // system delivers them.
    Klick(QPoint(150, 150));
    SendeMaus(Flaeche(), QEvent::MouseButtonDblClick, QPoint(150, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    LasseLos(Flaeche(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    ASSERT_EQ(ObjektDialog.Geladen.size(), 1u);
    EXPECT_EQ(ObjektDialog.Geladen[0], Objekt(0));
    EXPECT_EQ(ObjektDialog.Gezeigt, 1);
}

TEST_F(ModelleditorWindow, NameFieldLiesOverTheLabelAlsoWhenScrolledAndEnterRenames)
{
    Editor->RechteckBtn->click();
    // The bar may stop below 800, so the test goes on with the value it reached.
    Editor->ScrollBox1->verticalScrollBar()->setValue(800);
    const int scroll = Editor->ScrollBox1->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    // Positions are area coordinates, which at zoom 1 are model coordinates whatever the scroll.
    Klick(QPoint(200, 1000));
    Editor->RechteckBtn->click();
    Klick(QPoint(400, 1000));
    Klick(QPoint(200, 1018)); // on the first stock's label
    ASSERT_TRUE(Editor->EditName->isVisible());
    TSimuObjekt* s = Objekt(0);
    const platform::TRect r = s->getPositionNamen(Editor->ModellCanvas());
    // The field covers the label's rectangle, three pixels wider and one taller.
    EXPECT_EQ(Editor->EditName->geometry(), QRect(r.Left, r.Top, r.Right - r.Left + 3, r.Bottom - r.Top + 1));
    // On screen: the label's place in the viewport, shifted by the scroll offset.
    EXPECT_EQ(Editor->EditName->mapTo(Editor->ScrollBox1->viewport(), QPoint(0, 0)), QPoint(r.Left, r.Top - scroll));
    // The default name is selected, so typing replaces it.
    EXPECT_EQ(Editor->EditName->selectedText(), QStringLiteral("namenlos_1"));
    EXPECT_TRUE(Editor->EditName->hasFocus());

    // Differs from the second stock's name only in case, so it is refused and the field stays
    // open.
    Editor->EditName->setText(QStringLiteral("NAMENLOS_2"));
    Taste(Editor->EditName, Qt::Key_Return);
    ASSERT_EQ(Messages.Texts(), std::vector<std::string>{"Der Objektname ist bereits vergeben!"});
    EXPECT_TRUE(Editor->EditName->isVisible());

    Editor->EditName->setText(QStringLiteral("Bevölkerung"));
    Taste(Editor->EditName, Qt::Key_Return);
    // The model keeps the name as Latin-1 bytes, ö as 0xF6.
    EXPECT_EQ(s->Name, std::string("Bev\xF6lkerung"));
    EXPECT_FALSE(Editor->EditName->isVisible());
}

TEST_F(ModelleditorWindow, ShortcutsReachTheCommandsWhileTheEditorHasTheFocus)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->RechteckBtn->click();
    Klick(QPoint(300, 100));
    Flaeche()->setFocus();
    // The actions act while the drawing area has the focus.
    Editor->Allesauswaehlen1->trigger();
    EXPECT_TRUE(Objekt(0)->Ausgewaehlt && Objekt(1)->Ausgewaehlt);
    Editor->Loeschen->trigger();
    EXPECT_EQ(Ctx.Objekte->Count(), 0);
}

TEST_F(ModelleditorWindow, APressAfterALostReleaseDropsTheOldGestureAndItsPreview)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->PfeilBtn->click();
    // A press with the arrow tool on the stock starts an arrow whose preview the move draws.
    Druecke(Flaeche(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    Bewege(Flaeche(), QPoint(200, 200));
    ASSERT_EQ(Editor->ModellCanvas().Pixel(150, 150), platform::clBlue); // the preview arrow
    // The release went to another window; the next press starts afresh.
    Klick(QPoint(400, 400));
    // The dropped gesture made no arrow: only the stock remains, and the preview's pixel is white
    // again.
    EXPECT_FALSE(Editor->Gesten().GesteLaeuft());
    EXPECT_EQ(Ctx.Objekte->Count(), 1);
    EXPECT_EQ(Editor->ModellCanvas().Pixel(150, 150), platform::clWhite);
}

TEST(ModelleditorOhneQtCanvas, DrawsOnItsOwnCanvasAndGivesTheListItsCanvasBack)
{
    platform::testing::ScriptedMessages messages;
    platform::testing::RecordingHelp help;
    platform::RandomSource random{1};
    platform::testing::RecordingCanvas aufzeichnung;
    // The context holds a recording canvas, so the editor draws on a picture of its own instead.
    AppContext ctx{messages, help, random, aufzeichnung};
    HauptfensterDouble haupt;
    {
        // Scoped so the editor is destroyed before the last check.
        TModelleditor editor(ctx, haupt);
        // What the list draws lands on the editor's own picture.
        platform::Canvas& liste = ctx.Objekte->Canvas();
        liste.Brush = platform::TBrush{platform::clBlack, platform::TBrushStyle::bsSolid};
        liste.FillRect(platform::TRect{1, 1, 3, 3});
        EXPECT_EQ(editor.ModellCanvas().Pixel(2, 2), platform::clBlack);
        EXPECT_EQ(editor.ModellCanvas().Width(), ModellBreite);
    }
    // Once the editor is gone the list draws on the context's canvas again.
    EXPECT_EQ(&ctx.Objekte->Canvas(), &aufzeichnung);
}

// A model drawn by hand through the window; the picture is saved for a look.
TEST_F(ModelleditorWindow, DrawingAModelByMouse)
{
    Editor->resize(760, 560);
    auto werkzeug = [&](QToolButton* b) { b->click(); };
    werkzeug(Editor->RechteckBtn);
    Klick(QPoint(150, 150));
    werkzeug(Editor->RechteckBtn);
    Klick(QPoint(450, 150));
    werkzeug(Editor->VentilBtn);
    // The end lies two pixels off the second stock's centre and still joins it.
    Ziehe(QPoint(150, 150), QPoint(450, 152));
    werkzeug(Editor->VentilBtn);
    // From an empty place a flow also makes a cloud, so this flow and the next add two objects
    // each; two stocks, three valves, two clouds, one value and two arrows make ten, and the value
    // is number 7.
    Ziehe(QPoint(40, 300), QPoint(150, 150));
    werkzeug(Editor->VentilBtn);
    Ziehe(QPoint(452, 150), QPoint(620, 300));
    werkzeug(Editor->KreisBtn);
    Klick(QPoint(300, 320));
    werkzeug(Editor->PfeilBtn);
    Ziehe(QPoint(300, 320), QPoint(300, 166)); // onto the valve between the stocks
    werkzeug(Editor->PfeilBtn);
    Ziehe(QPoint(450, 150), QPoint(300, 320));
    ASSERT_EQ(Ctx.Objekte->Count(), 10);

    // Move the value and rename the first stock.
    Klick(QPoint(300, 320));
    // The value moves by the 30 by 60 pixels between press and release.
    Ziehe(QPoint(300, 320), QPoint(330, 380));
    EXPECT_EQ(Objekt(7)->Position, (platform::TPoint{330, 380})); // by the distance from the press
    // The label lies below the box, 18 pixels under the stock's centre.
    Klick(QPoint(150, 168));
    Editor->EditName->setText(QStringLiteral("Bestand"));
    Taste(Editor->EditName, Qt::Key_Return);
    EXPECT_EQ(Objekt(0)->Name, "Bestand");

    const QString datei = QDir::tempPath() + QStringLiteral("/modelleditor.png");
    // Saved to the temporary folder for a look; the test only checks that saving worked.
    EXPECT_TRUE(Editor->grab().save(datei));
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

void TasteMit(QWidget* w, int taste, Qt::KeyboardModifiers m)
{
    QKeyEvent druck(QEvent::KeyPress, taste, m);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, m);
    QApplication::sendEvent(w, &los);
}

// Escape in the middle of every gesture: the gesture ends, nothing of its preview remains (the
// picture equals a full repaint), the release that follows changes nothing, the tool is normal.
TEST_F(ModelleditorWindow, EscapeCancelsEveryGestureWithoutTraces)
{
    // Two stocks joined by an arrow, then a click on an empty place so that nothing is selected.
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->RechteckBtn->click();
    Klick(QPoint(400, 100));
    Editor->PfeilBtn->click();
    Ziehe(QPoint(100, 100), QPoint(400, 100));
    Klick(QPoint(600, 600)); // nothing selected

    struct Geste {
        const char* Name;
        QToolButton* Werkzeug;
        QPoint Von, Nach;
        bool VorherAuswaehlen;
    };
    // Each row is a gesture begun with the given tool, or with Normal if none; the drag selects
    // the stock first so that pressing on it moves it.
    const Geste gesten[] = {
        {"rubber band", nullptr, QPoint(50, 300), QPoint(300, 50), false},
        {"drag", nullptr, QPoint(100, 100), QPoint(200, 300), true},
        {"flow from a stock", Editor->VentilBtn, QPoint(100, 100), QPoint(250, 300), false},
        {"flow from a cloud", Editor->VentilBtn, QPoint(300, 400), QPoint(500, 450), false},
        {"arrow", Editor->PfeilBtn, QPoint(400, 100), QPoint(200, 350), false},
        {"stock", Editor->RechteckBtn, QPoint(600, 300), QPoint(650, 350), false},
    };
    for (const Geste& g : gesten) {
        if (g.VorherAuswaehlen)
            Klick(g.Von);
        if (g.Werkzeug)
            g.Werkzeug->click();
        const int anzahl = Ctx.Objekte->Count();
        Druecke(Flaeche(), Qt::LeftButton, Qt::NoModifier, g.Von);
        Bewege(Flaeche(), (g.Von + g.Nach) / 2);
        Bewege(Flaeche(), g.Nach);
        TasteMit(Flaeche(), Qt::Key_Escape, Qt::NoModifier);
        EXPECT_FALSE(Editor->Gesten().GesteLaeuft()) << g.Name;
        // Copied because the repaint that follows draws into the same canvas.
        const QImage nachEscape = Editor->ModellCanvas().Image().copy();
        Editor->Gesten().Neuzeichnen1Click();
        EXPECT_TRUE(nachEscape == Editor->ModellCanvas().Image()) << g.Name;
        // The release after Escape must not finish the cancelled gesture.
        LasseLos(Flaeche(), Qt::LeftButton, Qt::NoModifier, g.Nach);
        // Only the stock tool makes its object at the press, and that stock stays.
        EXPECT_EQ(Ctx.Objekte->Count(), anzahl + (g.Werkzeug == Editor->RechteckBtn ? 1 : 0)) << g.Name;
        EXPECT_EQ(Editor->Gesten().Werkzeug(), WerkzeugNormal) << g.Name;
        EXPECT_TRUE(Editor->StandardBtn->isChecked()) << g.Name;
        // The first stock is back at its place after the cancelled drag, and no later gesture
        // moved it.
        EXPECT_EQ(Objekt(0)->Position, (platform::TPoint{100, 100})) << g.Name;
    }
}

TEST_F(ModelleditorWindow, EscapePutsABentControlPointBackAndClosesTheNameField)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->RechteckBtn->click();
    Klick(QPoint(400, 100));
    Editor->PfeilBtn->click();
    Ziehe(QPoint(100, 100), QPoint(400, 100));
    auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(Objekt(2));
    ASSERT_NE(pfeil, nullptr);
    // The new arrow is selected, so its control point can be dragged.
    ASSERT_TRUE(pfeil->Ausgewaehlt);
    const auto vorher = pfeil->Punkte;
    // Point 1 of the arrow is the control point the press takes.
    const QPoint punkt1(pfeil->Punkte[1].X, pfeil->Punkte[1].Y);
    Druecke(Flaeche(), Qt::LeftButton, Qt::NoModifier, punkt1);
    Bewege(Flaeche(), punkt1 + QPoint(30, 80));
    ASSERT_NE(pfeil->Punkte, vorher);
    TasteMit(Flaeche(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(pfeil->Punkte, vorher);
    // The release at the moved place does not bend the arrow again.
    LasseLos(Flaeche(), Qt::LeftButton, Qt::NoModifier, punkt1 + QPoint(30, 80));
    EXPECT_EQ(pfeil->Punkte, vorher);

    Editor->Gesten().Bearbeiten2Click(); // nothing under the last click: no dialog
    Klick(QPoint(100, 100));
    Klick(QPoint(100, 118)); // on the name label: the field opens at the release
    ASSERT_TRUE(Editor->EditName->isVisible());
    // Escape in the field closes it without taking the typed name.
    Editor->EditName->setText(QStringLiteral("Anders"));
    TasteMit(Editor->EditName, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(Editor->EditName->isVisible());
    EXPECT_EQ(Objekt(0)->Name, "namenlos_1");
}

TEST_F(ModelleditorWindow, KeysDeleteSelectAllAndMoveTheSelection)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->KreisBtn->click();
    Klick(QPoint(300, 100));
    Flaeche()->setFocus();
    // Only the value, made last, is selected; an arrow key moves it one pixel, with Shift ten: 300
    // + 1 = 301 and 100 + 10 = 110, then 301 - 10 = 291 and 110 - 1 = 109.
    TasteMit(Flaeche(), Qt::Key_Right, Qt::NoModifier);
    TasteMit(Flaeche(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Objekt(1)->Position, (platform::TPoint{301, 110}));
    EXPECT_EQ(Objekt(0)->Position, (platform::TPoint{100, 100}));
    TasteMit(Flaeche(), Qt::Key_Left, Qt::ShiftModifier);
    TasteMit(Flaeche(), Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(Objekt(1)->Position, (platform::TPoint{291, 109}));

    // Ctrl+A selects both objects and Delete removes them.
    TasteMit(Flaeche(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Objekt(0)->Ausgewaehlt && Objekt(1)->Ausgewaehlt);
    TasteMit(Flaeche(), Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(Ctx.Objekte->Count(), 0);
}

TEST_F(ModelleditorWindow, CopyAndPasteThroughTheClipboard)
{
    // Copy needs a selection; the new stock is selected after its click.
    EXPECT_FALSE(Editor->Kopieren1->isEnabled());
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    EXPECT_TRUE(Editor->Kopieren1->isEnabled());
    EXPECT_TRUE(Editor->Ausschneiden1->isEnabled());
    Editor->Kopieren1->trigger();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(AblageFormat)));
    EXPECT_TRUE(Editor->Einfgen1->isEnabled());
    // The copy lands 20 pixels right of and below the original, takes the next default name and
    // alone is selected.
    Editor->Einfgen1->trigger();
    ASSERT_EQ(Ctx.Objekte->Count(), 2);
    EXPECT_EQ(Objekt(1)->Name, "namenlos_2");
    EXPECT_EQ(Objekt(1)->Position, (platform::TPoint{120, 120}));
    EXPECT_TRUE(Objekt(1)->Ausgewaehlt);
    EXPECT_FALSE(Objekt(0)->Ausgewaehlt);

    // The next default name passes over the one the paste took.
    Editor->KreisBtn->click();
    Klick(QPoint(300, 300));
    EXPECT_EQ(Objekt(2)->Name, "namenlos_3");

    Editor->Ausschneiden1->trigger(); // the value
    EXPECT_EQ(Ctx.Objekte->Count(), 2);
    // An empty clipboard content pastes nothing.
    Editor->Gesten().Einfuegen(TAblage{}, std::nullopt);
    EXPECT_EQ(Ctx.Objekte->Count(), 2);
    Editor->Einfgen1->trigger();
    EXPECT_EQ(Ctx.Objekte->Count(), 3);
    EXPECT_EQ(Objekt(2)->Name, "namenlos_3");
}

TEST_F(ModelleditorWindow, TheAreaGrowsWithTheModelAndNewResetsIt)
{
    EXPECT_EQ(Editor->Modell->size(), QSize(ModellBreite, ModellHoehe));
    Editor->RechteckBtn->click();
    // A stock near the bottom right corner makes the area grow by at least the box's half width,
    // 16, and the label's reach below the centre, 26, plus the margin.
    Klick(QPoint(780, 1190));
    EXPECT_GE(Editor->Modell->width(), 780 + 16 + FlaechenRand);
    EXPECT_GE(Editor->Modell->height(), 1190 + 26 + FlaechenRand);
    EXPECT_EQ(Editor->ModellCanvas().Width(), Editor->Modell->width());
    // The grown part is drawn: the stock's right edge is there in blue.
    EXPECT_EQ(Editor->ModellCanvas().Pixel(795, 1190), platform::clBlue);

    Editor->ScrollBox1->horizontalScrollBar()->setValue(300);
    Editor->ScrollBox1->verticalScrollBar()->setValue(300);
    Ctx.Objekte->LoescheAlle();
    Editor->Neuzeichnen1Click(); // what the main window does after "Neu" and "Öffnen"
    // The scroll offsets set before return to 0 along with the size.
    EXPECT_EQ(Editor->Modell->size(), QSize(ModellBreite, ModellHoehe));
    EXPECT_EQ(Editor->ScrollBox1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(Editor->ScrollBox1->verticalScrollBar()->value(), 0);
}

// At every zoom a press lands on the model point under the mouse, and what it draws and erases
// by inversion leaves the picture as a full repaint would.
TEST_F(ModelleditorWindow, ZoomKeepsHitTestsAndInvertedDrawingExact)
{
    // Each zoom starts from an empty model, so object numbers and counts restart.
    for (double zoom : {0.5, 1.5, 2.0, 0.25}) {
        Ctx.Objekte->LoescheAlle();
        Editor->Neuzeichnen1Click();
        Editor->SetzeZoom(zoom);
        ASSERT_EQ(Editor->Zoom(), zoom);
        EXPECT_EQ(Editor->Modell->width(), static_cast<int>(std::ceil(ModellBreite * zoom)));
        // Model to area coordinates at this zoom, cut to whole pixels as a mouse position is.
        auto bildschirm = [zoom](int x, int y) {
            return QPoint(static_cast<int>(x * zoom), static_cast<int>(y * zoom));
        };
        Editor->RechteckBtn->click();
        Klick(bildschirm(200, 200));
        ASSERT_EQ(Ctx.Objekte->Count(), 1);
        EXPECT_EQ(Objekt(0)->Position, (platform::TPoint{200, 200})) << zoom;
        // A click on an empty place deselects; the click on the stock then selects it again.
        Klick(bildschirm(500, 500));
        Klick(bildschirm(200, 200));
        EXPECT_TRUE(Objekt(0)->Ausgewaehlt) << zoom;
        Editor->VentilBtn->click();
        Druecke(Flaeche(), Qt::LeftButton, Qt::NoModifier, bildschirm(200, 200));
        Bewege(Flaeche(), bildschirm(300, 260));
        Bewege(Flaeche(), bildschirm(350, 300));
        LasseLos(Flaeche(), Qt::LeftButton, Qt::NoModifier, bildschirm(350, 300));
        // A flow from the stock to an empty place adds a valve and a cloud.
        EXPECT_EQ(Ctx.Objekte->Count(), 3) << zoom; // valve and cloud
        const QImage nachGeste = Editor->ModellCanvas().Image().copy();
        Editor->Gesten().Neuzeichnen1Click();
        EXPECT_TRUE(nachGeste == Editor->ModellCanvas().Image()) << zoom;
    }
    Editor->Originalgroesse1->trigger();
    EXPECT_EQ(Editor->Zoom(), 1.0);
    // Ctrl and the wheel zoom around the mouse; the wheel alone scrolls.
    Editor->ScrollBox1->verticalScrollBar()->setValue(100);
    // Sends one wheel step at area point (200, 300).
    auto rad = [&](int delta, Qt::KeyboardModifiers m) {
        const QPoint p(200, 300);
        QWheelEvent e(QPointF(p), QPointF(Flaeche()->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton, m,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Flaeche(), &e);
    };
    rad(120, Qt::ControlModifier);
    EXPECT_EQ(Editor->Zoom(), 1.5);
    // The viewport shows the mouse at 300 - 100 = 200; at zoom 1.5 model point 300 lies at 450, so
    // the scroll becomes 450 - 200 = 250.
    EXPECT_EQ(Editor->ScrollBox1->verticalScrollBar()->value(), 250); // model point 300 stays under the mouse
    rad(-120, Qt::ControlModifier);
    EXPECT_EQ(Editor->Zoom(), 1.0);
    rad(-120, Qt::NoModifier);
    EXPECT_EQ(Editor->Zoom(), 1.0);
    Editor->Originalgroesse1->trigger();
    // The steps run 0.75, 1.0, 1.5: one step in from 1.0 gives 1.5, two out give 0.75.
    Editor->Vergroessern1->trigger();
    EXPECT_EQ(Editor->Zoom(), 1.5);
    Editor->Verkleinern1->trigger();
    Editor->Verkleinern1->trigger();
    EXPECT_EQ(Editor->Zoom(), 0.75);
    Editor->Einpassen1->trigger();
    EXPECT_GT(Editor->Zoom(), 1.0); // a small model in a 700 x 500 window
    Editor->RechteckBtn->click();
    // A stock at model x = 1500, placed through the current zoom, widens the model.
    Klick(QPoint(static_cast<int>(1500 * Editor->Zoom()), static_cast<int>(100 * Editor->Zoom())));
    Editor->Einpassen1->trigger();
    EXPECT_LT(Editor->Zoom(), 0.5); // now 1500 pixels wide
    // 1516 is the stock's right edge, its centre plus 16; at the fitted zoom it fits in the
    // viewport.
    EXPECT_LE(1516 * Editor->Zoom(), Editor->ScrollBox1->maximumViewportSize().width()); // the stock is in sight
}

// A model larger than the window is drawn where the window shows it. After scrolling, zooming
// and undo, the part on the screen is what a repaint of the whole model draws.
TEST_F(ModelleditorWindow, ThePartShownAfterScrollingZoomingAndUndoIsTheWholeRepaint)
{
    // Stocks every 110 pixels from 40 to 1690 across, 16 columns, and every 90 from 40 to 1480
    // down, 17 rows, so object row * 16 + column is the stock at that place.
    for (int y = 40; y <= 1500; y += 90)
        for (int x = 40; x <= 1700; x += 110) {
            auto s = std::make_unique<TZustandObjekt>();
            s->Init(platform::TPoint{x, y}, "S" + std::to_string(x) + "_" + std::to_string(y));
            Ctx.Objekte->Add(std::move(s));
        }
    Editor->Neuzeichnen1Click(); // as after "Öffnen"
    // The undo history starts from the loaded model, so the key move below is its first step.
    BeginneVerlauf(Ctx);
    ASSERT_GT(Editor->ModellCanvas().Width(), 1700);

    // Gives undo and redo the two editor calls they need; file dialogs are declined and closing
    // does nothing.
    struct Fenster : HauptfensterPort {
        TModelleditor& Editor;
        explicit Fenster(TModelleditor& e) : Editor(e) {}
        bool OeffnenDialog(std::string&) override { return false; }
        bool SpeichernDialog(std::string&) override { return false; }
        void EditorNeuzeichnen() override { Editor.Neuzeichnen1Click(); }
        void EditorWiederhergestellt() override { Editor.ModellWiederhergestellt(); }
        void HauptfensterSchliessen() override {}
    } fenster(*Editor);

    // The screen and the picture of the part shown against the model drawn afresh on its own.
    auto wieNeu = [&](const char* schritt) {
        // The visible part of the area in area pixels; divided by the zoom it gives the model
        // part.
        const QRect sicht = Editor->Modell->visibleRegion().boundingRect();
        const QImage schirm = Editor->Modell->grab(sicht).toImage().convertToFormat(QImage::Format_RGB32);
        platform::QtCanvas frisch(Editor->ModellCanvas().Width(), Editor->ModellCanvas().Height());
        platform::Canvas& vorher = Ctx.Objekte->Canvas();
        // The list is drawn once into a fresh canvas of the same size and then gets its own canvas
        // back, so the editor's picture stays as it was.
        Ctx.Objekte->SetzeCanvas(frisch);
        Ctx.Objekte->ZeichneAllesNeu(platform::TRect{0, 0, frisch.Width(), frisch.Height()});
        Ctx.Objekte->SetzeCanvas(vorher);
        const double z = Editor->Zoom();
        const QRect teil(static_cast<int>(sicht.left() / z), static_cast<int>(sicht.top() / z),
                         static_cast<int>(sicht.width() / z), static_cast<int>(sicht.height() / z));
        EXPECT_FALSE(teil.isEmpty()) << schritt;
        EXPECT_TRUE(Editor->ModellCanvas().Image().copy(teil) == frisch.Image().copy(teil)) << schritt;
        // The grabbed screen is compared only at zoom 1, where area pixels and model pixels
        // coincide.
        if (z == 1.0) {
            EXPECT_TRUE(schirm == frisch.Image().copy(teil)) << schritt;
        }
    };
    wieNeu("top left");
    Editor->ScrollBox1->horizontalScrollBar()->setValue(900);
    Editor->ScrollBox1->verticalScrollBar()->setValue(700);
    wieNeu("scrolled");

    // A stock in view moved by a key, then the move undone and redone.
    const QPoint stock(40 + 9 * 110, 40 + 8 * 90);
    ASSERT_TRUE(Editor->Modell->visibleRegion().contains(stock));
    Klick(stock);
    Taste(Flaeche(), Qt::Key_Right);
    EXPECT_EQ(Objekt(8 * 16 + 9)->Position.X, stock.x() + 1); // row 8, column 9
    // The move entered the undo history under its own name.
    EXPECT_EQ(RueckgaengigText(Ctx), "Rückgängig: Verschieben");
    wieNeu("moved");
    ASSERT_TRUE(Rueckgaengig(Ctx, fenster));
    wieNeu("undone");
    ASSERT_TRUE(Wiederholen(Ctx, fenster));
    wieNeu("redone");

    Editor->SetzeZoom(0.25);
    wieNeu("zoomed out");
    // Zooms in around area point (300, 200).
    Editor->SetzeZoom(2.0, QPoint(300, 200));
    wieNeu("zoomed in");
}

} // namespace
} // namespace vorlenz
