/*
 * Tests the numeric-settings dialog, which edits a NumerikSettings object's start time, end time,
 * step and integration method. The fixture builds the dialog over that settings object, a scripted
 * message sink and a recording help sink. Each test shows the dialog with Oeffne, types into the
 * three line edits and then closes it with OK, Cancel, Escape or close. The tests expect the
 * settings to change only when OK succeeds, and the fields to be reloaded from the settings on
 * every showing.
 */
#include "simulation/ui/NumerikDlg.h"

#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace vorlenz {
namespace {

class NumerikDlgTest : public ::testing::Test {
protected:
    NumerikSettings Settings;
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    TNumerikDlg Dlg{Settings, Messages, &Help};

    void Oeffne()
    {
        Dlg.show();
        // Handles queued events so that showing has taken effect before a test reads the widgets.
        QCoreApplication::processEvents();
    }
    void Eingabe(const char* start, const char* ende, const char* dt)
    {
        Dlg.EditStartzeit->setText(QString::fromUtf8(start));
        Dlg.EditEndzeit->setText(QString::fromUtf8(ende));
        Dlg.Editdt->setText(QString::fromUtf8(dt));
    }
};

TEST_F(NumerikDlgTest, ShowsTheValuesWithADecimalComma)
{
    Settings.Zeitintervall = 0.25;
    Settings.Startzeit = 1990;
    Oeffne();
    EXPECT_EQ(Dlg.EditStartzeit->text(), "1990");
    // Endzeit was not set, so this is the settings' default shown through the dialog.
    EXPECT_EQ(Dlg.EditEndzeit->text(), "100");
    EXPECT_EQ(Dlg.Editdt->text(), "0,25");
    EXPECT_TRUE(Dlg.RungeBtn->isChecked());
    EXPECT_EQ(Dlg.windowTitle(), "Numerik Dialog");
    EXPECT_EQ(Dlg.size(), QSize(403, 230));
}

TEST_F(NumerikDlgTest, ABadNumberKeepsTheDialogOpenWithThatFieldFocused)
{
    struct Fall {
        const char* Start;
        const char* Ende;
        const char* Dt;
        // A member pointer to the line edit that should end up focused; it is dereferenced on the
        // dialog below.
        QLineEdit* TNumerikDlg::*Feld;
    };
    // Each case has exactly one bad field: a non-number, an empty string, and a decimal point
    // instead of a comma.
    const Fall faelle[] = {
        {"x", "50", "0,5", &TNumerikDlg::EditStartzeit},
        {"5", "", "0,5", &TNumerikDlg::EditEndzeit},
        {"5", "50", "0.5", &TNumerikDlg::Editdt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Dt);
        // Cleared so that each case's assertion sees only the message from its own OK click.
        Messages.Shown.clear();
        Oeffne();
        // The focus check below needs the dialog to be the active window.
        Dlg.activateWindow();
        Eingabe(f.Start, f.Ende, f.Dt);
        Dlg.OKBtn->click();
        EXPECT_TRUE(Dlg.isVisible());
        ASSERT_EQ(Messages.Texts(),
                  std::vector<std::string>{"Fehlerhafte Eingabe! Dezimalen werden mit einem Komma getrennt."});
        EXPECT_EQ(Messages.Shown[0].Type, platform::TMsgDlgType::mtError);
        EXPECT_EQ(Dlg.focusWidget(), Dlg.*f.Feld);
        EXPECT_EQ(Settings, NumerikSettings{}) << "nothing taken over";
    }
    // Corrected, OK takes everything over.
    Eingabe("5", "50", "0,5");
    Dlg.EulerBtn->setChecked(true);
    Dlg.OKBtn->click();
    EXPECT_FALSE(Dlg.isVisible());
    // The comma in "0,5" is read as 0.5, and the checked Euler button makes the first member true.
    EXPECT_EQ(Settings, (NumerikSettings{true, 5, 50, 0.5}));
}

TEST_F(NumerikDlgTest, EveryOtherWayOfClosingDiscardsWhatWasTyped)
{
    struct Fall {
        const char* Was;
        // Captureless lambdas convert to this plain function pointer.
        void (*Schliesse)(TNumerikDlg&);
    };
    const Fall faelle[] = {
        {"Abbruch", [](TNumerikDlg& d) { d.CancelBtn->click(); }},
        {"Escape", [](TNumerikDlg& d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             // sendEvent delivers the key synchronously, so the visibility check right after
             // already sees the result.
             QCoreApplication::sendEvent(&d, &escape);
         }},
        {"close box", [](TNumerikDlg& d) { d.close(); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Was);
        Oeffne();
        // The end field and the exponent form are deliberately odd, yet no message is expected
        // because closing never validates.
        Eingabe("3", "x", "2,5E1");
        Dlg.EulerBtn->setChecked(true);
        f.Schliesse(Dlg);
        EXPECT_FALSE(Dlg.isVisible());
        EXPECT_EQ(Settings, NumerikSettings{});
        Oeffne();
        EXPECT_TRUE(Dlg.RungeBtn->isChecked()) << "the next showing starts from the settings";
        EXPECT_EQ(Dlg.EditStartzeit->text(), "0");
        // Hides the dialog so that the next case's Oeffne starts from the closed state.
        Dlg.close();
    }
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(NumerikDlgTest, TheMethodComesFromTheSettingsAndLoadingDoesNotTouchIt)
{
    Oeffne();
    Dlg.EulerBtn->setChecked(true);
    Dlg.OKBtn->click();
    EXPECT_TRUE(Settings.Euler);
    // Changed while the dialog is hidden; the next showing must pick this up but keep Euler.
    Settings.Startzeit = 7; // as a loaded model would set it
    Oeffne();
    EXPECT_TRUE(Dlg.EulerBtn->isChecked());
    EXPECT_EQ(Dlg.EditStartzeit->text(), "7");
}

TEST_F(NumerikDlgTest, HelpOpensTheHelpContents)
{
    Oeffne();
    Dlg.HelpBtn->click();
    ASSERT_EQ(Help.Requests.size(), 1u);
    EXPECT_EQ(Help.Requests[0].Command, platform::HELP_CONTENTS);
    EXPECT_TRUE(Dlg.isVisible());
}

} // namespace
} // namespace vorlenz
