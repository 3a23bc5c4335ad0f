/*
 * Drives the main window through a fixture that hands it scripted message answers, a recording
 * help system, a seeded random source and a recording canvas, all through one AppContext. The
 * tests then check menus, the speed bar, the status line, geometry, runs with progress and
 * stopping, child windows in the MDI area, printing and the file dialogs. Behaviour is swapped in
 * through Ctx.Simuliere and through HauptfensterBefehle passed to SetzeBefehle, so commands can be
 * counted without real files or models. Modal dialogs are looked at by a zero-delay timer queued
 * before the trigger, which fires inside the dialog's own event loop and then closes it.
 */
#include "app/AppContext.h"
#include "app/MainGeometry.h"
#include "app/ui/MainForm.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Random.h"
#include "platform/qt/Drucken.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTest>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QDialog>
#include <QFileDialog>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

// Member order matters: Ctx is built from the four members above it and Form from Ctx, and members
// are initialized in declaration order. Reversed destruction then removes Form before the context
// it uses.
class MainFormTest : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    platform::RandomSource Random{1};
    platform::testing::RecordingCanvas Canvas;
    AppContext Ctx{Messages, Help, Random, Canvas};
    std::unique_ptr<TMainForm> Form = std::make_unique<TMainForm>(Ctx);

    // Returns the captions of the top-level menus in bar order, with their & mnemonic markers.
    std::vector<QString> MenuTitel() const
    {
        std::vector<QString> titel;
        for (QAction* a : Form->menuBar()->actions())
            titel.push_back(a->text());
        return titel;
    }

    // Adds one value object, enough to make the model count as present for the output commands.
    void EinObjekt()
    {
        auto wert = std::make_unique<TWertObjekt>();
        wert->Init(10, 10, "a");
        Ctx.Objekte->Add(std::move(wert));
    }
};

TEST_F(MainFormTest, CaptionAndMenuBar)
{
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorlenz 2.0 - Unbenannt[*]"));
    EXPECT_EQ(MenuTitel(), (std::vector<QString>{"&Datei", "&Bearbeiten", "&Simulation", "&Ausgabe", "&Fenster",
                                                 "&Hilfe"}));
    std::vector<int> gruppen;
    for (const platform::GruppenMenu& m : Form->EigeneMenus())
        gruppen.push_back(m.Gruppe);
    // Two menus share group 2, so the six menus fall into five groups.
    EXPECT_EQ(gruppen, (std::vector<int>{0, 1, 2, 2, 8, 9}));
}

TEST_F(MainFormTest, MenuItems)
{
    struct Row {
        const char* Menu;
        std::vector<const char*> Captions; // "-" is a separator
    };
    const Row rows[] = {
        {"&Datei", {"&Neu", "&Öffnen...", "&Speichern", "Speichern &Unter...", "&Exportieren", "-", "&Drucken",
                    "Drucker&einrichtung...", "-", "&Beenden"}},
        {"&Bearbeiten", {"Rückgängig", "Wiederholen", "-", "&Ausschneiden", "&Kopieren", "&Einfügen"}},
        {"&Simulation", {"&Starten", "&Weiterrechnen", "S&ensitivität...", "-", "Numerik", "&Modellinfo", "-", "Einstellungen"}},
        {"&Ausgabe", {"&Zeitdiagramm", "&Phasendiagramm", "&Tabelle", "-", "&Gleichungen", "-", "Lauf &behalten",
                      "Behaltenen Lauf &entfernen"}},
        {"&Fenster", {"&Nebeneinander", "&Übereinander", "&Symbole anordnen"}},
        {"&Hilfe", {"&Inhalt", "&Suchen...", "&Hilfe benutzen", "-", "Inf&o..."}},
    };
    const QList<QAction*> bar = Form->menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    // Compared by pointer: the export submenu must hold exactly these two actions, in this order.
    EXPECT_EQ(Form->ExportierenMenu->actions(), (QList<QAction*>{Form->ModellbildItem, Form->XmileItem}));
    EXPECT_EQ(Form->ModellbildItem->text(), QStringLiteral("&Modellbild..."));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].Menu);
        ASSERT_EQ(bar[i]->text(), QString::fromUtf8(rows[i].Menu));
        const QList<QAction*> items = bar[i]->menu()->actions();
        // Asserting the count first stops the row before items would be indexed past their end.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(rows[i].Captions.size()));
        for (qsizetype j = 0; j < items.size(); ++j) {
            const QString erwartet = QString::fromUtf8(rows[i].Captions[j]);
            if (erwartet == "-")
                EXPECT_TRUE(items[j]->isSeparator()) << j;
            else
                EXPECT_EQ(items[j]->text(), erwartet);
        }
    }
}

