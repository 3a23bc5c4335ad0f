/*
 * Encodes a QImage as PNG in memory, then writes the bytes to the path in one call, so nothing is
 * written when encoding fails. Every failure is reported on err with the path, and the function
 * returns false.
 */
#include "cli/qt/BildDatei.h"

#include "platform/Datei.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <ostream>
#include <vector>

namespace vorlenz::cli {

bool SchreibePng(const QImage& bild, const std::string& pfad, std::ostream& err)
{
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    if (!bild.save(&puffer, "PNG")) {
        err << pfad << ": Datei kann nicht geschrieben werden! Das Bild lässt sich nicht als PNG kodieren.\n";
        return false;
    }
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    // A non-zero result is an error code that Fehlergrund turns into text.
    if (const int fehler = platform::SchreibeDateiGanz(pfad, bytes); fehler != 0) {
        err << pfad << ": Datei kann nicht geschrieben werden! " << platform::Fehlergrund(fehler) << '\n';
        return false;
    }
    return true;
}

} // namespace vorlenz::cli
