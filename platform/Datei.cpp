#include "platform/Datei.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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
    // Gives the descriptor up to another owner.
    void Release() { fd_ = -1; }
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

// Reads up to `size` bytes, fewer only at the end of the file. Returns the count or -1.
ssize_t LiesVoll(int fd, std::uint8_t* data, std::size_t size)
{
    std::size_t gelesen = 0;
    while (gelesen < size) {
        const ssize_t n = ::read(fd, data + gelesen, size - gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(gelesen);
}

bool SchreibeAlles(int fd, const std::uint8_t* data, std::size_t size, off_t ab)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, ab);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data += n;
        ab += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a write goes to: the target itself, or the file a symbolic link names, so that the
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

std::string Verzeichnis(const std::string& pfad)
{
    const auto schraegstrich = pfad.find_last_of('/');
    if (schraegstrich == std::string::npos)
        return ".";
    return schraegstrich == 0 ? "/" : pfad.substr(0, schraegstrich);
}

// The group a new file in `verzeichnis` gets.
gid_t NeueGruppe(const std::string& verzeichnis)
{
    struct stat st {};
    if (::stat(verzeichnis.c_str(), &st) == 0 && (st.st_mode & S_ISGID))
        return st.st_gid;
    return ::getegid();
}

// Renaming a new file over the target would cut its further hard links or give it our owner.
bool UmbenennenVeraendert(const struct stat& ziel, const std::string& verzeichnis)
{
    return ziel.st_nlink > 1 || ziel.st_uid != ::geteuid() || ziel.st_gid != NeueGruppe(verzeichnis);
}

int Ersetze(const std::string& ziel, const std::vector<std::uint8_t>& bytes, mode_t modus)
{
    const std::string verzeichnis = Verzeichnis(ziel);
    const auto schraegstrich = ziel.find_last_of('/');
    const std::string name = schraegstrich == std::string::npos ? ziel : ziel.substr(schraegstrich + 1);
    std::string temp = verzeichnis + "/." + name + ".XXXXXX";

    FileHandle file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.Get() < 0)
        return errno;
    int fehler = 0;
    if (::fchmod(file.Get(), modus) != 0 || !SchreibeAlles(file.Get(), bytes.data(), bytes.size(), 0) ||
        ::fsync(file.Get()) != 0)
        fehler = errno;
    if (file.Close() != 0 && fehler == 0)
        fehler = errno;
    if (fehler == 0 && ::rename(temp.c_str(), ziel.c_str()) != 0)
        fehler = errno;
    if (fehler != 0) {
        ::unlink(temp.c_str());
        return fehler;
    }
    // Make the rename itself durable; a failure here no longer endangers the old or new content.
    FileHandle dir(::open(verzeichnis.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return 0;
}

// Puts `inhalt` into the open file from its start and cuts it to that length.
bool SchreibeInhalt(int fd, const std::vector<std::uint8_t>& inhalt)
{
    return SchreibeAlles(fd, inhalt.data(), inhalt.size(), 0) &&
           ::ftruncate(fd, static_cast<off_t>(inhalt.size())) == 0 && ::fsync(fd) == 0;
}

// A device or a pipe (standard output, for example) is written from where it stands.
int SchreibeInGeraet(const std::string& ziel, const std::vector<std::uint8_t>& bytes)
{
    FileHandle file(::open(ziel.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno;
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const ssize_t n = ::write(file.Get(), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return file.Close() == 0 ? 0 : errno;
}

int UeberschreibeAnOrt(const std::string& ziel, const std::vector<std::uint8_t>& bytes)
{
    FileHandle file(::open(ziel.c_str(), O_RDWR | O_CLOEXEC));
    if (file.Get() < 0)
        return errno;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        return errno;
    // The old content is kept aside, so that a write that fails half-way can be undone.
    std::vector<std::uint8_t> alt;
    try {
        alt.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    const ssize_t gelesen = LiesVoll(file.Get(), alt.data(), alt.size());
    if (gelesen < 0)
        return errno;
    alt.resize(static_cast<std::size_t>(gelesen));
    // Reserving the blocks first turns a full disk into an error before anything is overwritten.
    if (bytes.size() > alt.size()) {
        const int r = ::posix_fallocate(file.Get(), 0, static_cast<off_t>(bytes.size()));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL)
            return r;
    }
    if (SchreibeInhalt(file.Get(), bytes))
        return 0;
    const int fehler = errno;
    SchreibeInhalt(file.Get(), alt);
    return fehler;
}

} // namespace

std::string Fehlergrund(int fehlernummer)
{
    switch (fehlernummer) {
    case ENOENT:
        return "Die Datei oder der Ordner existiert nicht.";
    case EACCES:
    case EPERM:
        return "Keine Berechtigung.";
    case ENOSPC:
    case EDQUOT:
        return "Kein Platz mehr auf dem Datenträger.";
    case EFBIG:
        return "Die Datei ist zu groß.";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt.";
    case EISDIR:
        return "Das ist ein Ordner.";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Ordner.";
    case ENAMETOOLONG:
        return "Der Name ist zu lang.";
    case ELOOP:
        return "Zu viele symbolische Verknüpfungen.";
    case EIO:
        return "Ein- oder Ausgabefehler des Datenträgers.";
    case ENOMEM:
        return "Nicht genug Speicher.";
    case EPIPE:
        return "Der Empfänger der Ausgabe ist nicht mehr da.";
    case EMFILE:
    case ENFILE:
        return "Zu viele offene Dateien.";
    case EBUSY:
    case ETXTBSY:
        return "Die Datei wird gerade benutzt.";
    default:
        break;
    }
    return "Systemfehler " + std::to_string(fehlernummer) + " (" + std::strerror(fehlernummer) + ").";
}

TOffeneDatei::~TOffeneDatei()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t TOffeneDatei::Lies(std::uint8_t* data, std::size_t size)
{
    const ssize_t n = LiesVoll(fd_, data, size);
    if (n < 0) {
        fehlernummer_ = errno;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

namespace {

// Opens the file and reads and checks its beginning (into `daten`). A regular file that passes
// is left open in `datei`, with its size.
TLeseErgebnis OeffneUndPruefe(const std::string& pfad, std::size_t grenze, std::size_t anfangLaenge,
                              const AnfangPruefung& anfangPasst, std::vector<std::uint8_t>& daten,
                              std::unique_ptr<TOffeneDatei>& datei, int& pipe)
{
    daten.clear();
    datei.reset();
    pipe = -1;
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {TLesen::NichtGeoeffnet, errno};
    FileHandle file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {TLesen::NichtGeoeffnet, errno};
    if (S_ISDIR(st.st_mode))
        return {TLesen::NichtGeoeffnet, EISDIR};

    daten.resize(std::min(anfangLaenge, grenze));
    const ssize_t n = LiesVoll(fd, daten.data(), daten.size());
    if (n < 0)
        return {TLesen::NichtGeoeffnet, errno};
    daten.resize(static_cast<std::size_t>(n));
    if (anfangPasst && !anfangPasst(daten))
        return {TLesen::FalscherAnfang, 0};
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > grenze)
        return {TLesen::ZuGross, 0};
    // An empty regular file may still be a special file that reads like a pipe (/proc).
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        datei = std::make_unique<TOffeneDatei>(fd, static_cast<std::size_t>(st.st_size));
        file.Release();
    } else {
        pipe = fd;
        file.Release();
    }
    return {TLesen::Gelesen, 0};
}

// Reads the rest of a pipe in growing pieces, never holding more than `grenze` bytes.
TLeseErgebnis LiesRohrZuEnde(int fd, std::size_t grenze, std::vector<std::uint8_t>& daten)
{
    FileHandle file(fd);
    std::size_t gelesen = daten.size();
    std::size_t stueck = std::size_t{64} * 1024;
    for (;;) {
        const std::size_t ziel = std::min(grenze + 1, std::max(gelesen + stueck, gelesen + 1));
        daten.resize(ziel);
        const ssize_t m = LiesVoll(fd, daten.data() + gelesen, ziel - gelesen);
        if (m < 0)
            return {TLesen::NichtGeoeffnet, errno};
        gelesen += static_cast<std::size_t>(m);
        if (gelesen > grenze)
            return {TLesen::ZuGross, 0};
        if (gelesen < ziel)
            break;
        stueck = std::min(gelesen, grenze);
    }
    daten.resize(gelesen);
    return {TLesen::Gelesen, 0};
}

// Reads the rest of a regular file into `daten` with one allocation of its size and without
// filling that first; one byte more is asked for to see its end, should it have grown.
TLeseErgebnis LiesDateiZuEnde(TOffeneDatei& datei, std::size_t grenze, std::vector<std::uint8_t>& daten)
{
    std::array<std::uint8_t, 64 * 1024> puffer;
    daten.reserve(std::min(grenze, datei.Groesse()) + 1);
    for (;;) {
        const std::size_t n = datei.Lies(puffer.data(), puffer.size());
        if (datei.Fehlernummer() != 0)
            return {TLesen::NichtGeoeffnet, datei.Fehlernummer()};
        if (n == 0)
            break;
        if (n > grenze - std::min(grenze, daten.size()))
            return {TLesen::ZuGross, 0};
        daten.insert(daten.end(), puffer.data(), puffer.data() + n);
        if (n < puffer.size())
            break;
    }
    return {TLesen::Gelesen, 0};
}

} // namespace

TLeseErgebnis OeffneDateiBegrenzt(const std::string& pfad, std::size_t grenze, std::size_t anfangLaenge,
                                  const AnfangPruefung& anfangPasst, std::vector<std::uint8_t>& daten,
                                  std::unique_ptr<TOffeneDatei>& datei)
{
    int pipe = -1;
    try {
        const TLeseErgebnis e = OeffneUndPruefe(pfad, grenze, anfangLaenge, anfangPasst, daten, datei, pipe);
        if (e.Ergebnis != TLesen::Gelesen || pipe < 0)
            return e;
        return LiesRohrZuEnde(pipe, grenze, daten);
    } catch (const std::bad_alloc&) {
        datei.reset();
        return {TLesen::ZuGross, 0};
    }
}

TLeseErgebnis LiesDateiBegrenzt(const std::string& pfad, std::size_t grenze, std::size_t anfangLaenge,
                                const AnfangPruefung& anfangPasst, std::vector<std::uint8_t>& daten)
{
    std::unique_ptr<TOffeneDatei> datei;
    const TLeseErgebnis e = OeffneDateiBegrenzt(pfad, grenze, anfangLaenge, anfangPasst, daten, datei);
    if (e.Ergebnis != TLesen::Gelesen || !datei)
        return e;
    try {
        return LiesDateiZuEnde(*datei, grenze, daten);
    } catch (const std::bad_alloc&) {
        return {TLesen::ZuGross, 0};
    }
}

bool Schreibgeschuetzt(const std::string& pfad)
{
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::access(pfad.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

int SchreibeDateiGanz(const std::string& pfad, const std::vector<std::uint8_t>& bytes)
{
    const std::string ziel = Schreibziel(pfad);
    struct stat st {};
    if (::stat(ziel.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        // A new file gets the permissions any newly created file would get.
        const mode_t maske = ::umask(0);
        ::umask(maske);
        return Ersetze(ziel, bytes, 0666 & ~maske);
    }
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return SchreibeInGeraet(ziel, bytes); // a device or pipe cannot be replaced, only written
    if (Schreibgeschuetzt(ziel))
        return EACCES;
    if (UmbenennenVeraendert(st, Verzeichnis(ziel)))
        return UeberschreibeAnOrt(ziel, bytes);
    const int fehler = Ersetze(ziel, bytes, st.st_mode & 07777);
    if (fehler == EACCES || fehler == EPERM || fehler == EROFS)
        return UeberschreibeAnOrt(ziel, bytes);
    return fehler;
}

} // namespace platform
