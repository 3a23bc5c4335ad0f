/*
 * Shows the model's information lines in a plain-text editor and writes the edited text back into
 * the caller's vector only when the dialog ends accepted. The dialog holds a reference to that
 * vector, so the vector must outlive the dialog. Each show caused by the program reloads the
 * editor from the vector, so text dropped by a cancel is gone the next time the dialog opens. The
 * help button opens the help contents only when a help service was given.
 */
#include "app/ui/ModellInfoDlg.h"

#include "app/ModellInfo.h"
#include "platform/Help.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace vorlenz {

TModellInfo::TModellInfo(std::vector<std::string>& zeilen, platform::HelpService* help, QWidget* parent)
    : QDialog(parent), Zeilen(zeilen), Help(help)
{
    setObjectName("ModellInfo");
    setWindowTitle(QString::fromUtf8("Modell-Infomation"));
    QFont font = this->font();
    font.setPointSize(8);
    font.setBold(true);
    setFont(font);
    setFixedSize(498, 375);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(8, 8, 393, 337);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setGeometry(16, 16, 377, 321);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);

    OKBtn = new QPushButton(QString::fromUtf8("OK"), this);
    OKBtn->setGeometry(412, 8, 77, 27);
    CancelBtn = new QPushButton(QString::fromUtf8("Abbruch"), this);
    CancelBtn->setGeometry(412, 40, 77, 27);
    HelpBtn = new QPushButton(QString::fromUtf8("&Hilfe"), this);
    HelpBtn->setGeometry(412, 72, 77, 27);
    // With auto-default off, a button that gets the focus does not become the default button, so
    // Enter does not fire whichever button was last focused.
    for (auto* b : {OKBtn, CancelBtn, HelpBtn})
        b->setAutoDefault(false);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (Help)
            Help->HelpCommand(platform::HELP_CONTENTS, 0);
    });
}

void TModellInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored. Only shows started by the program, such as exec(), reload the text, so restoring
    // the window keeps what is being typed.
    if (!event->spontaneous())
        RichEdit1->setPlainText(QString::fromStdString(TextAusZeilen(Zeilen)));
}

// Only OK takes the text over; "Abbruch", Escape and the close box discard what was typed.
void TModellInfo::done(int result)
{
    // accept() and reject() both end in done(), so this one override covers the buttons, Escape
    // and the close box.
    if (result == QDialog::Accepted)
        Zeilen = ZeilenAusText(RichEdit1->toPlainText().toStdString());
    QDialog::done(result);
}

} // namespace vorlenz
