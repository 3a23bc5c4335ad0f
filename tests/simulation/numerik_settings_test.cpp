/*
 * Tests NumerikSettings: the defaults, how UebernehmeEingaben takes over three text fields, and
 * the byte layout Speichere writes. It also tests how Lade reads values back. UebernehmeEingaben
 * takes over all fields or none, and returns the first field that fails to parse.
 */
#include "simulation/NumerikSettings.h"

#include "platform/ObjectStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NumerikSettings, StartsWithRungeKuttaFromZeroToHundredStepOne)
{
    const NumerikSettings s;
    EXPECT_FALSE(s.Euler);
    EXPECT_EQ(s.Startzeit, 0.0);
    EXPECT_EQ(s.Endzeit, 100.0);
    EXPECT_EQ(s.Zeitintervall, 1.0);
}

// One input case: the three field texts, the field expected to be reported, and the times expected
// afterwards.
struct EingabeFall {
    const char* Start;
    const char* Ende;
    const char* Dt;
    TNumerikFeld Fehler;
    double ErwStart, ErwEnde, ErwDt;
};

class Eingaben : public ::testing::TestWithParam<EingabeFall> {};

TEST_P(Eingaben, TakesAllFieldsOverOrNone)
{
    const auto& f = GetParam();
    NumerikSettings s; // Runge-Kutta
    // Preset times that no case parses to, so a failing case can show that none were overwritten.
    s.Startzeit = 7;
    s.Endzeit = 8;
    s.Zeitintervall = 9;
    EXPECT_EQ(UebernehmeEingaben(s, true, f.Start, f.Ende, f.Dt), f.Fehler);
    // The Euler flag passed as true is only applied when every field parses.
    EXPECT_EQ(s.Euler, f.Fehler == TNumerikFeld::Keines) << "the method only with the times";
    EXPECT_DOUBLE_EQ(s.Startzeit, f.ErwStart);
    EXPECT_DOUBLE_EQ(s.Endzeit, f.ErwEnde);
    EXPECT_DOUBLE_EQ(s.Zeitintervall, f.ErwDt);
}

using F = TNumerikFeld;
INSTANTIATE_TEST_SUITE_P(
    NumerikSettings, Eingaben,
    ::testing::Values(EingabeFall{"0", "50", "0,25", F::Keines, 0, 50, 0.25},
                      EingabeFall{" 2,5 ", "2,5E1", "-1e-2", F::Keines, 2.5, 25, -0.01},
                      // a point is no decimal separator; nothing is taken over
                      EingabeFall{"1", "2", "0.5", F::Zeitintervall, 7, 8, 9},
                      // the first bad field is named, later bad ones are not looked at
                      EingabeFall{"1", "x", "y", F::Endzeit, 7, 8, 9},
                      EingabeFall{"", "2", "3", F::Startzeit, 7, 8, 9},
                      // no range test: end before start and a step of 0 are accepted
                      EingabeFall{"10", "5", "0", F::Keines, 10, 5, 0}));

TEST(NumerikSettings, WritesTheThreeTimesAsExtendedFloats)
{
    NumerikSettings s;
    s.Euler = true;
    platform::TWriter w;
    s.Speichere(w);
    // Three records of eleven bytes each, one per time; nothing is written for the Euler flag set
    // above.
    const Bytes expected = {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0x05, 0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40,
                            0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(w.Bytes(), expected);
}

TEST(NumerikSettings, ReadsFloatsAndIntegerTagsButNeverTheMethod)
{
    platform::TWriter w;
    w.WriteFloat(1990);
    w.WriteInteger(2050); // an integer where a float stands is accepted
    w.WriteFloat(0.5);
    NumerikSettings s;
    s.Euler = true;
    // Lade is expected to read the three times in the order Speichere writes them.
    platform::TReader r(w.TakeBytes());
    s.Lade(r);
    EXPECT_EQ(s.Startzeit, 1990.0);
    EXPECT_EQ(s.Endzeit, 2050.0);
    EXPECT_EQ(s.Zeitintervall, 0.5);
    EXPECT_TRUE(s.Euler);
}

TEST(NumerikSettings, AReadErrorKeepsTheTimesReadBeforeIt)
{
    platform::TWriter w;
    w.WriteFloat(5);
    // Lade expects the second value to be a number, so reading it throws. The start time read
    // before it stays set, and the end time and step keep their defaults.
    w.WriteString("keine Zahl");
    NumerikSettings s;
    platform::TReader r(w.TakeBytes());
    EXPECT_THROW(s.Lade(r), platform::EReadError);
    EXPECT_EQ(s.Startzeit, 5.0);
    EXPECT_EQ(s.Endzeit, 100.0);
    EXPECT_EQ(s.Zeitintervall, 1.0);
}

} // namespace
} // namespace vorlenz
