/*
 * Checks tDiagram, which maps data curves onto a pixel frame and draws axes, ticks, grid, labels,
 * titles and curves on a canvas. SetRange fixes the bounds and the pixel frame, taken from the
 * size given to Init or SetSize, and on a logarithmic axis raises bounds to whole decades and
 * keeps their logarithms. SetOrigin then places the origin, and AutoScale derives range, origin
 * and steps from the curves in Graphs. XToPixel and YToPixel put values outside the range on the
 * frame's edges, and Draw paints the pieces in a fixed order. The tests draw onto a
 * RecordingCanvas and compare the recorded calls, with coordinates and texts worked out for a 400
 * by 300 surface.
 */
#include "output/Diagram.h"

#include "output/Scale.h"
#include "platform/testing/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::TPenStyle;
using platform::testing::CanvasCall;
using platform::testing::RecordingCanvas;

// Non-finite inputs that mapping, scaling and drawing must all survive.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class DiagramTest : public ::testing::Test {
protected:
    RecordingCanvas canvas;
    tDiagram d;

    // Kind 1 is the time diagram, whose Draw writes "Zeitdiagramm :"; kind 2, used further down,
    // writes "Phasendiagramm :".
    void SetUp() override { d.Init(canvas, 400, 300, 1); }

    // Range, origin and steps as Draw would find them, then a clean recording.
    void Bereich(double xMin, double yMin, double xMax, double yMax, double xOrigin = 0,
                 double yOrigin = 0)
    {
        // The range comes first, because on a logarithmic axis SetOrigin moves the origin to the
        // lower bound, which SetRange must already have set.
        d.SetRange(xMin, yMin, xMax, yMax);
        d.SetOrigin(xOrigin, yOrigin);
        // Clearing drops the calls made so far, so each test sees only what the drawing under test
        // records.
        canvas.Clear();
    }

    // Only line strokes are returned; texts and fills are left out.
    std::vector<CanvasCall> Linien() const { return canvas.CallsOf("LineTo"); }

    std::vector<std::string> Texte() const
    {
        std::vector<std::string> out;
        for (const auto& call : canvas.CallsOf("TextOut"))
            out.push_back(call.Text);
        return out;
    }
};

// ---- data, frame and mappings -----------------------------------------------------------------

TEST(tGraph, ExtentsAndPoints)
{
    tGraph g;
    EXPECT_TRUE(g.IsEmpty());
    double lo = 7;
    double hi = 9;
    g.XExtent(lo, hi); // an empty curve leaves them alone
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 9);
    tDbPoint p;
    p.InitPoint(3, -1);
    g.Add(p);
    g.Add(1, 5);
    g.Add(2, -4);
    g.SetGraphColor(platform::clRed);
    EXPECT_EQ(g.Count(), 3u);
    EXPECT_EQ(g.GetPoint(1).Y, 5);
    // With points present, the passed bounds are replaced rather than widened: 7 and 9 become 1
    // and 3.
    g.XExtent(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    g.YExtent(lo, hi);
    EXPECT_EQ(lo, -4);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(g.Color, platform::clRed);
}

TEST_F(DiagramTest, InitialState)
{
    EXPECT_EQ(d.Canvas, &canvas);
    EXPECT_EQ(d.Kind, 1);
    // These are the defaults before any SetRange: x -1..50, y 0..10, steps of 1, labels on every
    // fifth x tick and every second y tick.
    EXPECT_EQ(d.XMin, -1);
    EXPECT_EQ(d.XMax, 50);
    EXPECT_EQ(d.YMin, 0);
    EXPECT_EQ(d.YMax, 10);
    EXPECT_EQ(d.XStep, 1);
    EXPECT_EQ(d.YStep, 1);
    EXPECT_EQ(d.XLabelEvery, 5);
    EXPECT_EQ(d.YLabelEvery, 2);
    EXPECT_FALSE(d.XLog);
    EXPECT_FALSE(d.YLog);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(d.Graph(i).IsEmpty());
}

TEST_F(DiagramTest, PlotFrameOf400x300)
{
    // On 400 by 300 the frame leaves 48 pixels on the left, 34 on the right, 27 at the top and 37
    // at the bottom.
    d.SetRange(0, 0, 100, 10);
    EXPECT_EQ(d.PixLeft, 48);
    EXPECT_EQ(d.PixRight, 366);
    EXPECT_EQ(d.PixTop, 27);
    EXPECT_EQ(d.PixBottom, 263);
    // SetSize alone changes nothing until the next range.
    d.SetSize(800, 600);
    EXPECT_EQ(d.PixRight, 366);
    d.SetRange(0, 0, 100, 10);
    // At 800 by 600 the right and bottom margins grow to 54 and 52.
    EXPECT_EQ(d.PixRight, 746);
    EXPECT_EQ(d.PixBottom, 548);
}

