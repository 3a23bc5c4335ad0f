#pragma once
// A picture of the whole model for other documents: PNG, SVG or PDF, drawn by the same routines
// as the editor's drawing area, without selection marks, at the model's own size.

#include <QImage>
#include <QString>

#include <optional>

namespace vorlenz {

class tObjektListe;

enum class TBildFormat { Png, Svg, Pdf };

// The format a file name asks for by its suffix (letter case aside); none for other suffixes.
std::optional<TBildFormat> BildFormatVon(const QString& pfad);

// The model drawn on a white picture reaching 20 pixels beyond its outermost object.
QImage ModellBild(tObjektListe& objekte);

// Writes the picture in the format of the file's suffix, whole or not at all. Returns an empty
// text on success, otherwise what went wrong.
QString SchreibeModellbild(tObjektListe& objekte, const QString& pfad);

} // namespace vorlenz
