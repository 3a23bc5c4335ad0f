// Undo and redo of one change in large models: the history keeps whole states (the model's
// bytes), so recording a change writes the model and undoing it reads a state back.
//
//   Notiere      one change recorded: the model written to memory and compared with the last state
//   Rueckgaengig one change undone and redone: two states read back into the object list
//
// The models are the chain family of bench/Modelle.h at about 1000, 5000 and 20000 objects
// (counter "objekte"); the change moves one stock.

#include "Modelle.h"

#include "app/Aenderungen.h"
#include "app/AppContext.h"
#include "app/MainCommands.h"
#include "history/Verlauf.h"
#include "platform/Help.h"
#include "platform/NullCanvas.h"
#include "platform/Random.h"
#include "simulation/Konsole.h"

#include <benchmark/benchmark.h>

#include <sstream>

using namespace vorlenz;

namespace {

struct KeineHilfe : platform::HelpService {
    void HelpCommand(unsigned, unsigned long, const std::string&) override {}
};

struct KeinFenster : HauptfensterPort {
    bool OeffnenDialog(std::string&) override { return false; }
    bool SpeichernDialog(std::string&) override { return false; }
    void EditorNeuzeichnen() override {}
    void HauptfensterSchliessen() override {}
};

struct TUmgebung {
    std::ostringstream Text;
    TKonsolenMeldungen Meldungen{Text};
    KeineHilfe Hilfe;
    platform::RandomSource Zufall{1};
    platform::NullCanvas Canvas;
    AppContext Ctx{Meldungen, Hilfe, Zufall, Canvas};
    KeinFenster Fenster;

    explicit TUmgebung(int objekte)
    {
        benchmodelle::BaueKette(*Ctx.Objekte, *Ctx.Numerik, objekte / 5, false);
        BeginneVerlauf(Ctx);
    }
    void Verschiebe(int dx)
    {
        Ctx.Objekte->HoleObjekt(0)->Position.X += dx;
        MeldeAenderung(Ctx, "Verschieben");
    }
};

void Notiere(benchmark::State& state)
{
    TUmgebung u(static_cast<int>(state.range(0)));
    int dx = 1;
    for (auto _ : state) {
        u.Verschiebe(dx);
        dx = -dx;
    }
    state.counters["objekte"] = u.Ctx.Objekte->Count();
    state.counters["bytes"] = static_cast<double>(u.Ctx.Verlauf->Aktuell().size());
}

void Rueckgaengig(benchmark::State& state)
{
    TUmgebung u(static_cast<int>(state.range(0)));
    u.Verschiebe(1);
    for (auto _ : state) {
        Rueckgaengig(u.Ctx, u.Fenster);
        Wiederholen(u.Ctx, u.Fenster);
    }
    state.counters["objekte"] = u.Ctx.Objekte->Count();
}

} // namespace

BENCHMARK(Notiere)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Rueckgaengig)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