TEST_F(DiagramTest, PixelMappingClampsToTheFrame)
{
    // X 0..100 spans 318 pixels, so 50 maps to 48 + 159 = 207 and 25 to 48 + 79.5, rounded to 128.
    // Y -40..20 spans 236 pixels upwards, so 0 maps to 263 - 157.3 = 106 and -10 to 263 - 118 =
    // 145. Values past a bound, infinities included, land on that edge.
    d.SetRange(0, -40, 100, 20);
    const struct {
        double x;
        std::int32_t px;
    } xs[] = {{0, 48}, {100, 366}, {-5, 48}, {1e300, 366}, {50, 207}, {25, 128}, {kInf, 366},
              {-kInf, 48}};
    for (const auto& row : xs)
        EXPECT_EQ(d.XToPixel(row.x), row.px) << row.x;
    const struct {
        double y;
        std::int32_t py;
    } ys[] = {{-40, 263}, {20, 27}, {-100, 263}, {100, 27}, {0, 106}, {-10, 145}};
    for (const auto& row : ys)
        EXPECT_EQ(d.YToPixel(row.y), row.py) << row.y;
}

TEST_F(DiagramTest, EmptyOrInvalidRangesMapWithoutDividing)
{
    // The x range has zero width and the y bounds are NaN. Values up to the bound map to the left
    // edge and values above it to the right edge, NaN goes to the left, and y goes to the bottom.
    d.SetRange(5, kNaN, 5, kNaN);
    EXPECT_EQ(d.XToPixel(4), d.PixLeft);
    EXPECT_EQ(d.XToPixel(5), d.PixLeft);
    EXPECT_EQ(d.XToPixel(6), d.PixRight);
    EXPECT_EQ(d.YToPixel(1), d.PixBottom);
    EXPECT_EQ(d.XToPixel(kNaN), d.PixLeft);
}

TEST_F(DiagramTest, PermilleAndMiddle)
{
    // Permille are fractions of the whole surface, not of the frame, and y counts up from the
    // bottom: 500 gives 200 and 150, and 0 gives 300.
    EXPECT_EQ(d.PermilleToX(500), 200);
    EXPECT_EQ(d.PermilleToY(500), 150);
    EXPECT_EQ(d.PermilleToY(0), 300);
    EXPECT_EQ(d.PermilleToX(3), 1); // 1,2
    EXPECT_EQ(d.MidX(2, 8), 5);
    // On logarithmic axes the middle is the geometric mean: the square root of 2*8 is 4, and that
    // of 1*100 is 10.
    d.SetLog(true, true);
    EXPECT_EQ(d.MidX(2, 8), 4);
    EXPECT_EQ(d.MidY(1, 100), 10);
}

TEST_F(DiagramTest, LogarithmicRanges)
{
    d.SetLog(true, false);
    // Both bounds are raised to a power of ten unless they already are one: 2 becomes 10, 0.2
    // becomes 1, and 1001.5 becomes 1e4.
    const struct {
        double lo, hi, min, max;
    } rows[] = {
        {2, 1000, 10, 1000},
        {0.2, 1000, 1, 1000},
        {5, 8, 1, 10},       // both round up to 10: the lower one a decade below
        {1000, 10, 1, 10},   // reversed: the lower bound is always a decade below the upper
        {0.01, 100, 0.01, 100},
        {1001.5, 1e5, 1e4, 1e5},
    };
    for (const auto& row : rows) {
        d.SetRange(row.lo, 0, row.hi, 10);
        EXPECT_NEAR(d.XMin, row.min, 1e-9 * row.min) << row.lo << ".." << row.hi;
        EXPECT_NEAR(d.XMax, row.max, 1e-9 * row.max) << row.lo << ".." << row.hi;
        // The logarithms of the bounds are kept next to them.
        EXPECT_EQ(d.LogXMin, Log10Of(d.XMin));
        EXPECT_EQ(d.LogXMax, Log10Of(d.XMax));
        // On a logarithmic axis an origin of 0 is moved to the lower bound.
        d.SetOrigin(0, 0);
        EXPECT_EQ(d.XOrigin, d.XMin);
    }
    // Linear y kept its bounds and origin.
    EXPECT_EQ(d.YMin, 0);
    EXPECT_EQ(d.YMax, 10);
    EXPECT_EQ(d.YOrigin, 0);
}

// A bound of 0 has no decade: the axis keeps the decade of its current bound instead of failing.
TEST_F(DiagramTest, LogarithmicRangeWithZeroBound)
{
    d.SetLog(true, true);
    d.SetRange(0, 0, 100, 0); // x was -1..50 before
    EXPECT_EQ(d.XMax, 100);
    EXPECT_EQ(d.XMin, 1);
    EXPECT_GT(d.YMin, 0);
    EXPECT_GT(d.YMax, d.YMin);
    // Non-finite bounds still leave a positive, increasing range.
    d.SetRange(kNaN, kNaN, kInf, -kInf);
    EXPECT_GT(d.XMin, 0);
    EXPECT_GT(d.XMax, d.XMin);
}

TEST_F(DiagramTest, SetRangeAndSteps)
{
    // x 0..100 gets steps of 5 and y 0.02..20 steps of 1; both put labels on every fifth step.
    d.SetRangeAndSteps(0, 0.02, 100, 20);
    EXPECT_EQ(d.XStep, 5);
    EXPECT_EQ(d.YStep, 1); // 19,98 / 30 = 0,67
    EXPECT_EQ(d.XLabelEvery, 5);
    EXPECT_EQ(d.YLabelEvery, 5);
    // Ranges of zero width fall back to steps of 1.
    d.SetRangeAndSteps(0, 3, 0, 3);
    EXPECT_EQ(d.XStep, 1);
    EXPECT_EQ(d.YStep, 1);
}

