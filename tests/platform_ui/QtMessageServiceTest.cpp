/*
 * Checks the Qt message service in two ways. First, the boxes that BuildMessageBox and DisplayText
 * produce are inspected directly, with no event loop. Second, MessageDlg and SystemMessageBox are
 * run modally, and an Answerer presses a button from inside the box's own event loop. The Answerer
 * must be armed before each blocking call, because its work is only queued and runs once the modal
 * box is showing.
 */
#include "platform/qt/QtMessageService.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace platform;

namespace {

// Sorted so that the comparison does not depend on the order in which Qt lays out the buttons.
QStringList ButtonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) {
        texts << b->text();
    }
    texts.sort();
    return texts;
}

// Answers the next modal box by clicking the button with `text`, or by closing it with Escape
// when `text` is empty; records the box's title and text.
struct Answerer {
    QString Title;
    QString Text;
    void Arm(const QString& text)
    {
        // A zero-delay single shot runs only when an event loop turns, so it fires inside the
        // modal loop of the next box shown; arming after the blocking call would never answer that
        // box.
        QTimer::singleShot(0, [this, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // ASSERT_NE inside the lambda leaves only the lambda, not the test, so a missing box
            // is reported and the call goes on.
            ASSERT_NE(box, nullptr);
            Title = box->windowTitle();
            Text = box->text();
            if (text.isEmpty()) {
                // Reject stands for Escape; the rows then expect the button set's escape result,
                // for example mrNo for mbYesNo and mrOk for mbOK.
                box->reject();
                return;
            }
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == text) {
                    b->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << text.toStdString();
            // The box is still closed after the failure is recorded, so the modal call returns and
            // the test does not hang.
            box->reject();
        });
    }
};

} // namespace

TEST(QtMessageService, BoxesHaveGermanTitlesIconsAndButtons)
{
    const struct {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Title;
        QMessageBox::Icon Icon;
        QStringList Texts;
    } rows[] = {
        {TMsgDlgType::mtInformation, mbOK, "Information", QMessageBox::Information, {"OK"}},
        {TMsgDlgType::mtWarning, mbYesNoCancel, "Warnung", QMessageBox::Warning, {"&Ja", "&Nein", "Abbrechen"}},
        {TMsgDlgType::mtError, mbOK, "Fehler", QMessageBox::Critical, {"OK"}},
        {TMsgDlgType::mtConfirmation, mbYesNo, "Bestätigen", QMessageBox::Question, {"&Ja", "&Nein"}},
        {TMsgDlgType::mtConfirmation, mbOKCancel, "Bestätigen", QMessageBox::Question, {"Abbrechen", "OK"}},
        {TMsgDlgType::mtError, 0, "Fehler", QMessageBox::Critical, {"OK"}},
    };
    for (const auto& row : rows) {
        const auto box = QtMessageService::BuildMessageBox("Text", row.Type, row.Buttons);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(row.Title));
        EXPECT_EQ(box->icon(), row.Icon);
        QStringList expected = row.Texts;
        // Sorted like ButtonTexts, so each row may list its buttons in any order.
        expected.sort();
        EXPECT_EQ(ButtonTexts(*box), expected);
    }
}

TEST(QtMessageService, StoredLineBreaksShowAsOneBreak)
{
    // Both "\n\r" and "\f\r" must collapse to a single "\n".
    EXPECT_EQ(QtMessageService::DisplayText("Modell wurde geändert!\n\rSpeichern?"),
              QStringLiteral("Modell wurde geändert!\nSpeichern?"));
    EXPECT_EQ(QtMessageService::DisplayText("Simulation kann nicht gestartet werden!\f\rDas Modell"),
              QStringLiteral("Simulation kann nicht gestartet werden!\nDas Modell"));
    const auto box = QtMessageService::BuildMessageBox("a\n\rb\n\rc", TMsgDlgType::mtWarning, mbOK);
    EXPECT_EQ(box->text(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST(QtMessageService, ReturnsTheChosenButton)
{
    QtMessageService service;
    // One Answerer serves every row; Title and Text are overwritten by each answered box.
    Answerer answer;
    const struct {
        TMsgDlgButtons Buttons;
        const char* Click; // empty: close with Escape
        TModalResult Expected;
    } rows[] = {
        {mbYesNoCancel, "&Ja", TModalResult::mrYes},
        {mbYesNoCancel, "&Nein", TModalResult::mrNo},
        {mbYesNoCancel, "Abbrechen", TModalResult::mrCancel},
        {mbYesNoCancel, "", TModalResult::mrCancel},
        {mbYesNo, "", TModalResult::mrNo},
        {mbOK, "OK", TModalResult::mrOk},
        {mbOK, "", TModalResult::mrOk},
        {mbOKCancel, "", TModalResult::mrCancel},
    };
    for (const auto& row : rows) {
        answer.Arm(QString::fromUtf8(row.Click));
        // The clicked text is streamed into the failure message to show which row failed.
        EXPECT_EQ(service.MessageDlg("Frage?", TMsgDlgType::mtConfirmation, row.Buttons), row.Expected) << row.Click;
        EXPECT_EQ(answer.Title, QStringLiteral("Bestätigen"));
        EXPECT_EQ(answer.Text, QStringLiteral("Frage?"));
    }
}

TEST(QtMessageService, SystemMessageBoxUsesTheCaption)
{
    QtMessageService service;
    Answerer answer;
    answer.Arm(QStringLiteral("OK"));
    service.SystemMessageBox("Verschiebe Ventile!", "Interner Fehler");
    EXPECT_EQ(answer.Title, QStringLiteral("Interner Fehler"));
    EXPECT_EQ(answer.Text, QStringLiteral("Verschiebe Ventile!"));
}
