/*
 * Builds a fixed-size options dialog with one empty tab page and OK, cancel and help buttons. OK
 * and cancel only close the dialog with their result. Help opens the help contents when a help
 * service was given.
 */
#include "app/ui/OptionenDlg.h"

#include "platform/Help.h"

#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace vorlenz {

TOptionenDlg::TOptionenDlg(platform::HelpService* help, QWidget* parent) : QDialog(parent)
{
    setObjectName("OptionenDlg");
    setWindowTitle(QString::fromUtf8("Optionen Dialog"));
    setFixedSize(427, 273);

    auto* pages = new QTabWidget(this);
    pages->setGeometry(8, 8, 313, 257);
    pages->addTab(new QWidget(pages), QString::fromUtf8("Optionen"));

    auto* ok = new QPushButton(QString::fromUtf8("OK"), this);
    ok->setGeometry(328, 10, 89, 27);
    // OK is the default button, so Enter accepts. The other two have auto-default off, so getting
    // the focus does not take that role from OK.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("Abbruch"), this);
    cancel->setGeometry(328, 42, 89, 27);
    cancel->setAutoDefault(false);
    auto* helpButton = new QPushButton(QString::fromUtf8("&Hilfe"), this);
    helpButton->setGeometry(328, 74, 89, 27);
    helpButton->setAutoDefault(false);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The pointer is captured by value, so the slot still works after the constructor returns; the
    // service must outlive the dialog.
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help)
            help->HelpCommand(platform::HELP_CONTENTS, 0);
    });
}

} // namespace vorlenz
