// vorlenz-cli: runs, checks, lists, dumps and draws model files without a window.

#include "cli/Commands.h"
#include "model/Objektspeicher.h"

#include "platform/Datei.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iostream>
#include <streambuf>
#include <unistd.h>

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

// Standard output through a buffer of our own that keeps the system's reason for the first failed
// write, so that a full disk or a closed pipe turns a successful command into a failed one.
class TAusgabePuffer : public std::streambuf {
public:
    TAusgabePuffer() { setp(Puffer.data(), Puffer.data() + Puffer.size()); }
    int Fehler() const { return FFehler; }

protected:
    int_type overflow(int_type zeichen) override
    {
        if (Leere() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(zeichen, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(zeichen);
            pbump(1);
        }
        return traits_type::not_eof(zeichen);
    }
    int sync() override { return Leere(); }

private:
    int Leere()
    {
        const char* p = pbase();
        while (p < pptr() && FFehler == 0) {
            const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<std::size_t>(pptr() - p));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                FFehler = errno;
            else
                p += n;
        }
        // What could not be written is dropped; the failure is reported once at the end.
        setp(Puffer.data(), Puffer.data() + Puffer.size());
        return FFehler == 0 ? 0 : -1;
    }

    // Left uninitialised: clearing it would cost every start, and only what was put is written.
    std::array<char, 65536> Puffer;
    int FFehler = 0;
};

int PruefeAusgabe(TAusgabePuffer& puffer, int code)
{
    std::cout.flush();
    if (puffer.Fehler() == 0)
        return code;
    std::cerr << "vorlenz-cli: Die Ausgabe kann nicht geschrieben werden! "
              << ::platform::Fehlergrund(puffer.Fehler()) << '\n';
    return code == ExitOk ? ExitModelError : code;
}

} // namespace
} // namespace vorlenz::cli

int main(int argc, char** argv)
{
    using namespace vorlenz::cli;
    std::ios::sync_with_stdio(false);
    vorlenz::objektspeicher::ErlaubeGrosseHalde();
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
            TAusgabePuffer puffer;
            std::streambuf* vorher = std::cout.rdbuf(&puffer);
            const int code = PruefeAusgabe(puffer, command.Run(args, std::cout, std::cerr));
            std::cout.rdbuf(vorher);
            return code;
        }
    }
    std::cerr << "vorlenz-cli: unknown command '" << name << "'\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}
