/*
 * Tests the file helpers of platform/Datei.h against real files in a private temporary folder. It
 * covers bounded reading with a check on the first bytes, reading from a FIFO in pieces, and
 * writing whole files while keeping mode, links and owner. It also covers refusals for read-only
 * files, behaviour on a full disk and the German texts for error numbers. MitVollerPlatte and
 * AlsNutzer create conditions that are otherwise hard to reach: a capped file size limit for the
 * process, and a forked child running as uid 65534 when the tests run as root. Results are read
 * back with small standard-library helpers that do not use the code under test.
 */
#include "platform/Datei.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using platform::TLesen;

// A file that cannot be opened yields an empty vector.
Bytes Lies(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or truncates the file. For a FIFO, the open blocks until a reader opens the other end.
void Schreibe(const fs::path& p, const Bytes& b)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Sorted, so comparisons with an expected list don't depend on directory order. Used to show that
// no temporary file was left behind.
std::vector<std::string> Namen(const fs::path& ordner)
{
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner))
        namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

// Runs `was` with a limit on the size of any file this process writes, as a full disk would stop
// it; the signal such a write raises is ignored so that the write fails with EFBIG instead.
int MitVollerPlatte(rlim_t grenze, const std::function<int()>& was)
{
    rlimit alt{};
    ::getrlimit(RLIMIT_FSIZE, &alt);
    rlimit neu = alt;
    neu.rlim_cur = grenze;
    // SIGXFSZ must be ignored before the lower limit is set, or a write past the limit would kill
    // the test process.
    auto* signalVorher = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &neu);
    const int ergebnis = was();
    ::setrlimit(RLIMIT_FSIZE, &alt);
    // Restored after the limit, so no write sees the low limit together with the default signal
    // action.
    std::signal(SIGXFSZ, signalVorher);
    return ergebnis;
}

