// vorlenz-cli plot MODEL.vlz OUT.png --vars A,B[,C,D] [--phase] [--width W --height H]: runs the
// model and draws the time diagram (or, with --phase, the phase diagram of the first name against
// the second) as the diagram windows show it after the run.

#include "cli/Commands.h"

#include "app/FileCommands.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "output/Diagram.h"
#include "output/DiagrammAufzeichnung.h"
#include "platform/Win1252.h"
#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Simulator.h"

#include <charconv>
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

constexpr int StandardBreite = 640;
constexpr int StandardHoehe = 400;
constexpr int MinGroesse = 50;
constexpr int MaxGroesse = 8000;

int Plot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand PlotBefehl{"plot", "MODEL.vlz OUT.png --vars A,B[,C,D] [--phase] [--width W --height H]",
                            "run the model and draw its time diagram (up to 4 variables) or, with --phase, the "
                            "phase diagram of the first variable against the second (PNG, default 640 x 400)",
                            &Plot};
const CliRegistration Registrierung{PlotBefehl};

struct PlotArgumente {
    std::string Modell;
    std::string Bild;
    std::vector<std::string> Namen; // Windows-1252
    bool Phase = false;
    int Breite = StandardBreite;
    int Hoehe = StandardHoehe;
};

bool LiesGanzzahl(const std::string& text, int& wert)
{
    const char* ende = text.data() + text.size();
    const auto r = std::from_chars(text.data(), ende, wert);
    return r.ec == std::errc() && r.ptr == ende && wert >= MinGroesse && wert <= MaxGroesse;
}

bool LiesNamen(const std::string& text, std::vector<std::string>& namen)
{
    std::size_t anfang = 0;
    for (;;) {
        const std::size_t komma = text.find(',', anfang);
        std::string name;
        if (!platform::Utf8ToWin1252(text.substr(anfang, komma - anfang), name) || name.empty())
            return false;
        namen.push_back(name);
        if (komma == std::string::npos)
            return true;
        anfang = komma + 1;
    }
}

bool LiesArgumente(const std::vector<std::string>& args, PlotArgumente& a)
{
    std::vector<std::string> dateien;
    bool mitNamen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        const bool hatWert = i + 1 < args.size();
        if (s == "--vars" && hatWert) {
            if (mitNamen || !LiesNamen(args[++i], a.Namen))
                return false;
            mitNamen = true;
        } else if (s == "--phase") {
            a.Phase = true;
        } else if (s == "--width" && hatWert) {
            if (!LiesGanzzahl(args[++i], a.Breite))
                return false;
        } else if (s == "--height" && hatWert) {
            if (!LiesGanzzahl(args[++i], a.Hoehe))
                return false;
        } else if (s.rfind("--", 0) == 0) {
            return false;
        } else {
            dateien.push_back(s);
        }
    }
    if (dateien.size() != 2 || !mitNamen)
        return false;
    a.Modell = dateien[0];
    a.Bild = dateien[1];
    return a.Phase ? a.Namen.size() == 2 : a.Namen.size() <= 4;
}

#ifdef VORLENZ_CLI_RENDER

// The recording of a diagram window, fed by the simulator.
class TPlotFenster : public TAusgabeFenster {
public:
    explicit TPlotFenster(TDiagrammAufzeichnung& aufzeichnung) : Aufzeichnung(aufzeichnung) {}
    void InitWerte(std::int32_t anzahl) override { Aufzeichnung.InitWerte(StandardKurvenfarben, anzahl); }
    void HoleWerte(double) override { Aufzeichnung.HoleWerte(); }
    void ExitWerte(double, double) override { Aufzeichnung.ExitWerte(); }

private:
    TDiagrammAufzeichnung& Aufzeichnung;
};

int Plot(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    PlotArgumente a;
    if (!LiesArgumente(args, a))
        return UsageError(PlotBefehl, err);
    SichereGuiAnwendung();

    TKonsolenModell m(err);
    int fehlernummer = 0;
    const TLadeFehler fehler = LadeModellDatei(a.Modell, m.Liste, m.Numerik, m.Info, &fehlernummer);
    if (fehler != TLadeFehler::Keiner) {
        err << a.Modell << ": " << LadeFehlerText(fehler, fehlernummer) << '\n';
        return ExitModelError;
    }
    for (const std::string& name : a.Namen) {
        bool gefunden = false;
        for (std::int32_t i = 0; i < m.Liste.Count() && !gefunden; ++i)
            gefunden = m.Liste.HoleObjekt(i)->Art > 0 && m.Liste.HoleObjekt(i)->Name == name;
        if (!gefunden) {
            err << a.Modell << ": keine Variable " << platform::Win1252ToUtf8(name) << " im Modell\n";
            return ExitModelError;
        }
    }

    platform::QtCanvas canvas(a.Breite, a.Hoehe);
    tDiagram diagram;
    diagram.Init(canvas, a.Breite, a.Hoehe, a.Phase ? 2 : 1);
    if (!a.Phase)
        diagram.SetRangeAndSteps(m.Numerik.Startzeit, 0.02, m.Numerik.Endzeit, 20);
    TDiagrammAufzeichnung aufzeichnung(diagram, m.Liste, m.Numerik);
    aufzeichnung.SelectedNames = a.Namen;
    TPlotFenster fenster(aufzeichnung);
    TAusgabeListe ausgabe;
    ausgabe.Anmelden(fenster);
    TSimulator simulator(m.Liste, m.Parser, m.Numerik, m.Meldungen, ausgabe);
    if (!simulator.Simuliere())
        return ExitModelError;

    canvas.Clear(platform::clWhite);
    diagram.Draw(ModellTitel(a.Modell));
    if (!SchreibePng(canvas.Image(), a.Bild, err))
        return ExitModelError;
    return ExitOk;
}

#else

int Plot(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    PlotArgumente a;
    if (!LiesArgumente(args, a))
        return UsageError(PlotBefehl, err);
    err << "vorlenz-cli: plot is not available in a build without the user interface\n";
    return ExitModelError;
}

#endif

} // namespace
} // namespace vorlenz::cli