// ---- automatic scaling -------------------------------------------------------------------------

struct SkalierZeile {
    const char* name;
    std::vector<double> werte;
    double yMin, yMax, yOrigin, yStep;
};

TEST_F(DiagramTest, AutoScaleYWorkedExamples)
{
    // The columns are the data, then the expected YMin, YMax, YOrigin and YStep. Equal values get
    // a range one unit high, and 3..7 becomes 3..8 with steps of 0.2.
    const SkalierZeile rows[] = {
        {"3..7", {3, 5, 7}, 3, 8, 0, 0.2},
        {"-37..12", {-37, 0, 12}, -40, 20, 0, 2},
        {"-37..-5", {-5, -37, -20}, -40, -6, -20, 2},
        {"all 2", {2, 2, 2}, 2, 3, 0, 0.05},
        {"all 0: one unit up", {0, 0}, 0, 1, 0, 0.05},
        {"all -5: up to 0", {-5, -5}, -6, 0, 0, 0.2},
        {"single point", {4}, 4, 5, 0, 0.05},
    };
    for (const auto& row : rows) {
        // The curve is replaced for each row, so earlier values do not widen the range.
        d.Graphs[0] = tGraph{};
        for (std::size_t i = 0; i < row.werte.size(); ++i)
            d.Graphs[0].Add(static_cast<double>(i), row.werte[i]);
        d.AutoScaleY();
        EXPECT_NEAR(d.YMin, row.yMin, 1e-12) << row.name;
        EXPECT_NEAR(d.YMax, row.yMax, 1e-12) << row.name;
        EXPECT_NEAR(d.YOrigin, row.yOrigin, 1e-12) << row.name;
        EXPECT_NEAR(d.YStep, row.yStep, 1e-12) << row.name;
        EXPECT_EQ(d.YLabelEvery, 5) << row.name;
    }
}

TEST_F(DiagramTest, AutoScaleXOverTime)
{
    for (int t = 0; t <= 100; t += 2)
        d.Graphs[0].Add(t, 1);
    d.AutoScaleX();
    EXPECT_EQ(d.XMin, 0);
    EXPECT_EQ(d.XMax, 100);
    EXPECT_EQ(d.XOrigin, 0);
    EXPECT_EQ(d.XStep, 5);
    EXPECT_EQ(d.XLabelEvery, 5);

    // Negative times: origin from half the minimum.
    d.Graphs[0] = tGraph{};
    d.Graphs[0].Add(-37, 0);
    d.Graphs[0].Add(-5, 0);
    d.AutoScaleX();
    EXPECT_EQ(d.XMin, -37);
    EXPECT_EQ(d.XMax, -5);
    EXPECT_EQ(d.XOrigin, -20);
}

TEST_F(DiagramTest, AutoScaleUsesEveryCurveButNeedsTheFirst)
{
    // Graphs[1] holds data but Graphs[0] is empty, so AutoScale leaves the defaults as they are.
    d.Graphs[1].Add(3, 4);
    d.Graphs[1].Add(9, 40);
    d.AutoScale();
    EXPECT_EQ(d.XMin, -1);
    EXPECT_EQ(d.XMax, 50);
    EXPECT_EQ(d.YMin, 0);
    EXPECT_EQ(d.YMax, 10);

    d.Graphs[0].Add(5, 1);
    d.Graphs[0].Add(6, 2);
    // Once Graphs[0] has data, every curve counts: x 3..9 comes from Graphs[1], and its 40 lifts
    // the top of y to 50.
    d.AutoScale();
    EXPECT_EQ(d.XMin, 3);
    EXPECT_EQ(d.XMax, 9);
    EXPECT_EQ(d.YMin, 1);
    EXPECT_EQ(d.YMax, 50);
}

TEST_F(DiagramTest, AutoScaleLogarithmic)
{
    d.SetLog(true, true);
    d.Graphs[0].Add(1, 2);
    d.Graphs[0].Add(1000, 500);
    d.AutoScale();
    // AutoScale puts each lower logarithmic bound at a tenth of the smallest value, 1 to 0.1 and 2
    // to 0.2, and the origin on that bound. SetRange then raises the bounds to whole decades, 0.2
    // to 1 and 500 to 1000.
    EXPECT_NEAR(d.XMin, 0.1, 1e-15);
    EXPECT_EQ(d.XOrigin, d.XMin);
    EXPECT_NEAR(d.YMin, 0.2, 1e-15);
    EXPECT_EQ(d.YMax, 500);
    EXPECT_EQ(d.YOrigin, d.YMin);
    d.SetRange(d.XMin, d.YMin, d.XMax, d.YMax);
    EXPECT_NEAR(d.XMin, 0.1, 1e-12);
    EXPECT_NEAR(d.XMax, 1000, 1e-9);
    EXPECT_NEAR(d.YMin, 1, 1e-12);
    EXPECT_NEAR(d.YMax, 1000, 1e-9);
}

