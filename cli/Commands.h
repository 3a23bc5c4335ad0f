#pragma once
// Sub-commands of vorlenz-cli. Each command lives in its own file and registers itself with a
// static CliRegistration, so adding a command needs no change elsewhere.

#include <iosfwd>
#include <string>
#include <vector>

namespace vorlenz::cli {

// Exit codes shared by all commands.
constexpr int ExitOk = 0;
constexpr int ExitModelError = 1; // the model cannot be read, checked or run
constexpr int ExitUsage = 2;      // wrong command line

struct CliCommand {
    std::string Name;
    std::string Usage; // one line: arguments after the command name
    std::string Summary;
    // args: the arguments after the command name. Returns the exit code. A command that finds its
    // arguments wrong prints its own usage line to err and returns ExitUsage.
    int (*Run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

std::vector<CliCommand>& Registry();

struct CliRegistration {
    explicit CliRegistration(CliCommand command) { Registry().push_back(std::move(command)); }
};

// "usage: vorlenz-cli <name> <usage>" on err; returns ExitUsage.
int UsageError(const CliCommand& command, std::ostream& err);

} // namespace vorlenz::cli
