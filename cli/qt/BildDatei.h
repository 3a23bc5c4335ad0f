#pragma once
// Writing a picture of render and plot: encoded in memory, then written whole or not at all, so
// that a full disk never leaves a cut picture in place of the old one.

#include <iosfwd>
#include <string>

class QImage;

namespace vorlenz::cli {

// Writes `bild` as PNG to `pfad`. On failure tells why on `err` (in German) and returns false.
bool SchreibePng(const QImage& bild, const std::string& pfad, std::ostream& err);

} // namespace vorlenz::cli