// Runs `was` as an ordinary user, so that permissions count also when the tests run as the
// superuser; its result comes back as the exit code.
int AlsNutzer(const std::function<int()>& was)
{
    // Without root, permissions already apply, so the step runs in this process.
    if (::geteuid() != 0)
        return was();
    const pid_t kind = ::fork();
    if (kind == 0) {
        // The group is dropped before the user, since a non-root user may no longer call setgid.
        // Exit code 99 marks a failed switch.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(was());
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    // The exit status keeps only 8 bits, which is enough for the small errno values returned here.
    // A child killed by a signal gives -1, which matches no expected result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fixture giving each test its own fresh folder from mkdtemp.
class Datei : public ::testing::Test {
protected:
    fs::path Dir;
    void SetUp() override
    {
        std::string vorlage = (fs::temp_directory_path() / "vorlenz-datei-XXXXXX").string();
        ASSERT_NE(::mkdtemp(vorlage.data()), nullptr);
        Dir = vorlage;
        // mkdtemp creates the folder with mode 0700. Mode 0755 lets the unprivileged child from
        // AlsNutzer enter it.
        fs::permissions(Dir, fs::perms(0755));
    }
    void TearDown() override
    {
        // Some tests leave folders at 0555, so owner permissions are added back to each folder
        // before remove_all deletes their entries.
        for (const auto& e : fs::recursive_directory_iterator(Dir))
            if (e.is_directory())
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(Dir);
    }
};

// ---- reading -------------------------------------------------------------------------------------

bool FaengtMitAban(const Bytes& anfang) { return anfang.size() >= 2 && anfang[0] == 'a' && anfang[1] == 'b'; }

TEST_F(Datei, ReadingChecksTheBeginningFirstAndStaysWithinTheLimit)
{
    Schreibe(Dir / "gut", {'a', 'b', 'c', 'd'});
    Schreibe(Dir / "fremd", {'x', 'b', 'c'});
    Schreibe(Dir / "leer", {});
    // Two gigabytes without a single block on disk: only the check of the size may see it.
    for (const char* name : {"gross-fremd", "gross-gut"}) {
        // name[6] is 'g' in gross-gut and 'f' in gross-fremd, so only gross-gut begins with "ab".
        Schreibe(Dir / name, {static_cast<std::uint8_t>(name[6] == 'g' ? 'a' : 'x'), 'b'});
        // 2 << 30 is 2147483648 bytes, far past every limit in the cases.
        fs::resize_file(Dir / name, std::uintmax_t{2} << 30);
    }
    struct Fall {
        const char* Name;
        std::size_t Grenze;
        TLesen Ergebnis;
        int Fehlernummer;
        Bytes Daten;
    };
    // A limit of 4 on a 4-byte file still reads, while a limit of 3 gives ZuGross, so the limit is
    // inclusive. An empty file fails the check of the beginning. gross-fremd gives FalscherAnfang
    // although it is also too big, so the beginning is checked before the size.
    const Fall faelle[] = {
        {"gut", 100, TLesen::Gelesen, 0, {'a', 'b', 'c', 'd'}},
        {"gut", 4, TLesen::Gelesen, 0, {'a', 'b', 'c', 'd'}},
        {"gut", 3, TLesen::ZuGross, 0, {}},
        {"fremd", 100, TLesen::FalscherAnfang, 0, {}},
        {"leer", 100, TLesen::FalscherAnfang, 0, {}},
        {"fehlt", 100, TLesen::NichtGeoeffnet, ENOENT, {}},
        {".", 100, TLesen::NichtGeoeffnet, EISDIR, {}},
        {"gross-fremd", 1000, TLesen::FalscherAnfang, 0, {}},
        {"gross-gut", 1000, TLesen::ZuGross, 0, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        Bytes daten;
        const auto e = platform::LiesDateiBegrenzt((Dir / f.Name).string(), f.Grenze, 2, FaengtMitAban, daten);
        EXPECT_EQ(e.Ergebnis, f.Ergebnis);
        EXPECT_EQ(e.Fehlernummer, f.Fehlernummer);
        // Data is compared only on success; its contents after a failure are not checked.
        if (f.Ergebnis == TLesen::Gelesen) {
            EXPECT_EQ(daten, f.Daten);
        }
    }
}

TEST_F(Datei, ReadsFromAPipeInPiecesAndStopsAtTheLimit)
{
    // The writer may see the reader gone before it is done.
    std::signal(SIGPIPE, SIG_IGN);
    // 5 bytes fit a single read. 300000 bytes exceed the usual pipe buffer, so the reader must
    // collect several pieces while the writer blocks.
    for (const std::size_t groesse : {std::size_t{5}, std::size_t{300000}}) {
        SCOPED_TRACE(groesse);
        const fs::path fifo = Dir / ("rohr" + std::to_string(groesse));
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        Bytes inhalt(groesse, 'z');
        inhalt[0] = 'a';
        inhalt[1] = 'b';
        // The writer needs its own thread because opening a FIFO for writing blocks until the
        // reader opens it.
        std::thread schreiber([&] { Schreibe(fifo, inhalt); });
        Bytes daten;
        const auto e = platform::LiesDateiBegrenzt(fifo.string(), 1000000, 2, FaengtMitAban, daten);
        schreiber.join();
        EXPECT_EQ(e.Ergebnis, TLesen::Gelesen);
        EXPECT_EQ(daten, inhalt);

        std::thread nochmal([&] { Schreibe(fifo, inhalt); });
        // A limit one below the size must give ZuGross. The writer may then meet a closed pipe,
        // which is why SIGPIPE is ignored above.
        const auto zuViel = platform::LiesDateiBegrenzt(fifo.string(), groesse - 1, 2, FaengtMitAban, daten);
        nochmal.join();
        EXPECT_EQ(zuViel.Ergebnis, TLesen::ZuGross);
    }
}

// ---- writing -------------------------------------------------------------------------------------

TEST_F(Datei, WritesNewAndExistingFilesKeepingModeLinksAndOwner)
{
    const Bytes neu = {1, 2, 3};
    ASSERT_EQ(platform::SchreibeDateiGanz((Dir / "neu").string(), neu), 0);
    EXPECT_EQ(Lies(Dir / "neu"), neu);

    Schreibe(Dir / "echt", {9});
    fs::permissions(Dir / "echt", fs::perms(0640));
    fs::create_symlink("echt", Dir / "verweis");
    fs::create_hard_link(Dir / "echt", Dir / "zweiter");
    // Writing through the symlink must change its target and leave the link a link.
    ASSERT_EQ(platform::SchreibeDateiGanz((Dir / "verweis").string(), neu), 0);
    EXPECT_TRUE(fs::is_symlink(Dir / "verweis"));
    EXPECT_EQ(Lies(Dir / "echt"), neu);
    EXPECT_EQ(Lies(Dir / "zweiter"), neu) << "the hard link sees the new content";
    // A link count of 2 and the unchanged mode 0640 show the target was rewritten in place. A
    // replacement file would have cut the hard link.
    EXPECT_EQ(fs::hard_link_count(Dir / "echt"), 2u);
    EXPECT_EQ(fs::status(Dir / "echt").permissions(), fs::perms(0640));

    // Written back shorter in place, the file ends where the new content ends.
    ASSERT_EQ(platform::SchreibeDateiGanz((Dir / "echt").string(), {7}), 0);
    EXPECT_EQ(Lies(Dir / "zweiter"), Bytes{7});
    EXPECT_EQ(Namen(Dir), (std::vector<std::string>{"echt", "neu", "verweis", "zweiter"})) << "no temporary file";
}

TEST_F(Datei, AReadOnlyFileIsRefusedAndAWritableFileInAReadOnlyFolderIsWritten)
{
    Schreibe(Dir / "geschuetzt", {1});
    fs::permissions(Dir / "geschuetzt", fs::perms(0444));
    EXPECT_TRUE(platform::Schreibgeschuetzt((Dir / "geschuetzt").string()));
    // A missing file does not count as read-only.
    EXPECT_FALSE(platform::Schreibgeschuetzt((Dir / "fehlt").string()));
    // Root may write a 0444 file, yet EACCES is expected here even under root, so the function
    // refuses by the mode bits itself.
    EXPECT_EQ(platform::SchreibeDateiGanz((Dir / "geschuetzt").string(), {2}), EACCES);
    EXPECT_EQ(Lies(Dir / "geschuetzt"), Bytes{1});

    const fs::path ordner = Dir / "ordner";
    fs::create_directory(ordner);
    Schreibe(ordner / "modell", {1, 1, 1, 1});
    // chown to uid and gid 65534 needs root. The folder and file then belong to the user that
    // AlsNutzer switches to.
    ASSERT_EQ(::chown(ordner.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((ordner / "modell").c_str(), 65534, 65534), 0);
    fs::permissions(ordner / "modell", fs::perms(0644));
    // At mode 0555 no file can be created in the folder. The existing file must therefore be
    // written in place, not through a file beside it.
    fs::permissions(ordner, fs::perms(0555));
    EXPECT_EQ(AlsNutzer([&] { return platform::SchreibeDateiGanz((ordner / "modell").string(), {5, 6}); }), 0);
    EXPECT_EQ(Lies(ordner / "modell"), (Bytes{5, 6}));
    EXPECT_EQ(Namen(ordner), std::vector<std::string>{"modell"});
    // Creating a new file there fails, and EACCES comes back as the child's exit code.
    EXPECT_EQ(AlsNutzer([&] { return platform::SchreibeDateiGanz((ordner / "neu").string(), {5}); }), EACCES);
}

TEST_F(Datei, AFullDiskLeavesTheOldContentWhicheverRouteIsTaken)
{
    const Bytes alt(100, 'a');
    const Bytes neu(5000, 'n');
    Schreibe(Dir / "ersetzt", alt);
    Schreibe(Dir / "verlinkt", alt);
    fs::create_hard_link(Dir / "verlinkt", Dir / "verlinkt2"); // written in place
    for (const char* name : {"ersetzt", "verlinkt"}) {
        SCOPED_TRACE(name);
        // The limit of 1000 bytes lies between the old 100 and the new 5000, so the write fails
        // partway.
        const int fehler = MitVollerPlatte(1000, [&] { return platform::SchreibeDateiGanz((Dir / name).string(), neu); });
        EXPECT_EQ(fehler, EFBIG);
        // Both ersetzt, with a single link, and verlinkt, written in place, must still hold their
        // old 100 bytes.
        EXPECT_EQ(Lies(Dir / name), alt);
    }
    // No temporary file is left after the failed writes.
    EXPECT_EQ(Namen(Dir), (std::vector<std::string>{"ersetzt", "verlinkt", "verlinkt2"}));
    // /dev/full fails every write with ENOSPC, a disk-full error the size limit cannot produce.
    EXPECT_EQ(platform::SchreibeDateiGanz("/dev/full", neu), ENOSPC);
}

TEST_F(Datei, ReasonsAreGerman)
{
    const std::pair<int, const char*> faelle[] = {
        {ENOENT, "Die Datei oder der Ordner existiert nicht."},
        {EACCES, "Keine Berechtigung."},
        {ENOSPC, "Kein Platz mehr auf dem Datenträger."},
        {EROFS, "Der Datenträger ist schreibgeschützt."},
    };
    for (const auto& [nummer, text] : faelle)
        EXPECT_EQ(platform::Fehlergrund(nummer), text);
    // A number without a German text falls back to a text starting with "Systemfehler ". rfind at
    // position 0 tests that prefix.
    EXPECT_EQ(platform::Fehlergrund(EXDEV).rfind("Systemfehler ", 0), 0u);
}

} // namespace
