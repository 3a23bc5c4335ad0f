// The picture of render: the diagram as the editor shows it after a full repaint, without
// selection marks: the whole 800 x 1200 drawing area on white.

#include "cli/qt/Befehle.h"

#include "app/FileCommands.h"
#include "cli/Commands.h"
#include "cli/FehlerAusgabe.h"
#include "cli/qt/BildDatei.h"
#include "cli/qt/GuiAnwendung.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/qt/QtCanvas.h"
#include "simulation/NumerikSettings.h"

#include <ostream>
#include <string>
#include <vector>

namespace vorlenz::cli {
namespace {

constexpr int Breite = 800;
constexpr int Hoehe = 1200;

} // namespace

int ZeichneModell(const TRenderAuftrag& auftrag, std::ostream& err)
{
    SichereGuiAnwendung();

    platform::QtCanvas canvas(Breite, Hoehe);
    FehlerAusgabe meldungen(err);
    tObjektListe liste(canvas, meldungen);
    NumerikSettings numerik;
    std::vector<std::string> info;
    int fehlernummer = 0;
    const TLadeFehler fehler = LadeModellDatei(auftrag.Modell, liste, numerik, info, &fehlernummer);
    if (fehler != TLadeFehler::Keiner) {
        err << auftrag.Modell << ": " << LadeFehlerText(fehler, fehlernummer) << '\n';
        return ExitModelError;
    }
    // Loading drew every object already; the repaint is the editor's.
    liste.ZeichneAllesNeu(platform::TRect{0, 0, Breite, Hoehe});
    if (!SchreibePng(canvas.Image(), auftrag.Bild, err))
        return ExitModelError;
    return ExitOk;
}

} // namespace vorlenz::cli
