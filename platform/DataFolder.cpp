/*
 * Finds the shared-data folder from the running executable: ExecutableFolder resolves the
 * /proc/self/exe link, and FindDataFolder tries two fixed paths under that folder, taking the
 * first that holds an examples directory.
 */
#include "platform/DataFolder.h"

#include <system_error>

namespace platform {

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return executable.parent_path();
}

std::filesystem::path FindDataFolder(const std::filesystem::path& executableFolder)
{
    if (executableFolder.empty())
        return {};
    const std::filesystem::path candidates[] = {
        executableFolder / ".." / "share" / "vorlenz", // installed: <prefix>/bin next to <prefix>/share
        executableFolder / "share" / "vorlenz",        // build folder
    };
    for (const auto& candidate : candidates) {
        std::error_code error;
        // An error, such as an unreadable path, counts as not found, and the next candidate is
        // tried.
        if (std::filesystem::is_directory(candidate / "examples", error))
            return candidate.lexically_normal();
    }
    return {};
}

} // namespace platform
