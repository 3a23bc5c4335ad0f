#pragma once
// Runs the built vorlenz-cli as a user does, in a temporary folder of its own, without a display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vorlenz::testing {

inline std::string LiesText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TCliLauf {
    int Code = -1;
    std::string Out;
    std::string Err;
};

class CliTest : public ::testing::Test {
protected:
    std::filesystem::path Dir;
    // The copy of the tool that Starte runs.
    std::string Programm = VORLENZ_CLI_PATH;

    void SetUp() override
    {
        std::string Vorlage = (std::filesystem::temp_directory_path() / "vorlenz-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Vorlage.data()), nullptr);
        Dir = Vorlage;
        ASSERT_TRUE(std::filesystem::exists(VORLENZ_CLI_PATH)) << "build vorlenz-cli first";
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // How the tool is started beyond its arguments: where standard output goes (Dir/out when
    // empty), where standard input comes from, and a shell prefix (limits, traps).
    struct TUmgebung {
        std::string Ausgabe;
        std::string Eingabe;
        std::string Vorsatz;
    };

    // Arguments are quoted for the shell; none of the test arguments holds a quote. Standard
    // output and error go to Dir/out and Dir/err.
    TCliLauf Starte(const std::vector<std::string>& Args, const TUmgebung& Umgebung = {})
    {
        std::string Befehl = Umgebung.Vorsatz + "env -u DISPLAY -u WAYLAND_DISPLAY '" + Programm + "'";
        for (const auto& a : Args)
            Befehl += " '" + a + "'";
        const std::string Ausgabe = Umgebung.Ausgabe.empty() ? (Dir / "out").string() : Umgebung.Ausgabe;
        Befehl += " >'" + Ausgabe + "' 2>'" + (Dir / "err").string() + "'";
        if (!Umgebung.Eingabe.empty())
            Befehl += " <'" + Umgebung.Eingabe + "'";
        const int Status = std::system(Befehl.c_str());
        TCliLauf l;
        l.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        l.Out = LiesText(Dir / "out");
        l.Err = LiesText(Dir / "err");
        return l;
    }
};

} // namespace vorlenz::testing
