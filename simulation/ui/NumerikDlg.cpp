/*
 * Lays out the numerical settings dialog with fixed pixel geometry and connects OK, Abbruch and
 * Hilfe to accept, reject and the help service. Each showing that the program asks for reloads the
 * controls from the shared NumerikSettings, so the dialog opens on the stored values. Accepting
 * runs through done, which hands the radio state and the three texts to UebernehmeEingaben. The
 * dialog closes only when no field is reported bad; otherwise an error box is shown, and the
 * reported field is focused and selected.
 */
#include "simulation/ui/NumerikDlg.h"

#include "platform/Help.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "simulation/NumerikSettings.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace vorlenz {

namespace {

// Places a right-aligned label of fixed width 129 whose right edge is at `right`; for example,
// right 137 gives x 8, so the labels end just left of the edit fields at x 144.
QLabel* RightAlignedLabel(const QString& text, int right, int top, QWidget* parent)
{
    constexpr int Width = 129;
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(right - Width, top, Width, 16);
    return label;
}

// All buttons share the column at x 300 and the size 93x27, and are stacked by `top`.
QPushButton* Button(const QString& text, int top, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(300, top, 93, 27);
    return button;
}

} // namespace

TNumerikDlg::TNumerikDlg(NumerikSettings& settings, platform::MessageService& messages,
                         platform::HelpService* help, QWidget* parent)
    : QDialog(parent), Settings(settings), Messages(messages), Help(help)
{
    setObjectName("NumerikDlg");
    setWindowTitle(QString::fromUtf8("Numerik Dialog"));
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    font.setBold(true);
    setFont(font);
    setFixedSize(403, 230);

    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8, 281, 209);

    auto* group = new QGroupBox(QString::fromUtf8("Rechenverfahren"), this);
    group->setObjectName("Rechenverfahren");
    group->setGeometry(32, 24, 233, 81);
    EulerBtn = new QRadioButton(QString::fromUtf8("Euler-Cauchy"), group);
    EulerBtn->setObjectName("EulerBtn");
    EulerBtn->setGeometry(24, 24, 193, 17);
    RungeBtn = new QRadioButton(QString::fromUtf8("Runge-Kutta"), group);
    RungeBtn->setObjectName("RungeBtn");
    RungeBtn->setGeometry(24, 48, 193, 17);
    // Runge-Kutta is only the initial choice: FormActivate sets both radio buttons from the
    // settings before each showing.
    RungeBtn->setChecked(true);

    RightAlignedLabel(QString::fromUtf8("Startzeit:"), 137, 128, this);
    RightAlignedLabel(QString::fromUtf8("Endzeit:"), 137, 160, this);
    RightAlignedLabel(QString::fromUtf8("Zeitintervall dt:"), 137, 192, this);
    EditStartzeit = new QLineEdit(this);
    EditStartzeit->setObjectName("EditStartzeit");
    EditStartzeit->setGeometry(144, 120, 121, 21);
    EditEndzeit = new QLineEdit(this);
    EditEndzeit->setObjectName("EditEndzeit");
    EditEndzeit->setGeometry(144, 152, 121, 21);
    Editdt = new QLineEdit(this);
    Editdt->setObjectName("Editdt");
    Editdt->setGeometry(144, 184, 121, 21);

    OKBtn = Button(QString::fromUtf8("OK"), 8, this);
    OKBtn->setObjectName("OKBtn");
    // As the default button, OK is pressed by Enter typed in any of the edit fields.
    OKBtn->setDefault(true);
    CancelBtn = Button(QString::fromUtf8("Abbruch"), 40, this);
    CancelBtn->setObjectName("CancelBtn");
    HelpBtn = Button(QString::fromUtf8("&Hilfe"), 72, this);
    HelpBtn->setObjectName("HelpBtn");
    // With auto-default off, giving Hilfe or Abbruch the focus does not make them the default, so
    // Enter still goes to OK.
    HelpBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Without a help service the button stays enabled but does nothing.
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (Help)
            Help->HelpCommand(platform::HELP_CONTENTS, 0);
    });
}

void TNumerikDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; only showings the program asks for reload the fields, so values typed so far survive
    // being uncovered.
    if (!event->spontaneous()) {
        FormActivate();
        // OK gets the focus, so Enter right after opening accepts the loaded values.
        OKBtn->setFocus();
    }
}

// Every showing starts from the settings, so what a cancelled showing typed is gone.
void TNumerikDlg::FormActivate()
{
    EulerBtn->setChecked(Settings.Euler);
    RungeBtn->setChecked(!Settings.Euler);
    EditStartzeit->setText(QString::fromStdString(platform::FloatToStr(Settings.Startzeit)));
    EditEndzeit->setText(QString::fromStdString(platform::FloatToStr(Settings.Endzeit)));
    Editdt->setText(QString::fromStdString(platform::FloatToStr(Settings.Zeitintervall)));
}

bool TNumerikDlg::FormCloseQuery()
{
    // UebernehmeEingaben takes the radio state and the raw texts and reports which field failed to
    // read, or Keines when all of them read.
    const TNumerikFeld fehler =
        UebernehmeEingaben(Settings, EulerBtn->isChecked(), EditStartzeit->text().toStdString(),
                           EditEndzeit->text().toStdString(), Editdt->text().toStdString());
    if (fehler == TNumerikFeld::Keines)
        return true;
    Messages.MessageDlg(FehlerhafteEingabeText, platform::TMsgDlgType::mtError, platform::mbOK);
    // Any result other than Startzeit or Endzeit selects Editdt.
    QLineEdit* feld = fehler == TNumerikFeld::Startzeit ? EditStartzeit
                      : fehler == TNumerikFeld::Endzeit ? EditEndzeit
                                                        : Editdt;
    feld->setFocus();
    // Selecting the bad text lets the next keystroke replace it.
    feld->selectAll();
    return false;
}

void TNumerikDlg::done(int result)
{
    // Only an accepted close is checked. Reject, Escape and the close box pass straight to
    // QDialog::done with the settings untouched, and returning without calling the base class
    // keeps the dialog open.
    if (result == QDialog::Accepted && !FormCloseQuery())
        return;
    QDialog::done(result);
}

} // namespace vorlenz
