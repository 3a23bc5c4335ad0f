// The batch runner: 10 000 runs of a small model (one stock, two parameters, 100 steps) on all
// threads given, and the cost of one run of a large model (bench/Modelle.h, predator-prey with
// N = 1000) inside a sweep against one plain run of the simulator without output windows.

#include "Modelle.h"

#include "batch/Engine.h"
#include "batch/Runner.h"
#include "batch/Sampling.h"
#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Simulator.h"

#include <benchmark/benchmark.h>

#include <sstream>

using namespace vorlenz;
using namespace vorlenz::benchmodelle;

namespace {

// Counts what arrives, as a consumer that writes or summarises the rows at least does.
class Zaehler : public batch::Consumer {
public:
    std::uint64_t Zeilen = 0;
    void Deliver(const batch::RunResult& R) override { Zeilen += R.Times.size(); }
};

// S' = A * S - B, from 0 to 100 with DT 1: 100 steps, Runge-Kutta.
batch::Job KleinesModell()
{
    std::ostringstream Text;
    TKonsolenModell M(Text);
    using namespace vorlenz::benchmodelle::detail;
    TZustandObjekt* S = Bestand(M.Liste, 100, 100, "S", "100");
    TWertObjekt* A = Wert(M.Liste, 200, 200, "A", "0,02");
    TWertObjekt* B = Wert(M.Liste, 300, 200, "B", "1");
    TVentilObjekt* F = Fluss(M.Liste, 50, 100, "F", "A * S - B", nullptr, S);
    Pfeil(M.Liste, A, F);
    Pfeil(M.Liste, B, F);
    Pfeil(M.Liste, S, F);
    return batch::Job{batch::ObjectBytes(M.Liste), NumerikSettings{false, 0, 100, 1}, {"A", "B"}, {"S", "F"}};
}

void ZehntausendKleine(benchmark::State& state)
{
    const batch::Job J = KleinesModell();
    if (!batch::CheckJob(J).empty())
        state.SkipWithError("job refused");
    const batch::AssignmentTable T = batch::GridTable({{"A", 0.0, 0.04, 100}, {"B", 0, 2, 100}});
    for (auto _ : state) {
        Zaehler Z;
        const batch::RunSummary S = batch::RunAll(J, T, 1, Z, batch::RunOptions::WithJobs(unsigned(state.range(0))));
        if (S.Delivered != 10000 || S.Failed != 0 || Z.Zeilen != 10000 * 101)
            state.SkipWithError("runs missing");
    }
    state.counters["runs/s"] = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ZehntausendKleine)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// One run of the large model as the program starts it: no window.
void GrosserEinzellauf(benchmark::State& state)
{
    std::ostringstream Text;
    TKonsolenModell M(Text);
    BaueRaeuberBeute(M.Liste, M.Numerik, 1000, false);
    TAusgabeListe Ausgabe;
    TSimulator Sim(M.Liste, M.Parser, M.Numerik, M.Meldungen, Ausgabe);
    for (auto _ : state)
        if (!Sim.Simuliere())
            state.SkipWithError("run failed");
}
BENCHMARK(GrosserEinzellauf)->Unit(benchmark::kMillisecond);

// The same with one output window that keeps one stock's value every step, as an open time
// diagram does: the simulator then puts every value back into its object after every step.
class EinWert : public TAusgabeFenster {
public:
    const TSimuObjekt* Objekt = nullptr;
    std::vector<double> Werte;
    void InitWerte(std::int32_t) override { Werte.clear(); }
    void HoleWerte(double) override { Werte.push_back(Objekt->Wert); }
    void ExitWerte(double, double) override {}
};

void GrosserEinzellaufMitFenster(benchmark::State& state)
{
    std::ostringstream Text;
    TKonsolenModell M(Text);
    BaueRaeuberBeute(M.Liste, M.Numerik, 1000, false);
    TAusgabeListe Ausgabe;
    EinWert Fenster;
    Fenster.Objekt = M.Liste.HoleObjekt(0);
    Ausgabe.Anmelden(Fenster);
    TSimulator Sim(M.Liste, M.Parser, M.Numerik, M.Meldungen, Ausgabe);
    for (auto _ : state)
        if (!Sim.Simuliere())
            state.SkipWithError("run failed");
}
BENCHMARK(GrosserEinzellaufMitFenster)->Unit(benchmark::kMillisecond);

// The same model in a sweep on one thread, one start value set and one stock kept: the time per
// iteration is the time of one run.
void GrosserLaufImSweep(benchmark::State& state)
{
    std::ostringstream Text;
    TKonsolenModell M(Text);
    BaueRaeuberBeute(M.Liste, M.Numerik, 1000, false);
    const batch::Job J{batch::ObjectBytes(M.Liste), M.Numerik, {"Beute_1"}, {"Beute_1"}};
    if (!batch::CheckJob(J).empty())
        state.SkipWithError("job refused");
    const int Laeufe = static_cast<int>(state.range(0));
    const batch::AssignmentTable T = batch::GridTable({{"Beute_1", 50, 150, static_cast<std::uint32_t>(Laeufe)}});
    for (auto _ : state) {
        Zaehler Z;
        batch::RunAll(J, T, 1, Z, batch::RunOptions::WithJobs(1));
    }
    state.counters["per run"] =
        benchmark::Counter(double(state.iterations()) * Laeufe, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(GrosserLaufImSweep)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
