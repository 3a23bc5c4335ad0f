/*
 * Checks display detection on a table of environment values: any one non-empty value among
 * display, Wayland display and Qt platform suffices, while null or empty values count as absent.
 * It also checks that the no-display message quotes the program path as given in an xvfb-run
 * command.
 */
#include "app/Anzeige.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlenz {
namespace {

TEST(AnzeigeVorhanden, AnyDisplayOrChosenPlatformCounts)
{
    struct Row {
        const char* Display;
        const char* Wayland;
        const char* Qpa;
        bool Erwartet;
    };
    const Row rows[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AnzeigeVorhanden(r.Display, r.Wayland, r.Qpa), r.Erwartet);
}

TEST(AnzeigeVorhanden, MessageTellsHowToRunWithoutADisplayAsTheProgramWasStarted)
{
    for (const std::string programm : {"build/vorlenz", "/usr/bin/vorlenz"})
        EXPECT_NE(KeineAnzeigeText(programm).find("    xvfb-run -a " + programm + "\n"), std::string::npos);
}

} // namespace
} // namespace vorlenz
