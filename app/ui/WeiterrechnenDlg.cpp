/*
 * Builds the Weiterrechnen dialog and checks its end time when it closes. The constructor lays out
 * the hint, the prefilled field and the two buttons. done() parses the field through LiesNeuesEnde
 * before it lets an OK close the dialog, so NeuesEnde() holds a value only after an accepted entry
 * that parsed.
 */
#include "app/ui/WeiterrechnenDlg.h"

#include "app/Weiterrechnen.h"
#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorlenz {

TWeiterrechnenDlg::TWeiterrechnenDlg(double startzeit, double letzteZeit, platform::MessageService& messages,
                                     QWidget* parent)
    : QDialog(parent), LetzteZeit(letzteZeit), Messages(messages)
{
    setObjectName(QStringLiteral("WeiterrechnenDlg"));
    setWindowTitle(QStringLiteral("Weiterrechnen"));

    Hinweis = new QLabel(QStringLiteral("Die Simulation geht vom letzten berechneten Zeitpunkt %1 aus weiter.")
                             .arg(QString::fromStdString(ZeitpunktText(letzteZeit))),
                         this);
    // The field starts with VorschlagText's proposal, all of it selected so that typing replaces
    // it.
    EditEndzeit = new QLineEdit(QString::fromStdString(VorschlagText(startzeit, letzteZeit)), this);
    EditEndzeit->setObjectName(QStringLiteral("EditEndzeit"));
    EditEndzeit->selectAll();
    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Neue &Endzeit:"), EditEndzeit);

    auto* knoepfe = new QDialogButtonBox(this);
    OKBtn = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelBtn = knoepfe->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    // As the default button, OK also answers Enter in the field, which goes through done() like a
    // click.
    OKBtn->setDefault(true);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(Hinweis);
    spalte->addLayout(felder);
    spalte->addWidget(knoepfe);
}

void TWeiterrechnenDlg::done(int result)
{
    // Cleared first so that a cancel, or a rejected entry, leaves NeuesEnde() empty.
    Ende.reset();
    if (result == QDialog::Accepted) {
        std::string meldung;
        Ende = LiesNeuesEnde(EditEndzeit->text().toStdString(), LetzteZeit, meldung);
        if (!Ende) {
            Messages.MessageDlg(meldung, platform::TMsgDlgType::mtError, platform::mbOK);
            EditEndzeit->setFocus();
            EditEndzeit->selectAll();
            // Returning before QDialog::done keeps the dialog open for another try.
            return;
        }
    }
    QDialog::done(result);
}

} // namespace vorlenz