// Data that a logarithmic axis cannot show, or values that are not finite, leave the axis as the
// previous scaling left it.
TEST_F(DiagramTest, AutoScaleKeepsBoundsForUnshowableData)
{
    d.SetLog(false, true);
    // A point at 0 cannot be shown on the logarithmic y axis, so y keeps 0..10 with steps of 1,
    // while the linear x axis scales to 10.
    d.Graphs[0].Add(0, 0);
    d.Graphs[0].Add(10, 5);
    d.AutoScale();
    EXPECT_EQ(d.XMax, 10); // the linear axis scales
    EXPECT_EQ(d.YMin, 0);
    EXPECT_EQ(d.YMax, 10);
    EXPECT_EQ(d.YStep, 1);

    d.SetLog(false, false);
    d.Graphs[0] = tGraph{};
    d.Graphs[0].Add(kNaN, 1);
    d.Graphs[0].Add(1, kInf);
    d.AutoScale();
    // NaN and infinite values change neither axis.
    EXPECT_EQ(d.XMax, 10);
    EXPECT_EQ(d.YMax, 10);
}

// ---- drawing --------------------------------------------------------------------------------

TEST_F(DiagramTest, XAxisTicksFrom0To100)
{
    Bereich(0, 0, 100, 10);
    d.XStep = 5;
    d.DrawXAxis();
    const auto linien = Linien();
    // Expected are the axis line, two arrowhead strokes and 19 ticks at 5..95; 0 and 100 get none.
    // Tick 5 lies at 48 + 15.9 = 64 and tick 95 at 350, each reaching 4 pixels below the axis.
    ASSERT_EQ(linien.size(), 3u + 19u);
    EXPECT_EQ(linien[0].ToString(), "LineTo(48,263 366,263)");
    EXPECT_EQ(linien[1].ToString(), "LineTo(366,263 363,265)"); // 3 long, 2 to the side
    EXPECT_EQ(linien[2].ToString(), "LineTo(366,263 363,261)");
    for (int k = 1; k <= 19; ++k) {
        const int x = d.XToPixel(5.0 * k);
        EXPECT_EQ(linien[static_cast<std::size_t>(2 + k)].Points,
                  (std::vector<platform::TPoint>{{x, 263}, {x, 267}}))
            << k;
    }
    EXPECT_EQ(linien[3].Points[0].X, 64);
    EXPECT_EQ(linien.back().Points[0].X, 350);
}

TEST_F(DiagramTest, YAxisTicksAndArrow)
{
    Bereich(0, -40, 100, 20);
    d.YStep = 2;
    d.DrawYAxis();
    const auto linien = Linien();
    // The y axis runs from the bottom of the frame to the top, where its arrowhead sits.
    EXPECT_EQ(linien[0].ToString(), "LineTo(48,263 48,27)");
    EXPECT_EQ(linien[1].ToString(), "LineTo(48,27 46,31)"); // 2 to the side, 4 deep
    EXPECT_EQ(linien[2].ToString(), "LineTo(48,27 50,31)");
    // 2..18 upwards (9), then -2..-40 downwards (20); ticks 3 long, pointing left.
    ASSERT_EQ(linien.size(), 3u + 9u + 20u);
    // Ticks start at 2, above the origin. The last tick is -40 on the bottom edge, while 20 on the
    // top edge gets none.
    const int y2 = d.YToPixel(2);
    EXPECT_EQ(linien[3].Points, (std::vector<platform::TPoint>{{48, y2}, {45, y2}}));
    EXPECT_EQ(linien.back().Points[0].Y, 263);
}

TEST_F(DiagramTest, XGridAndLabelsEveryFifthTick)
{
    Bereich(0, 0, 100, 10);
    d.XStep = 5;
    // The grid takes the pen colour set by the caller, draws dotted, and puts the style back to
    // solid.
    canvas.Pen.Color = platform::clGray;
    d.DrawXGrid(5);
    const auto linien = Linien();
    // Every fifth tick of step 5 means lines at 25, 50 and 75; the bounds 0 and 100 get none.
    ASSERT_EQ(linien.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const int x = d.XToPixel(25.0 * static_cast<double>(i + 1));
        EXPECT_EQ(linien[i].Points, (std::vector<platform::TPoint>{{x, 263}, {x, 27}}));
        EXPECT_EQ(linien[i].Pen.Style, TPenStyle::psDot);
        EXPECT_EQ(linien[i].Pen.Color, platform::clGray);
    }
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::psSolid);

    canvas.Clear();
    d.DrawXLabels(5);
    const auto texte = canvas.CallsOf("TextOut");
    ASSERT_EQ(texte.size(), 3u);
    // X labels sit 4 pixels below the frame and 11 pixels left of their tick: 25 maps to 128 and
    // is written at 117.
    EXPECT_EQ(texte[0].ToString(), "TextOut(117,267 \"25\")");
    EXPECT_EQ(texte[1].ToString(), "TextOut(196,267 \"50\")");
    EXPECT_EQ(texte[2].Text, "75");
}

