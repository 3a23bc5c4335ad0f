/*
 * Checks three dialogs built on their own, with no main window. The model-info dialog fills its
 * editor from the caller's line vector each time it is shown and writes the edited text back into
 * that vector only when OK closes it, while Cancel and Escape leave the vector as it was. The
 * about box must carry the program name and exactly one build line, and the options dialog must
 * have one tab page and three buttons.
 */
#include "app/ui/AboutBox.h"
#include "app/ui/ModellInfoDlg.h"
#include "app/ui/OptionenDlg.h"

#include "platform/testing/ScriptedMessages.h"

#include <QLabel>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

TEST(ModellInfoDlg, ShowsTheLinesAndKeepsWhatWasTypedOnlyOnOk)
{
    std::vector<std::string> zeilen = {"Erste Zeile", "B\xC3\xA4ren"};
    platform::testing::RecordingHelp help;
    // The dialog keeps a link to zeilen and not a copy taken here: it is read again on each show
    // and written on OK, as the clearing further down shows.
    TModellInfo dlg(zeilen, &help);
    EXPECT_EQ(dlg.windowTitle(), "Modell-Infomation");
    EXPECT_EQ(dlg.size(), QSize(498, 375));

    dlg.show();
    // Lets pending events run after show, so that the editor has been filled before its text is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.RichEdit1->toPlainText(), QString::fromUtf8("Erste Zeile\nB\xC3\xA4ren"));
    dlg.RichEdit1->setPlainText(QStringLiteral("verworfen"));
    dlg.CancelBtn->click();
    EXPECT_FALSE(dlg.isVisible());
    // Cancel must leave the caller's vector exactly as it was, including the non-ASCII UTF-8
    // second line.
    EXPECT_EQ(zeilen, (std::vector<std::string>{"Erste Zeile", "B\xC3\xA4ren"}));
    dlg.show();
    QCoreApplication::processEvents();
    dlg.RichEdit1->setPlainText(QStringLiteral("auch verworfen"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(zeilen.size(), 2u);
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.RichEdit1->toPlainText(), QString::fromUtf8("Erste Zeile\nB\xC3\xA4ren"));
    dlg.RichEdit1->setPlainText(QString::fromUtf8("neu\n\xE2\x88\x91 drei"));
    dlg.OKBtn->click();
    // OK splits the editor text at the line break, one string per line, so the two-line text
    // replaces both old entries.
    EXPECT_EQ(zeilen, (std::vector<std::string>{"neu", "\xE2\x88\x91 drei"}));

    // The lines may change in between (new model, opened file): the next showing shows them.
    zeilen.clear();
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.RichEdit1->toPlainText().isEmpty());
    dlg.HelpBtn->click();
    // The help button goes to the RecordingHelp handed to the constructor, once per click.
    EXPECT_EQ(help.Requests.size(), 1u);
    dlg.OKBtn->click();
    EXPECT_TRUE(zeilen.empty());
}

TEST(AboutBox, ShowsNameAndVersion)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "Infos");
    EXPECT_EQ(box.size(), QSize(413, 243));
    std::vector<QString> texte;
    for (auto* label : box.findChildren<QLabel*>())
        texte.push_back(label->text());
    // Compared by whole text, so the name must stand alone in one label.
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Vorlenz"), texte.end());
    // The build is named by the version and, from a git checkout, the commit and its date.
    const QRegularExpression build(
        QStringLiteral(R"(^Version 2\.0  Build \d+\.\d+\.\d+( \([0-9a-f]{4,}, \d{4}-\d\d-\d\d\))?$)"));
    // Exactly one label may match, which fails on a missing build line and on a doubled one alike.
    EXPECT_EQ(std::count_if(texte.begin(), texte.end(), [&](const QString& t) { return build.match(t).hasMatch(); }), 1);
}

TEST(OptionenDlg, OnePageAndThreeButtons)
{
    TOptionenDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Optionen Dialog");
    EXPECT_EQ(dlg.size(), QSize(427, 273));
    auto* seiten = dlg.findChild<QTabWidget*>();
    ASSERT_NE(seiten, nullptr);
    ASSERT_EQ(seiten->count(), 1);
    EXPECT_EQ(seiten->tabText(0), "Optionen");
    EXPECT_EQ(dlg.findChildren<QPushButton*>().size(), 3);
}

} // namespace
} // namespace vorlenz
