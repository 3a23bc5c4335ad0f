#pragma once
// The file commands of the main window ("Öffnen...", "Speichern", "Speichern Unter...") and the
// model file as a whole: magic number, object section, numerical settings, model information.
//
// Reading never trusts the file (every count, length and index is checked, a damaged file ends in
// "Unbekanntes Datenformat!"). Saving writes a temporary file beside the target, flushes it to
// disk and only then renames it over the target, so a failing save leaves the old file intact.

#include "model/Originalnamen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class TReader;
class TWriter;
} // namespace platform

namespace vorlenz {

class AppContext;
class HauptfensterPort;
class tObjektListe;
struct NumerikSettings;

// The first item of every model file.
constexpr std::int32_t ModellDateiKennung = 3035401;

// Where reading a model file stopped.
enum class TLadeFehler {
    Keiner,
    DateiNichtGeoeffnet, // the file cannot be opened or read
    FalscheKennung,      // wrong or missing magic number
    Objektteil,          // read error in the object section; the list is as before
    Numerik,             // read error in the numerical settings; the objects are loaded
};

// The message a failed read gives: "Datei kann nicht geöffnet werden!" (followed by the reason
// when the system's error number is given) or "Unbekanntes Datenformat!"; empty for Keiner.
std::string LadeFehlerText(TLadeFehler fehler, int fehlernummer = 0);

// Reads a whole model file, from its magic number on.
// The objects are appended to `liste`; the settings read replace those in `numerik` one by one;
// the information replaces `info` (a read error inside the information ends it quietly). What is
// left on an error is described at TLadeFehler.
// `namen`, when given, receives the original names of an imported model (empty for any other).
TLadeFehler LeseModell(platform::TReader& reader, tObjektListe& liste, NumerikSettings& numerik,
                       std::vector<std::string>& info, TOriginalnamen* namen = nullptr);

// As LeseModell, from the file `pfad` (a regular file or a pipe such as /dev/stdin). The magic
// number is checked before the rest is read, and a file larger than any model ends in the read
// error. `fehlernummer`, if given, receives the system's reason for DateiNichtGeoeffnet.
TLadeFehler LadeModellDatei(const std::string& pfad, tObjektListe& liste, NumerikSettings& numerik,
                            std::vector<std::string>& info, int* fehlernummer = nullptr,
                            TOriginalnamen* namen = nullptr);

// Reads a model file of any kind the program opens: a model of another tool (known by its
// extension) is imported with its original names, any other file read as a model file. Returns an
// empty text on success, otherwise the message (UTF-8); the objects read so far may stay then.
std::string LadeBeliebigesModell(const std::string& pfad, tObjektListe& liste, NumerikSettings& numerik,
                                 std::vector<std::string>& info, TOriginalnamen& namen);

// The bytes of the model file: magic number, objects, settings, information, and the original
// names of an imported model when there are any.
void SchreibeModell(platform::TWriter& writer, tObjektListe& liste, const NumerikSettings& numerik,
                    const std::vector<std::string>& info, const TOriginalnamen& namen = {});

// Writes `bytes` to `pfad` whole or not at all (platform::SchreibeDateiGanz). Returns an empty
// text on success, otherwise the message with the reason in German (the target is then as before).
std::string SchreibeDateiSicher(const std::string& pfad, const std::vector<std::uint8_t>& bytes);

// "&Öffnen...": asks before unsaved changes are thrown away, shows the open dialog, empties the
// model and reads the chosen file. A model of another tool (.xmile, .stmx, .itmx, .mdl) is
// imported: it opens without a file name and the import's report is shown. Every failure is reported and leaves the state the main window
// describes for it (no file name after a failure before the settings, so that no later save
// overwrites the file with the emptied model).
void FileOpen(AppContext& ctx, HauptfensterPort& fenster);

// "Exportieren > XMILE...": writes the model in the XML exchange format to `pfad`; a failure is
// shown and leaves no file. Returns true when the file was written.
bool XmileExportieren(AppContext& ctx, const std::string& pfad);

// "&Speichern": writes the model to its file, or asks for a name first when it has none. Returns
// true when the file was written. A failing write shows the system's message and changes neither
// the model nor the flags.
bool FileSave(AppContext& ctx, HauptfensterPort& fenster);

// "Speichern &Unter...": asks for a name (and before overwriting an existing file), then writes.
// The model takes the new name only when the write succeeded.
bool FileSaveAs(AppContext& ctx, HauptfensterPort& fenster);

} // namespace vorlenz
