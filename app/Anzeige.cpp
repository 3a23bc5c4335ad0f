/*
 * Decides from three environment values whether a graphical display can be expected, and builds
 * the message printed when none can.
 */
#include "app/Anzeige.h"

namespace vorlenz {
namespace {

bool Gesetzt(const char* wert)
{
    // An unset variable (nullptr) and one set to an empty string both count as absent.
    return wert && *wert;
}

} // namespace

bool AnzeigeVorhanden(const char* display, const char* waylandDisplay, const char* qtQpaPlatform)
{
    return Gesetzt(display) || Gesetzt(waylandDisplay) || Gesetzt(qtQpaPlatform);
}

std::string KeineAnzeigeText(const std::string& programm)
{
    return "vorlenz: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "Vorlenz is a windowed program and needs an X11 or Wayland display.\n"
           "On a machine without one, start it inside a virtual display:\n"
           "    xvfb-run -a " + programm + "\n"
           "For work without a window, use vorlenz-cli.\n";
}

} // namespace vorlenz