TEST_F(DiagramTest, YLabelsFromMinus40To20)
{
    Bereich(0, -40, 100, 20);
    d.YStep = 2;
    d.DrawYLabels(5);
    // Every fifth step of 2 labels 10, -10, -20 and -30, with one decimal and a decimal comma; 0,
    // 20 and -40 stay unlabelled. Each label is written 40 pixels left of the frame and 8 above
    // its tick.
    EXPECT_EQ(Texte(), (std::vector<std::string>{"10,0", "-10,0", "-20,0", "-30,0"}));
    const auto calls = canvas.CallsOf("TextOut");
    EXPECT_EQ(calls[0].Points[0], (platform::TPoint{48 - 40, d.YToPixel(10) - 8}));
    EXPECT_EQ(calls[1].Points[0], (platform::TPoint{8, d.YToPixel(-10) - 8}));

    canvas.Clear();
    d.DrawYGrid(5);
    const auto linien = Linien();
    // The grid lines lie on the same values and run across the whole frame.
    ASSERT_EQ(linien.size(), 4u); // 10; -10, -20, -30
    EXPECT_EQ(linien[0].Points,
              (std::vector<platform::TPoint>{{48, d.YToPixel(10)}, {366, d.YToPixel(10)}}));
}

TEST_F(DiagramTest, LabelDecimalsFollowTheRelativeWidth)
{
    const struct {
        double lo, hi, step;
        std::string erstes;
    } rows[] = {
        {1000, 1005, 0.2, "1.001,00"},
        {1000, 1000.5, 0.02, "1.000,100"},
        {0, 0, 1, ""},          // both bounds 0: no labels at all, and no division
        {-5, 5, 0.5, "-2,5"},
    };
    for (const auto& row : rows) {
        // The origin sits on the lower bound, so labels count from there: the first is 1000 +
        // 5*0.2 = 1001, or -5 + 5*0.5 = -2.5.
        Bereich(0, row.lo, 100, row.hi, 0, row.lo);
        d.YStep = row.step;
        d.DrawYLabels(5);
        const auto texte = Texte();
        if (row.erstes.empty()) {
            EXPECT_TRUE(texte.empty()) << row.lo;
            continue;
        }
        ASSERT_FALSE(texte.empty()) << row.lo;
        EXPECT_EQ(texte[0], row.erstes) << row.lo;
    }
}

