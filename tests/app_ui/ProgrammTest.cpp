#include "app/ui/Programm.h"

#include "app/ui/AboutBox.h"
#include "app/ui/MainForm.h"
#include "app/ui/ModellInfoDlg.h"
#include "app/ui/OptionenDlg.h"
#include "editor/ui/Modelleditor.h"
#include "history/Verlauf.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "simulation/ui/NumerikDlg.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace vorlenz {
namespace {

TEST(Programm, CreatesTheLongLivedPartsInOrder)
{
    std::vector<std::string> reihenfolge;
    QWidget* editor = nullptr;
    TProgramm programm([&](TMainForm& haupt, AppContext& ctx) {
        // The main window exists and has taken its state before the editor is made.
        reihenfolge.push_back("editor");
        EXPECT_FALSE(ctx.Aenderungen.Geaendert());
        EXPECT_EQ(haupt.MdiArea()->subWindowList().size(), 0);
        editor = new QWidget;
        return editor;
    });
    EXPECT_EQ(reihenfolge, std::vector<std::string>{"editor"});

    TMainForm& haupt = programm.MainForm();
    ASSERT_EQ(haupt.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(haupt.MdiArea()->subWindowList().front()->widget(), editor);
    EXPECT_EQ(haupt.MdiArea()->subWindowList().front()->pos(), QPoint(10, 10));

    EXPECT_NE(haupt.findChild<TAboutBox*>(), nullptr);
    EXPECT_NE(haupt.findChild<TNumerikDlg*>(), nullptr);
    EXPECT_NE(haupt.findChild<TModellInfo*>(), nullptr);
    EXPECT_NE(haupt.findChild<TOptionenDlg*>(), nullptr);
    EXPECT_TRUE(static_cast<bool>(programm.Kontext().Simuliere));
    EXPECT_TRUE(programm.Kontext().Objekte);
    EXPECT_TRUE(programm.Kontext().Parser);
    EXPECT_TRUE(programm.Kontext().Numerik);
}

TEST(Programm, StartsWithoutAnEditor)
{
    TProgramm programm;
    EXPECT_TRUE(programm.MainForm().MdiArea()->subWindowList().isEmpty());
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

// Answers every modal window the program opens with Cancel (or its escape button) and notes
// what it was: a message box by its text, any other dialog by its class.
class ModalBeantworter {
public:
    QStringList Gesehen;
    ModalBeantworter()
    {
        Takt.setInterval(5);
        QObject::connect(&Takt, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            auto* box = qobject_cast<QMessageBox*>(dlg);
            Gesehen << (box ? box->text() : QString::fromLatin1(dlg->metaObject()->className()));
            dlg->reject();
        });
        Takt.start();
    }

private:
    QTimer Takt;
};

TEST(Programm, OutputCommandsReachTheRealWindowsAndTheSimulator)
{
    TProgramm programm;
    TMainForm& haupt = programm.MainForm();
    haupt.show();
    {
        ModalBeantworter antworten;
        haupt.Tabelle1->trigger();
        EXPECT_EQ(antworten.Gesehen, QStringList{QStringLiteral("Kein Modell vorhanden?")});
    }
    EXPECT_TRUE(haupt.MdiArea()->subWindowList().isEmpty());

    // An incomplete model: the table window opens with its selection dialog, then the run reports
    // the missing equation.
    auto wert = std::make_unique<TWertObjekt>();
    wert->Init(10, 10, "a");
    programm.Kontext().Objekte->Add(std::move(wert));
    ModalBeantworter antworten;
    haupt.Tabelle1->trigger();
    ASSERT_EQ(antworten.Gesehen.size(), 2);
    EXPECT_EQ(antworten.Gesehen[0], QStringLiteral("vorlenz::TTabelleDlg"));
    EXPECT_TRUE(antworten.Gesehen[1].contains(QStringLiteral("Das Modell ist nicht vollständig! : a")))
        << antworten.Gesehen[1].toStdString();
    EXPECT_TRUE(haupt.Gauge1->isHidden());
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

TEST(Programm, OpensAModelFileByName)
{
    TProgramm programm;
    const std::string pfad = VORLENZ_TESTDATA_DIR "/golden/bevoelkerung.vlz";
    programm.OeffneModell(pfad);
    EXPECT_GT(programm.Kontext().Objekte->Count(), 0);
    EXPECT_EQ(programm.Kontext().Dateiname, pfad);
    EXPECT_TRUE(programm.Kontext().HatDateiname);

    ModalBeantworter antworten;
    programm.OeffneModell(VORLENZ_TESTDATA_DIR "/golden/README.md");
    EXPECT_EQ(antworten.Gesehen, QStringList{QStringLiteral("Unbekanntes Datenformat!")});
    EXPECT_EQ(programm.Kontext().Objekte->Count(), 0);
    EXPECT_FALSE(programm.Kontext().HatDateiname);
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

// The whole program: a change in the editor is undone and redone from the main window's menu,
// whose texts name the change; undoing back to the opened file clears the modified mark.
TEST(Programm, UndoAndRedoFollowTheEditorsChanges)
{
    TProgramm programm([](TMainForm& haupt, AppContext& ctx) -> QWidget* { return ErzeugeModelleditor(ctx, haupt); });
    TMainForm& haupt = programm.MainForm();
    AppContext& ctx = programm.Kontext();
    programm.OeffneModell(VORLENZ_TESTDATA_DIR "/golden/bevoelkerung.vlz");
    const int anzahl = ctx.Objekte->Count();
    EXPECT_FALSE(haupt.EditUndoItem->isEnabled());

    auto* editor = haupt.findChild<TModelleditor*>();
    ASSERT_NE(editor, nullptr);
    editor->Gesten().WerkzeugClick(WerkzeugZustand);
    editor->Gesten().MouseDown(TMausTaste::mbLeft, 0, 700, 700);
    editor->Gesten().MouseUp(TMausTaste::mbLeft, 0, 700, 700);
    ASSERT_EQ(ctx.Objekte->Count(), anzahl + 1);
    EXPECT_TRUE(ctx.Aenderungen.Geaendert());
    EXPECT_TRUE(haupt.EditUndoItem->isEnabled());
    EXPECT_EQ(haupt.EditUndoItem->text(), QStringLiteral("Rückgängig: Zustand anlegen"));
    EXPECT_TRUE(haupt.UndoButton->isEnabled());

    haupt.EditUndoItem->trigger();
    EXPECT_EQ(ctx.Objekte->Count(), anzahl);
    EXPECT_FALSE(ctx.Aenderungen.Geaendert());
    EXPECT_EQ(haupt.EditRedoItem->text(), QStringLiteral("Wiederholen: Zustand anlegen"));
    EXPECT_FALSE(haupt.EditUndoItem->isEnabled());
    haupt.EditRedoItem->trigger();
    EXPECT_EQ(ctx.Objekte->Count(), anzahl + 1);
    EXPECT_TRUE(ctx.Aenderungen.Geaendert());
    // The editor's own menu shows the same entries at its top.
    EXPECT_EQ(editor->Bearbeiten1->actions().value(0), haupt.EditUndoItem);
    EXPECT_EQ(editor->Bearbeiten1->actions().value(1), haupt.EditRedoItem);
    EXPECT_EQ(haupt.EditRedoItem->shortcuts().size(), 2);
}

} // namespace
} // namespace vorlenz
