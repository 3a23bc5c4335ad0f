// vorlenz-cli import IN OUT.vlz: reads a model of another tool and writes it as a model file.

#include "cli/Commands.h"

#include "app/FileCommands.h"
#include "exchange/Import.h"
#include "platform/ObjectStream.h"
#include "platform/Win1252.h"
#include "simulation/Konsole.h"

#include <ostream>

namespace vorlenz::cli {

namespace {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand ImportBefehl{"import", "IN.xmile|.stmx|.itmx|.mdl OUT.vlz",
                              "import a model of another tool, write it as a model file and print the names "
                              "(original -> name in the model)",
                              Run};

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // An input whose format FormatVon reports as Keines is refused as a usage error before any
    // file is read.
    if (args.size() != 2 || exchange::FormatVon(args[0]) == exchange::TFormat::Keines)
        return UsageError(ImportBefehl, err);
    TKonsolenModell M(err);
    exchange::TImport Import;
    std::string Fehler;
    // ImportiereDatei fills the object list, the numerics and Import, whose Namen and Bericht are
    // used below. On failure only Fehler is reported.
    if (!exchange::ImportiereDatei(args[0], M.Liste, M.Numerik, Import, Fehler)) {
        err << Fehler << '\n';
        return ExitModelError;
    }
    const auto schraeg = args[0].find_last_of('/');
    // The model's info lines get the source file's name without its folder, then every line of the
    // import report. Both are stored in the written model together with the original names.
    M.Info.push_back("Importiert aus " + args[0].substr(schraeg == std::string::npos ? 0 : schraeg + 1) + ".");
    for (const std::string& z : Import.Bericht)
        M.Info.push_back(z);
    platform::TWriter Writer;
    SchreibeModell(Writer, M.Liste, M.Numerik, M.Info, Import.Namen);
    if (const std::string f = SchreibeDateiSicher(args[1], Writer.Bytes()); !f.empty()) {
        err << KonsolenText(f) << '\n';
        return ExitModelError;
    }
    // This runs only after the file was written. Each name pair goes to standard output, with the
    // model name converted from Windows-1252 to UTF-8. The report lines are repeated on err.
    for (const TOriginalname& n : Import.Namen)
        out << n.Original << " -> " << platform::Win1252ToUtf8(n.Name) << '\n';
    for (const std::string& z : Import.Bericht)
        err << z << '\n';
    return ExitOk;
}

const CliRegistration Registrierung{ImportBefehl};

} // namespace
} // namespace vorlenz::cli
