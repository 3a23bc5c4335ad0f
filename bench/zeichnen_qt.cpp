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

// Rows of chains, 38 pixels between stocks, 60 between rows.
void BaueRaster(tObjektListe& L, int Zeilen, int Spalten)
{
    using namespace benchmodelle::detail;
    for (int r = 0; r < Zeilen; ++r) {
        const int y = 20 + 60 * r;
        std::vector<TZustandObjekt*> S;
        for (int c = 0; c < Spalten; ++c)
            S.push_back(Bestand(L, 20 + 38 * c, y, "S" + std::to_string(r) + "_" + std::to_string(c), "1"));
        for (int c = 0; c < Spalten; ++c) {
            const std::string k = std::to_string(r) + "_" + std::to_string(c);
            TWertObjekt* A = Wert(L, 20 + 38 * c, y + 30, "A" + k, "S" + k + " * 0,1");
            TVentilObjekt* F = Fluss(L, 39 + 38 * c, y, "F" + k, "A" + k, S[static_cast<std::size_t>(c)],
                                     c + 1 < Spalten ? S[static_cast<std::size_t>(c + 1)] : nullptr);
            Pfeil(L, S[static_cast<std::size_t>(c)], A);
            Pfeil(L, A, F);
        }
    }
}

void EditorNeuzeichnen(benchmark::State& state, bool Raster)
{
    platform::QtCanvas Canvas(ModellBreite, ModellHoehe);
    std::ostringstream Meldungstext;
    TKonsolenMeldungen Meldungen(Meldungstext);
    tObjektListe L(Canvas, Meldungen);
    NumerikSettings Numerik;
    if (Raster)
        BaueRaster(L, 20, 20);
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
