// vorlenz-cli: runs, checks, lists, dumps and draws model files without a window.

#include "cli/Commands.h"

#include <algorithm>
#include <iostream>

#ifndef VORLENZ_VERSION
#define VORLENZ_VERSION "unknown"
#endif

namespace vorlenz::cli {

std::vector<CliCommand>& Registry()
{
    static std::vector<CliCommand> commands;
    return commands;
}

int UsageError(const CliCommand& command, std::ostream& err)
{
    err << "usage: vorlenz-cli " << command.Name << ' ' << command.Usage << '\n';
    return ExitUsage;
}

namespace {

void PrintUsage(std::ostream& err)
{
    auto commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.Name < b.Name; });
    err << "usage: vorlenz-cli <command> [arguments]\n\ncommands:\n";
    for (const auto& c : commands)
        err << "  " << c.Name << ' ' << c.Usage << "\n      " << c.Summary << '\n';
    err << "\nexit status:\n"
        << "  " << ExitOk << "  success\n"
        << "  " << ExitModelError << "  the model cannot be read, checked or run\n"
        << "  " << ExitUsage << "  wrong command line\n";
}

} // namespace
} // namespace vorlenz::cli

int main(int argc, char** argv)
{
    using namespace vorlenz::cli;
    std::ios::sync_with_stdio(false);
    if (argc < 2) {
        PrintUsage(std::cerr);
        return ExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return ExitOk;
    }
    if (name == "--version") {
        std::cout << "vorlenz-cli " << VORLENZ_VERSION << '\n';
        return ExitOk;
    }
    for (const auto& command : Registry()) {
        if (command.Name == name) {
            std::vector<std::string> args(argv + 2, argv + argc);
            const int code = command.Run(args, std::cout, std::cerr);
            std::cout.flush();
            return code;
        }
    }
    std::cerr << "vorlenz-cli: unknown command '" << name << "'\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}
