// Vorlenz: start of the windowed program.

#include "app/Anzeige.h"
#include "app/ui/MainForm.h"
#include "app/ui/Programm.h"
#include "editor/ui/Modelleditor.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!vorlenz::AnzeigeVorhanden(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                   std::getenv("QT_QPA_PLATFORM"))) {
        std::fputs(vorlenz::KeineAnzeigeText, stderr);
        return 1;
    }

    QCoreApplication::setApplicationName(QStringLiteral("Vorlenz v2.002 - 5.9.2003"));
    QApplication app(argc, argv);
    // The program speaks German whatever the desktop's language: Qt's own dialogs too.
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtDeutsch);

    vorlenz::TProgramm programm([](vorlenz::TMainForm& hauptfenster, vorlenz::AppContext& ctx) -> QWidget* {
        return vorlenz::ErzeugeModelleditor(ctx, hauptfenster);
    });
    programm.MainForm().show();
    programm.BieteWiederherstellungAn();
    // A model file named on the command line is opened like "&Öffnen..." does, with its checks.
    const QStringList argumente = QCoreApplication::arguments();
    if (argumente.size() > 1)
        programm.OeffneModell(argumente.at(1).toStdString());
    return app.exec();
}
