/*
 * Answers the help and version requests from the argument list and builds their texts, without
 * touching the window system.
 */
#include "app/CommandLine.h"

namespace vorlenz {

StartMode ReadStartMode(const std::vector<std::string>& args)
{
    // Scans left to right, so whichever option comes first wins; for example {"--version", "-h"}
    // gives Version.
    for (const std::string& arg : args) {
        // Every argument after "--" is treated as a file name, so {"--", "--help"} gives Window.
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return StartMode::Help;
        if (arg == "--version")
            return StartMode::Version;
    }
    return StartMode::Window;
}

std::string UsageText(const std::string& examplesFolder)
{
    std::string text =
        "Usage: vorlenz [MODEL.vlz]\n"
        "Draws stock-and-flow models, simulates them and shows the results (German user interface).\n"
        "\n"
        "  MODEL.vlz    a model file to open at start\n"
        "  -h, --help   show this help and exit\n"
        "  --version    show the version and exit\n"
        "\n";
    // An empty folder means it is not known, and the line is left out.
    if (!examplesFolder.empty())
        text += "Example models: " + examplesFolder + "\n";
    text += "Without a window, vorlenz-cli runs, checks, lists, dumps and draws model files.\n";
    return text;
}

std::string VersionText(const std::string& version)
{
    return "vorlenz " + version + "\n";
}

} // namespace vorlenz
