// vorlenz-cli run, import and export with models of other tools.

#include "tests/cli/CliLauf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vorlenz::testing;

namespace {

namespace fs = std::filesystem;

// Folder of models saved by other tools, under the test data directory that VORLENZ_TESTDATA_DIR
// points to.
const fs::path Interop = fs::path(VORLENZ_TESTDATA_DIR) / "interop";

using CliExchange = CliTest;

TEST_F(CliExchange, RunPrintsTheOriginalNamesAtEveryStepWithTheSourcesMethod)
{
    // Runs the XMILE file directly, with no import first and no --method, so the model's own
    // method applies.
    const TCliLauf xmile = Starte({"run", (Interop / "teacup.xmile").string()});
    ASSERT_EQ(xmile.Code, 0) << xmile.Err;
    // The head keeps the names as the source spells them, spaces included.
    EXPECT_EQ(xmile.Out.substr(0, xmile.Out.find('\n')),
              "time,Heat Loss to Room,Room Temperature,Teacup Temperature,Characteristic Time");
    EXPECT_NE(xmile.Out.find("\n0.125,10.862500000000001,70,178.625,10\n"), std::string::npos);
    // One head line, 30 time units of 8 steps each (the 0.125 row shows dt = 1/8) and the row at
    // time 0: 1 + 240 + 1 = 242 newlines.
    EXPECT_EQ(std::count(xmile.Out.begin(), xmile.Out.end(), '\n'), 1 + 30 * 8 + 1);
    // --method overrides the source's Euler.
    const TCliLauf rk4 = Starte({"run", (Interop / "teacup.mdl").string(), "--method", "rk4", "--quiet"});
    ASSERT_EQ(rk4.Code, 0) << rk4.Err;
    // The Vensim file gives the same quantities in a different column order from the XMILE run.
    EXPECT_EQ(rk4.Out.substr(0, rk4.Out.find('\n')),
              "time,Characteristic Time,Heat Loss to Room,Room Temperature,Teacup Temperature");
    // With --quiet only the head and the final row print, and that final row must not start with
    // these values.
    EXPECT_EQ(rk4.Out.find("\n30,10,11,70,"), std::string::npos);
}

TEST_F(CliExchange, ImportWritesAModelThatRunsWithTheOriginalNamesAndExportWritesXmile)
{
    const fs::path vlz = Dir / "sir.vlz";
    const TCliLauf import = Starte({"import", (Interop / "SIR.mdl").string(), vlz.string()});
    ASSERT_EQ(import.Code, 0) << import.Err;
    // Import reports how names are renamed for the model file; here the spaces become underscores.
    EXPECT_NE(import.Out.find("Contact Infectivity -> Contact_Infectivity\n"), std::string::npos);
    const TCliLauf run = Starte({"run", vlz.string(), "--method", "euler", "--quiet"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // Running the imported file prints the original names again, so they survive the import.
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')),
              "time,Contact Infectivity,Duration,Infectious,Recovered,Recovering,Succumbing,Susceptible,Total Population");
    const TCliLauf export_ = Starte({"export", vlz.string(), (Dir / "sir.xmile").string()});
    ASSERT_EQ(export_.Code, 0) << export_.Err;
    // The exported file is read back, and the stock must appear under its original name.
    const std::string xml = LiesText(Dir / "sir.xmile");
    EXPECT_NE(xml.find("<stock name=\"Susceptible\">"), std::string::npos);
    // The model file holds no method, so both runs are told theirs.
    const std::vector<std::string> spalten = {"--method", "euler", "--quiet", "--vars", "Susceptible,Infectious"};
    std::vector<std::string> a = {"run", vlz.string()}, b = {"run", (Dir / "sir.xmile").string()};
    a.insert(a.end(), spalten.begin(), spalten.end());
    b.insert(b.end(), spalten.begin(), spalten.end());
    // Both runs get identical options, so the XMILE export must reproduce the imported model's
    // output byte for byte.
    const TCliLauf vorher = Starte(a);
    const TCliLauf wieder = Starte(b);
    ASSERT_EQ(wieder.Code, 0) << wieder.Err;
    EXPECT_EQ(wieder.Out, vorher.Out);
}

TEST_F(CliExchange, WhatCannotBeImportedEndsWithAMessageAndWritesNothing)
{
    {
        // A Vensim-style model whose one quantity is subscripted, which the import refuses.
        std::ofstream(Dir / "arr.mdl") << "pop[region] = 1 ~ ~ |\nINITIAL TIME = 0 ~ ~ |\nFINAL TIME = 1 ~ ~ |\nTIME STEP = 1 ~ ~ |\n";
    }
    const TCliLauf l = Starte({"import", (Dir / "arr.mdl").string(), (Dir / "out.vlz").string()});
    EXPECT_EQ(l.Code, 1);
    // The German message names the subscripted variable, and no output file may be left behind.
    EXPECT_NE(l.Err.find("Felder (Subskripte) werden nicht unterstützt (\"pop\")"), std::string::npos) << l.Err;
    EXPECT_FALSE(fs::exists(Dir / "out.vlz"));
    // run reads the same file and fails the same way, before printing even the head.
    const TCliLauf r = Starte({"run", (Dir / "arr.mdl").string()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.empty());
}

} // namespace
