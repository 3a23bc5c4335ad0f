#pragma once
// The windowed program's own options, answered before the window system is touched so that they
// work without a display. Everything else on the command line (a model file, the toolkit's own
// options) is left to the windowed start.

#include <string>
#include <vector>

namespace vorlenz {

enum class StartMode { Window, Help, Version };

// `args` without the program name. The first of "--help", "-h" and "--version" decides; "--" ends
// the options, so that a model file may be called "--help".
StartMode ReadStartMode(const std::vector<std::string>& args);

// The text of "vorlenz --help"; `examplesFolder` is shown when it is known.
std::string UsageText(const std::string& examplesFolder);

// The text of "vorlenz --version".
std::string VersionText(const std::string& version);

} // namespace vorlenz
