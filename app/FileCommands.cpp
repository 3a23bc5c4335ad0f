/*
 * Reads and writes the model file and carries out the open, save and save-as commands on the
 * shared context. Loading goes from LadeModellDatei to LeseModell, which reads the magic number,
 * objects, numerical settings, information and original names in that order; SchreibeModell writes
 * the same order, so the two must change together. Files whose extension exchange::FormatVon
 * recognises take the import path instead. The commands keep the context's file name, modified
 * mark and undo history in step: every open restarts the history, and a successful write calls
 * MerkeGespeichert before the mark is cleared.
 */
#include "app/FileCommands.h"

#include "app/AppContext.h"
#include "app/Aenderungen.h"
#include "app/MainCommands.h"
#include "app/ModellInfo.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "model/ObjektListe.h"
#include "model/Objektspeicher.h"
#include "platform/Datei.h"
#include "platform/Messages.h"
#include "platform/ObjectStream.h"
#include "simulation/NumerikSettings.h"

#include <sys/stat.h>

namespace vorlenz {

namespace {

constexpr const char* TextNichtGeoeffnet = "Datei kann nicht geöffnet werden!";
// The one message for damage inside a file, whichever section failed.
constexpr const char* TextUnbekannt = "Unbekanntes Datenformat!";

// No model this program writes comes near this size; reading stops here instead of filling the
// memory with whatever file was chosen.
constexpr std::size_t MaxModellGroesse = std::size_t{256} * 1024 * 1024;

// Tag and four bytes: the magic number as the first value of every model file.
constexpr std::size_t KennungLaenge = 5;

// The check that OeffneDateiBegrenzt applies to the first KennungLaenge bytes; a buffer too short
// to hold the integer raises EReadError, which counts as a mismatch instead of escaping.
bool KennungPasst(const std::vector<std::uint8_t>& anfang)
{
    platform::TReader reader(anfang.data(), anfang.size());
    try {
        return reader.ReadInteger() == ModellDateiKennung;
    } catch (const platform::EReadError&) {
        return false;
    }
}

std::string SystemMeldung(const std::string& pfad, int fehler)
{
    return "Datei " + pfad + " kann nicht gespeichert werden.\n\r" + platform::Fehlergrund(fehler);
}

std::string NameOhneVerzeichnis(const std::string& pfad)
{
    // Only '/' separates directories here; for example "a/b/m.vlz" gives "m.vlz", and a path
    // without a slash is returned whole.
    const auto schraegstrich = pfad.find_last_of('/');
    return schraegstrich == std::string::npos ? pfad : pfad.substr(schraegstrich + 1);
}

bool DateiExistiert(const std::string& pfad)
{
    struct stat st {};
    // lstat does not follow a symbolic link, so even a dangling link counts as existing and
    // triggers the overwrite question.
    return ::lstat(pfad.c_str(), &st) == 0;
}

void ZeigeFehler(AppContext& ctx, const std::string& text)
{
    ctx.Messages.MessageDlg(text, platform::TMsgDlgType::mtError, platform::mbOK);
}

bool Schreibe(AppContext& ctx, const std::string& pfad)
{
    // The whole model, original names included, is serialised in memory first; the disk is touched
    // only once the bytes are complete.
    platform::TWriter writer;
    SchreibeModell(writer, *ctx.Objekte, *ctx.Numerik, ctx.ModellInfo, ctx.Originalnamen);
    const std::string fehler = SchreibeDateiSicher(pfad, writer.Bytes());
    if (!fehler.empty()) {
        ZeigeFehler(ctx, fehler);
        return false;
    }
    return true;
}

// A model of another tool opens without a file name, so that saving asks for a model file, and
// counts as changed; a short report says what the import translated.
void Importiere(AppContext& ctx, HauptfensterPort& fenster, const std::string& pfad)
{
    // The settings go into a copy, so a failed import leaves ctx.Numerik untouched; they are taken
    // over only when ok.
    NumerikSettings numerik = *ctx.Numerik;
    exchange::TImport import;
    std::string fehler;
    const bool ok = exchange::ImportiereDatei(pfad, *ctx.Objekte, numerik, import, fehler);
    // The file name is cleared whether or not the import succeeds, so a later save asks for a path
    // instead of writing over the foreign file.
    ctx.Dateiname.clear();
    ctx.HatDateiname = false;
    // The original names are taken over even on failure, replacing those of the previous model.
    ctx.Originalnamen = std::move(import.Namen);
    if (ok) {
        *ctx.Numerik = numerik;
        // The information becomes an origin line followed by the import report; on failure the
        // previous information stays.
        ctx.ModellInfo = {"Importiert aus " + NameOhneVerzeichnis(pfad) + "."};
        ctx.ModellInfo.insert(ctx.ModellInfo.end(), import.Bericht.begin(), import.Bericht.end());
    }
    // The history restarts from the imported objects, so undo cannot return to the model from
    // before the open; the mark is then set explicitly, because the restart counts the state as
    // saved.
    BeginneVerlauf(ctx);
    ctx.Aenderungen.Setze(ok ? TMarke::Geaendert : TMarke::Unveraendert);
    fenster.EditorNeuzeichnen();
    if (!ok) {
        ZeigeFehler(ctx, fehler);
        return;
    }
    std::string bericht = "Das Modell wurde aus " + NameOhneVerzeichnis(pfad) + " importiert.";
    for (const std::string& z : import.Bericht)
        bericht += "\n" + z;
    ctx.Messages.MessageDlg(bericht, platform::TMsgDlgType::mtInformation, platform::mbOK);
}

} // namespace

bool XmileExportieren(AppContext& ctx, const std::string& pfad)
{
    const std::string name = NameOhneVerzeichnis(pfad);
    std::string xml, fehler;
    // The model name handed to the exporter is the file name without its last extension:
    // "modell.xmile" gives "modell", and a name without a dot gives npos, so substr keeps it
    // whole.
    if (!exchange::ExportiereXmile(*ctx.Objekte, *ctx.Numerik, ctx.Originalnamen, name.substr(0, name.find_last_of('.')),
                                   xml, fehler)) {
        ZeigeFehler(ctx, fehler);
        return false;
    }
    // The XML text is copied byte for byte into the buffer that SchreibeDateiSicher takes.
    fehler = SchreibeDateiSicher(pfad, std::vector<std::uint8_t>(xml.begin(), xml.end()));
    if (!fehler.empty()) {
        ZeigeFehler(ctx, fehler);
        return false;
    }
    return true;
}

std::string LadeFehlerText(TLadeFehler fehler, int fehlernummer)
{
    switch (fehler) {
    case TLadeFehler::Keiner:
        return {};
    case TLadeFehler::DateiNichtGeoeffnet:
        // Error number 0 means no system reason is known, so only the bare text is shown.
        if (fehlernummer != 0)
            return std::string(TextNichtGeoeffnet) + " " + platform::Fehlergrund(fehlernummer);
        return TextNichtGeoeffnet;
    case TLadeFehler::FalscheKennung:
    case TLadeFehler::Objektteil:
    case TLadeFehler::Numerik:
        // All the format errors fall through to the one unknown-format text.
        break;
    }
    return TextUnbekannt;
}

TLadeFehler LeseModell(platform::TReader& reader, tObjektListe& liste, NumerikSettings& numerik,
                       std::vector<std::string>& info, TOriginalnamen* namen)
{
    // Each section has its own try block, so the result names the section where reading stopped;
    // whatever the earlier sections put into liste or numerik stays.
    try {
        // The magic number is read first, so a foreign file is never parsed as objects.
        if (reader.ReadInteger() != ModellDateiKennung)
            return TLadeFehler::FalscheKennung;
    } catch (const platform::EReadError&) {
        return TLadeFehler::FalscheKennung;
    }
    try {
        liste.Lade(reader);
    } catch (const platform::EReadError&) {
        return TLadeFehler::Objektteil;
    }
    try {
        numerik.Lade(reader);
    } catch (const platform::EReadError&) {
        return TLadeFehler::Numerik;
    }
    LadeModellInfo(info, reader);
    // With namen null, the original-names section is left unread; Stelle in Aenderungen.cpp reads
    // undo states this way.
    if (namen)
        LadeOriginalnamen(*namen, reader);
    return TLadeFehler::Keiner;
}

TLadeFehler LadeModellDatei(const std::string& pfad, tObjektListe& liste, NumerikSettings& numerik,
                            std::vector<std::string>& info, int* fehlernummer, TOriginalnamen* namen)
{
    std::vector<std::uint8_t> daten;
    std::unique_ptr<platform::TOffeneDatei> datei;
    // The size is limited to MaxModellGroesse, and KennungPasst judges the first KennungLaenge
    // bytes; the result is either all bytes in daten, or a start in daten plus an open datei for
    // the rest.
    const platform::TLeseErgebnis gelesen =
        platform::OeffneDateiBegrenzt(pfad, MaxModellGroesse, KennungLaenge, KennungPasst, daten, datei);
    // The error number is handed out for every outcome, not only for NichtGeoeffnet.
    if (fehlernummer)
        *fehlernummer = gelesen.Fehlernummer;
    switch (gelesen.Ergebnis) {
    case platform::TLesen::Gelesen:
        break;
    case platform::TLesen::NichtGeoeffnet:
        return TLadeFehler::DateiNichtGeoeffnet;
    case platform::TLesen::FalscherAnfang:
        return TLadeFehler::FalscheKennung;
    // A file that is too large is reported as damage in the object section, so the user sees
    // "Unbekanntes Datenformat!".
    case platform::TLesen::ZuGross:
        return TLadeFehler::Objektteil;
    }
    // Without an open file, everything fits in daten and the reader works from memory.
    if (!datei) {
        platform::TReader reader(std::move(daten));
        return LeseModell(reader, liste, numerik, info, namen);
    }
    // A model file of many megabytes is read through a small window: taking it into memory whole
    // costs more than parsing it.
    objektspeicher::FuerGrossesModell(datei->Groesse());
    // The count is taken before reading, so a failed stream read can remove exactly the objects
    // this call appended and keep any earlier ones.
    const std::int32_t vorher = liste.Count();
    // The reader starts from the bytes already read and pulls further chunks through datei->Lies
    // as it needs them; Groesse is the total length it may consume.
    platform::TReader reader(std::move(daten), datei->Groesse(),
                             [&datei](std::uint8_t* ziel, std::size_t n) { return datei->Lies(ziel, n); });
    const TLadeFehler fehler = LeseModell(reader, liste, numerik, info, namen);
    // A failing Lies shows up as a read error inside some section, so only the file's own error
    // number tells it apart from a damaged format.
    if (datei->Fehlernummer() == 0)
        return fehler;
    // A file that cannot be read to its end is reported as one that cannot be opened, as when it
    // was read whole first, and nothing of it is kept.
    for (std::int32_t i = liste.Count() - 1; i >= vorher; --i)
        liste.Delete(i);
    if (fehlernummer)
        *fehlernummer = datei->Fehlernummer();
    return TLadeFehler::DateiNichtGeoeffnet;
}

std::string LadeBeliebigesModell(const std::string& pfad, tObjektListe& liste, NumerikSettings& numerik,
                                 std::vector<std::string>& info, TOriginalnamen& namen)
{
    // The extension decides the path; the import leaves info untouched and returns the message of
    // ImportiereDatei as it stands.
    if (exchange::FormatVon(pfad) != exchange::TFormat::Keines) {
        exchange::TImport import;
        std::string text;
        if (!exchange::ImportiereDatei(pfad, liste, numerik, import, text))
            return text;
        namen = std::move(import.Namen);
        return {};
    }
    int fehlernummer = 0;
    // fehlernummer carries the system's reason into LadeFehlerText, so an unreadable file gets it
    // appended.
    const TLadeFehler fehler = LadeModellDatei(pfad, liste, numerik, info, &fehlernummer, &namen);
    return fehler == TLadeFehler::Keiner ? std::string() : LadeFehlerText(fehler, fehlernummer);
}

void SchreibeModell(platform::TWriter& writer, tObjektListe& liste, const NumerikSettings& numerik,
                    const std::vector<std::string>& info, const TOriginalnamen& namen)
{
    // This order must match LeseModell: magic number, objects, settings, information, original
    // names.
    writer.WriteInteger(ModellDateiKennung);
    liste.Speichere(writer);
    numerik.Speichere(writer);
    SpeichereModellInfo(info, writer);
    SpeichereOriginalnamen(namen, writer);
}

std::string SchreibeDateiSicher(const std::string& pfad, const std::vector<std::uint8_t>& bytes)
{
    // SchreibeDateiGanz gives 0 on success, otherwise a system error number, which becomes the
    // German message.
    const int fehler = platform::SchreibeDateiGanz(pfad, bytes);
    return fehler == 0 ? std::string() : SystemMeldung(pfad, fehler);
}

void FileOpen(AppContext& ctx, HauptfensterPort& fenster)
{
    // FileSave is offered as the way to keep the changes; when the user cancels or that save
    // fails, the open stops before anything changes.
    if (FrageVorVerwerfen(ctx, [&] { return FileSave(ctx, fenster); }, TextNichtGesichert) == TVerwerfen::Abgebrochen)
        return;
    std::string pfad;
    if (!fenster.OeffnenDialog(pfad))
        return;

    // From here on, the old model is gone: the model windows are closed and the list emptied
    // before reading, so a failed read leaves an empty or partly filled list.
    fenster.ModellfensterSchliessen();
    ctx.Objekte->LoescheAlle();
    fenster.EditorNeuzeichnen();
    // Importiere takes care of the name, the history, the mark and its own messages.
    if (exchange::FormatVon(pfad) != exchange::TFormat::Keines) {
        Importiere(ctx, fenster, pfad);
        return;
    }

    // The settings and the information are read into copies so that a failure before them leaves
    // the previous ones in place while a failure inside the settings keeps what was read.
    NumerikSettings numerik = *ctx.Numerik;
    std::vector<std::string> info = ctx.ModellInfo;
    // namen starts empty and is taken over whatever the outcome, so the previous model's names
    // never survive an open.
    TOriginalnamen namen;
    int fehlernummer = 0;
    const TLadeFehler fehler = LadeModellDatei(pfad, *ctx.Objekte, numerik, info, &fehlernummer, &namen);
    ctx.Originalnamen = std::move(namen);
    // The message is shown before the state is settled, for every outcome except Keiner.
    if (fehler != TLadeFehler::Keiner)
        ZeigeFehler(ctx, LadeFehlerText(fehler, fehlernummer));
    switch (fehler) {
    case TLadeFehler::Keiner:
        *ctx.Numerik = numerik;
        ctx.ModellInfo = std::move(info);
        ctx.Dateiname = pfad;
        ctx.HatDateiname = true;
        ctx.Aenderungen.SetzeUnveraendert();
        break;
    // Unlike the format errors below, the modified mark is left as it was.
    case TLadeFehler::DateiNichtGeoeffnet:
        ctx.Dateiname.clear();
        ctx.HatDateiname = false;
        break;
    case TLadeFehler::FalscheKennung:
    case TLadeFehler::Objektteil:
        ctx.Dateiname.clear();
        ctx.HatDateiname = false;
        ctx.Aenderungen.SetzeUnveraendert();
        break;
    // The objects were read, so the file keeps its name; numerik holds the settings read before
    // the failure and replaces the old ones, while the information keeps its previous value.
    case TLadeFehler::Numerik:
        *ctx.Numerik = numerik;
        ctx.Dateiname = pfad;
        ctx.HatDateiname = true;
        ctx.Aenderungen.SetzeUnveraendert();
        break;
    }
    // The history restarts from whatever the list now holds, for every outcome, so undo never
    // reaches the emptied or previous model.
    BeginneVerlauf(ctx);
    fenster.EditorNeuzeichnen();
}

bool FileSave(AppContext& ctx, HauptfensterPort& fenster)
{
    if (!ctx.HatDateiname)
        return FileSaveAs(ctx, fenster);
    // A write-protected file is the user's decision: it is not replaced behind their back.
    if (platform::Schreibgeschuetzt(ctx.Dateiname)) {
        const std::string frage = "Die Datei " + NameOhneVerzeichnis(ctx.Dateiname) +
                                  " ist schreibgeschützt.\n\rUnter einem anderen Namen speichern?";
        // Any answer but yes cancels the save and returns false.
        if (ctx.Messages.MessageDlg(frage, platform::TMsgDlgType::mtWarning, platform::mbYesNo) !=
            platform::TModalResult::mrYes)
            return false;
        return FileSaveAs(ctx, fenster);
    }
    if (!Schreibe(ctx, ctx.Dateiname))
        return false;
    // MerkeGespeichert follows only a successful write, so the history marks as saved only a state
    // that reached the file.
    MerkeGespeichert(ctx);
    ctx.Aenderungen.SetzeUnveraendert();
    return true;
}

bool FileSaveAs(AppContext& ctx, HauptfensterPort& fenster)
{
    std::string pfad;
    if (!fenster.SpeichernDialog(pfad))
        return false;
    // A write-protected target is refused outright, while FileSave offers another name instead.
    if (platform::Schreibgeschuetzt(pfad)) {
        ZeigeFehler(ctx, "Die Datei " + NameOhneVerzeichnis(pfad) + " ist schreibgeschützt und wird nicht überschrieben.");
        return false;
    }
    // Only an explicit yes lets an existing file be replaced.
    if (DateiExistiert(pfad) &&
        ctx.Messages.MessageDlg("Wollen Sie " + NameOhneVerzeichnis(pfad) + " wirklich überschreiben?",
                                platform::TMsgDlgType::mtWarning, platform::mbYesNo) != platform::TModalResult::mrYes)
        return false;
    if (!Schreibe(ctx, pfad))
        return false;
    // The name is taken only after Schreibe succeeded, so a failed save-as keeps the previous
    // name.
    ctx.Dateiname = pfad;
    ctx.HatDateiname = true;
    MerkeGespeichert(ctx);
    ctx.Aenderungen.SetzeUnveraendert();
    return true;
}

} // namespace vorlenz
