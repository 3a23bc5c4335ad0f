// The simulator on generated models against a hand-written loop of the same model.
//
// The model: a chain of N stocks S1..SN, S1 starting at 100, the others at 0. Each stock has an
// auxiliary value Ai = Si * 0,1 and a flow Fi = Ai from Si to S(i+1) (the last one into a cloud).
// Time 0..100 with DT 0,1 (1001 time points), no output window.

#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Ordnung.h"
#include "simulation/Simulator.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

using namespace vorlenz;

namespace {

constexpr double Start = 0;
constexpr double Ende = 100;
constexpr double Dt = 0.1;

struct Kettenmodell {
    std::ostringstream Meldungstext;
    TKonsolenModell M{Meldungstext};
    TAusgabeListe Ausgabe;
    TSimulator Simulator{M.Liste, M.Parser, M.Numerik, M.Meldungen, Ausgabe};

    Kettenmodell(int n, bool Euler)
    {
        M.Numerik = NumerikSettings{Euler, Start, Ende, Dt};
        std::vector<TZustandObjekt*> S;
        for (int i = 1; i <= n; ++i) {
            auto s = std::make_unique<TZustandObjekt>();
            s->Init(platform::TPoint{40 * i, 100}, "S" + std::to_string(i));
            s->Gleichung = i == 1 ? "100" : "0";
            s->Definiert = true;
            S.push_back(M.Liste.Add(std::move(s)));
        }
        for (int i = 1; i <= n; ++i) {
            auto a = std::make_unique<TWertObjekt>();
            a->Init(40 * i, 200, "A" + std::to_string(i));
            a->Gleichung = "S" + std::to_string(i) + " * 0,1";
            a->Definiert = true;
            TWertObjekt* A = M.Liste.Add(std::move(a));

            TSimuObjekt* Ziel = i < n ? static_cast<TSimuObjekt*>(S[i]) : nullptr;
            TWolkeObjekt* Wolke = nullptr;
            if (!Ziel) {
                auto w = std::make_unique<TWolkeObjekt>();
                w->Init(40 * i + 40, 100);
                Ziel = Wolke = M.Liste.Add(std::move(w));
            }
            auto f = std::make_unique<TVentilObjekt>();
            f->Init(0, 0, "F" + std::to_string(i), S[i - 1], Ziel);
            f->Gleichung = "A" + std::to_string(i);
            f->Definiert = true;
            TVentilObjekt* F = M.Liste.Add(std::move(f));
            if (Wolke)
                Wolke->SetVentil(F);
            for (auto [Von, Nach] : {std::pair<TSimuObjekt*, TSimuObjekt*>{S[i - 1], A}, {A, F}}) {
                auto p = std::make_unique<TWirkPfeilObjekt>();
                p->Init(Von, Nach);
                M.Liste.Add(std::move(p));
            }
        }
    }
};

void Engine(benchmark::State& state, bool Euler)
{
    Kettenmodell K(static_cast<int>(state.range(0)), Euler);
    for (auto _ : state) {
        const bool ok = K.Simulator.Simuliere();
        if (!ok)
            state.SkipWithError(K.Meldungstext.str().c_str());
        benchmark::DoNotOptimize(K.M.Liste.HoleObjekt(K.M.Liste.Count() - 1)->Wert);
    }
    state.SetItemsProcessed(state.iterations() * 1001);
}

// The same model and method written out by hand, in the order the run evaluates it.
void VonHand(benchmark::State& state, bool Euler)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> S(n), A(n), F(n), V(n), k1(n), k2(n), k3(n), k4(n), Neu(n);
    auto Durchgang = [&] {
        for (int i = 0; i < n; ++i)
            A[i] = S[i] * 0.1;
        for (int i = 0; i < n; ++i)
            F[i] = A[i];
    };
    auto Rate = [&](int i) { return i == 0 ? 0.0 - F[0] : (F[i - 1] + 0.0) - F[i]; };
    for (auto _ : state) {
        std::fill(S.begin(), S.end(), 0.0);
        std::fill(F.begin(), F.end(), 0.0);
        S[0] = 100;
        double Zeit = Start;
        for (int Schritt = 0; Schritt <= 1000; ++Schritt) {
            Durchgang();
            if (Euler) {
                for (int i = 0; i < n; ++i)
                    Neu[i] = S[i] + Dt * Rate(i);
            } else {
                V = S;
                const std::vector<double> A0 = A, F0 = F;
                for (int i = 0; i < n; ++i)
                    k1[i] = Dt * Rate(i);
                for (int i = 0; i < n; ++i)
                    S[i] = V[i] + k1[i] / 2;
                Durchgang();
                for (int i = 0; i < n; ++i)
                    k2[i] = Dt * Rate(i);
                for (int i = 0; i < n; ++i)
                    S[i] = V[i] + k2[i] / 2;
                Durchgang();
                for (int i = 0; i < n; ++i)
                    k3[i] = Dt * Rate(i);
                for (int i = 0; i < n; ++i)
                    S[i] = V[i] + k3[i];
                Durchgang();
                for (int i = 0; i < n; ++i)
                    k4[i] = Dt * Rate(i);
                for (int i = 0; i < n; ++i)
                    Neu[i] = V[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6;
                S = V;
                A = A0;
                F = F0;
            }
            S.swap(Neu);
            Zeit = Zeit + Dt;
        }
        benchmark::DoNotOptimize(S.data());
        benchmark::DoNotOptimize(Zeit);
    }
    state.SetItemsProcessed(state.iterations() * 1001);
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
BENCHMARK_CAPTURE(Engine, Euler, true)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VonHand, Euler, true)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, RungeKutta, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VonHand, RungeKutta, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
