#include "app/FileCommands.h"

#include "app/AppContext.h"
#include "app/Aenderungen.h"
#include "app/MainCommands.h"
#include "app/ModellInfo.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/ObjectStream.h"
#include "simulation/NumerikSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlenz {

namespace {

constexpr const char* TextUeberschreiben = "Aktuelles Modell überschreiben?";
constexpr const char* TextNichtGeoeffnet = "Datei kann nicht geöffnet werden!";
constexpr const char* TextUnbekannt = "Unbekanntes Datenformat!";

// Closes a file descriptor when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports the result; the handle is empty afterwards.
    int Close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool LiesDatei(const std::string& pfad, std::vector<std::uint8_t>& daten)
{
    FileHandle file(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return false;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Read straight into the buffer; a file that changes size meanwhile is read to its end.
    daten.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t gelesen = 0;
    for (;;) {
        if (gelesen == daten.size())
            daten.resize(daten.size() * 2);
        const ssize_t n = ::read(file.Get(), daten.data() + gelesen, daten.size() - gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            daten.resize(gelesen);
            return true;
        }
        gelesen += static_cast<std::size_t>(n);
    }
}

bool SchreibeAlles(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a save writes to: the target itself, or the file a symbolic link names, so that the
// link stays a link.
std::string Schreibziel(const std::string& pfad)
{
    struct stat st {};
    if (::lstat(pfad.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return pfad;
    char* echt = ::realpath(pfad.c_str(), nullptr);
    if (!echt)
        return pfad;
    std::string ergebnis = echt;
    std::free(echt);
    return ergebnis;
}

std::string SystemMeldung(const std::string& pfad, int fehler)
{
    return "Datei " + pfad + " kann nicht gespeichert werden.\n\r" + std::strerror(fehler);
}

std::string NameOhneVerzeichnis(const std::string& pfad)
{
    const auto schraegstrich = pfad.find_last_of('/');
    return schraegstrich == std::string::npos ? pfad : pfad.substr(schraegstrich + 1);
}

bool DateiExistiert(const std::string& pfad)
{
    struct stat st {};
    return ::lstat(pfad.c_str(), &st) == 0;
}

void ZeigeFehler(AppContext& ctx, const std::string& text)
{
    ctx.Messages.MessageDlg(text, platform::TMsgDlgType::mtError, platform::mbOK);
}

bool Schreibe(AppContext& ctx, const std::string& pfad)
{
    platform::TWriter writer;
    SchreibeModell(writer, *ctx.Objekte, *ctx.Numerik, ctx.ModellInfo, ctx.Originalnamen);
    const std::string fehler = SchreibeDateiSicher(pfad, writer.Bytes());
    if (!fehler.empty()) {
        ZeigeFehler(ctx, fehler);
        return false;
    }
    return true;
}

} // namespace

std::string LadeFehlerText(TLadeFehler fehler)
{
    switch (fehler) {
    case TLadeFehler::Keiner:
        return {};
    case TLadeFehler::DateiNichtGeoeffnet:
        return TextNichtGeoeffnet;
    case TLadeFehler::FalscheKennung:
    case TLadeFehler::Objektteil:
    case TLadeFehler::Numerik:
        break;
    }
    return TextUnbekannt;
}

TLadeFehler LeseModell(platform::TReader& reader, tObjektListe& liste, NumerikSettings& numerik,
                       std::vector<std::string>& info, TOriginalnamen* namen)
{
    try {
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
    if (namen)
        LadeOriginalnamen(*namen, reader);
    return TLadeFehler::Keiner;
}

TLadeFehler LadeModellDatei(const std::string& pfad, tObjektListe& liste, NumerikSettings& numerik,
                            std::vector<std::string>& info, TOriginalnamen* namen)
{
    std::vector<std::uint8_t> daten;
    try {
        if (!LiesDatei(pfad, daten))
            return TLadeFehler::DateiNichtGeoeffnet;
    } catch (const std::bad_alloc&) {
        // A file too large to hold in memory is no model this program could have written.
        return TLadeFehler::DateiNichtGeoeffnet;
    }
    platform::TReader reader(std::move(daten));
    return LeseModell(reader, liste, numerik, info, namen);
}

void SchreibeModell(platform::TWriter& writer, tObjektListe& liste, const NumerikSettings& numerik,
                    const std::vector<std::string>& info, const TOriginalnamen& namen)
{
    writer.WriteInteger(ModellDateiKennung);
    liste.Speichere(writer);
    numerik.Speichere(writer);
    SpeichereModellInfo(info, writer);
    SpeichereOriginalnamen(namen, writer);
}

std::string SchreibeDateiSicher(const std::string& pfad, const std::vector<std::uint8_t>& bytes)
{
    const std::string ziel = Schreibziel(pfad);
    const auto schraegstrich = ziel.find_last_of('/');
    const std::string verzeichnis = schraegstrich == std::string::npos ? "." : ziel.substr(0, schraegstrich + 1);
    std::string temp = (schraegstrich == std::string::npos ? std::string("./") : verzeichnis) + "." +
                       NameOhneVerzeichnis(ziel) + ".XXXXXX";

    FileHandle file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.Get() < 0)
        return SystemMeldung(pfad, errno);

    // The new file gets the permissions of the one it replaces, or those a newly created file
    // would get.
    mode_t modus = 0;
    struct stat st {};
    if (::stat(ziel.c_str(), &st) == 0) {
        modus = st.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        modus = 0666 & ~maske;
    }

    int fehler = 0;
    if (::fchmod(file.Get(), modus) != 0 || !SchreibeAlles(file.Get(), bytes.data(), bytes.size()) ||
        ::fsync(file.Get()) != 0)
        fehler = errno;
    if (file.Close() != 0 && fehler == 0)
        fehler = errno;
    if (fehler == 0 && ::rename(temp.c_str(), ziel.c_str()) != 0)
        fehler = errno;
    if (fehler != 0) {
        ::unlink(temp.c_str());
        return SystemMeldung(pfad, fehler);
    }
    // Make the rename itself durable; a failure here no longer endangers the old or new content.
    FileHandle dir(::open(verzeichnis.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return {};
}

void FileOpen(AppContext& ctx, HauptfensterPort& fenster)
{
    if (ctx.ModellGeaendert &&
        ctx.Messages.MessageDlg(TextUeberschreiben, platform::TMsgDlgType::mtConfirmation, platform::mbOKCancel) !=
            platform::TModalResult::mrOk)
        return;
    std::string pfad;
    if (!fenster.OeffnenDialog(pfad))
        return;

    ctx.Objekte->LoescheAlle();
    fenster.EditorNeuzeichnen();

    // The settings and the information are read into copies so that a failure before them leaves
    // the previous ones in place while a failure inside the settings keeps what was read.
    NumerikSettings numerik = *ctx.Numerik;
    std::vector<std::string> info = ctx.ModellInfo;
    TOriginalnamen namen;
    const TLadeFehler fehler = LadeModellDatei(pfad, *ctx.Objekte, numerik, info, &namen);
    ctx.Originalnamen = std::move(namen);
    if (fehler != TLadeFehler::Keiner)
        ZeigeFehler(ctx, LadeFehlerText(fehler));
    switch (fehler) {
    case TLadeFehler::Keiner:
        *ctx.Numerik = numerik;
        ctx.ModellInfo = std::move(info);
        ctx.Dateiname = pfad;
        ctx.ModellGeaendert = false;
        ctx.HatDateiname = true;
        break;
    case TLadeFehler::DateiNichtGeoeffnet:
        ctx.Dateiname.clear();
        ctx.HatDateiname = false;
        break;
    case TLadeFehler::FalscheKennung:
    case TLadeFehler::Objektteil:
        ctx.Dateiname.clear();
        ctx.HatDateiname = false;
        ctx.ModellGeaendert = false;
        break;
    case TLadeFehler::Numerik:
        *ctx.Numerik = numerik;
        ctx.Dateiname = pfad;
        ctx.HatDateiname = true;
        ctx.ModellGeaendert = false;
        break;
    }
    BeginneVerlauf(ctx);
    fenster.EditorNeuzeichnen();
}

bool FileSave(AppContext& ctx, HauptfensterPort& fenster)
{
    if (!ctx.HatDateiname)
        return FileSaveAs(ctx, fenster);
    if (!Schreibe(ctx, ctx.Dateiname))
        return false;
    MerkeGespeichert(ctx);
    ctx.ModellGeaendert = false;
    return true;
}

bool FileSaveAs(AppContext& ctx, HauptfensterPort& fenster)
{
    std::string pfad;
    if (!fenster.SpeichernDialog(pfad))
        return false;
    if (DateiExistiert(pfad) &&
        ctx.Messages.MessageDlg("Wollen Sie " + NameOhneVerzeichnis(pfad) + " wirklich überschreiben?",
                                platform::TMsgDlgType::mtWarning, platform::mbYesNo) != platform::TModalResult::mrYes)
        return false;
    if (!Schreibe(ctx, pfad))
        return false;
    ctx.Dateiname = pfad;
    ctx.HatDateiname = true;
    MerkeGespeichert(ctx);
    ctx.ModellGeaendert = false;
    return true;
}

} // namespace vorlenz