TEST_F(DiagramTest, XLabelExponentDigitsForNarrowRanges)
{
    Bereich(1000, 0, 1005, 10, 1000, 0);
    d.XStep = 0.2;
    d.DrawXLabels(5);
    // On the x axis the same narrow range shows whole numbers without grouping.
    EXPECT_EQ(Texte(), (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
}

TEST_F(DiagramTest, LogarithmicYAxisFrom001To100)
{
    d.SetLog(false, true);
    Bereich(0, 0.01, 100, 100);
    d.DrawYLabels(5);
    // On a logarithmic y axis the labels stand at the decades below the top, with two decimals.
    EXPECT_EQ(Texte(), (std::vector<std::string>{"0,01", "0,10", "1,00", "10,00"}));

    canvas.Clear();
    d.DrawYAxis();
    auto linien = Linien();
    ASSERT_GE(linien.size(), 3u);
    // The first three strokes are the axis and its arrowhead.
    linien.erase(linien.begin(), linien.begin() + 3);
    std::vector<int> zeilen;
    for (const auto& l : linien)
        zeilen.push_back(l.Points[0].Y);
    std::vector<int> erwartet;
    // Ticks fall at 2 to 9 times each decade and then on the next decade, except after the top
    // decade.
    for (double dekade : {0.01, 0.1, 1.0, 10.0}) {
        for (int k = 2; k <= 9; ++k)
            erwartet.push_back(d.YToPixel(k * dekade));
        if (dekade < 10)
            erwartet.push_back(d.YToPixel(10 * dekade));
    }
    EXPECT_EQ(zeilen, erwartet);

    canvas.Clear();
    d.DrawYGrid(5);
    // Every tick row plus the upper bound.
    EXPECT_EQ(Linien().size(), erwartet.size() + 1);
}

TEST_F(DiagramTest, LogarithmicXLabels)
{
    d.SetLog(true, false);
    Bereich(0.1, 0, 1000, 10);
    d.DrawXLabels(5);
    // Logarithmic x labels show 0,1 with one decimal and whole decades without decimals; the top
    // bound 1000 gets no label.
    EXPECT_EQ(Texte(), (std::vector<std::string>{"0,1", "1", "10", "100"}));
}

TEST_F(DiagramTest, TimeAxisFrom1990To2000CountsFromZero)
{
    d.Graphs[0].Add(1990, 1);
    d.Graphs[0].Add(2000, 2);
    d.AutoScale();
    // Years 1990..2000 still get origin 0 and steps of 0.5, so with labels on every fifth step
    // they fall every 2.5 years, counted from 0.
    EXPECT_EQ(d.XOrigin, 0);
    EXPECT_EQ(d.XStep, 0.5);
    d.Draw("m");
    std::vector<std::string> innen;
    int amRand = 0;
    for (const auto& call : canvas.CallsOf("TextOut")) {
        // X labels are written 4 pixels below the pixel row of the y origin; those 11 pixels left
        // of the frame stand on its left edge.
        if (call.Points[0].Y != d.YToPixel(d.YOrigin) + 4)
            continue;
        if (call.Points[0].X == d.PixLeft - 11)
            ++amRand;
        else
            innen.push_back(call.Text);
    }
    EXPECT_EQ(innen, (std::vector<std::string>{"1992,5", "1995", "1997,5"}));
    // 2,5 .. 1987,5 lie outside the range: written on the left edge over one another they would
    // read as the edge's value, so they get no label; 1990 is the edge's own.
    EXPECT_EQ(amRand, 1);
    // The origin 0 lies far left of the range and lands on the left edge.
    EXPECT_EQ(d.XToPixel(d.XOrigin), d.PixLeft);
}

// An origin far from the range is walked over quickly, and what is inside the range still shows.
TEST_F(DiagramTest, OriginFarFromTheRange)
{
    // The origin 0 lies 2e8 steps of 5 below the range. At most 100 labels may come out, and the
    // last three are the inner multiples of 25.
    Bereich(1e9, 0, 1e9 + 100, 10);
    d.XStep = 5;
    d.DrawXLabels(5);
    const auto texte = Texte();
    ASSERT_GE(texte.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texte.end() - 3, texte.end()),
              (std::vector<std::string>{"1000000025", "1000000050", "1000000075"}));
    EXPECT_LE(texte.size(), 100u);
}

TEST_F(DiagramTest, CurveTitleSlots)
{
    d.Graphs[0].Name = "Eins";
    d.Graphs[0].Color = platform::clRed;
    d.Graphs[0].Add(0, 1);
    d.Graphs[0].Add(10, 2);
    d.Graphs[2].Name = "Drei";
    d.Graphs[2].Color = platform::clNavy;
    d.Graphs[2].Add(0, 3);
    d.Graphs[2].Add(10, 4);
    d.AutoScale();
    d.Draw("modell");
    std::map<std::string, CanvasCall> titel;
    // Curve titles are picked out as the texts written at font angle 900.
    for (const auto& call : canvas.CallsOf("TextOut"))
        if (call.Font.Angle == 900)
            titel[call.Text] = call;
    ASSERT_EQ(titel.size(), 2u);
    // Titles stand 12 pixels below the pixel of the middle of the y range; the first curve's title
    // sits at x = 2, in that curve's colour.
    const int y = d.YToPixel(d.MidY(d.YMin, d.YMax)) + 12;
    EXPECT_EQ(titel["Eins"].Points[0], (platform::TPoint{2, y}));
    EXPECT_EQ(titel["Eins"].Font.Color, platform::clRed);
    // Beside the frame, one title column (a text height and a gap) further out for the empty
    // slot 1, and still on the surface.
    EXPECT_EQ(titel["Drei"].Points[0].Y, y);
    EXPECT_GE(titel["Drei"].Points[0].X, d.PixRight + 3 + 13 + 2);
    EXPECT_LE(titel["Drei"].Points[0].X + 13, 400);
    EXPECT_EQ(titel["Drei"].Font.Color, platform::clNavy);
    EXPECT_EQ(canvas.Font.Angle, 0);
}

// Draw paints the pieces in a fixed order with fixed colours.
TEST_F(DiagramTest, DrawOrderAndColours)
{
    d.Graphs[0].Add(0, 0);
    d.Graphs[0].Add(100, 10);
    d.Graphs[0].Color = platform::clRed;
    d.Graphs[0].Name = "Bestand";
    d.AutoScale();
    // The canvas is bold and solid beforehand, so Draw must write every text in plain Arial
    // whatever the canvas held.
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Font.Bold = true;
    d.Draw("modell");
    const auto& calls = canvas.Calls;
    ASSERT_FALSE(calls.empty());
    // A white fill of the whole surface comes first.
    EXPECT_EQ(calls[0].ToString(), "FillRect(0,0 400,300)");
    EXPECT_EQ(calls[0].Brush.Color, platform::clWhite);

    // Colour phases in order: black lines, gray dotted lines, black labels, green title, blue
    // headings, then the curve's colour.
    std::vector<std::string> phasen;
    for (const auto& call : calls) {
        std::string phase;
        if (call.Op == "LineTo" && call.Pen.Style == TPenStyle::psDot)
            phase = "grid";
        else if (call.Op == "LineTo" && call.Pen.Color == platform::clBlack)
            phase = "axes";
        else if (call.Op == "LineTo" && call.Pen.Color == platform::clRed)
            phase = "curve";
        else if (call.Op == "TextOut" && call.Font.Color == platform::clBlack)
            phase = "labels";
        else if (call.Op == "TextOut" && call.Font.Color == platform::clGreen)
            phase = "title " + call.Text;
        else if (call.Op == "TextOut" && call.Font.Color == platform::clBlue)
            phase = "heading " + call.Text;
        else if (call.Op == "TextOut" && call.Font.Color == platform::clRed)
            phase = "curve title " + call.Text;
        else if (call.Op == "FillRect")
            phase = "clear";
        else
            phase = "other " + call.ToString();
        // Runs of calls in the same phase collapse into one entry.
        if (phasen.empty() || phasen.back() != phase)
            phasen.push_back(phase);
        EXPECT_FALSE(call.Font.Bold);
        EXPECT_EQ(call.Font.Name, "Arial");
    }
    EXPECT_EQ(phasen, (std::vector<std::string>{"clear", "axes", "grid", "labels", "title modell",
                                                "heading Zeitdiagramm :", "heading Zeit t",
                                                "curve title Bestand", "curve"}));
    // Draw leaves the pen and the font blue and the pen style solid.
    EXPECT_EQ(canvas.Pen.Color, platform::clBlue);
    EXPECT_EQ(canvas.Font.Color, platform::clBlue);
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::psSolid);

    const auto texte = canvas.CallsOf("TextOut");
    const auto titel = std::find_if(texte.begin(), texte.end(),
                                    [](const CanvasCall& c) { return c.Text == "modell"; });
    ASSERT_NE(titel, texte.end());
    // The title is written at the top, 18 pixels left of the pixel of the middle value 50. "Zeit
    // t" uses the same x, 18 pixels below the frame, and the heading sits at 3 and 995 permille.
    EXPECT_EQ(titel->Points[0], (platform::TPoint{d.XToPixel(50) - 18, 1}));
    const auto zeit = std::find_if(texte.begin(), texte.end(),
                                   [](const CanvasCall& c) { return c.Text == "Zeit t"; });
    ASSERT_NE(zeit, texte.end());
    EXPECT_EQ(zeit->Points[0], (platform::TPoint{d.XToPixel(50) - 18, 263 + 18}));
    const auto kopf = std::find_if(texte.begin(), texte.end(),
                                   [](const CanvasCall& c) { return c.Text == "Zeitdiagramm :"; });
    ASSERT_NE(kopf, texte.end());
    EXPECT_EQ(kopf->Points[0], (platform::TPoint{d.PermilleToX(3), d.PermilleToY(995)}));
}

