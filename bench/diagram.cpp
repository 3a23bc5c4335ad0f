// Redrawing a time diagram of 4 curves with 100000 points each.
//
// The benchmark programs are free of Qt, so the picture goes to a canvas that only counts the
// calls: this measures the engine's own cost (mapping every point, reducing per pixel column,
// axes, grid and labels), not the rasterising. The curves reach the canvas as a few lines per pixel
// column, so the rasterising cost is bounded by the surface width rather than the point count.

#include "output/Diagram.h"
#include "platform/Canvas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ZaehlCanvas : public platform::Canvas {
public:
    long Aufrufe = 0;

    void LineTo(int x, int y) override
    {
        ++Aufrufe;
        PenPos = platform::TPoint{x, y};
    }
    void Polyline(const std::vector<platform::TPoint>&) override { ++Aufrufe; }
    void Polygon(const std::vector<platform::TPoint>&) override { ++Aufrufe; }
    void Rectangle(int, int, int, int) override { ++Aufrufe; }
    void Ellipse(int, int, int, int) override { ++Aufrufe; }
    void Arc(int, int, int, int, int, int, int, int) override { ++Aufrufe; }
    void TextOut(int, int, const std::string&) override { ++Aufrufe; }
    int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
    int TextHeight(const std::string&) override { return 13; }
    void FillRect(const platform::TRect&) override { ++Aufrufe; }
    void DrawFocusRect(const platform::TRect&) override { ++Aufrufe; }
};

void FuelleKurven(vorlenz::tDiagram& d, int punkte)
{
    const platform::TColor farben[4] = {platform::clBlack, platform::clRed, platform::clNavy,
                                        platform::clGreen};
    for (int k = 0; k < 4; ++k) {
        vorlenz::tGraph& g = d.Graphs[static_cast<std::size_t>(k)];
        g = vorlenz::tGraph{};
        g.Color = farben[k];
        g.Name = "Kurve" + std::to_string(k + 1);
        g.Reserve(static_cast<std::size_t>(punkte));
        for (int i = 0; i < punkte; ++i) {
            const double t = i * 0.01;
            g.Add(t, (k + 1) * std::sin(t * (k + 1) * 0.7) + 0.1 * std::sin(t * 37.0));
        }
    }
}

void BM_Redraw4x100000(benchmark::State& state)
{
    ZaehlCanvas c;
    vorlenz::tDiagram d;
    d.Init(c, 800, 600, 1);
    FuelleKurven(d, static_cast<int>(state.range(0)));
    d.AutoScale();
    for (auto _ : state) {
        c.Aufrufe = 0;
        d.Draw("modell");
        benchmark::DoNotOptimize(c.Aufrufe);
    }
    state.counters["canvas_calls"] = static_cast<double>(c.Aufrufe);
    state.SetItemsProcessed(state.iterations() * 4 * state.range(0));
}
BENCHMARK(BM_Redraw4x100000)->Arg(100000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same in a phase diagram: one curve that winds back over its columns.
void BM_PhaseRedraw100000(benchmark::State& state)
{
    ZaehlCanvas c;
    vorlenz::tDiagram d;
    d.Init(c, 800, 600, 2);
    vorlenz::tGraph& g = d.Graphs[0];
    for (int i = 0; i < 100000; ++i) {
        const double t = i * 0.002;
        g.Add(std::exp(-t / 100) * std::cos(t), std::exp(-t / 100) * std::sin(t));
    }
    d.AutoScale();
    for (auto _ : state) {
        c.Aufrufe = 0;
        d.Draw("modell");
        benchmark::DoNotOptimize(c.Aufrufe);
    }
    state.counters["canvas_calls"] = static_cast<double>(c.Aufrufe);
}
BENCHMARK(BM_PhaseRedraw100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
