#pragma once
// Export of a model to the XML exchange format (XMILE 1.0): variables with their original names
// where the model has them, equations translated from this program's language, the diagram's
// places, the time settings and the integration method.

#include "model/Originalnamen.h"

#include <string>

namespace vorlenz {
class tObjektListe;
struct NumerikSettings;
} // namespace vorlenz

namespace vorlenz::exchange {

// The document as text. False and a German message when an equation cannot be translated.
bool ExportiereXmile(const tObjektListe& Liste, const NumerikSettings& Numerik, const TOriginalnamen& Namen,
                     const std::string& Titel, std::string& Xml, std::string& Fehler);

} // namespace vorlenz::exchange
