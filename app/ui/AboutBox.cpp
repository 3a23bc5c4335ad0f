/*
 * Builds the fixed-size about dialog by hand at absolute positions. A raised panel holds the
 * program icon, the name, the version line and the purpose text. Below the panel an OK button
 * accepts the dialog.
 */
#include "app/ui/AboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vorlenz {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(QString::fromUtf8("Infos"));
    setFixedSize(413, 243);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(10, 9, 393, 192);

    auto* icon = new QLabel(panel);
    icon->setGeometry(24, 17, 37, 39);
    icon->setScaledContents(true);
    QIcon programIcon = QApplication::windowIcon();
    // If the application has no window icon, the style's computer icon is shown, so the icon label
    // is never empty.
    if (programIcon.isNull())
        programIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(programIcon.pixmap(37, 39));

    auto* name = new QLabel(QString::fromUtf8("Vorlenz"), panel);
    QFont nameFont("Arial");
    nameFont.setPixelSize(27);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setGeometry(73, 14, 300, 34);

    QFont bold8 = font();
    bold8.setPointSize(8);
    bold8.setBold(true);
    // VORLENZ_BUILD_ID must expand to a string literal at compile time, because it is joined to
    // the text by literal concatenation.
    auto* version = new QLabel(QString::fromUtf8("Version 2.0  Build " VORLENZ_BUILD_ID), panel);
    version->setFont(bold8);
    version->setGeometry(73, 50, 300, 16);

    auto* purpose = new QLabel(
        QString::fromUtf8("Modellbildung und Simulation dynamischer Systeme mit Fluss- und "
                          "Zustandsdiagrammen"),
        panel);
    QFont bold10 = font();
    bold10.setPointSize(10);
    bold10.setBold(true);
    purpose->setFont(bold10);
    // Wrapping spreads the long purpose text over several lines within the 365-pixel-wide area.
    purpose->setWordWrap(true);
    purpose->setGeometry(14, 88, 365, 90);
    purpose->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QString::fromUtf8("OK"), this);
    ok->setGeometry(168, 210, 77, 27);
    // Enter presses OK, which closes the box through accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace vorlenz
