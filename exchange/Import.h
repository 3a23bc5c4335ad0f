#pragma once
// Import of models from other tools into this program's object list, and what the import tells
// the user: the original names of the variables and a short report of what was translated.

#include "exchange/Quellmodell.h"
#include "model/Originalnamen.h"

#include <set>
#include <string>
#include <vector>

namespace vorlenz {
class tObjektListe;
struct NumerikSettings;
} // namespace vorlenz

namespace vorlenz::exchange {

struct TImport {
    TOriginalnamen Namen;             // every source variable's object and its original name
    std::vector<std::string> Bericht; // German lines: what was translated or expanded
    bool RungeKutta = false;          // the source's integration method
};

// The file formats by their extension: .xmile/.stmx/.itmx, .mdl; anything else is none.
enum class TFormat { Keines, Xmile, Mdl };
TFormat FormatVon(const std::string& Pfad);

// Builds the objects of Quelle into Liste (which must be empty) and sets the times. On failure
// returns false with a German message in Fehler and leaves Liste empty.
bool BaueModell(TQuellModell& Quelle, tObjektListe& Liste, NumerikSettings& Numerik, TImport& Ergebnis,
                std::string& Fehler);

// Reads the file at Pfad in its format and builds it as BaueModell does. Files larger than
// 64 MiB are refused.
bool ImportiereDatei(const std::string& Pfad, tObjektListe& Liste, NumerikSettings& Numerik, TImport& Ergebnis,
                     std::string& Fehler);

// The same from the file's content.
bool ImportiereText(std::string_view Inhalt, TFormat Format, tObjektListe& Liste, NumerikSettings& Numerik,
                    TImport& Ergebnis, std::string& Fehler);

// A valid, unique object name for a source name: letters, digits and "_" only, starting with a
// letter, at most 32 characters, different (as the equation language compares names) from every
// name in Vergeben and from every built-in. The result is added to Vergeben (upper-cased).
std::string GueltigerName(std::string_view Original, std::set<std::string>& Vergeben);

} // namespace vorlenz::exchange
