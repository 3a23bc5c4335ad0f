/*
 * Writes, finds and removes recovery copies, each a pair of files named after a process number:
 * "wiederherstellung-<nummer>.vlz" holds the model and the ".name" file beside it holds its file
 * name. Sichere and Entferne() handle this process's own pair. Verwaiste scans the folder for
 * pairs whose process no longer runs, and Entferne(kopie) deletes such a pair by its model path.
 */
#include "app/Wiederherstellung.h"

#include "platform/Datei.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <sys/stat.h>

namespace vorlenz {

namespace {

namespace fs = std::filesystem;

constexpr const char* Vorsilbe = "wiederherstellung-";
constexpr const char* EndungModell = ".vlz";
constexpr const char* EndungName = ".name";

bool ProzessLaeuft(long prozess)
{
    if (prozess <= 0)
        return false;
    // Signal 0 only tests whether the process exists; EPERM means it exists under another user, so
    // it still counts as running and its copy is left alone.
    return ::kill(static_cast<pid_t>(prozess), 0) == 0 || errno == EPERM;
}

// The process number in "wiederherstellung-<nummer>.vlz", or 0.
long ProzessAusName(const std::string& name)
{
    const std::string vorsilbe = Vorsilbe;
    const std::string endung = EndungModell;
    if (name.size() <= vorsilbe.size() + endung.size() || name.compare(0, vorsilbe.size(), vorsilbe) != 0 ||
        name.compare(name.size() - endung.size(), endung.size(), endung) != 0)
        return 0;
    const std::string zahl = name.substr(vorsilbe.size(), name.size() - vorsilbe.size() - endung.size());
    // At most nine digits keep stol within the range of long. "wiederherstellung-1234.vlz" gives
    // 1234, while a ".name" file gives 0 and is skipped by the caller.
    if (zahl.empty() || zahl.size() > 9 || !std::all_of(zahl.begin(), zahl.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stol(zahl);
}

std::string LiesText(const std::string& pfad)
{
    std::ifstream in(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TWiederherstellung::TWiederherstellung(std::string ordner, long prozess)
    : FOrdner(std::move(ordner)), FProzess(prozess)
{
}

std::string TWiederherstellung::Pfad(long prozess, const char* endung) const
{
    return FOrdner + "/" + Vorsilbe + std::to_string(prozess) + endung;
}

int TWiederherstellung::Sichere(const std::vector<std::uint8_t>& modell, const std::string& dateiname)
{
    std::error_code fehler;
    // Also succeeds when the folder already exists; only a real failure returns its error number.
    fs::create_directories(FOrdner, fehler);
    if (fehler)
        return fehler.value();
    // The copy may hold work the user has not saved anywhere: only they may read it.
    ::chmod(FOrdner.c_str(), 0700);
    // The name goes first: a copy is only counted once its model file is there.
    const std::vector<std::uint8_t> name(dateiname.begin(), dateiname.end());
    if (const int f = platform::SchreibeDateiGanz(Pfad(FProzess, EndungName), name); f != 0)
        return f;
    if (const int f = platform::SchreibeDateiGanz(Pfad(FProzess, EndungModell), modell); f != 0)
        return f;
    // Set only after both files were written, so a failed write leaves the flag as it was.
    FHatKopie = true;
    return 0;
}

void TWiederherstellung::Entferne()
{
    std::error_code ignoriert;
    fs::remove(Pfad(FProzess, EndungModell), ignoriert);
    fs::remove(Pfad(FProzess, EndungName), ignoriert);
    FHatKopie = false;
}

std::vector<TVerwaisteKopie> TWiederherstellung::Verwaiste() const
{
    std::vector<TVerwaisteKopie> kopien;
    std::error_code fehler;
    // When the folder is missing or unreadable, the error code is set and the loop sees no
    // entries, so the result is empty.
    for (const auto& eintrag : fs::directory_iterator(FOrdner, fehler)) {
        const long prozess = ProzessAusName(eintrag.path().filename().string());
        if (prozess == 0 || prozess == FProzess || ProzessLaeuft(prozess))
            continue;
        TVerwaisteKopie k;
        k.Modell = eintrag.path().string();
        // If the name file is missing, the name stays empty, as for a new model.
        k.Dateiname = LiesText(Pfad(prozess, EndungName));
        struct stat st {};
        if (::stat(k.Modell.c_str(), &st) == 0)
            k.Zeit = st.st_mtime;
        kopien.push_back(std::move(k));
    }
    // A copy whose time could not be read keeps 0 and sorts last.
    std::sort(kopien.begin(), kopien.end(), [](const auto& a, const auto& b) { return a.Zeit > b.Zeit; });
    return kopien;
}

void TWiederherstellung::Entferne(const TVerwaisteKopie& kopie)
{
    std::error_code ignoriert;
    fs::remove(kopie.Modell, ignoriert);
    const std::string endung = EndungModell;
    // For a copy from Verwaiste the model path ends in ".vlz", so replacing that ending gives the
    // matching name file.
    fs::remove(kopie.Modell.substr(0, kopie.Modell.size() - endung.size()) + EndungName, ignoriert);
}

} // namespace vorlenz
