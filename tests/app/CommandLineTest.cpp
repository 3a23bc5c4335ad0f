/*
 * Checks how the argument list picks a start mode and what the usage and version texts say. The
 * table covers the rules the parser must keep: help or version wins over file names, and --version
 * before --help gives Version. Toolkit options, and names that only begin like an option, keep the
 * window mode, and "--" turns everything after it into file names.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlenz {
namespace {

TEST(ReadStartMode, OnlyHelpAndVersionAreAnsweredWithoutAWindow)
{
    struct Row {
        std::vector<std::string> Args;
        StartMode Erwartet;
    };
    const Row rows[] = {
        {{}, StartMode::Window},
        {{"examples/wachstum.vlz"}, StartMode::Window},
        {{"--help"}, StartMode::Help},
        {{"-h"}, StartMode::Help},
        {{"--version"}, StartMode::Version},
        {{"modell.vlz", "--help"}, StartMode::Help},
        {{"--version", "--help"}, StartMode::Version},
        // the toolkit's own options go on to the window
        {{"-platform", "offscreen", "modell.vlz"}, StartMode::Window},
        {{"--helpful.vlz"}, StartMode::Window},
        // after "--" everything is a file name
        {{"--", "--help"}, StartMode::Window},
    };
    for (const Row& r : rows) {
        // Joins the arguments so that a failing row names its input.
        std::string zeile;
        for (const auto& a : r.Args)
            zeile += a + ' ';
        EXPECT_EQ(ReadStartMode(r.Args), r.Erwartet) << zeile;
    }
}

TEST(UsageText, NamesTheExamplesFolderOnlyWhenKnown)
{
    EXPECT_NE(UsageText("/opt/x/share/vorlenz/examples").find("Example models: /opt/x/share/vorlenz/examples\n"),
              std::string::npos);
    EXPECT_EQ(UsageText("").find("Example models"), std::string::npos);
    EXPECT_EQ(VersionText("2.0.2"), "vorlenz 2.0.2\n");
}

} // namespace
} // namespace vorlenz
