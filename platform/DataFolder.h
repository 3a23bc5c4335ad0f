#pragma once
// Where the program's shared files (example models, help) live: beside an installed program in
// ../share/vorlenz, or in the build folder's share/vorlenz, which the build fills. Found relative
// to the executable so that an installation can be moved to any prefix.

#include <filesystem>

namespace platform {

// The folder of the running executable; empty when the system does not tell.
std::filesystem::path ExecutableFolder();

// The first of <folder>/../share/vorlenz and <folder>/share/vorlenz that holds an examples
// folder, without "..": empty when neither does.
std::filesystem::path FindDataFolder(const std::filesystem::path& executableFolder);

} // namespace platform
