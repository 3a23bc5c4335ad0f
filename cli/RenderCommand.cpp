// vorlenz-cli render MODEL.vlz OUT.png: the diagram as the editor shows it after a full repaint,
// without selection marks: the whole 800 x 1200 drawing area on white. Drawn by the picture
// module (cli/qt).

#include "cli/BildModul.h"
#include "cli/Commands.h"

#include <ostream>
#include <string>
#include <vector>

namespace vorlenz::cli {
namespace {

int Render(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand RenderBefehl{"render", "MODEL.vlz OUT.png",
                              "draw the model diagram as the editor shows it (800 x 1200 pixels, PNG)", &Render};
const CliRegistration Registrierung{RenderBefehl};

int Render(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    if (args.size() != 2)
        return UsageError(RenderBefehl, err);
#ifdef VORLENZ_CLI_RENDER
    const TBildBefehle* modul = LadeBildModul(err);
    if (!modul)
        return ExitModelError;
    const TRenderAuftrag auftrag{args[0].c_str(), args[1].c_str()};
    return modul->Render(&auftrag, MeldungenNach(err));
#else
    err << "vorlenz-cli: render is not available in a build without the user interface\n";
    return ExitModelError;
#endif
}

} // namespace
} // namespace vorlenz::cli
