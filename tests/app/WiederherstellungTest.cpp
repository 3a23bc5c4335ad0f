/*
 * Exercises the crash-recovery copies: each TWiederherstellung writes a model copy and its file
 * name into a shared folder tagged with a process id, and Verwaiste lists copies whose process has
 * ended but not its own. A forked child that saves and is then killed plays a crashed run. A live
 * parent process and foreign file names check what must not be offered.
 */
#include "app/Wiederherstellung.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlenz {
namespace {

namespace fs = std::filesystem;

class Wiederherstellung : public ::testing::Test {
protected:
    fs::path Dir;
    void SetUp() override
    {
        std::string vorlage = (fs::temp_directory_path() / "vorlenz-wh-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the unique folder name is read back from
        // vorlage.
        ASSERT_NE(::mkdtemp(vorlage.data()), nullptr);
        Dir = vorlage;
    }
    void TearDown() override { fs::remove_all(Dir); }
    std::string Ordner() const { return (Dir / "state" / "vorlenz").string(); }

    // A process that writes a copy and is then killed, as a crash would end the program.
    pid_t KopieUndKill(const std::string& dateiname)
    {
        const pid_t kind = ::fork();
        // SIGKILL ends the child without destructors, so its copy stays behind; a failed save
        // exits normally instead, which fails the WIFSIGNALED check.
        if (kind == 0) {
            TWiederherstellung w(Ordner(), ::getpid());
            if (w.Sichere({4, 9, 0x51, 0x2E, 0}, dateiname) != 0)
                ::_exit(1);
            ::raise(SIGKILL);
        }
        int status = 0;
        ::waitpid(kind, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        return kind;
    }
};

TEST_F(Wiederherstellung, ACopyOfAKilledProcessIsOfferedOwnAndLiveOnesAreNot)
{
    TWiederherstellung meine(Ordner(), ::getpid());
    EXPECT_TRUE(meine.Verwaiste().empty()) << "no folder yet";
    ASSERT_EQ(meine.Sichere({1, 2}, "/home/x/eigenes.vlz"), 0);
    EXPECT_TRUE(meine.HatKopie());
    // The recovery folder is created for its owner only (0700).
    EXPECT_EQ(fs::status(Ordner()).permissions(), fs::perms::owner_all);

    // A running process (this test's parent) keeps its copy to itself.
    TWiederherstellung lebend(Ordner(), ::getppid());
    ASSERT_EQ(lebend.Sichere({3}, ""), 0);

    KopieUndKill("/home/x/räuber.vlz");
    const auto verwaist = meine.Verwaiste();
    ASSERT_EQ(verwaist.size(), 1u);
    EXPECT_EQ(verwaist[0].Dateiname, "/home/x/räuber.vlz");
    // Five bytes: the model written by the child.
    EXPECT_EQ(fs::file_size(verwaist[0].Modell), 5u);
    EXPECT_GT(verwaist[0].Zeit, 0);

    TWiederherstellung::Entferne(verwaist[0]);
    EXPECT_TRUE(meine.Verwaiste().empty());
    meine.Entferne();
    lebend.Entferne();
    EXPECT_FALSE(meine.HatKopie());
    EXPECT_TRUE(fs::is_empty(Ordner())) << "model and name files both gone";
}

TEST_F(Wiederherstellung, ForeignFilesInTheFolderAreLeftAlone)
{
    fs::create_directories(Ordner());
    // Names with no id, a non-numeric id, another prefix, or an id too large for a 32-bit value.
    for (const char* name : {"wiederherstellung-.vlz", "wiederherstellung-12a.vlz", "andere.vlz",
                             "wiederherstellung-99999999999.vlz"})
        std::ofstream(fs::path(Ordner()) / name) << "x";
    EXPECT_TRUE(TWiederherstellung(Ordner(), ::getpid()).Verwaiste().empty());
}

} // namespace
} // namespace vorlenz
