// vorlenz-cli sweep as a user runs it: the rows of every run, the parameter table, seeds and
// threads that change nothing, and the messages of wrong command lines.

#include "tests/cli/CliLauf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

using namespace vorlenz::testing;

namespace {

namespace fs = std::filesystem;

// Corpus models; OwnModelsAgreeWithAPlainLoop can rewrite zinsen.vlz.
const std::string Zinsen = (fs::path(VORLENZ_TESTDATA_DIR) / "golden" / "zinsen.vlz").string();
const std::string Beute = (fs::path(VORLENZ_TESTDATA_DIR) / "golden" / "raeuber_beute.vlz").string();

// Splits at newlines and drops them. A final newline adds no empty entry.
std::vector<std::string> Zeilen(const std::string& Text)
{
    std::vector<std::string> r;
    std::istringstream s(Text);
    for (std::string z; std::getline(s, z);)
        r.push_back(z);
    return r;
}

class CliSweep : public CliTest {};

TEST_F(CliSweep, AGridGivesEveryRunsRowsAndTheParameterTable)
{
    const std::string Tabelle = (Dir / "p.csv").string();
    // A grid takes Name=from:to:count with both ends included. Zinssatz 0:0.1:3 gives 0, 0.05 and
    // 0.1, and Kapital 100:200:2 gives 100 and 200, so 3 × 2 = 6 runs.
    const TCliLauf a = Starte({"sweep", Zinsen, "--param", "Zinssatz=0:0.1:3", "--param", "Kapital=100:200:2",
                               "--method", "euler", "--vars", "Kapital", "--jobs", "1", "--table", Tabelle});
    ASSERT_EQ(a.Code, 0) << a.Err;
    // The table numbers runs from 0, and the last --param varies fastest.
    EXPECT_EQ(LiesText(Tabelle), "run,Zinssatz,Kapital\n0,0,100\n1,0,200\n2,0.05,100\n3,0.05,200\n4,0.1,100\n5,0.1,200\n");
    const std::vector<std::string> z = Zeilen(a.Out);
    // 0 to 20 in steps of 0.5: 41 rows a run.
    ASSERT_EQ(z.size(), 1u + 6u * 41u);
    // Every output row starts with its run number.
    EXPECT_EQ(z[0], "run,time,Kapital");
    EXPECT_EQ(z[1], "0,0,100");
    // Run 1 starts at index 1 + 41 = 42.
    EXPECT_EQ(z[42], "1,0,200");
    EXPECT_EQ(z[43], "1,0.5,200");          // no interest at rate 0
    // Run 5 starts at 1 + 5 × 41 = 206, so 207 is its row at time 0.5.
    EXPECT_EQ(z[5 * 41 + 2], "5,0.5,210"); // 200 + 0.5 * 0.1 * 200
    // The number of runs is reported on standard error, leaving standard output to the rows.
    EXPECT_NE(a.Err.find("6 Läufe"), std::string::npos) << a.Err;

    // More threads: the same bytes, in the same order.
    const TCliLauf b = Starte({"sweep", Zinsen, "--param", "Zinssatz=0:0.1:3", "--param", "Kapital=100:200:2",
                               "--method", "euler", "--vars", "Kapital", "--jobs", "3", "--table", Tabelle});
    EXPECT_EQ(b.Code, 0);
    // Threads may finish in any order, yet the output must keep run order byte for byte.
    EXPECT_EQ(b.Out, a.Out);
}

TEST_F(CliSweep, ASeedReproducesTheDrawsAndTheSeedUsedIsReported)
{
    const std::vector<std::string> Args = {"sweep", Beute, "--sample", "Geburtsrate=normal(0.1,0.01)", "--sample",
                                           "Hasen=triangular(30,40,50)", "--runs", "5", "--table",
                                           (Dir / "p.csv").string()};
    // Every run writes the same p.csv, so the table is read right after each run, before the next
    // one overwrites it.
    auto MitSeed = [&](const std::string& Seed) {
        std::vector<std::string> a = Args;
        if (!Seed.empty())
            a.insert(a.end(), {"--seed", Seed});
        const TCliLauf l = Starte(a);
        EXPECT_EQ(l.Code, 0) << l.Err;
        return std::make_pair(l, LiesText(Dir / "p.csv"));
    };
    const auto [Ohne, TabelleOhne] = MitSeed("");
    std::smatch m;
    // Without --seed, the seed used is reported on standard error as "--seed N" so the draws can
    // be repeated.
    ASSERT_TRUE(std::regex_search(Ohne.Err, m, std::regex("--seed ([0-9]+)"))) << Ohne.Err;
    const auto [Wieder, TabelleWieder] = MitSeed(m[1]);
    EXPECT_EQ(Wieder.Out, Ohne.Out);
    EXPECT_EQ(TabelleWieder, TabelleOhne);
    // One head line and 5 runs.
    EXPECT_EQ(Zeilen(TabelleOhne).size(), 6u);
    const auto [Anders, TabelleAnders] = MitSeed("12345");
    // A different seed must change at least one draw in the table.
    EXPECT_NE(TabelleAnders, TabelleOhne);
}

TEST_F(CliSweep, WrongCommandLinesAreRefusedWithTheirReason)
{
    const struct {
        std::vector<std::string> Args;
        int Code;
        const char* Text;
    } Faelle[] = {
        {{"--param", "Zinssatz=0:1:2", "--sample", "Kapital=uniform(1,2)", "--runs", "2"}, 2, "nicht beides"},
        {{"--sample", "Kapital=uniform(1,2)"}, 2, "--sample braucht --runs N."},
        {{"--param", "Zinssatz=0:1:2", "--runs", "3"}, 2, "--runs gilt nur mit --sample"},
        {{"--param", "Zinssatz=0:1"}, 2, "erwartet wird Name=von:bis:Anzahl"},
        {{"--sample", "Kapital=beta(1,2)", "--runs", "2"}, 2, "Name=uniform(von,bis)"},
        {{"--sample", "Kapital=uniform(2,1)", "--runs", "2"}, 2, "uniform braucht von <= bis"},
        {{"--param", "Gibtsnicht=0:1:2"}, 2, "keine Größe \"Gibtsnicht\""},
        {{"--param", "Zinsen=0:1:2"}, 2, "weder ein Parameter"},
        {{"--param", "Zinssatz=0:1:2", "--vars", "Kapital,Nichts"}, 2, "keine Größe \"Nichts\""},
        {{"--param", "Zinssatz=0:1:2", "--jobs", "0"}, 2, "--jobs braucht"},
        {{"--param", "Zinssatz=0.05:1e300:2", "--method", "euler"}, 1, "Lauf 1: Überlauf"},
    };
    for (const auto& F : Faelle) {
        // Each case adds its options to the same model and table, and expects its exit code and a
        // part of the German message.
        std::vector<std::string> a = {"sweep", Zinsen, "--table", (Dir / "p.csv").string()};
        a.insert(a.end(), F.Args.begin(), F.Args.end());
        // Code 2 marks refused command lines, such as mixing --param and --sample, a malformed
        // spec, unknown or unsuitable names, or --jobs 0. Code 1 marks a run that fails: the grid
        // 0.05:1e300:2 gives run 1 a rate of 1e300, which overflows under Euler.
        const TCliLauf l = Starte(a);
        EXPECT_EQ(l.Code, F.Code) << F.Text;
        EXPECT_NE(l.Err.find(F.Text), std::string::npos) << l.Err;
    }
}

} // namespace
