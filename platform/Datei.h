#pragma once
// Whole files in and out, without Qt: a read that is bounded and checks the beginning before it
// reads on, a write that leaves either the old or the new content and never a mix, and German
// reasons for what the system reports.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Why a file operation failed, from the system's error number, in German ("Keine Berechtigung.").
std::string Fehlergrund(int fehlernummer);

enum class TLesen {
    Gelesen,
    NichtGeoeffnet, // the file cannot be opened or read (Fehlernummer tells why)
    FalscherAnfang, // the first bytes are not what the caller expects
    ZuGross,        // more than the limit
};

struct TLeseErgebnis {
    TLesen Ergebnis = TLesen::Gelesen;
    int Fehlernummer = 0;
};

// Tells from the first bytes whether the file is worth reading on.
using AnfangPruefung = std::function<bool(const std::vector<std::uint8_t>& anfang)>;

// Reads the file `pfad` piece by piece into `daten`: a regular file, or a pipe such as /dev/stdin.
// The first `anfangLaenge` bytes (fewer if the file is shorter) go to `anfangPasst` before anything
// else is read, and no more than `grenze` bytes are ever held.
TLeseErgebnis LiesDateiBegrenzt(const std::string& pfad, std::size_t grenze, std::size_t anfangLaenge,
                                const AnfangPruefung& anfangPasst, std::vector<std::uint8_t>& daten);

// A regular file left open for reading on from where its beginning ended.
class TOffeneDatei {
public:
    TOffeneDatei(int fd, std::size_t groesse) : fd_(fd), groesse_(groesse) {}
    ~TOffeneDatei();
    TOffeneDatei(const TOffeneDatei&) = delete;
    TOffeneDatei& operator=(const TOffeneDatei&) = delete;

    // The size when it was opened.
    std::size_t Groesse() const { return groesse_; }
    // Up to `size` further bytes; fewer only at the end or after a failure (Fehlernummer).
    std::size_t Lies(std::uint8_t* data, std::size_t size);
    int Fehlernummer() const { return fehlernummer_; }

private:
    int fd_;
    std::size_t groesse_;
    int fehlernummer_ = 0;
};

// As LiesDateiBegrenzt, with the same checks and results, except that a regular file is not read
// beyond its beginning (in `daten`) but handed over open in `datei`, for a reader that goes through
// it piece by piece instead of holding it whole. Anything else (a pipe) is read whole into
// `daten`, and `datei` stays empty.
TLeseErgebnis OeffneDateiBegrenzt(const std::string& pfad, std::size_t grenze, std::size_t anfangLaenge,
                                  const AnfangPruefung& anfangPasst, std::vector<std::uint8_t>& daten,
                                  std::unique_ptr<TOffeneDatei>& datei);

// A file that exists and must not be written: no write permission for us, or no write bit at all
// (also for the superuser, who would otherwise replace it without a word).
bool Schreibgeschuetzt(const std::string& pfad);

// Writes `bytes` to `pfad` whole or not at all and returns 0, or the system's error number with
// the old content (if any) in place. A symbolic link is followed and stays a link. The new
// content goes into a temporary file beside the target that is flushed and renamed over it; where
// a rename would lose something (the target has further hard links or another owner or group) or
// is impossible (a writable file in a folder we may not write), the file is overwritten in place
// after its space has been reserved, and its old content is put back if writing fails.
// A read-only target (Schreibgeschuetzt) is refused with EACCES.
int SchreibeDateiGanz(const std::string& pfad, const std::vector<std::uint8_t>& bytes);

} // namespace platform
