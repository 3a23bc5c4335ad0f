#pragma once
// Whether the program can expect a graphical display, judged from the environment before the
// window system is touched (starting without one would abort inside the toolkit).

#include <string>

namespace vorlenz {

// Each argument is the value of the environment variable of that name, or nullptr when unset.
// A chosen Qt platform plugin (for instance "offscreen") counts as a display.
bool AnzeigeVorhanden(const char* display, const char* waylandDisplay, const char* qtQpaPlatform);

// What the program prints when there is none; `programm` is how it was started (argv[0]), so the
// suggested command fits a build folder as well as an installed program.
std::string KeineAnzeigeText(const std::string& programm);

} // namespace vorlenz
