/*
 * Shows the program's messages as QMessageBox. Anzeigetext turns the stored line breaks into "\n".
 * MessageDlg maps the dialog type to an icon and a title, turns the requested button flags into
 * German buttons, and returns the result of the button pressed. SystemMessageBox shows a critical
 * box that offers only OK.
 */
#include "app/ui/DialogMessages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <utility>
#include <vector>

namespace vorlenz::ui {
namespace {

QString Anzeigetext(const std::string& text)
{
    // The texts store their line breaks as "\n\r" (some as "\f\r" or "\r\n"); each pair is one break.
    QString t = QString::fromUtf8(text);
    // The pair "\n\r" is replaced first. If the single "\r" were replaced before it, the pair
    // would become two breaks. "a\n\rb" becomes "a\nb".
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\f\r"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    return t;
}

} // namespace

platform::TModalResult DialogMessages::MessageDlg(const std::string& text, platform::TMsgDlgType type,
                                                  platform::TMsgDlgButtons buttons)
{
    using platform::TModalResult;
    using platform::TMsgDlgType;

    // A hidden or unset window gives no parent, so the box is shown on its own instead of over an
    // invisible window.
    QMessageBox box(Fenster && Fenster->isVisible() ? Fenster : nullptr);
    switch (type) {
    case TMsgDlgType::mtWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warnung"));
        break;
    case TMsgDlgType::mtError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Fehler"));
        break;
    case TMsgDlgType::mtInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case TMsgDlgType::mtConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Bestätigen"));
        break;
    }
    box.setText(Anzeigetext(text));

    struct Knopf {
        platform::TMsgDlgBtn Flag;
        const char* Text;
        QMessageBox::ButtonRole Rolle;
        TModalResult Ergebnis;
    };
    const Knopf knoepfe[] = {
        {platform::mbYes, "&Ja", QMessageBox::YesRole, TModalResult::mrYes},
        {platform::mbNo, "&Nein", QMessageBox::NoRole, TModalResult::mrNo},
        {platform::mbOK, "OK", QMessageBox::AcceptRole, TModalResult::mrOk},
        {platform::mbCancel, "Abbrechen", QMessageBox::RejectRole, TModalResult::mrCancel},
    };
    std::vector<std::pair<QAbstractButton*, TModalResult>> gezeigt;
    // Buttons appear in the table's order, whatever order the flags were combined in: mbCancel |
    // mbYes shows "Ja" first, then "Abbrechen".
    for (const Knopf& k : knoepfe)
        if (buttons & k.Flag)
            gezeigt.emplace_back(box.addButton(QString::fromUtf8(k.Text), k.Rolle), k.Ergebnis);
    // With no known flag the box still gets an OK button, so front() and back() below always find
    // an element.
    if (gezeigt.empty())
        gezeigt.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), TModalResult::mrOk);
    // The first button shown takes Enter: "Ja" when offered, otherwise the next in the table.
    box.setDefaultButton(static_cast<QPushButton*>(gezeigt.front().first));
    // Closing the box without a button: Cancel when offered, otherwise the last button.
    box.setEscapeButton(gezeigt.back().first);

    box.exec();
    for (const auto& [knopf, ergebnis] : gezeigt)
        if (box.clickedButton() == knopf)
            return ergebnis;
    // Reached when the clicked button matches none of those shown; the box then counts as closed
    // with its escape button.
    return gezeigt.back().second;
}

void DialogMessages::SystemMessageBox(const std::string& text, const std::string& caption)
{
    // Unlike MessageDlg, this box has no parent window and is shown on its own.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(caption), Anzeigetext(text), QMessageBox::Ok);
    box.exec();
}

} // namespace vorlenz::ui
