// vorlenz-cli render MODEL.vlz OUT.png: the diagram as the editor shows it after a full repaint,
// without selection marks: the whole 800 x 1200 drawing area on white.

#include "cli/Commands.h"

#include "app/FileCommands.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "simulation/NumerikSettings.h"

#include <ostream>
#include <string>
#include <vector>

#ifdef VORLENZ_CLI_RENDER
#include "cli/BildDatei.h"
#include "cli/GuiAnwendung.h"
#include "platform/qt/QtCanvas.h"

#endif

namespace vorlenz::cli {
namespace {

constexpr int Breite = 800;
constexpr int Hoehe = 1200;

int Render(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand RenderBefehl{"render", "MODEL.vlz OUT.png",
                              "draw the model diagram as the editor shows it (800 x 1200 pixels, PNG)", &Render};
const CliRegistration Registrierung{RenderBefehl};

#ifdef VORLENZ_CLI_RENDER

// Internal errors while loading go to standard error; nothing is asked.
class FehlerAusgabe : public platform::MessageService {
public:
    explicit FehlerAusgabe(std::ostream& err) : err_(err) {}
    platform::TModalResult MessageDlg(const std::string& text, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        err_ << text << '\n';
        return platform::TModalResult::mrOk;
    }
    void SystemMessageBox(const std::string& text, const std::string& caption) override
    {
        err_ << caption << ": " << text << '\n';
    }

private:
    std::ostream& err_;
};

int Render(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    if (args.size() != 2)
        return UsageError(RenderBefehl, err);
    SichereGuiAnwendung();

    platform::QtCanvas canvas(Breite, Hoehe);
    FehlerAusgabe meldungen(err);
    tObjektListe liste(canvas, meldungen);
    NumerikSettings numerik;
    std::vector<std::string> info;
    int fehlernummer = 0;
    const TLadeFehler fehler = LadeModellDatei(args[0], liste, numerik, info, &fehlernummer);
    if (fehler != TLadeFehler::Keiner) {
        err << args[0] << ": " << LadeFehlerText(fehler, fehlernummer) << '\n';
        return ExitModelError;
    }
    // Loading drew every object already; the repaint is the editor's.
    liste.ZeichneAllesNeu(platform::TRect{0, 0, Breite, Hoehe});
    if (!SchreibePng(canvas.Image(), args[1], err))
        return ExitModelError;
    return ExitOk;
}

#else

int Render(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    if (args.size() != 2)
        return UsageError(RenderBefehl, err);
    err << "vorlenz-cli: render is not available in a build without the user interface\n";
    return ExitModelError;
}

#endif

} // namespace
} // namespace vorlenz::cli
