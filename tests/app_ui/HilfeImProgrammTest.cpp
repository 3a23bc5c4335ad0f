// The help window inside the whole program: it never outlives the main window, and a dialog's
// help button opens it usable while that modal dialog is still open.

#include "app/ui/MainForm.h"
#include "app/ui/ModellInfoDlg.h"
#include "app/ui/Programm.h"
#include "platform/qt/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace vorlenz {
namespace {

platform::HelpWindow* OffenesHilfefenster()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* hilfe = dynamic_cast<platform::HelpWindow*>(w); hilfe && hilfe->isVisible())
            return hilfe;
    return nullptr;
}

// Runs the event loop as the program's main does; the watchdog ends a loop that would never end.
int LaufeBisProgrammende(const std::function<void()>& ausloeser)
{
    QTimer::singleShot(0, ausloeser);
    QTimer wachhund;
    wachhund.setSingleShot(true);
    QObject::connect(&wachhund, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    wachhund.start(10000);
    return QCoreApplication::exec();
}

TEST(HilfeImProgramm, EndsWithTheMainWindowWhetherByBeendenOrByClosingIt)
{
    const std::pair<const char*, std::function<void(TMainForm&)>> wege[] = {
        {"Beenden", [](TMainForm& f) { f.FileExitItem->trigger(); }},
        {"Fenster schliessen", [](TMainForm& f) { f.close(); }},
    };
    for (const auto& [name, beende] : wege) {
        SCOPED_TRACE(name);
        TProgramm programm;
        TMainForm& haupt = programm.MainForm();
        haupt.show();
        haupt.HelpContentsItem->trigger();
        ASSERT_NE(OffenesHilfefenster(), nullptr);
        EXPECT_EQ(LaufeBisProgrammende([&] { beende(haupt); }), 0);
    }
}

// The clicks and keys go through the window system as a user's do, where a modal dialog would
// swallow them.
TEST(HilfeImProgramm, OpenedFromAModalDialogItCanBeClickedAndSearched)
{
    TProgramm programm;
    TMainForm& haupt = programm.MainForm();
    haupt.show();
    bool geprueft = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TModellInfo*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, dlg->HelpBtn->geometry().center());
        platform::HelpWindow* hilfe = OffenesHilfefenster();
        ASSERT_NE(hilfe, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hilfe));
        QWindow* fenster = hilfe->windowHandle();

        QListWidget* inhalt = hilfe->Inhalt();
        QListWidgetItem* eintrag = inhalt->findItems(QStringLiteral("Funktionen"), Qt::MatchExactly).value(0);
        ASSERT_NE(eintrag, nullptr);
        const int vorher = hilfe->Text()->verticalScrollBar()->value();
        const QPoint p = inhalt->viewport()->mapTo(hilfe, inhalt->visualItemRect(eintrag).center());
        QTest::mouseClick(fenster, Qt::LeftButton, {}, p);
        EXPECT_EQ(inhalt->currentItem(), eintrag);
        EXPECT_GT(hilfe->Text()->verticalScrollBar()->value(), vorher);

        const QPoint feld = hilfe->Suchfeld()->mapTo(hilfe, hilfe->Suchfeld()->rect().center());
        QTest::mouseClick(fenster, Qt::LeftButton, {}, feld);
        for (const char c : std::string("Zeitintervall"))
            QTest::keyClick(fenster, c);
        QTest::keyClick(fenster, Qt::Key_Return);
        EXPECT_EQ(hilfe->Suchfeld()->text(), QStringLiteral("Zeitintervall"));
        EXPECT_EQ(hilfe->Text()->textCursor().selectedText(), QStringLiteral("Zeitintervall"));
        geprueft = true;
        dlg->reject();
    });
    haupt.Modellinfo1->trigger();
    EXPECT_TRUE(geprueft);

    // Opened from the menu afterwards, the window stands on its own again.
    haupt.HelpContentsItem->trigger();
    ASSERT_NE(OffenesHilfefenster(), nullptr);
    EXPECT_EQ(OffenesHilfefenster()->windowHandle()->transientParent(), nullptr);
}

} // namespace
} // namespace vorlenz
