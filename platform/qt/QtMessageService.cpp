#include "platform/qt/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

const char* const kResultProperty = "vorlenzResult";

QString Title(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warnung");
    case TMsgDlgType::mtError:
        return QStringLiteral("Fehler");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Bestätigen");
    }
    return QString();
}

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString QtMessageService::DisplayText(const std::string& utf8)
{
    QString text = QString::fromStdString(utf8);
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    // Some stored texts break their line with a form feed before the carriage return.
    text.replace(QStringLiteral("\f\r"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\f'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::unique_ptr<QMessageBox> QtMessageService::BuildMessageBox(const std::string& text, TMsgDlgType type,
                                                               TMsgDlgButtons buttons, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(Title(type));
    box->setIcon(IconOf(type));
    box->setTextFormat(Qt::PlainText);
    box->setText(DisplayText(text));

    if ((buttons & (mbYes | mbNo | mbOK | mbCancel | mbSpeichern | mbNichtSpeichern)) == 0) {
        buttons = mbOK;
    }
    const struct {
        TMsgDlgBtn Flag;
        const char* Text;
        QMessageBox::ButtonRole Role;
        TModalResult Result;
    } kinds[] = {
        {mbYes, "&Ja", QMessageBox::YesRole, TModalResult::mrYes},
        {mbNo, "&Nein", QMessageBox::NoRole, TModalResult::mrNo},
        {mbOK, "OK", QMessageBox::AcceptRole, TModalResult::mrOk},
        {mbSpeichern, "&Speichern", QMessageBox::AcceptRole, TModalResult::mrSpeichern},
        {mbNichtSpeichern, "&Nicht speichern", QMessageBox::DestructiveRole, TModalResult::mrNichtSpeichern},
        {mbCancel, "Abbrechen", QMessageBox::RejectRole, TModalResult::mrCancel},
    };
    QPushButton* first = nullptr;
    QPushButton* last = nullptr;
    QPushButton* cancel = nullptr;
    for (const auto& kind : kinds) {
        if ((buttons & kind.Flag) == 0) {
            continue;
        }
        QPushButton* button = box->addButton(QString::fromUtf8(kind.Text), kind.Role);
        button->setProperty(kResultProperty, static_cast<int>(kind.Result));
        if (first == nullptr) {
            first = button;
        }
        last = button;
        if (kind.Flag == mbCancel) {
            cancel = button;
        }
    }
    box->setDefaultButton(first);
    // Closing the box without a button counts as Cancel, or else as the last button.
    box->setEscapeButton(cancel != nullptr ? cancel : last);
    return box;
}

TModalResult QtMessageService::ResultOf(const QMessageBox& box)
{
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) {
        clicked = box.escapeButton();
    }
    if (clicked == nullptr) {
        return TModalResult::mrCancel;
    }
    return static_cast<TModalResult>(clicked->property(kResultProperty).toInt());
}

TModalResult QtMessageService::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    QWidget* parent = parent_;
    if (parent == nullptr) {
        // A dialog that has just been closed may still count as the active window until the
        // window system says otherwise; a box must not hang on such a hidden window.
        parent = QApplication::activeModalWidget();
        if (parent == nullptr || !parent->isVisible()) {
            parent = QApplication::activeWindow();
        }
        if (parent != nullptr && !parent->isVisible()) {
            parent = nullptr;
        }
    }
    std::unique_ptr<QMessageBox> owned = BuildMessageBox(text, type, buttons, parent);
    // The box's own event loop may delete its parent (a window closed earlier with deleteLater),
    // and with it the box; the answer is therefore taken from the click as it happens.
    const QPointer<QMessageBox> box(owned.get());
    TModalResult result = ResultOf(*box);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&result](QAbstractButton* button) {
        result = static_cast<TModalResult>(button->property(kResultProperty).toInt());
    });
    box->exec();
    if (box.isNull()) {
        (void)owned.release(); // already deleted together with its parent
    }
    return result;
}

void QtMessageService::SystemMessageBox(const std::string& text, const std::string& caption)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(caption));
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace platform
