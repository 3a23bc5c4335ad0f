// The simulator on the benchmark model families (bench/Modelle.h) against the same models written
// by hand (bench/zwilling/Zwillinge.h), Euler-Cauchy and Runge-Kutta, N = 10, 100, 1000 objects'
// worth of stocks. "Engine" is one complete run (checks, ordering, compiling, start values, all
// steps), "Hand" the hand-written loops. Before timing, each engine benchmark runs once and
// compares its stocks' final values with the hand-written result bit for bit.

#include "Modelle.h"

#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Ordnung.h"
#include "simulation/Simulator.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace vorlenz;
using namespace vorlenz::benchmodelle;

namespace {

enum class Familie { Kette, RaeuberBeute };

struct Lauf {
    std::ostringstream Meldungstext;
    TKonsolenModell M{Meldungstext};
    TAusgabeListe Ausgabe;
    TSimulator Simulator{M.Liste, M.Parser, M.Numerik, M.Meldungen, Ausgabe};

    Lauf(Familie F, int n, bool Euler)
    {
        if (F == Familie::Kette)
            BaueKette(M.Liste, M.Numerik, n, Euler);
        else
            BaueRaeuberBeute(M.Liste, M.Numerik, n, Euler);
    }

    std::vector<double> Bestaende()
    {
        std::vector<double> W;
        for (std::int32_t i = 0; i < M.Liste.Count(); ++i)
            if (const TSimuObjekt* O = M.Liste.HoleObjekt(i); O->Art == ArtZustand)
                W.push_back(O->Wert);
        return W;
    }
};

// The program's run ends after the last pass has advanced the stocks: one step more than the
// time points after the first.
std::vector<double> VonHand(Familie F, int n, bool Euler)
{
    const auto V = Euler ? zwilling::TVerfahren::Euler : zwilling::TVerfahren::RungeKutta;
    if (F == Familie::Kette)
        return zwilling::Kette(n, Schritte(100) + 1, V);
    return zwilling::Paare(zwilling::TPaare::RaeuberBeute, n, Schritte(100) + 1, V);
}

bool Gleich(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void Engine(benchmark::State& state, Familie F, bool Euler)
{
    const int n = static_cast<int>(state.range(0));
    Lauf L(F, n, Euler);
    if (!L.Simulator.Simuliere()) {
        state.SkipWithError(L.Meldungstext.str().c_str());
        return;
    }
    if (!Gleich(L.Bestaende(), VonHand(F, n, Euler))) {
        state.SkipWithError("engine and hand-written results differ");
        return;
    }
    for (auto _ : state) {
        const bool ok = L.Simulator.Simuliere();
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * (Schritte(100) + 1));
}

void Hand(benchmark::State& state, Familie F, bool Euler)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(VonHand(F, n, Euler).data());
    state.SetItemsProcessed(state.iterations() * (Schritte(100) + 1));
}

// Ordering a chain of values v1..vN, each using the one before, stored in reverse order: the
// exchange walk would need N(N-1)/2 exchanges.
void OrdnungUmgekehrteKette(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::ostringstream Meldungstext;
    TKonsolenModell M{Meldungstext};
    std::vector<TWertObjekt*> v(static_cast<std::size_t>(n));
    for (int i = n - 1; i >= 0; --i) {
        auto w = std::make_unique<TWertObjekt>();
        w->Init(10 + i % 700, 10 + i / 700, "v" + std::to_string(i));
        v[i] = M.Liste.Add(std::move(w));
    }
    for (int i = 1; i < n; ++i) {
        auto p = std::make_unique<TWirkPfeilObjekt>();
        p->Init(v[i - 1], v[i]);
        M.Liste.Add(std::move(p));
    }
    OrdneFuerSimulation(M.Liste); // arrows first, then v1..vN
    for (auto _ : state) {
        state.PauseTiming();
        // The values, behind the arrows, in reverse order of use again.
        const std::int32_t Erster = M.Liste.Count() - n;
        for (std::int32_t i = 0; i < n / 2; ++i)
            M.Liste.Tausche(Erster + i, M.Liste.Count() - 1 - i);
        state.ResumeTiming();
        if (!OrdneFuerSimulation(M.Liste))
            state.SkipWithError("circular");
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(OrdnungUmgekehrteKette)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

#define VORLENZ_FAMILIE(Name, F)                                                                     \
    BENCHMARK_CAPTURE(Engine, Name##_Euler, F, true)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(Hand, Name##_Euler, F, true)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(Engine, Name##_RK4, F, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);  \
    BENCHMARK_CAPTURE(Hand, Name##_RK4, F, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

VORLENZ_FAMILIE(Kette, Familie::Kette)
VORLENZ_FAMILIE(RaeuberBeute, Familie::RaeuberBeute)

BENCHMARK_MAIN();
