// vorlenz-cli equations MODEL.vlz: the equations listing of the model, one line per row.

#include "cli/Commands.h"

#include "platform/Win1252.h"
#include "simulation/Gleichungsliste.h"
#include "simulation/Konsole.h"

#include <ostream>

namespace vorlenz::cli {

// Same declaration as in CheckCommand.cpp. A false result ends the command with ExitModelError
// before anything is printed to standard output.
bool LadeFuerKonsole(const std::string& Pfad, TKonsolenModell& M, std::ostream& err);

namespace {

// Forward declaration so that EquationsBefehl can refer to it, and it in turn can pass
// EquationsBefehl to UsageError.
int Equations(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand EquationsBefehl{"equations", "MODEL.vlz",
                                 "print the equations listing (difference equations, start values, flows, "
                                 "parameters, intermediate values) in the model's order",
                                 Equations};

int Equations(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Same argument rule as check: a single path that is neither empty nor starts with '-'.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return UsageError(EquationsBefehl, err);
    TKonsolenModell M(err);
    if (!LadeFuerKonsole(args[0], M, err))
        return ExitModelError;
    // Rows come out in the order ErstelleGleichungsliste returns them. Each row's text is
    // converted from Windows-1252 to UTF-8 before printing.
    for (const TGleichungsZeile& Zeile : ErstelleGleichungsliste(M.Liste))
        out << platform::Win1252ToUtf8(Zeile.Text) << '\n';
    // A model that yields no rows still exits with ExitOk, printing nothing.
    return ExitOk;
}

const CliRegistration Registrierung{EquationsBefehl};

} // namespace
} // namespace vorlenz::cli
