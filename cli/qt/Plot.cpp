// The picture of plot: runs the model and draws the time diagram (or the phase diagram of the
// first name against the second) as the diagram windows show it after the run.

#include "cli/qt/Befehle.h"

#include "app/FileCommands.h"
#include "cli/Commands.h"
#include "cli/qt/BildDatei.h"
#include "cli/qt/GuiAnwendung.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "output/Diagram.h"
#include "output/DiagrammAufzeichnung.h"
#include "platform/Win1252.h"
#include "platform/qt/QtCanvas.h"
#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Simulator.h"

#include <ostream>
#include <string>
#include <vector>

namespace vorlenz::cli {
namespace {

// The recording of a diagram window, fed by the simulator.
class TPlotFenster : public TAusgabeFenster {
public:
    // Keeps only a reference, so the recording must outlive this window; in this file both live on
    // the stack of ZeichneDiagramm.
    explicit TPlotFenster(TDiagrammAufzeichnung& aufzeichnung) : Aufzeichnung(aufzeichnung) {}
    // Sizes the recording for `anzahl` curves, coloured with the standard curve colours.
    void InitWerte(std::int32_t anzahl) override { Aufzeichnung.InitWerte(StandardKurvenfarben, anzahl); }
    void HoleWerte(double) override { Aufzeichnung.HoleWerte(); }
    void ExitWerte(double, double) override { Aufzeichnung.ExitWerte(); }

private:
    TDiagrammAufzeichnung& Aufzeichnung;
};

} // namespace

// Loads the model, checks the requested names, runs the simulation with this window registered,
// then draws and writes the PNG; any failure returns ExitModelError.
int ZeichneDiagramm(const TPlotAuftrag& a, std::ostream& err)
{
    SichereGuiAnwendung();

    const std::vector<std::string> namen(a.Namen, a.Namen + a.AnzahlNamen);
    TKonsolenModell m(err);
    int fehlernummer = 0;
    const TLadeFehler fehler = LadeModellDatei(a.Modell, m.Liste, m.Numerik, m.Info, &fehlernummer);
    if (fehler != TLadeFehler::Keiner) {
        err << a.Modell << ": " << LadeFehlerText(fehler, fehlernummer) << '\n';
        return ExitModelError;
    }
    // Each requested name must equal, byte for byte, the name of an object with Art above zero;
    // the first miss stops the command.
    for (const std::string& name : namen) {
        bool gefunden = false;
        for (std::int32_t i = 0; i < m.Liste.Count() && !gefunden; ++i)
            gefunden = m.Liste.HoleObjekt(i)->Art > 0 && m.Liste.HoleObjekt(i)->Name == name;
        if (!gefunden) {
            err << a.Modell << ": keine Variable " << platform::Win1252ToUtf8(name) << " im Modell\n";
            return ExitModelError;
        }
    }

    const bool phase = a.Art == TPlotArt::Phasendiagramm;
    platform::QtCanvas canvas(a.Breite, a.Hoehe);
    tDiagram diagram;
    diagram.Init(canvas, a.Breite, a.Hoehe, phase ? 2 : 1);
    // Only a time diagram gets a fixed time axis, from the model's start time to its end time; a
    // phase diagram keeps the diagram's own range.
    if (!phase)
        diagram.SetRangeAndSteps(m.Numerik.Startzeit, 0.02, m.Numerik.Endzeit, 20);
    TDiagrammAufzeichnung aufzeichnung(diagram, m.Liste, m.Numerik);
    aufzeichnung.SelectedNames = namen;
    TPlotFenster fenster(aufzeichnung);
    TAusgabeListe ausgabe;
    // Registered before the simulator is built, so that the simulator feeds the recording during
    // the run.
    ausgabe.Anmelden(fenster);
    TSimulator simulator(m.Liste, m.Parser, m.Numerik, m.Meldungen, ausgabe);
    if (!simulator.Simuliere())
        return ExitModelError;

    // The picture is drawn only after a successful run; a failed run writes no file.
    canvas.Clear(platform::clWhite);
    diagram.Draw(ModellTitel(a.Modell));
    if (!SchreibePng(canvas.Image(), a.Bild, err))
        return ExitModelError;
    return ExitOk;
}

} // namespace vorlenz::cli