TEST_F(MainFormTest, MenuItemHintsShortcutsAndEnabledStates)
{
    struct Row {
        // A pointer to member lets one table cover every action; it is applied to the form further
        // down.
        QAction* TMainForm::*Item;
        const char* Name;
        const char* Hint;
        QKeySequence Shortcut;
        bool Enabled;
    };
    using T = TMainForm;
    // Only the five edit rows carry shortcuts, and they alone are expected disabled on a fresh
    // form.
    const Row rows[] = {
        {&T::FileNewItem, "FileNewItem", "Eine neue Datei erzeugen", {}, true},
        {&T::FileOpenItem, "FileOpenItem", "Eine bestehende Datei öffnen", {}, true},
        {&T::FileSaveItem, "FileSaveItem", "Aktuelle Datei speichern", {}, true},
        {&T::FileSaveAsItem, "FileSaveAsItem", "Aktuelle Datei unter neuem Namen speichern", {}, true},
        {&T::FilePrintItem, "FilePrintItem", "Aktuelle Datei drucken", {}, true},
        {&T::FilePrintSetupItem, "FilePrintSetupItem", "Druckereinrichtung ändern", {}, true},
        {&T::FileExitItem, "FileExitItem", "Diese Anwendung beenden", {}, true},
        {&T::EditUndoItem, "EditUndoItem", "Letzte Änderung des Modells zurücknehmen", QKeySequence("Ctrl+Z"), false},
        {&T::EditRedoItem, "EditRedoItem", "Zurückgenommene Änderung wiederholen", QKeySequence("Ctrl+Y"), false},
        {&T::EditCutItem, "EditCutItem", "Markiertes Element löschen", QKeySequence("Ctrl+X"), false},
        {&T::EditCopyItem, "EditCopyItem", "Markiertes Element in Zwischenablage kopieren", QKeySequence("Ctrl+C"),
         false},
        {&T::EditPasteItem, "EditPasteItem", "Inhalt der Zwischenablage einfügen", QKeySequence("Ctrl+V"), false},
        {&T::Starten1, "Starten1", "Simulation starten", {}, true},
        {&T::Weiterrechnen1, "Weiterrechnen1", "Simulation weiterrechnen", {}, true},
        {&T::Sensitivitaet1, "Sensitivitaet1", "Viele Läufe mit veränderten Parametern: Median und Bänder", {}, true},
        {&T::Numerik1, "Numerik1", "Simulationszeit und Rechenverfahren einstellen", {}, true},
        {&T::Modellinfo1, "Modellinfo1", "Text für zusätzliche Informationen eingeben", {}, true},
        {&T::Einstellungen, "Einstellungen", "Programmeinstellungen verändern", {}, true},
        {&T::Zeitdiagramm1, "Zeitdiagramm1", "Neues Zeitdiagramm erzeugen", {}, true},
        {&T::Phasendiagramm1, "Phasendiagramm1", "Neues Phasendiagramm erzeugen", {}, true},
        {&T::Tabelle1, "Tabelle1", "Neue Ausgabetabelle erzeugen", {}, true},
        {&T::Gleichungen1, "Gleichungen1", "Simulationgleichungen anzeigen", {}, true},
        {&T::LaufBehalten1, "LaufBehalten1", "Aktuellen Lauf gestrichelt zum Vergleich behalten", {}, true},
        {&T::LaufEntfernen1, "LaufEntfernen1", "Vergleichslauf entfernen", {}, true},
        {&T::WindowTileItem, "WindowTileItem", "Alle Fenster nebeneinander anordnen", {}, true},
        {&T::WindowCascadeItem, "WindowCascadeItem", "Alle Fenster übereinander anordnen", {}, true},
        {&T::WindowArrangeItem, "WindowArrangeItem", "Alle Symbole anordnen", {}, true},
        {&T::HelpContentsItem, "HelpContentsItem", "Inhaltsübersicht der Hilfe anzeigen", {}, true},
        {&T::HelpSearchItem, "HelpSearchItem", "Hilfe zu einem Thema suchen", {}, true},
        {&T::HelpHowToUseItem, "HelpHowToUseItem", "Hilfe zur Benutzung des Hilfesystems", {}, true},
        {&T::HelpAboutItem, "HelpAboutItem", "Programminformationen anzeigen", {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        QAction* a = (*Form).*(r.Item);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), QString::fromUtf8(r.Name));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(r.Hint));
        // For the rows with {} the default QKeySequence is empty, so no shortcut may be set on
        // them.
        EXPECT_EQ(a->shortcut(), r.Shortcut);
        EXPECT_EQ(a->isEnabled(), r.Enabled);
    }
}

