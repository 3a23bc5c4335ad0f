// Reading, ordering and compiling large models: the work between opening a file and the first
// simulation step.
//
// The models are the chain and predator-prey families of bench/Modelle.h, sized to about 1000,
// 5000 and 20000 objects (the real count is the complexity N and the counter "objekte"), written
// once to memory as the object section of a file. Measured separately:
//   Lade      tObjektListe::Lade from those bytes (objects, references, connection checks, drawing
//             on a canvas that draws nothing);
//   Ordne     OrdneFuerSimulation on the list as read;
//   Pruefe    TSimulator::Pruefe on the ordered list: the checks, the (now trivial) ordering, the
//             declaration and compilation of every equation and the start values;
// and together (Gesamt: Lade, then Pruefe on the list as read, which orders it itself).

#include "Modelle.h"

#include "platform/ObjectStream.h"
#include "simulation/Ausgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Ordnung.h"
#include "simulation/Simulator.h"

#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <utility>
#include <vector>

using namespace vorlenz;

namespace {

enum class TFamilie { Kette, RaeuberBeute };

struct TDatei {
    std::vector<std::uint8_t> Bytes;
    NumerikSettings Numerik;
    std::int32_t Objekte = 0;
};

// Stocks for about `Objekte` objects: the chain has 5 per stock and one cloud, predator-prey 22
// per pair.
int Bestaende(TFamilie F, int Objekte)
{
    return F == TFamilie::Kette ? Objekte / 5 : 2 * (Objekte / 22);
}

const TDatei& Datei(TFamilie F, int Objekte)
{
    static std::map<std::pair<TFamilie, int>, TDatei> Vorrat;
    auto [it, neu] = Vorrat.try_emplace({F, Objekte});
    if (neu) {
        std::ostringstream Meldungen;
        TKonsolenModell M(Meldungen);
        if (F == TFamilie::Kette)
            benchmodelle::BaueKette(M.Liste, it->second.Numerik, Bestaende(F, Objekte), false);
        else
            benchmodelle::BaueRaeuberBeute(M.Liste, it->second.Numerik, Bestaende(F, Objekte), false);
        platform::TWriter W;
        M.Liste.Speichere(W);
        it->second.Bytes = W.TakeBytes();
        it->second.Objekte = M.Liste.Count();
    }
    return it->second;
}

struct TLauf {
    std::ostringstream Meldungstext;
    TKonsolenModell M{Meldungstext};
    TAusgabeListe Ausgabe;
    TSimulator Simulator{M.Liste, M.Parser, M.Numerik, M.Meldungen, Ausgabe};

    explicit TLauf(const TDatei& D) { M.Numerik = D.Numerik; }
    void Lade(const TDatei& D)
    {
        platform::TReader R(D.Bytes.data(), D.Bytes.size());
        M.Liste.Lade(R);
    }
};

enum class TSchritt { Lade, Ordne, Pruefe, Gesamt };

void Messe(benchmark::State& state, TFamilie F, TSchritt Schritt)
{
    const TDatei& D = Datei(F, static_cast<int>(state.range(0)));
    TLauf L(D);
    for (auto _ : state) {
        state.PauseTiming();
        L.M.Liste.LoescheAlle();
        if (Schritt == TSchritt::Ordne || Schritt == TSchritt::Pruefe)
            L.Lade(D);
        if (Schritt == TSchritt::Pruefe && !OrdneFuerSimulation(L.M.Liste))
            state.SkipWithError("Zirkelbezug");
        state.ResumeTiming();

        bool ok = true;
        switch (Schritt) {
        case TSchritt::Lade:
            L.Lade(D);
            break;
        case TSchritt::Ordne:
            ok = OrdneFuerSimulation(L.M.Liste);
            break;
        case TSchritt::Pruefe:
            ok = L.Simulator.Pruefe();
            break;
        case TSchritt::Gesamt:
            L.Lade(D);
            ok = L.Simulator.Pruefe();
            break;
        }
        if (!ok) {
            state.SkipWithError(L.Meldungstext.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(L.M.Liste.HoleObjekt(0));
    }
    if (L.M.Liste.Count() != D.Objekte)
        state.SkipWithError("Objektzahl nach dem Laden falsch");
    state.SetComplexityN(D.Objekte);
    state.counters["objekte"] = D.Objekte;
}

void Groessen(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK_CAPTURE(Messe, Kette_Lade, TFamilie::Kette, TSchritt::Lade)->Apply(Groessen);
BENCHMARK_CAPTURE(Messe, Kette_Ordne, TFamilie::Kette, TSchritt::Ordne)->Apply(Groessen);
BENCHMARK_CAPTURE(Messe, Kette_Pruefe, TFamilie::Kette, TSchritt::Pruefe)->Apply(Groessen);
BENCHMARK_CAPTURE(Messe, Kette_Gesamt, TFamilie::Kette, TSchritt::Gesamt)->Apply(Groessen);
BENCHMARK_CAPTURE(Messe, RaeuberBeute_Lade, TFamilie::RaeuberBeute, TSchritt::Lade)->Apply(Groessen);
BENCHMARK_CAPTURE(Messe, RaeuberBeute_Ordne, TFamilie::RaeuberBeute, TSchritt::Ordne)->Apply(Groessen);
BENCHMARK_CAPTURE(Messe, RaeuberBeute_Pruefe, TFamilie::RaeuberBeute, TSchritt::Pruefe)->Apply(Groessen);
BENCHMARK_CAPTURE(Messe, RaeuberBeute_Gesamt, TFamilie::RaeuberBeute, TSchritt::Gesamt)->Apply(Groessen);

} // namespace

BENCHMARK_MAIN();
