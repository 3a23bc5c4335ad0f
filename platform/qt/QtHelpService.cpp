#include "platform/qt/QtHelpService.h"

#include "platform/qt/HelpWindow.h"

#include <QApplication>

namespace platform {

QtHelpService::QtHelpService() = default;
QtHelpService::~QtHelpService() = default;

void QtHelpService::HelpCommand(unsigned command, unsigned long data, const std::string& key)
{
    Anfragen.push_back(Anfrage{command, data, key});
    if (command != HELP_CONTENTS && command != HELP_PARTIALKEY && command != HELP_HELPONHELP)
        return;
    // Widgets need the application object; without one the request is only kept.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!Fenster_)
        Fenster_ = std::make_unique<HelpWindow>();
    // Asked for from a dialog's help button, the window must stay usable beside that dialog.
    Fenster_->ZeigeFuer(QApplication::activeModalWidget());
    if (command == HELP_CONTENTS)
        Fenster_->ZeigeAbschnitt(QString::fromLatin1(HilfeAnkerInhalt));
    else if (command == HELP_HELPONHELP)
        Fenster_->ZeigeAbschnitt(QString::fromLatin1(HilfeAnkerHilfeBenutzen));
    else if (key.empty())
        Fenster_->FokusAufSuche();
    else
        Fenster_->Suche(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
}

} // namespace platform