TEST_F(MainFormTest, SpeedBar)
{
    struct Row {
        const char* Name;
        int X;
        const char* Tooltip;
        bool Enabled;
    };
    const Row rows[] = {
        {"SpeedButton1", 8, "Neu", true},
        {"SpeedButton2", 32, "Öffnen", true},
        {"SpeedButton3", 56, "Speichern", true},
        {"SpeedButton4", 84, "Drucken", true},
        {"SpeedButton5", 112, "Ausschneiden", false},
        {"SpeedButton6", 136, "Kopieren", false},
        {"SpeedButton7", 160, "Einfügen", false},
        {"SpeedButton12", 190, "Simulation starten", true},
        {"SpeedButton13", 214, "Numerik", true},
        {"SpeedButton14", 238, "Information", true},
        {"SpeedButton15", 276, "Zeitdiagramm", true},
        {"SpeedButton16", 300, "Phasendiagramm", true},
        {"TabelleButton", 324, "Tabelle", true},
        {"GleichungButton", 348, "Gleichungen", true},
        {"SpeedButton11", 380, "Hilfeinhalt", true},
        {"UndoButton", 410, "Rückgängig", false},
        {"RedoButton", 434, "Wiederholen", false},
    };
    EXPECT_EQ(Form->SpeedBar->height(), 33);
    // The table order is the order of SpeedButtons; other tests rely on it by index, for example 1
    // for opening, 4 for cutting and 14 for help.
    ASSERT_EQ(Form->SpeedButtons.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.Name);
        TSpeedButton* b = Form->SpeedButtons[i];
        EXPECT_EQ(b->objectName(), QString::fromUtf8(r.Name));
        // Every button is 25 by 25 at y 4 inside the 33-pixel bar, 24 pixels apart within a group,
        // while wider steps such as 56 to 84 separate groups.
        EXPECT_EQ(b->geometry(), QRect(r.X, 4, 25, 25));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(r.Tooltip));
        EXPECT_EQ(b->LangerHint(), QString());
        EXPECT_EQ(b->isEnabled(), r.Enabled);
        EXPECT_FALSE(b->icon().isNull());
        // The file and edit buttons carry a picture of their own for the disabled state.
        EXPECT_EQ(b->icon().availableSizes(QIcon::Disabled).isEmpty(), i >= 7 && i < 15);
    }
}

TEST_F(MainFormTest, StatusLineShowsHints)
{
    EXPECT_EQ(Form->StatusLine->height(), 21);
    EXPECT_EQ(Form->StatusLine->text(), QStringLiteral("Vorlenz 2.0"));

    // A menu item's hint while the mouse is over it.
    Form->FileSaveItem->showStatusText(Form->menuBar());
    EXPECT_EQ(Form->StatusLine->text(), QStringLiteral("Aktuelle Datei speichern"));

    // A speed button has only a short hint: the tooltip; the status line becomes empty.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(Form->SpeedButtons[0], &enter);
    // An empty long part overwrites the status text, so the startup text is not left standing.
    EXPECT_EQ(Form->StatusLine->text(), QString());
}

