// Peak memory of long runs with output: predator-prey over 10^7 and 10^8 steps with a time diagram
// of four curves and a table of the same four variables, each run in a child process of its own
// so that every figure is that run's own high-water mark. The curves keep a bounded number of
// points and the table moves its rows to a temporary file beyond its memory budget, so the peak
// must not grow with the step count.

#include "Modelle.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "output/Diagram.h"
#include "output/DiagrammAufzeichnung.h"
#include "output/NameBinding.h"
#include "output/TableRows.h"
#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Simulator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace vorlenz;
using namespace vorlenz::benchmodelle;

namespace {

const std::vector<std::string> kNamen = {"Beute_1", "Raeuber_1", "Geburten_1", "Tod_1"};

// What the time diagram and the table windows keep of a run, without their widgets.
class Ausgabe : public TAusgabeFenster {
public:
    Ausgabe(const tObjektListe& liste, const NumerikSettings& numerik) : Aufzeichnung(Diagramm, liste, numerik)
    {
        Diagramm.Kind = 1;
        Aufzeichnung.SelectedNames = kNamen;
        for (const std::string& n : kNamen)
            Werte.push_back(&FindeObjekt(liste, n)->Wert);
        Tabelle.Reset(kNamen.size());
    }
    void InitWerte(std::int32_t anzahl) override { Aufzeichnung.InitWerte(StandardKurvenfarben, anzahl); }
    void HoleWerte(double zeit) override
    {
        Aufzeichnung.HoleWerte();
        Tabelle.Write(Zeile++, zeit, 2, Werte);
    }
    void ExitWerte(double, double) override { Aufzeichnung.ExitWerte(); }

    tDiagram Diagramm;
    TDiagrammAufzeichnung Aufzeichnung;
    TableRows Tabelle;
    std::vector<const double*> Werte;
    std::size_t Zeile = 0;
};

// One run of `schritte` steps; returns the process's peak resident memory in KiB.
long Lauf(std::int64_t schritte)
{
    std::ostringstream meldungen;
    TKonsolenModell m{meldungen};
    BaueRaeuberBeute(m.Liste, m.Numerik, 2, /*Euler=*/true);
    m.Numerik.Endzeit = m.Numerik.Startzeit + static_cast<double>(schritte) * m.Numerik.Zeitintervall;
    TAusgabeListe liste;
    Ausgabe fenster(m.Liste, m.Numerik);
    liste.Anmelden(fenster);
    TSimulator sim(m.Liste, m.Parser, m.Numerik, m.Meldungen, liste);
    if (!sim.Simuliere())
        return -1;
    rusage verbrauch{};
    getrusage(RUSAGE_SELF, &verbrauch);
    return verbrauch.ru_maxrss;
}

void BM_SpitzenspeicherMitAusgabe(benchmark::State& state)
{
    const std::int64_t schritte = state.range(0);
    long kib = -1;
    for (auto _ : state) {
        int rohr[2];
        if (pipe(rohr) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const pid_t kind = fork();
        if (kind == 0) {
            close(rohr[0]);
            const long k = Lauf(schritte);
            (void)!write(rohr[1], &k, sizeof k);
            _exit(0);
        }
        close(rohr[1]);
        if (read(rohr[0], &kib, sizeof kib) != static_cast<ssize_t>(sizeof kib))
            kib = -1;
        close(rohr[0]);
        waitpid(kind, nullptr, 0);
    }
    if (kib < 0)
        state.SkipWithError("run failed");
    state.counters["peak_MB"] = static_cast<double>(kib) / 1024.0;
    state.counters["steps"] = static_cast<double>(schritte);
}

} // namespace

BENCHMARK(BM_SpitzenspeicherMitAusgabe)
    ->Arg(10000000)
    ->Arg(100000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_MAIN();
