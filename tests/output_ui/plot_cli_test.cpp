// vorlenz-cli plot, run as the user runs it: the picture's size and curve colours, and the refused
// command lines.

#include "tests/cli/CliLauf.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test runs the command-line program in its own directory Dir and reads back the picture it
// wrote there.
class PlotCli : public vorlenz::testing::CliTest {
protected:
    // Exit code of "vorlenz-cli plot <model> <Dir/bild.png> args...".
    int Plot(const std::vector<std::string>& args)
    {
        // The model file and the output path always come first, and the test's own options are
        // appended after them.
        std::vector<std::string> alle{"plot", std::string(VORLENZ_TESTDATA_DIR) + "/golden/raeuber_beute.vlz", Bild()};
        alle.insert(alle.end(), args.begin(), args.end());
        return Starte(alle).Code;
    }
    std::string Bild() const { return (Dir / "bild.png").string(); }

    // Counts pixels of exactly this colour; antialiased edges in other shades are not counted, so
    // the thresholds below are set low.
    static int Pixel(const QImage& bild, QColor farbe)
    {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += bild.pixelColor(x, y) == farbe;
        return n;
    }
};

TEST_F(PlotCli, ZeitdiagrammInDenKurvenfarben)
{
    ASSERT_EQ(Plot({"--vars", "Hasen,Fuechse"}), 0);
    const QImage bild(QString::fromStdString(Bild()));
    // Without size options the picture is 640 by 400.
    ASSERT_EQ(bild.size(), QSize(640, 400));
    EXPECT_GT(Pixel(bild, QColor(255, 0, 0)), 100); // curve 2
    EXPECT_GT(Pixel(bild, QColor(0, 0, 0)), 100);   // curve 1 and axes
}

TEST_F(PlotCli, PhasendiagrammInGewaehlterGroesse)
{
    ASSERT_EQ(Plot({"--vars", "Hasen,Fuechse", "--phase", "--width", "500", "--height", "300"}), 0);
    const QImage bild(QString::fromStdString(Bild()));
    EXPECT_EQ(bild.size(), QSize(500, 300));
    // A phase diagram draws one trajectory, so no pixel carries the second curve's red.
    EXPECT_EQ(Pixel(bild, QColor(255, 0, 0)), 0);
}

TEST_F(PlotCli, FalscheAufrufe)
{
    struct Fall {
        std::vector<std::string> args;
        int code;
    };
    // Malformed or contradictory arguments exit with 2: a missing --vars, a phase diagram with
    // other than two names, five names, an empty name, a width of 10, or a height that is not a
    // number.
    const Fall faelle[] = {
        {{}, 2},
        {{"--vars", "Hasen,Fuechse,Geburten", "--phase"}, 2},
        {{"--vars", "Hasen", "--phase"}, 2},
        {{"--vars", "Hasen,Fuechse,Geburten,Tod,Zuwachs"}, 2},
        {{"--vars", "Hasen,,Tod"}, 2},
        {{"--vars", "Hasen", "--width", "10"}, 2},
        {{"--vars", "Hasen", "--height", "x"}, 2},
        {{"--vars", "hasen"}, 1},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Plot(f.args), f.code) << (f.args.empty() ? std::string() : f.args.back());
        // Every case uses the same output path, so this check also catches a picture left behind
        // by an earlier case.
        EXPECT_FALSE(fs::exists(Bild()));
    }
}

} // namespace
