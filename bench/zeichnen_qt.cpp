// Drawing through the program's real raster canvas (platform::QtCanvas on a QImage), on the
// offscreen platform:
//
// - a full repaint of the model editor's drawing area (800 x 1200) as the editor does it
//   (TModelleditorKern::Paint: white background, every symbol, then every arrow);
//   "Raster": about 2000 objects packed onto the drawing area, 20 rows of a 20-stock chain
//   (stocks, values, flows, a cloud, two arrows per stock), everything visible;
//   "RaeuberBeute": the predator-prey family of bench/Modelle.h with 2000 objects as built, whose
//   pairs stand one below the other, most of them beyond the drawing area;
// - a time diagram of 4 curves with 100000 points each in a window of 800 x 600, the same case as
//   bench_diagram measures on a counting canvas, here rasterised.

#include "Modelle.h"

#include "editor/Modelleditor.h"
#include "output/Diagram.h"
#include "platform/qt/QtCanvas.h"
#include "simulation/Konsole.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace vorlenz;

namespace {

class TStillerHost : public ModelleditorHost {
public:
    void SetzeCursor(TEditorCursor) override {}
    void ZeigePopup(TEditorPopup, platform::TPoint) override {}
    void ZeichenflaecheGeaendert() override {}
    void SetzeModellGeaendert() override {}
    void WerkzeugGewechselt(int) override {}
    void ZeigeNamenfeld(const platform::TRect&, const std::string&) override {}
    void VersteckeNamenfeld() override {}
    std::string NamenfeldText() const override { return {}; }
    void Starten() override {}
    void Modellinfo() override {}
};

void EditorNeuzeichnen(benchmark::State& state, bool Raster)
{
    platform::QtCanvas Canvas(ModellBreite, ModellHoehe);
    std::ostringstream Meldungstext;
    TKonsolenMeldungen Meldungen(Meldungstext);
    tObjektListe L(Canvas, Meldungen);
    NumerikSettings Numerik;
    if (Raster)
        benchmodelle::BaueRaster(L, 20, 20);
    else
        benchmodelle::BaueRaeuberBeute(L, Numerik, 2 * (2000 / 22), true);
    TStillerHost Host;
    TModelleditorKern Kern(L, Canvas, Meldungen, Host);
    for (auto _ : state) {
        Kern.Paint();
        benchmark::DoNotOptimize(Canvas.Image().constBits());
    }
    state.counters["objekte"] = L.Count();
}
BENCHMARK_CAPTURE(EditorNeuzeichnen, Raster, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorNeuzeichnen, RaeuberBeute, false)->Unit(benchmark::kMillisecond);

void DiagrammNeuzeichnen(benchmark::State& state)
{
    platform::QtCanvas Canvas(800, 600);
    tDiagram d;
    d.Init(Canvas, 800, 600, 1);
    const int punkte = static_cast<int>(state.range(0));
    const platform::TColor farben[4] = {platform::clBlack, platform::clRed, platform::clNavy, platform::clGreen};
    for (int k = 0; k < 4; ++k) {
        tGraph& g = d.Graphs[static_cast<std::size_t>(k)];
        g = tGraph{};
        g.Color = farben[k];
        g.Name = "Kurve" + std::to_string(k + 1);
        g.Reserve(static_cast<std::size_t>(punkte));
        for (int i = 0; i < punkte; ++i) {
            const double t = i * 0.01;
            g.Add(t, (k + 1) * std::sin(t * (k + 1) * 0.7) + 0.1 * std::sin(t * 37.0));
        }
    }
    d.AutoScale();
    for (auto _ : state) {
        d.Draw("modell");
        benchmark::DoNotOptimize(Canvas.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * 4 * state.range(0));
}
BENCHMARK(DiagrammNeuzeichnen)->Arg(100000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