TEST_F(MainFormTest, SpeedButtonHintWithLongPart)
{
    // The hint is split at the bar: the part before it becomes the tooltip, the part after it
    // reaches the status line when the mouse enters.
    TSpeedButton b(Form->SpeedBar);
    b.SetzeHint(QStringLiteral("kurz|lang"));
    EXPECT_EQ(b.toolTip(), QStringLiteral("kurz"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&b, &enter);
    EXPECT_EQ(Form->StatusLine->text(), QStringLiteral("lang"));
}

TEST_F(MainFormTest, GeometryFollowsTheScreen)
{
    const QSize schirm = QGuiApplication::primaryScreen()->size();
    // The form must have used the same function with the primary screen's size when it was built.
    const FensterGeometrie g = HauptfensterGeometrie(schirm.width(), schirm.height());
    EXPECT_EQ(Form->pos(), QPoint(g.Left, g.Top));
    EXPECT_EQ(Form->size(), QSize(g.Width, g.Height));
}

TEST_F(MainFormTest, StartPlacesTheGaugeAndCleansUp)
{
    EXPECT_TRUE(Form->Gauge1->isHidden());
    EXPECT_EQ(Form->Gauge1->size(), QSize(145, 15));
    // Three widths show that the gauge is placed from the current frame width at each start, not
    // once.
    for (int breite : {921, 640, 1400}) {
        SCOPED_TRACE(breite);
        Form->resize(breite, 500);
        Form->show();
        QApplication::processEvents();
        std::vector<int> gesehen;
        bool sichtbar = false;
        bool sanduhr = false;
        QRect lage;
        Ctx.Simuliere = [&](const Fortschritt& fortschritt) {
            sichtbar = Form->Gauge1->isVisible();
            sanduhr = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            lage = Form->Gauge1->geometry();
            gesehen.push_back(Form->Gauge1->value());
            // A progress of 130 is clamped to 100, hence the expected 0, 50, 100, 100.
            for (int p : {50, 100, 130}) {
                fortschritt(p);
                gesehen.push_back(Form->Gauge1->value());
            }
        };
        Form->Starten1->trigger();

        EXPECT_TRUE(sichtbar);
        EXPECT_TRUE(sanduhr);
        // The gauge sits 30 pixels plus its own width from the right edge of the frame; a frame
        // 921 wide would put it at x 746.
        EXPECT_EQ(lage, QRect(Form->frameGeometry().width() - 145 - 30, 3, 145, 15));
        EXPECT_EQ(gesehen, (std::vector<int>{0, 50, 100, 100}));
        // After the run the gauge is hidden again, reset to 0, and the wait cursor is gone.
        EXPECT_TRUE(Form->Gauge1->isHidden());
        EXPECT_EQ(Form->Gauge1->value(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A long run stops at the stop button or at Escape, between steps, says so in the status line, and
// input given meanwhile is dropped rather than carried out afterwards.
TEST_F(MainFormTest, RunStopsAtTheButtonOrEscapeAndDropsOtherInput)
{
    Form->show();
    QApplication::processEvents();
    int geoeffnet = 0;
    HauptfensterBefehle befehle;
    befehle.FileOpen = [&] { ++geoeffnet; };
    Form->SetzeBefehle(befehle);
    // Index 1 is the "Öffnen" button in the speed bar table.
    const auto oeffnen = Form->SpeedButtons[1];
    for (const bool mitEscape : {false, true}) {
        SCOPED_TRACE(mitEscape);
        long schritte = 0;
        bool knopfAktiv = false;
        Ctx.Simuliere = [&](const Fortschritt&) {
            knopfAktiv = Form->AnhaltenButton->isEnabled();
            for (long i = 1; i < 4000000000L; ++i) {
                // LaufAnhalten is checked every 64 steps and may be unset, so it is tested before
                // it is called.
                if (i % 64 == 0 && Ctx.LaufAnhalten && Ctx.LaufAnhalten())
                    return;
                // The input comes once, at step 640; the stop is seen at the next check, i = 704,
                // which returns with schritte at 703, below the limit of 1280.
                if (i == 64 * 10) {
                    // The user clicks "open" and presses Ctrl+O, then asks to stop.
                    QTest::mouseClick(oeffnen, Qt::LeftButton);
                    QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
                    if (mitEscape)
                        QTest::keyClick(Form.get(), Qt::Key_Escape);
                    else
                        QTest::mouseClick(Form->AnhaltenButton, Qt::LeftButton);
                }
                ++schritte;
            }
        };
        Form->Starten1->trigger();
        // Runs whatever input might still be queued, so a count of 0 proves it was dropped and not
        // just delayed.
        QApplication::processEvents();
        EXPECT_TRUE(knopfAktiv);
        EXPECT_LT(schritte, 64 * 20);
        EXPECT_EQ(geoeffnet, 0);
        EXPECT_FALSE(Form->AnhaltenButton->isEnabled());
        EXPECT_TRUE(Form->StatusLine->text().startsWith("Simulation angehalten"));
        // The stop must also end the running state, not only disable the button.
        EXPECT_FALSE(Form->SimulationAktiv());
    }
    // Outside a run the same click opens.
    QTest::mouseClick(oeffnen, Qt::LeftButton);
    EXPECT_EQ(geoeffnet, 1);
}

TEST_F(MainFormTest, OutputCommandOnAnEmptyModelOpensNoWindow)
{
    int fenster = 0;
    int laeufe = 0;
    HauptfensterBefehle befehle;
    befehle.NeuesZeitdiagramm = [&] {
        ++fenster;
        return new QWidget;
    };
    // The same counting lambda serves all three commands, so one counter covers them.
    befehle.NeueTabelle = befehle.NeuesZeitdiagramm;
    befehle.NeuesPhasendiagramm = befehle.NeuesZeitdiagramm;
    Form->SetzeBefehle(befehle);
    Ctx.Simuliere = [&](const Fortschritt&) { ++laeufe; };

    Form->Zeitdiagramm1->trigger();
    // The button and menu handlers, called directly, must reach the same empty-model check as the
    // menu item.
    Form->TabelleButtonClick();
    Form->PhasendiagrammClick();
    // One message per command, all with the same text, and neither a window nor a run.
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>(3, "Kein Modell vorhanden?")));
    EXPECT_EQ(fenster, 0);
    EXPECT_EQ(laeufe, 0);
    EXPECT_TRUE(Form->MdiArea()->subWindowList().isEmpty());

    // With a model (complete or not) each command opens one more window and starts a run.
    Messages.Shown.clear();
    // A single object is enough for the model to count as present.
    EinObjekt();
    Form->Zeitdiagramm1->trigger();
    Form->Phasendiagramm1->trigger();
    Form->Tabelle1->trigger();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(fenster, 3);
    EXPECT_EQ(laeufe, 3);
    EXPECT_EQ(Form->MdiArea()->subWindowList().size(), 3);
}

TEST_F(MainFormTest, EquationsWindowNeedsNoModel)
{
    int laeufe = 0;
    HauptfensterBefehle befehle;
    // This factory does not count; only runs are counted, and the equations window must open
    // without one.
    befehle.NeueGleichungen = [] { return new QWidget; };
    Form->SetzeBefehle(befehle);
    Ctx.Simuliere = [&](const Fortschritt&) { ++laeufe; };
    Form->Gleichungen1->trigger();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(laeufe, 0);
    EXPECT_EQ(Form->MdiArea()->subWindowList().size(), 1);
}

// Counts the editor commands the form forwards; KannKopieren returns true so the copy-dependent
// buttons become enabled.
class EditorAttrappe : public QWidget, public ModelleditorBefehle {
public:
    int Geloescht = 0;
    int Ausgeschnitten = 0;
    int Neugezeichnet = 0;
    void LoeschenClick() override { ++Geloescht; }
    void Neuzeichnen1Click() override { ++Neugezeichnet; }
    void Ausschneiden() override { ++Ausgeschnitten; }
    bool KannKopieren() const override { return true; }
};

TEST_F(MainFormTest, ModelEditorChild)
{
    Form->resize(921, 691);
    auto* editor = new EditorAttrappe;
    QMdiSubWindow* fenster = Form->ErzeugeModelleditor(editor);
    // The size comes from the frame size, while the editor itself is always placed at 10, 10.
    const FensterGeometrie g = ModelleditorGeometrie(Form->frameGeometry().width(), Form->frameGeometry().height());
    EXPECT_EQ(fenster->geometry(), QRect(10, 10, g.Width, g.Height));

    // "Ausschneiden" on the speed bar, enabled while the editor can copy, cuts the selection;
    // "Neu" repaints the editor.
    ASSERT_TRUE(Form->SpeedButtons[4]->isEnabled());
    Form->SpeedButtons[4]->click();
    EXPECT_EQ(editor->Ausgeschnitten, 1);
    Form->FileNewItem->trigger();
    EXPECT_EQ(editor->Neugezeichnet, 1);

    // Closing the editor only minimizes it: it lives for the whole run.
    Form->show();
    // A close request on the editor keeps it in the list of subwindows and only minimizes it.
    fenster->close();
    QApplication::processEvents();
    EXPECT_EQ(Form->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(fenster->isMinimized());
}

TEST_F(MainFormTest, TitleShowsTheFileAndTheModifiedMark)
{
    Form->show();
    EXPECT_FALSE(Form->isWindowModified());
    // Marking a change sets the window-modified flag, which Qt shows in place of the [*] in the
    // title.
    Ctx.Aenderungen.SetzeGeaendert();
    EXPECT_TRUE(Form->isWindowModified());

    // The title shows only the file name, without the directory, non-ASCII letters included.
    Ctx.Dateiname = "/tmp/ordner/räuber.vlz";
    Ctx.HatDateiname = true;
    HauptfensterBefehle befehle;
    befehle.FileSave = [&] {
        Ctx.Aenderungen.SetzeUnveraendert();
        return true;
    };
    Form->SetzeBefehle(befehle);
    Form->FileSaveItem->trigger();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorlenz 2.0 - räuber.vlz[*]"));
    EXPECT_FALSE(Form->isWindowModified());

    // Scripted before New: the save question is answered with not saving, so the change is dropped
    // and the title goes back to the unnamed file.
    Messages.Answer(platform::TModalResult::mrNichtSpeichern);
    Ctx.Aenderungen.SetzeGeaendert();
    Form->FileNewItem->trigger();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorlenz 2.0 - Unbenannt[*]"));
    EXPECT_FALSE(Form->isWindowModified());
}

// "Beenden" and the close box ask the same question; a save that does not happen keeps the
// window open.
TEST_F(MainFormTest, ExitAndCloseBoxAskBeforeChangesAreLost)
{
    enum class Weg { Beenden, Schliessfeld };
    struct Row {
        Weg Wie;
        bool Geaendert;
        platform::TModalResult Antwort;
        bool SpeichernGelingt;
        bool Offen;
        int Gespeichert;
    };
    using R = platform::TModalResult;
    // An unchanged model closes without a question; cancel keeps the window; a failed save keeps
    // it open even though the save was tried once; a successful save or not saving closes it.
    const Row rows[] = {
        {Weg::Beenden, false, R::mrNone, true, false, 0},
        {Weg::Schliessfeld, false, R::mrNone, true, false, 0},
        {Weg::Beenden, true, R::mrCancel, true, true, 0},
        {Weg::Schliessfeld, true, R::mrCancel, true, true, 0},
        {Weg::Beenden, true, R::mrSpeichern, false, true, 1},
        {Weg::Schliessfeld, true, R::mrSpeichern, false, true, 1},
        {Weg::Beenden, true, R::mrSpeichern, true, false, 1},
        {Weg::Schliessfeld, true, R::mrNichtSpeichern, true, false, 0},
    };
    for (const Row& r : rows) {
        // The row index, from pointer arithmetic, names the failing case.
        SCOPED_TRACE(static_cast<int>(&r - rows));
        Messages.Shown.clear();
        // Reset first, because the form is shared by all rows and the previous row may have left a
        // change behind.
        Ctx.Aenderungen.SetzeUnveraendert();
        if (r.Geaendert)
            Ctx.Aenderungen.SetzeGeaendert();
        int gespeichert = 0;
        HauptfensterBefehle befehle;
        befehle.FileSave = [&] {
            ++gespeichert;
            return r.SpeichernGelingt;
        };
        Form->SetzeBefehle(befehle);
        // Shown again since the previous row may have closed it.
        Form->show();
        // An answer is scripted only where a question is expected, so an unexpected question shows
        // up in the count.
        if (r.Geaendert)
            Messages.Answer(r.Antwort);
        if (r.Wie == Weg::Beenden)
            Form->FileExitItem->trigger();
        else
            Form->close();
        EXPECT_EQ(Form->isVisible(), r.Offen);
        EXPECT_EQ(gespeichert, r.Gespeichert);
        EXPECT_EQ(Messages.Shown.size(), r.Geaendert ? 1u : 0u) << "asked once, and only about changes";
        if (r.Geaendert) {
            EXPECT_EQ(Messages.Shown[0].Text, "Datei speichern ?");
        }
    }
}

TEST_F(MainFormTest, HelpMenuReachesTheHelpSystem)
{
    Form->HelpContentsItem->trigger();
    Form->HelpSearchItem->trigger();
    Form->HelpHowToUseItem->trigger();
    Form->SpeedButtons[14]->click(); // "Hilfeinhalt"
    ASSERT_EQ(Help.Requests.size(), 4u);
    // The "Inhalt" menu item and the help speed button must send the same command.
    EXPECT_EQ(Help.Requests[0].Command, 3u);
    EXPECT_EQ(Help.Requests[1].Command, 261u);
    EXPECT_EQ(Help.Requests[2].Command, 4u);
    EXPECT_EQ(Help.Requests[3].Command, 3u);
}

// Many windows of their least size are tiled inside the client area; the frame keeps its size.
TEST_F(MainFormTest, TilingManyWindowsStaysWithinTheFrame)
{
    Form->resize(1000, 700);
    Form->show();
    const QSize vorher = Form->size();
    // Thirty windows at their least size of 300 by 200 cannot all fit side by side in 1000 by 700,
    // which is the case under test.
    for (int i = 0; i < 30; ++i) {
        auto* w = new QWidget;
        w->setMinimumSize(300, 200);
        w->resize(446, 272);
        Form->ZeigeKindfenster(w);
    }
    Form->WindowTile();
    QApplication::processEvents();
    EXPECT_EQ(Form->size(), vorher);
    const QRect flaeche = Form->MdiArea()->viewport()->rect();
    // Each subwindow is checked against the viewport, not against the frame.
    for (QMdiSubWindow* sub : Form->MdiArea()->subWindowList())
        EXPECT_TRUE(flaeche.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y();
}

TEST_F(MainFormTest, WindowMenuListsTheChildren)
{
    auto* a = new QWidget;
    a->setWindowTitle(QStringLiteral("Modelleditor"));
    auto* b = new QWidget;
    b->setWindowTitle(QStringLiteral("Zeitdiagramm"));
    Form->ZeigeKindfenster(a);
    Form->ZeigeKindfenster(b);
    // Emitting the signal by hand builds the list without opening the menu.
    emit Form->FensterMenu->aboutToShow();
    QStringList texte;
    for (QAction* act : Form->FensterMenu->actions())
        texte << (act->isSeparator() ? QStringLiteral("-") : act->text());
    // Children follow a separator, numbered from 1 with a mnemonic, in the order they were shown.
    EXPECT_EQ(texte, (QStringList{"&Nebeneinander", "&Übereinander", "&Symbole anordnen", "-", "&1 Modelleditor",
                                  "&2 Zeitdiagramm"}));
    // Rebuilt, not appended, on the next opening.
    emit Form->FensterMenu->aboutToShow();
    EXPECT_EQ(Form->FensterMenu->actions().size(), 6);
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

TEST_F(MainFormTest, ArrangeIconsLinesUpMinimizedWindowsAtTheBottom)
{
    Form->show();
    std::vector<QMdiSubWindow*> fenster;
    for (int i = 0; i < 3; ++i) {
        auto* w = new QWidget;
        w->setWindowTitle(QStringLiteral("Fenster %1").arg(i));
        fenster.push_back(Form->ZeigeKindfenster(w));
    }
    // Windows 0 and 2 are minimized, window 1 stays normal, so a gap in the order must not leave a
    // gap in the row.
    fenster[0]->showMinimized();
    fenster[2]->showMinimized();
    QApplication::processEvents();
    Form->WindowArrangeItem->trigger();

    const int unten = Form->MdiArea()->viewport()->height();
    // QRect::bottom is the last pixel row, top plus height minus 1, so adding 1 gives the lower
    // edge.
    EXPECT_EQ(fenster[0]->geometry().bottom() + 1, unten);
    EXPECT_EQ(fenster[0]->x(), 0);
    EXPECT_EQ(fenster[2]->geometry().bottom() + 1, unten);
    // The second icon starts where the first one ends, with no gap.
    EXPECT_EQ(fenster[2]->x(), fenster[0]->width());
    EXPECT_FALSE(fenster[1]->isMinimized());
}

TEST_F(MainFormTest, ChildWindowsKeepTheSizeTheyGaveThemselves)
{
    Form->show();
    // Several at once: the frame places each for its small hint, yet each must be seen whole.
    for (int i = 0; i < 4; ++i) {
        // Its own layout has a far smaller size hint than the size set by hand below.
        auto* eigene = new QWidget;
        auto* layout = new QVBoxLayout(eigene);
        layout->addWidget(new QLabel(QStringLiteral("klein")));
        eigene->resize(446, 272);
        QMdiSubWindow* sub = Form->ZeigeKindfenster(eigene);
        QApplication::processEvents();
        // Not the layout's hint, which is far smaller.
        EXPECT_EQ(eigene->width(), 446);
        EXPECT_EQ(eigene->height(), 272);
        // Placed whole inside the viewport even after several windows have been opened.
        EXPECT_TRUE(Form->MdiArea()->viewport()->rect().contains(sub->geometry()))
            << i << ": " << sub->x() << "," << sub->y() << " in " << Form->MdiArea()->viewport()->width() << "x"
            << Form->MdiArea()->viewport()->height();
    }
}

// A window that can be printed: so many lines of text.
class DruckbaresFenster : public QWidget, public platform::Druckbar {
public:
    // Druckinhalt returns the title "Probe" and one numbered line for each of Zeilen.
    explicit DruckbaresFenster(int zeilen) : Zeilen(zeilen) {}
    platform::Druckvorlage Druckinhalt() override
    {
        QStringList text;
        for (int i = 0; i < Zeilen; ++i)
            text << QStringLiteral("Zeile %1").arg(i);
        return {QStringLiteral("Probe"), text};
    }

private:
    int Zeilen;
};

TEST_F(MainFormTest, PrintShowsThePreviewOfTheActiveWindow)
{
    struct Fall {
        QWidget* Fenster;
        int Seiten; // 0: no preview
    };
    // Three lines fit on one page; 200 lines need at least three; a plain QWidget is not printable
    // and gets no preview.
    const Fall faelle[] = {{new DruckbaresFenster(3), 1}, {new DruckbaresFenster(200), 3}, {new QWidget, 0}};
    for (const Fall& f : faelle) {
        Form->ZeigeKindfenster(f.Fenster);
        int seiten = 0;
        // Queued before the trigger, the timer fires inside the preview's modal loop, reads the
        // page count and closes it; with no preview it does nothing.
        QTimer::singleShot(0, [&] {
            auto* vorschau = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!vorschau)
                return;
            if (auto* seitenbild = vorschau->findChild<QPrintPreviewWidget*>())
                seiten = seitenbild->pageCount();
            vorschau->reject();
        });
        Form->FilePrintItem->trigger();
        // For 200 lines only a lower bound on the pages is asserted.
        if (f.Seiten == 1)
            EXPECT_EQ(seiten, 1);
        else if (f.Seiten > 1)
            EXPECT_GE(seiten, f.Seiten);
        else
            EXPECT_EQ(Form->StatusLine->text(), QStringLiteral("Dieses Fenster kann nicht gedruckt werden."));
    }

    QString gezeigt;
    QTimer::singleShot(0, [&] {
        if (QWidget* dlg = QApplication::activeModalWidget()) {
            // The class name of the open modal dialog tells which dialog the setup command opened.
            gezeigt = QString::fromLatin1(dlg->metaObject()->className());
            static_cast<QDialog*>(dlg)->reject();
        }
    });
    Form->FilePrintSetupItem->trigger();
    EXPECT_EQ(gezeigt, QStringLiteral("QPageSetupDialog"));
    // The setup command must not show a message box as well.
    EXPECT_TRUE(Messages.Shown.empty());
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

TEST_F(MainFormTest, FileDialogsForModelFiles)
{
    struct Gesehen {
        QString Titel;
        QStringList Filter;
        QString Endung;
        bool Speichern = false;
        bool FragtVorUeberschreiben = true;
    };
    // Captures g by reference, so each Gesehen must outlive the dialog it watches; both live until
    // the end of the test.
    auto pruefe = [](Gesehen& g) {
        QTimer::singleShot(0, [&g] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            g.Titel = dlg->windowTitle();
            g.Filter = dlg->nameFilters();
            g.Endung = dlg->defaultSuffix();
            g.Speichern = dlg->acceptMode() == QFileDialog::AcceptSave;
            g.FragtVorUeberschreiben = !dlg->testOption(QFileDialog::DontConfirmOverwrite);
            dlg->reject();
        });
    };
    std::string pfad = "unveraendert";
    Gesehen oeffnen;
    pruefe(oeffnen);
    // Rejecting the dialog makes it return false.
    EXPECT_FALSE(Form->OeffnenDialog(pfad));
    EXPECT_EQ(oeffnen.Filter, (QStringList{QStringLiteral("Alle Modelle (*.vlz *.xmile *.stmx *.itmx *.mdl)"),
                                           QStringLiteral("Modelldatei (*.vlz)"),
                                           QStringLiteral("XMILE-Modell (*.xmile *.stmx *.itmx)"),
                                           QStringLiteral("Textmodell (*.mdl)")}));
    EXPECT_EQ(oeffnen.Endung, QStringLiteral("vlz"));
    EXPECT_FALSE(oeffnen.Speichern);

    Gesehen speichern;
    pruefe(speichern);
    EXPECT_FALSE(Form->SpeichernDialog(pfad));
    EXPECT_EQ(speichern.Titel, QStringLiteral("Modelldatei speichern"));
    EXPECT_EQ(speichern.Filter, QStringList{QStringLiteral("Modelldatei (*.vlz)")});
    EXPECT_EQ(speichern.Endung, QStringLiteral("vlz"));
    EXPECT_TRUE(speichern.Speichern);
    // The save command asks itself before it overwrites a file.
    EXPECT_FALSE(speichern.FragtVorUeberschreiben);
    // Neither rejected dialog may change the path passed in.
    EXPECT_EQ(pfad, "unveraendert");
}

} // namespace
} // namespace vorlenz