TEST_F(DiagramTest, EmptyPhaseDiagramDrawsFrameAndHeadings)
{
    // Kind 2 draws a phase diagram. The names of the first two curves become the axis headings: x
    // under the frame, y at the left edge at angle 900.
    d.Init(canvas, 400, 300, 2);
    d.Graphs[0].Name = "x";
    d.Graphs[1].Name = "y";
    d.Draw("");
    const auto texte = Texte();
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Phasendiagramm :"), texte.end());
    std::map<std::string, CanvasCall> blau;
    for (const auto& call : canvas.CallsOf("TextOut"))
        if (call.Font.Color == platform::clBlue)
            blau[call.Text] = call;
    EXPECT_EQ(blau["x"].Points[0].Y, d.PixBottom + 18);
    EXPECT_EQ(blau["y"].Points[0].X, 2);
    EXPECT_EQ(blau["y"].Font.Angle, 900);
    // The curve comes last; an empty one adds nothing after the titles.
    EXPECT_EQ(canvas.Calls.back().Op, "TextOut");
}

TEST_F(DiagramTest, PhaseDiagramDrawsCurveOne)
{
    d.Init(canvas, 400, 300, 2);
    // The phase curve joins the points of Graphs[0] in order, as x against y, from (1,1) to (5,3)
    // to (2,8); the red strokes end at the last two points.
    d.Graphs[0].Add(1, 1);
    d.Graphs[0].Add(5, 3);
    d.Graphs[0].Add(2, 8);
    d.Graphs[0].Color = platform::clRed;
    d.AutoScale();
    d.Draw("");
    std::vector<platform::TPoint> kurve;
    for (const auto& call : Linien())
        if (call.Pen.Color == platform::clRed)
            kurve.push_back(call.Points[1]);
    EXPECT_EQ(kurve, (std::vector<platform::TPoint>{{d.XToPixel(5), d.YToPixel(3)},
                                                    {d.XToPixel(2), d.YToPixel(8)}}));
}

TEST_F(DiagramTest, CurveIsAPolylineThroughItsPoints)
{
    Bereich(0, 0, 100, 10);
    tGraph g;
    for (int t = 0; t <= 100; t += 10)
        g.Add(t, t / 10.0);
    // The pen is dotted beforehand, yet the curve is drawn solid and the caller's style comes back
    // afterwards.
    canvas.Pen.Style = TPenStyle::psDot;
    d.DrawCurve(g, platform::clRed);
    const auto linien = Linien();
    ASSERT_EQ(linien.size(), 10u);
    for (std::size_t i = 0; i < linien.size(); ++i) {
        EXPECT_EQ(linien[i].Points[0],
                  (platform::TPoint{d.XToPixel(10.0 * i), d.YToPixel(static_cast<double>(i))}));
        EXPECT_EQ(linien[i].Pen.Style, TPenStyle::psSolid);
        EXPECT_EQ(linien[i].Pen.Color, platform::clRed);
    }
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::psDot);

    canvas.Clear();
    // An empty curve draws nothing.
    d.DrawCurve(tGraph{}, platform::clRed);
    EXPECT_TRUE(Linien().empty());
    // A single point shows as a small cross around its pixel.
    tGraph einzeln;
    einzeln.Add(5, 5);
    d.DrawCurve(einzeln, platform::clRed);
    const auto kreuz = Linien();
    ASSERT_EQ(kreuz.size(), 2u);
    const platform::TPoint mitte{d.XToPixel(5), d.YToPixel(5)};
    // The cross reaches 2 pixels left of the point and 3 below it.
    EXPECT_EQ(kreuz[0].Points[0], (platform::TPoint{mitte.X - 2, mitte.Y}));
    EXPECT_EQ(kreuz[1].Points[1], (platform::TPoint{mitte.X, mitte.Y + 3}));
}

