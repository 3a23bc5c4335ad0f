// The diagram engine on the Qt raster canvas: a curve reduced per pixel column paints exactly the
// pixels of the full polyline, and a drawn diagram has its axes, grid and curve where the plot
// frame says.

#include "output/Diagram.h"
#include "platform/qt/QtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::QtCanvas;
using platform::TPenStyle;

// Every point joined to the next, one line each: what the curve looked like before the reduction.
void VollePolylinie(const tDiagram& d, platform::Canvas& c, const tGraph& g, platform::TColor farbe)
{
    c.Pen.Color = farbe;
    c.Pen.Style = TPenStyle::psSolid;
    const auto& p = g.Points();
    c.MoveTo(d.XToPixel(p.front().X), d.YToPixel(p.front().Y));
    for (std::size_t i = 1; i < p.size(); ++i)
        c.LineTo(d.XToPixel(p[i].X), d.YToPixel(p[i].Y));
}

struct KurvenFall {
    std::string name;
    int punkte;
    std::function<void(int, double&, double&)> punkt;
};

TEST(DiagrammPixel, ReducedCurvePaintsTheSamePixels)
{
    std::uint32_t zufall = 12345;
    const auto rauschen = [&zufall]() {
        zufall = zufall * 1664525u + 1013904223u;
        return static_cast<double>(zufall >> 8) / static_cast<double>(1u << 24);
    };
    const KurvenFall faelle[] = {
        {"dense sine", 100000,
         [](int i, double& x, double& y) {
             x = i / 1000.0;
             y = std::sin(i / 50.0) * (1 + i / 100000.0);
         }},
        {"noise", 50000,
         [&](int i, double& x, double& y) {
             x = i / 500.0;
             y = 2 * rauschen() - 1;
         }},
        {"spiral, revisiting columns", 20000,
         [](int i, double& x, double& y) {
             const double t = i / 200.0;
             x = 50 + 45 * std::exp(-t / 60) * std::cos(t);
             y = 0.9 * std::exp(-t / 60) * std::sin(t);
         }},
        {"leaving the range", 5000,
         [](int i, double& x, double& y) {
             x = i / 40.0 - 10;
             y = 3 * std::sin(i / 300.0);
         }},
        {"one column", 1000,
         [](int i, double& x, double& y) {
             x = 30;
             y = std::cos(i / 7.0);
         }},
        {"sparse", 40,
         [](int i, double& x, double& y) {
             x = i * 2.5;
             y = (i % 3) - 1;
         }},
    };
    for (const KurvenFall& fall : faelle) {
        QtCanvas reduziert(420, 320);
        QtCanvas voll(420, 320);
        tDiagram d;
        d.Init(reduziert, 420, 320, 1);
        d.SetRange(0, -1, 100, 1);
        tGraph g;
        for (int i = 0; i < fall.punkte; ++i) {
            double x = 0;
            double y = 0;
            fall.punkt(i, x, y);
            g.Add(x, y);
        }
        d.DrawCurve(g, platform::clRed);
        VollePolylinie(d, voll, g, platform::clRed);
        EXPECT_EQ(reduziert.Image(), voll.Image()) << fall.name;
        EXPECT_EQ(g.Count(), static_cast<std::size_t>(fall.punkte));
    }
}

TEST(DiagrammPixel, DrawnDiagramHasAxesGridAndCurve)
{
    QtCanvas c(400, 300);
    tDiagram d;
    d.Init(c, 400, 300, 1);
    d.Graphs[0].Name = "Bestand";
    d.Graphs[0].Color = platform::clRed;
    for (int t = 0; t <= 100; t += 2)
        d.Graphs[0].Add(t, -2 + 9 * t / 100.0);
    d.AutoScale();
    d.Draw("modell");

    // The x axis stands at YOrigin = 0, the y axis at XOrigin = 0 on the left edge.
    const int y0 = d.YToPixel(0);
    for (int x = d.PixLeft; x < d.PixRight; x += 13)
        EXPECT_EQ(c.Pixel(x, y0), platform::clBlack) << x;
    // Grid lines are drawn after the axes and put their dots on the axis where they cross it.
    int schwarz = 0;
    for (int y = d.PixTop; y < d.PixBottom; ++y)
        schwarz += c.Pixel(d.PixLeft, y) == platform::clBlack;
    EXPECT_GT(schwarz, (d.PixBottom - d.PixTop) * 9 / 10);
    // A dotted gray grid line at x = 25.
    const int gx = d.XToPixel(25);
    int grau = 0;
    int weiss = 0;
    for (int y = d.PixTop + 1; y < d.PixBottom - 4; ++y) {
        const auto p = c.Pixel(gx, y);
        grau += p == platform::clGray;
        weiss += p == platform::clWhite;
    }
    EXPECT_GT(grau, 50);
    EXPECT_GT(weiss, 50);
    EXPECT_EQ(c.Pixel(d.XToPixel(50), d.YToPixel(2.5)), platform::clRed);
    // Something green (the model title) in the top rows, something blue (headings) as well.
    bool gruen = false;
    bool blau = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 400; ++x) {
            gruen |= c.Pixel(x, y) == platform::clGreen;
            blau |= c.Pixel(x, y) == platform::clBlue;
        }
    EXPECT_TRUE(gruen);
    EXPECT_TRUE(blau);
}

} // namespace
} // namespace vorlenz
