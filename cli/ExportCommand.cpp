// vorlenz-cli export IN OUT.xmile: writes a model in the XML exchange format.

#include "cli/Commands.h"

#include "app/FileCommands.h"
#include "exchange/Export.h"
#include "simulation/Konsole.h"

#include <ostream>

namespace vorlenz::cli {

// Defined with the run command: it loads any model file that LadeBeliebigesModell reads into M,
// and on failure it writes the loader's message to err and returns false.
bool LadeFuerKonsole(const std::string& Pfad, TKonsolenModell& M, std::ostream& err);

namespace {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand ExportBefehl{"export", "IN.vlz|.xmile|.mdl OUT.xmile",
                              "write the model in the XML exchange format (XMILE 1.0)", Run};

int Run(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    if (args.size() != 2)
        return UsageError(ExportBefehl, err);
    TKonsolenModell M(err);
    if (!LadeFuerKonsole(args[0], M, err))
        return ExitModelError;
    // The title is the input's file name without its folder and last extension: "models/teich.vlz"
    // gives "teich". A name without a dot stays whole, because find_last_of returns npos and
    // substr(0, npos) keeps everything.
    const auto schraeg = args[0].find_last_of('/');
    std::string titel = args[0].substr(schraeg == std::string::npos ? 0 : schraeg + 1);
    titel = titel.substr(0, titel.find_last_of('.'));
    std::string xml, fehler;
    if (!exchange::ExportiereXmile(M.Liste, M.Numerik, M.Originalnamen, titel, xml, fehler)) {
        err << fehler << '\n';
        return ExitModelError;
    }
    // The XML text goes out as its bytes. A non-empty string from SchreibeDateiSicher is the
    // failure message.
    if (const std::string f = SchreibeDateiSicher(args[1], std::vector<std::uint8_t>(xml.begin(), xml.end())); !f.empty()) {
        err << KonsolenText(f) << '\n';
        return ExitModelError;
    }
    return ExitOk;
}

// A namespace-scope object, so it is built before main runs.
const CliRegistration Registrierung{ExportBefehl};

} // namespace
} // namespace vorlenz::cli
