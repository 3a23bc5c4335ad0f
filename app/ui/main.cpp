// Vorlenz: start of the windowed program.

#include "app/Anzeige.h"
#include "app/CommandLine.h"
#include "app/ui/MainForm.h"
#include "app/ui/Programm.h"
#include "app/ui/SpeedIcons.h"
#include "editor/ui/Modelleditor.h"
#include "model/Objektspeicher.h"
#include "platform/DataFolder.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef VORLENZ_VERSION
#define VORLENZ_VERSION "unknown"
#endif

namespace {

// The installed or build folder's example models; empty when there are none.
std::string Beispielordner()
{
    const std::filesystem::path daten = platform::FindDataFolder(platform::ExecutableFolder());
    return daten.empty() ? std::string() : (daten / "examples").string();
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window-system code runs, so they work on a machine without a display.
    switch (vorlenz::ReadStartMode(std::vector<std::string>(argv + 1, argv + argc))) {
    case vorlenz::StartMode::Help:
        std::fputs(vorlenz::UsageText(Beispielordner()).c_str(), stdout);
        return 0;
    case vorlenz::StartMode::Version:
        std::fputs(vorlenz::VersionText(VORLENZ_VERSION).c_str(), stdout);
        return 0;
    case vorlenz::StartMode::Window:
        break;
    }
    vorlenz::objektspeicher::ErlaubeGrosseHalde();

    if (!vorlenz::AnzeigeVorhanden(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                   std::getenv("QT_QPA_PLATFORM"))) {
        std::fputs(vorlenz::KeineAnzeigeText(argc > 0 ? argv[0] : "vorlenz").c_str(), stderr);
        return 1;
    }

    QCoreApplication::setApplicationName(QStringLiteral("Vorlenz v2.002 - 5.9.2003"));
    QApplication app(argc, argv);
    // The program speaks German whatever the desktop's language: Qt's own dialogs too.
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtDeutsch);
    // Lets the desktop match the windows to the menu entry (and its icon) on Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorlenz"));
    QApplication::setWindowIcon(vorlenz::ui::ProgrammIcon());

    vorlenz::TProgramm programm([](vorlenz::TMainForm& hauptfenster, vorlenz::AppContext& ctx) -> QWidget* {
        return vorlenz::ErzeugeModelleditor(ctx, hauptfenster);
    });
    programm.MainForm().Beispielordner = QString::fromStdString(Beispielordner());
    programm.MainForm().show();
    programm.BieteWiederherstellungAn();
    // A model file named on the command line is opened like "&Öffnen..." does, with its checks.
    QStringList argumente = QCoreApplication::arguments();
    if (argumente.size() > 1 && argumente.at(1) == QLatin1String("--"))
        argumente.removeAt(1);
    if (argumente.size() > 1)
        programm.OeffneModell(argumente.at(1).toStdString());
    return app.exec();
}
