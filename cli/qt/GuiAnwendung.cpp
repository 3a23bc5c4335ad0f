#include "cli/qt/GuiAnwendung.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <memory>

namespace vorlenz::cli {
namespace {

// Qt's own notes (such as a missing runtime directory on a headless machine) are no concern of
// a command-line run; only its serious errors reach standard error.
void QtMeldung(QtMsgType typ, const QMessageLogContext&, const QString& text)
{
    if (typ == QtCriticalMsg || typ == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

void SichereGuiAnwendung()
{
    if (QGuiApplication::instance())
        return;
    qInstallMessageHandler(QtMeldung);
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    static int argc = 1;
    static char name[] = "vorlenz-cli";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> anwendung = std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace vorlenz::cli
