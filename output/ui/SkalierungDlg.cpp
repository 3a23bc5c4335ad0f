/*
 * Builds a two-group dialog, one group per axis, with "automatisch"/"fest" radio buttons, minimum
 * and maximum fields and a "logarithmisch" checkbox. Setze copies the given axes into the fields
 * and keeps them as the starting values. OK reads both groups back through Lies, which changes an
 * axis only when its input passes CheckAxisRange. The dialog closes only when both groups pass,
 * and X() and Y() then return the new values.
 */
#include "output/ui/SkalierungDlg.h"

#include "platform/Messages.h"
#include "platform/NumberText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorlenz {

TSkalierungDlg::TSkalierungDlg(platform::MessageService& meldungen, QWidget* parent)
    : QDialog(parent), Meldungen(meldungen)
{
    setWindowTitle(QStringLiteral("Skalierung"));
    auto* spalte = new QVBoxLayout(this);
    auto* achsen = new QHBoxLayout;
    achsen->addWidget(Gruppe(QStringLiteral("x-Achse"), XFelder));
    achsen->addWidget(Gruppe(QStringLiteral("y-Achse"), YFelder));
    spalte->addLayout(achsen);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbruch"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, &TSkalierungDlg::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &TSkalierungDlg::reject);
    spalte->addWidget(knoepfe);
}

QWidget* TSkalierungDlg::Gruppe(const QString& titel, Felder& f)
{
    auto* gruppe = new QGroupBox(titel, this);
    auto* form = new QFormLayout(gruppe);
    f.Automatisch = new QRadioButton(QStringLiteral("&automatisch"), gruppe);
    f.Fest = new QRadioButton(QStringLiteral("&fest"), gruppe);
    f.Minimum = new QLineEdit(gruppe);
    f.Maximum = new QLineEdit(gruppe);
    f.Logarithmisch = new QCheckBox(QStringLiteral("&logarithmisch"), gruppe);
    form->addRow(f.Automatisch);
    form->addRow(f.Fest);
    form->addRow(QStringLiteral("Minimum:"), f.Minimum);
    form->addRow(QStringLiteral("Maximum:"), f.Maximum);
    form->addRow(f.Logarithmisch);
    // Captures the five widget pointers by copy once they exist; minimum and maximum are editable
    // only while "fest" is checked.
    const auto umschalten = [f] {
        f.Minimum->setEnabled(f.Fest->isChecked());
        f.Maximum->setEnabled(f.Fest->isChecked());
    };
    connect(f.Fest, &QRadioButton::toggled, this, umschalten);
    f.Automatisch->setChecked(true);
    // Checking "automatisch" does not make Fest emit toggled, because Fest was never checked, so
    // this direct call disables the fields at the start.
    umschalten();
    return gruppe;
}

void TSkalierungDlg::Setze(const Achse& x, const Achse& y)
{
    // Kept as the base that Lies changes, so members the fields do not show pass through
    // unchanged.
    XWert = x;
    YWert = y;
    for (auto [felder, achse] : {std::pair{&XFelder, &x}, std::pair{&YFelder, &y}}) {
        const bool fest = achse->Bereich.Mode == AxisMode::Fixed;
        // Checking Fest emits toggled, which updates the enabled state of the range fields.
        felder->Fest->setChecked(fest);
        felder->Automatisch->setChecked(!fest);
        // An automatic axis also shows its current range, so switching to "fest" starts from those
        // numbers.
        felder->Minimum->setText(QString::fromLatin1(platform::FloatToStr(achse->Bereich.Min)));
        felder->Maximum->setText(QString::fromLatin1(platform::FloatToStr(achse->Bereich.Max)));
        felder->Logarithmisch->setChecked(achse->Log);
    }
}

bool TSkalierungDlg::Lies(const Felder& f, Achse& achse)
{
    // Works on a copy and assigns it only on success, so a rejected input leaves `achse`
    // unchanged.
    Achse neu = achse;
    neu.Log = f.Logarithmisch->isChecked();
    neu.Bereich.Mode = f.Fest->isChecked() ? AxisMode::Fixed : AxisMode::Automatic;
    // For an automatic axis the fields are not parsed, and the range stays as the copy holds it.
    if (neu.Bereich.Mode == AxisMode::Fixed) {
        if (!platform::TryStrToFloat(f.Minimum->text().toStdString(), neu.Bereich.Min) ||
            !platform::TryStrToFloat(f.Maximum->text().toStdString(), neu.Bereich.Max)) {
            Meldungen.MessageDlg(SkalierungText::KeineZahl, platform::TMsgDlgType::mtError, platform::mbOK);
            return false;
        }
    }
    // Every outcome except Ok shows one message and keeps the old axis; a value not listed falls
    // through to the final false.
    switch (CheckAxisRange(neu.Bereich, neu.Log)) {
    case AxisRangeError::Ok:
        achse = neu;
        return true;
    case AxisRangeError::NotANumber:
        Meldungen.MessageDlg(SkalierungText::KeineZahl, platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    case AxisRangeError::MinNotBelowMax:
        Meldungen.MessageDlg(SkalierungText::MinNichtKleiner, platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    case AxisRangeError::LogNeedsPositive:
        Meldungen.MessageDlg(SkalierungText::LogPositiv, platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    }
    return false;
}

void TSkalierungDlg::accept()
{
    // Short-circuit: the y fields are read only once x has passed, and the dialog closes only when
    // both pass.
    if (Lies(XFelder, XWert) && Lies(YFelder, YWert))
        QDialog::accept();
}

} // namespace vorlenz
