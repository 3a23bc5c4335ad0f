/*
 * Writes a picture of the whole model to a file in the format its suffix names. ModellBild lends
 * the object list a Qt canvas of the model's size and draws every object on it with the list's own
 * drawing. It then gives back the previous canvas and the selection, so the editor is left as it
 * was. SchreibeModellbild checks the suffix before drawing and writes through QSaveFile, so a
 * failed write leaves any existing file untouched. SVG and PDF receive the same raster image at
 * its pixel size.
 */
#include "editor/ui/Modellbild.h"

#include "editor/Modelleditor.h"
#include "model/ObjektListe.h"
#include "platform/qt/QtCanvas.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <vector>

namespace vorlenz {

namespace {

constexpr int BildRand = 20;

} // namespace

std::optional<TBildFormat> BildFormatVon(const QString& pfad)
{
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == QLatin1String("png"))
        return TBildFormat::Png;
    if (endung == QLatin1String("svg"))
        return TBildFormat::Svg;
    if (endung == QLatin1String("pdf"))
        return TBildFormat::Pdf;
    return std::nullopt;
}

QImage ModellBild(tObjektListe& objekte)
{
    const platform::TPoint ausdehnung = ModellAusdehnung(objekte);
    // The canvas is the model's extent plus BildRand in each direction.
    platform::QtCanvas bild(ausdehnung.X + BildRand, ausdehnung.Y + BildRand);
    // The selection belongs to the editing, not to the picture.
    std::vector<bool> ausgewaehlt;
    for (std::int32_t i = 0; i < objekte.Count(); ++i) {
        ausgewaehlt.push_back(objekte.HoleObjekt(i)->Ausgewaehlt);
        objekte.HoleObjekt(i)->Ausgewaehlt = false;
    }
    // The list's canvas is swapped only for this drawing and set back right after, so the editor
    // goes on drawing on its own canvas.
    platform::Canvas& vorher = objekte.Canvas();
    objekte.SetzeCanvas(bild);
    objekte.ZeichneAlle();
    objekte.SetzeCanvas(vorher);
    // Selection flags are restored by index from the saved copy.
    for (std::int32_t i = 0; i < objekte.Count(); ++i)
        objekte.HoleObjekt(i)->Ausgewaehlt = ausgewaehlt[static_cast<std::size_t>(i)];
    return bild.Image();
}

QString SchreibeModellbild(tObjektListe& objekte, const QString& pfad)
{
    const std::optional<TBildFormat> format = BildFormatVon(pfad);
    // An unknown suffix is refused before anything is drawn or opened.
    if (!format)
        return QStringLiteral("Unbekanntes Bildformat: %1 (möglich sind .png, .svg und .pdf)").arg(QFileInfo(pfad).fileName());
    const QImage bild = ModellBild(objekte);
    // QSaveFile writes into a temporary file: the target is replaced only on commit, and
    // cancelWriting discards the temporary file.
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return datei.errorString();
    bool gut = true;
    switch (*format) {
    case TBildFormat::Png:
        gut = bild.save(&datei, "PNG");
        break;
    case TBildFormat::Svg: {
        // The SVG holds the raster picture as one image, with a view box of its pixel size.
        QSvgGenerator svg;
        svg.setOutputDevice(&datei);
        svg.setSize(bild.size());
        svg.setViewBox(QRect(QPoint(0, 0), bild.size()));
        svg.setTitle(QStringLiteral("Modell"));
        QPainter p(&svg);
        p.drawImage(0, 0, bild);
        // QPainter::end reports whether painting onto the device succeeded.
        gut = p.end();
        break;
    }
    case TBildFormat::Pdf: {
        QPdfWriter pdf(&datei);
        // One point per pixel: the page is the picture.
        pdf.setResolution(72);
        // ExactMatch keeps the page at the picture's own size rather than a nearby standard size.
        pdf.setPageSize(QPageSize(QSizeF(bild.width(), bild.height()), QPageSize::Point, QString(),
                                  QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        p.drawImage(QRect(0, 0, bild.width(), bild.height()), bild);
        gut = p.end();
        break;
    }
    }
    if (!gut) {
        datei.cancelWriting();
        return QStringLiteral("Das Bild konnte nicht geschrieben werden.");
    }
    if (!datei.commit())
        return datei.errorString();
    // An empty text means success.
    return {};
}

} // namespace vorlenz
