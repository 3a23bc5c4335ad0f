#pragma once
// Whether the program can expect a graphical display, judged from the environment before the
// window system is touched (starting without one would abort inside the toolkit).

namespace vorlenz {

// Each argument is the value of the environment variable of that name, or nullptr when unset.
// A chosen Qt platform plugin (for instance "offscreen") counts as a display.
bool AnzeigeVorhanden(const char* display, const char* waylandDisplay, const char* qtQpaPlatform);

// What the program prints when there is none.
extern const char* const KeineAnzeigeText;

} // namespace vorlenz
