// The entry of the picture module: the table of its commands, looked up by vorlenz-cli. Messages
// are gathered here and handed over as text, and nothing is thrown back to the tool.

#include "cli/Commands.h"
#include "cli/qt/Befehle.h"

#include <exception>
#include <new>
#include <sstream>
#include <string>

namespace vorlenz::cli {
namespace {

template <typename TAuftrag>
int Fuehre(int (*befehl)(const TAuftrag&, std::ostream&), const TAuftrag* auftrag, TMeldungsziel ziel)
{
    std::ostringstream err;
    int code = ExitModelError;
    try {
        code = befehl(*auftrag, err);
    } catch (const std::bad_alloc&) {
        err << "vorlenz-cli: Nicht genügend Arbeitsspeicher für das Bild!\n";
    } catch (const std::exception& e) {
        err << "vorlenz-cli: " << e.what() << '\n';
    }
    const std::string text = err.str();
    if (!text.empty())
        ziel.Schreibe(ziel.Kontext, text.data(), text.size());
    return code;
}

int Render(const TRenderAuftrag* auftrag, TMeldungsziel ziel)
{
    return Fuehre(&ZeichneModell, auftrag, ziel);
}

int Plot(const TPlotAuftrag* auftrag, TMeldungsziel ziel)
{
    return Fuehre(&ZeichneDiagramm, auftrag, ziel);
}

const TBildBefehle Befehle{BildModulSchnittstelle, &Render, &Plot};

} // namespace
} // namespace vorlenz::cli

extern "C" __attribute__((visibility("default"))) const vorlenz::cli::TBildBefehle* vorlenz_cli_bildbefehle()
{
    return &vorlenz::cli::Befehle;
}