// Many points per pixel column: per column only first, extremes and last are drawn, and the
// vertical extent drawn in each column is that of the points.
TEST_F(DiagramTest, DenseCurveIsReducedPerColumn)
{
    Bereich(0, -1, 1, 1);
    tGraph g;
    // 100000 samples of a damped sine fall on 319 pixel columns, about 313 per column.
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        g.Add(t, std::sin(t * 200) * (1 - t));
    }
    d.DrawCurve(g, platform::clBlack);
    EXPECT_EQ(g.Count(), static_cast<std::size_t>(n));
    const auto linien = Linien();
    // The columns run from 48 to 366 inclusive, 319 of them, with at most four strokes each.
    const int spalten = d.PixRight - d.PixLeft + 1;
    EXPECT_LE(linien.size(), static_cast<std::size_t>(4 * spalten));

    std::map<int, std::pair<int, int>> soll;
    for (const auto& p : g.Points()) {
        const int x = d.XToPixel(p.X);
        const int y = d.YToPixel(p.Y);
        // Per column this keeps the smallest and largest pixel row of the data, starting from the
        // first point's row.
        auto it = soll.try_emplace(x, y, y).first;
        it->second.first = std::min(it->second.first, y);
        it->second.second = std::max(it->second.second, y);
    }
    std::map<int, std::pair<int, int>> ist;
    for (const auto& l : linien) {
        for (const auto& p : l.Points) {
            auto it = ist.try_emplace(p.X, p.Y, p.Y).first;
            it->second.first = std::min(it->second.first, p.Y);
            it->second.second = std::max(it->second.second, p.Y);
        }
    }
    // The drawn strokes must cover exactly the same rows in each column, no more and no fewer.
    EXPECT_EQ(ist, soll);
    // Chained: each line starts where the previous ended.
    for (std::size_t i = 1; i < linien.size(); ++i)
        ASSERT_EQ(linien[i].Points[0], linien[i - 1].Points[1]) << i;
}

// Whatever the fields hold, drawing finishes.
TEST_F(DiagramTest, DrawTerminatesForDegenerateFields)
{
    const struct {
        const char* name;
        double xMin, xMax, yMin, yMax, xOrigin, yOrigin, xStep, yStep;
        int every;
        bool xLog, yLog;
    } rows[] = {
        {"zero steps", 0, 100, 0, 10, 0, 0, 0, 0, 5, false, false},
        {"negative steps", 0, 100, 0, 10, 0, 0, -1, -2, 5, false, false},
        {"NaN everywhere", kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, 5, false, false},
        {"infinite range", -kInf, kInf, -kInf, kInf, 0, 0, 1, 1, 5, false, false},
        {"huge range", -1e308, 1e308, -1e308, 1e308, 0, 0, 1e-300, 1e-300, 5, false, false},
        {"step below resolution", 1e20, 1e20 + 1e6, 0, 1, 0, 0, 1, 0.1, 5, false, false},
        {"origin far away", 0, 1, 0, 1, 1e15, -1e15, 0.1, 0.1, 5, false, false},
        {"every 0", 0, 100, 0, 10, 0, 0, 5, 1, 0, false, false},
        {"log with zero", 0, 0, 0, 0, 0, 0, 1, 1, 5, true, true},
        {"log huge", 1e-320, 1e308, -5, 1e300, 0, 0, 1, 1, 5, true, true},
        {"reversed", 100, 0, 10, 0, 50, 5, 5, 1, 5, false, false},
    };
    for (const auto& row : rows) {
        // The fields are then set directly, bypassing SetRange and SetOrigin, so none of their
        // values is adjusted before drawing.
        d.Init(canvas, 400, 300, 1);
        d.Graphs[0].Add(row.xMin, row.yMin);
        d.Graphs[0].Add(row.xMax, row.yMax);
        // Each curve also gets a point with a NaN x and an infinite y.
        d.Graphs[0].Add(kNaN, kInf);
        d.SetLog(row.xLog, row.yLog);
        d.XMin = row.xMin;
        d.XMax = row.xMax;
        d.YMin = row.yMin;
        d.YMax = row.yMax;
        d.XOrigin = row.xOrigin;
        d.YOrigin = row.yOrigin;
        d.XStep = row.xStep;
        d.YStep = row.yStep;
        d.XLabelEvery = d.YLabelEvery = row.every;
        canvas.Clear();
        d.Draw("t");
        // The call count is bounded: an endless tick or label loop would exceed it long before
        // finishing.
        EXPECT_LT(canvas.Calls.size(), 2000000u) << row.name;
    }
}

TEST_F(DiagramTest, DrawOnTinyAndEmptySurfaces)
{
    // Sizes of zero, one pixel, negative and a small 47 by 39 must all draw without failing.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {-50, -50}, {47, 39}}) {
        d.SetSize(w, h);
        d.Draw("t");
    }
    d.SetSize(47, 39);
    d.SetRange(0, 0, 1, 1);
    // Even on 47 by 39 the frame keeps a positive width and height.
    EXPECT_LT(d.PixLeft, d.PixRight);
    EXPECT_LT(d.PixTop, d.PixBottom);
    tDiagram ohne;
    // A diagram that never got a canvas through Init must survive Draw as well.
    ohne.Draw("nothing to draw on");
}

} // namespace
} // namespace vorlenz
