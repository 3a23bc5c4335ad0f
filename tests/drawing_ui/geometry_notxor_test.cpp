// Notation and pipe figures on the Qt raster canvas: drawn once in pmNotXor they show on the
// picture, drawn a second time they leave it exactly as it was, on white and on a busy background.

#include "geometry/GeoUtil.h"
#include "platform/qt/QtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::QtCanvas;
using platform::TPenMode;
using platform::TPoint;
using platform::TRect;

struct Figur {
    std::string name;
    std::function<void(platform::Canvas&)> zeichne;
};

std::vector<Figur> Figuren()
{
    const TRect wolke{100, 100, 120, 120};
    const TRect bestand{100, 100, 160, 140};
    std::vector<Figur> f = {
        {"cloud", [](platform::Canvas& c) { ZeichneWolke(c, 60, 60); }},
        {"valve", [](platform::Canvas& c) { ZeichneVentil(c, 60, 60); }},
        {"arrowhead right", [](platform::Canvas& c) { PfeilspitzeRechts(c, 60, 60); }},
        {"arrowhead left", [](platform::Canvas& c) { PfeilspitzeLinks(c, 60, 60); }},
        {"arrowhead down", [](platform::Canvas& c) { PfeilspitzeUnten(c, 60, 60); }},
        {"arrowhead up", [](platform::Canvas& c) { PfeilspitzeOben(c, 60, 60); }},
        {"cloud at the border", [](platform::Canvas& c) { ZeichneWolke(c, 0, 0); }},
    };
    const std::array<TPoint, 2> pfeile[] = {
        {{{20, 20}, {200, 150}}}, {{{200, 150}, {20, 20}}}, {{{50, 200}, {50, 20}}},
        {{{50, 20}, {50, 200}}},  {{{20, 80}, {230, 80}}},  {{{230, 80}, {21, 79}}},
    };
    for (const auto& p : pfeile) {
        f.push_back({"straight arrow " + std::to_string(p[0].X) + "," + std::to_string(p[0].Y),
                     [p](platform::Canvas& c) {
                         const TPoint punkte[6] = {p[0], {}, {}, {}, {}, p[1]};
                         ZeichneGeradenPfeil(c, punkte);
                     }});
    }
    // One target per case: inside, above, below, on either side.
    const TRect ziele[] = {{200, 90, 260, 130},  {200, 150, 260, 190}, {200, 30, 260, 70},
                           {0, 90, 40, 130},     {0, 150, 40, 190},    {0, 30, 40, 70},
                           {200, 110, 260, 150}, {200, 100, 260, 140}};
    for (const TRect& z : ziele) {
        const std::string wo = std::to_string(z.Left) + "," + std::to_string(z.Top);
        const TPoint v{(z.Left + wolke.Right) / 2, 0};
        f.push_back({"pipe from cloud to " + wo,
                     [=](platform::Canvas& c) { ZeichneRohrVonWolke(c, wolke, z, v); }});
        for (int y : {80, 120, 100, 140, 200}) {
            const TPoint vy{(z.Left + bestand.Right) / 2, y};
            f.push_back({"pipe to cloud at " + wo + " y " + std::to_string(y),
                         [=](platform::Canvas& c) { ZeichneRohrZuWolke(c, bestand, z, vy); }});
            f.push_back({"pipe between to " + wo + " y " + std::to_string(y),
                         [=](platform::Canvas& c) { ZeichneRohrZwischen(c, bestand, z, vy); }});
        }
    }
    return f;
}

// Lines, a filled rectangle and text in several colours, so that inversion is checked against
// more than white.
void Hintergrund(QtCanvas& c)
{
    c.Pen.Color = platform::RGB(200, 40, 90);
    for (int i = 0; i < 300; i += 7) {
        c.MoveTo(i, 0);
        c.LineTo(300 - i, 250);
    }
    c.Brush.Color = platform::RGB(30, 180, 220);
    c.Rectangle(120, 60, 220, 160);
    c.TextOut(10, 200, "Hintergrund");
    c.Pen = platform::TPen{};
    c.Brush = platform::TBrush{};
}

TEST(GeometriePixel, EveryFigureDrawnTwiceRestoresThePicture)
{
    for (bool bunt : {false, true}) {
        for (const Figur& f : Figuren()) {
            QtCanvas c(300, 250);
            if (bunt)
                Hintergrund(c);
            const QImage vorher = c.Image().copy();
            c.Pen.Mode = TPenMode::pmNotXor;
            f.zeichne(c);
            EXPECT_NE(c.Image(), vorher) << f.name << " leaves no trace";
            // Reset what ZeichneGeradenPfeil changes, so the second drawing starts alike.
            c.Pen.Color = platform::clBlack;
            f.zeichne(c);
            EXPECT_EQ(c.Image(), vorher) << f.name << (bunt ? " on the busy background" : "");
        }
    }
}

// On white, pmNotXor shows a black figure in black: the tip of a closed arrowhead (first and last
// point of its polyline) is set once, not cancelled.
TEST(GeometriePixel, ArrowheadTipIsBlackOnWhite)
{
    QtCanvas c(100, 100);
    c.Pen.Mode = TPenMode::pmNotXor;
    PfeilspitzeRechts(c, 50, 50);
    EXPECT_EQ(c.Pixel(50, 50), platform::clBlack);
    EXPECT_EQ(c.Pixel(43, 56), platform::clBlack);
    EXPECT_EQ(c.Pixel(43, 50), platform::clBlack);
    EXPECT_EQ(c.Pixel(46, 50), platform::clWhite); // open inside
}

TEST(GeometriePixel, StraightArrowIsBlue)
{
    QtCanvas c(100, 100);
    const TPoint punkte[6] = {{10, 50}, {}, {}, {}, {}, {80, 50}};
    ZeichneGeradenPfeil(c, punkte);
    EXPECT_EQ(c.Pixel(10, 50), platform::clBlue);
    EXPECT_EQ(c.Pixel(79, 50), platform::clBlue);
    EXPECT_EQ(c.Pixel(76, 46), platform::clBlue);
}

} // namespace
} // namespace vorlenz
