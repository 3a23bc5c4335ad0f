// vorlenz-cli check MODEL.vlz: whether the model would run (checks, ordering, compilation, start
// values), without a step.

#include "cli/Commands.h"

#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Simulator.h"

#include <ostream>

namespace vorlenz::cli {

// The same declaration appears in EquationsCommand.cpp. Both commands load their model through it
// and stop with ExitModelError as soon as it returns false.
bool LadeFuerKonsole(const std::string& Pfad, TKonsolenModell& M, std::ostream& err);

namespace {

// Declared ahead of its body so that CheckBefehl can point at it, while Check itself passes
// CheckBefehl to UsageError for its usage line.
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand CheckBefehl{"check", "MODEL.vlz",
                             "check, order and compile the model without running it; exit 0 when it would run",
                             Check};

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Exactly one argument is accepted. An empty one, or one starting with '-', is treated as an
    // option rather than a model path and gets the usage line with ExitUsage.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return UsageError(CheckBefehl, err);
    TKonsolenModell M(err);
    if (!LadeFuerKonsole(args[0], M, err))
        return ExitModelError;
    // The simulator gets an empty output list, so checking fills no windows.
    TAusgabeListe KeineFenster;
    TSimulator Simulator(M.Liste, M.Parser, M.Numerik, M.Meldungen, KeineFenster);
    // Pruefe runs the checks without taking a step. "ok" reaches standard output only when it
    // returns true, so the exit code and the output agree.
    if (!Simulator.Pruefe())
        return ExitModelError;
    out << "ok\n";
    return ExitOk;
}

const CliRegistration Registrierung{CheckBefehl};

} // namespace
} // namespace vorlenz::cli
