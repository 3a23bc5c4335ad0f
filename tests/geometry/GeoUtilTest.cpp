/*
 * Tests the geometry helpers by drawing each one on a RecordingCanvas and comparing the calls it
 * records, as strings and in order, with expected strings built by the same CanvasCall::ToString.
 * Tables cover rounding, rectangle centres, the cloud and valve symbols, arrowheads, the edge
 * point towards a target and the three pipe routines. Pipe rows go through PruefeRohr, which also
 * checks that every call keeps the caller's pen mode and uses a black pen. The last tests feed
 * coordinates at both ends of the int32 range, where results must saturate.
 */
#include "geometry/GeoUtil.h"

#include "platform/testing/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::TPoint;
using platform::TRect;
using platform::testing::RecordingCanvas;

using Linie = std::vector<TPoint>;

// Turns each recorded call into its string, so a test compares the calls and their order, not just
// a count.
std::vector<std::string> Aufzeichnung(const RecordingCanvas& c)
{
    std::vector<std::string> out;
    for (const auto& call : c.Calls)
        out.push_back(call.ToString());
    return out;
}

// The calls a wall drawn as MoveTo + LineTo chain leaves on the recording canvas.
void WandAufrufe(std::vector<std::string>& out, const Linie& wand)
{
    // Each pair of neighbouring wall points becomes one LineTo entry. A wall of n points gives n-1
    // entries, so {{120,108},{209,108},{209,114}} gives two, and a wall of one point gives none.
    for (std::size_t i = 1; i < wand.size(); ++i) {
        platform::testing::CanvasCall call;
        call.Op = "LineTo";
        call.Points = {wand[i - 1], wand[i]};
        out.push_back(call.ToString());
    }
}

// Builds the string for one Polyline call with the canvas's own formatting, so expected arrowheads
// need no hand-written call strings.
std::string Polylinie(const Linie& punkte)
{
    platform::testing::CanvasCall call;
    call.Op = "Polyline";
    call.Points = punkte;
    return call.ToString();
}

// Rounding halves to the even neighbour, saturating at the int32 range.
TEST(Runde, HalvesGoToTheEvenNeighbour)
{
    // Exact halves go to the even neighbour (2.5 to 2, -2.5 to -2). Anything off a half rounds to
    // the nearest integer (2.5001 to 3). Values past the int32 range clamp to its ends, and NaN
    // gives 0.
    const struct {
        double v;
        std::int32_t expected;
    } rows[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7},
        {1e300, std::numeric_limits<std::int32_t>::max()},
        {-1e300, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Runde(row.v), row.expected) << row.v;
}

TEST(Mitte, TruncatesTowardsZero)
{
    // (10+15)/2 = 12.5 becomes 12 and (20+27)/2 = 23.5 becomes 23. In the negative rectangle,
    // (-15+10)/2 = -2.5 becomes -2, not -3, which shows truncation towards zero rather than floor.
    EXPECT_EQ(Mitte(TRect{10, 20, 15, 27}), (TPoint{12, 23}));
    EXPECT_EQ(Mitte(TRect{-15, -27, 10, 20}), (TPoint{-2, -3}));
    // No overflow at the edge of the range.
    const auto big = std::numeric_limits<std::int32_t>::max();
    // Adding the two edges at int32 max would overflow, so the expected max shows the midpoint is
    // computed without that sum.
    EXPECT_EQ(Mitte(TRect{big, big, big, big}), (TPoint{big, big}));
}

TEST(ZeichneWolke, FourCirclesTouchingTheCentre)
{
    RecordingCanvas c;
    ZeichneWolke(c, 50, 40);
    // Each of the four arcs ends with the point 50,40 twice, and their first points lie 8 pixels
    // from the centre on each diagonal.
    const std::vector<std::string> expected = {
        "Arc(58,32 49,41 50,40 50,40)",
        "Arc(42,32 51,41 50,40 50,40)",
        "Arc(42,48 51,39 50,40 50,40)",
        "Arc(58,48 49,39 50,40 50,40)",
    };
    EXPECT_EQ(Aufzeichnung(c), expected);
}

TEST(ZeichneVentil, StemBarAndCircle)
{
    RecordingCanvas c;
    ZeichneVentil(c, 50, 40);
    // For a valve at 50,40: a stem from y 45 up to y 35, a bar from x 47 to x 53 at y 35, then one
    // arc.
    const std::vector<std::string> expected = {
        "LineTo(50,45 50,35)",
        "LineTo(47,35 53,35)",
        "Arc(39,45 61,67 39,45 39,45)",
    };
    EXPECT_EQ(Aufzeichnung(c), expected);
}

TEST(Pfeilspitzen, ClosedTrianglesFromTheTip)
{
    const struct {
        // Each row pairs a routine with the closed polyline it must draw: tip, two base corners,
        // tip again. For PfeilspitzeRechts at 50,40 the base lies 7 pixels back at x 43 and spans
        // 6 pixels either side (y 34 to 46).
        void (*routine)(platform::Canvas&, int, int);
        Linie expected;
    } rows[] = {
        {PfeilspitzeRechts, {{50, 40}, {43, 46}, {43, 34}, {50, 40}}},
        {PfeilspitzeLinks, {{50, 40}, {57, 46}, {57, 34}, {50, 40}}},
        {PfeilspitzeUnten, {{50, 40}, {57, 34}, {43, 34}, {50, 40}}},
        {PfeilspitzeOben, {{50, 40}, {57, 46}, {43, 46}, {50, 40}}},
    };
    for (const auto& row : rows) {
        RecordingCanvas c;
        row.routine(c, 50, 40);
        EXPECT_EQ(Aufzeichnung(c), std::vector<std::string>{Polylinie(row.expected)});
    }
}

TEST(Randpunkt, TwelvePixelsTowardsB)
{
    // The result lies 12 pixels from A towards B. From 0,0 to 3,4 the offsets are 12*3/5 = 7.2 and
    // 12*4/5 = 9.6, which round to 7,10. Towards 10,10 they are 12/sqrt(2) = 8.49, which gives
    // 8,8.
    const struct {
        TPoint a, b, expected;
    } rows[] = {
        {{100, 100}, {100, 100}, {100, 112}}, // B = A: straight down
        {{100, 100}, {100, 50}, {100, 88}},   // straight up
        {{100, 100}, {100, 150}, {100, 112}}, // straight down
        {{100, 100}, {40, 100}, {88, 100}},   // straight left
        {{100, 100}, {160, 100}, {112, 100}}, // straight right
        {{0, 0}, {3, 4}, {7, 10}},            // 7,2 and 9,6
        {{0, 0}, {10, 10}, {8, 8}},
        {{0, 0}, {-10, -10}, {-8, -8}},
        {{0, 0}, {-3, 4}, {-7, 10}},
        {{0, 0}, {3, -4}, {7, -10}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Randpunkt(row.a, row.b), row.expected)
            << row.a.X << ',' << row.a.Y << " -> " << row.b.X << ',' << row.b.Y;
}

TEST(Randpunkt, SaturatesAtTheEdgeOfTheRange)
{
    const auto big = std::numeric_limits<std::int32_t>::max();
    // Equal points go straight down, and big+12 clamps back to big.
    EXPECT_EQ(Randpunkt(TPoint{big, big}, TPoint{big, big}), (TPoint{big, big}));
    const auto small = std::numeric_limits<std::int32_t>::min();
    // The x distance from int32 min to int32 max does not fit an int32, yet the step still comes
    // out as exactly 12 pixels to the right.
    EXPECT_EQ(Randpunkt(TPoint{small, 0}, TPoint{big, 0}), (TPoint{small + 12, 0}));
}

TEST(BerechnePfeilspitze, BarbsPointBackAlongTheSegment)
{
    // Each row gives the segment and the two expected barbs. The tip is the segment's end and
    // comes first and last. Horizontal and vertical barbs sit 4 pixels back and 4 to either side.
    // A zero-length segment gives the same barbs as the upward one.
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        TPoint barb1, barb2;
    } rows[] = {
        {"right", 0, 50, 40, 50, {36, 46}, {36, 54}},
        {"left", 80, 50, 40, 50, {44, 54}, {44, 46}},
        {"down", 40, 0, 40, 50, {44, 46}, {36, 46}},
        {"up", 40, 90, 40, 50, {36, 54}, {44, 54}},
        {"zero length", 40, 50, 40, 50, {36, 54}, {44, 54}},
        {"diagonal down right", 0, 0, 40, 40, {40, 34}, {34, 40}},
    };
    for (const auto& row : rows) {
        const auto p = BerechnePfeilspitze(row.x1, row.y1, row.x2, row.y2);
        const TPoint tip{row.x2, row.y2};
        EXPECT_EQ(p[0], tip) << row.name;
        EXPECT_EQ(p[1], row.barb1) << row.name;
        EXPECT_EQ(p[2], row.barb2) << row.name;
        EXPECT_EQ(p[3], tip) << row.name;

        // The overload that fills an array must agree point for point with the one that returns
        // it.
        std::array<TPoint, 4> out{};
        BerechnePfeilspitze(row.x1, row.y1, row.x2, row.y2, out);
        EXPECT_EQ(out, p) << row.name;
    }
}

TEST(ZeichneGeradenPfeil, BlueLineWithArrowhead)
{
    RecordingCanvas c;
    // The pen starts red so the test can show the routine switches to blue, records every call in
    // blue and leaves the pen blue.
    c.Pen.Color = platform::clRed;
    // Only the first and last of the six points shape the drawing: one line from 10,50 to 40,50
    // plus its arrowhead. The four middle points do not show in the expected calls.
    const std::array<TPoint, 6> punkte = {{{10, 50}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {40, 50}}};
    ZeichneGeradenPfeil(c, punkte);
    const std::vector<std::string> expected = {
        "LineTo(10,50 40,50)",
        Polylinie({{40, 50}, {36, 46}, {36, 54}, {40, 50}}),
    };
    EXPECT_EQ(Aufzeichnung(c), expected);
    EXPECT_EQ(c.Pen.Color, platform::clBlue);
    for (const auto& call : c.Calls)
        EXPECT_EQ(call.Pen.Color, platform::clBlue);
}

TEST(ZeichneGeradenPfeil, EqualEndsDrawNothingAndKeepThePen)
{
    RecordingCanvas c;
    c.Pen.Color = platform::clRed;
    const TPoint punkte[6] = {{10, 50}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {10, 50}};
    // First and last points are equal, so nothing is drawn and the red pen stays as it was.
    ZeichneGeradenPfeil(c, punkte);
    EXPECT_TRUE(c.Calls.empty());
    EXPECT_EQ(c.Pen.Color, platform::clRed);
}

// One row of a pipe table: the two rectangles, the valve point, the walls at y-2 and y+2 (or, for
// ZeichneRohrZwischen, the four walls of both halves) and the arrowhead polyline.
struct RohrZeile {
    const char* name;
    TRect a;
    TRect b;
    TPoint v;
    // Each wall is a point chain that WandAufrufe expands into LineTo calls. Walls are listed in
    // the order the routine must draw them.
    std::vector<Linie> waende;
    Linie spitze;
};

using RohrRoutine = void (*)(platform::Canvas&, const TRect&, const TRect&, TPoint);

void PruefeRohr(RohrRoutine routine, const RohrZeile& row)
{
    RecordingCanvas c;
    // The pen mode is set before drawing; every recorded call must still carry it.
    c.Pen.Mode = platform::TPenMode::pmNotXor;
    routine(c, row.a, row.b, row.v);
    std::vector<std::string> expected;
    for (const auto& wand : row.waende)
        WandAufrufe(expected, wand);
    expected.push_back(Polylinie(row.spitze));
    EXPECT_EQ(Aufzeichnung(c), expected) << row.name;
    for (const auto& call : c.Calls) {
        EXPECT_EQ(call.Pen.Mode, platform::TPenMode::pmNotXor) << row.name;
        EXPECT_EQ(call.Pen.Color, platform::clBlack) << row.name;
    }
}

// Cloud W = (100,100)-(120,120): centre line y = 110, walls at 108 and 112.
TEST(ZeichneRohrVonWolke, EveryCase)
{
    const TRect W{100, 100, 120, 120};
    // In "right, inside" the centre line y 110 lies within the target's 90..130, so the walls run
    // straight and stop at x 193, 7 short of the target edge where the tip sits. In "right, above"
    // the target spans 120..160, so the walls turn down at x 205 and 209, either side of 207, and
    // stop at y 114, 6 above the tip at 207,120. With the valve x 230 at the target's centre,
    // "left" wins and the pipe wraps to the far edge at 260.
    const RohrZeile rows[] = {
        {"right, inside", W, {200, 90, 260, 130}, {150, 999},
         {{{120, 108}, {193, 108}}, {{120, 112}, {193, 112}}},
         {{200, 110}, {193, 116}, {193, 104}, {200, 110}}},
        {"right, above", W, {200, 120, 260, 160}, {150, 0},
         {{{120, 108}, {209, 108}, {209, 114}}, {{120, 112}, {205, 112}, {205, 114}}},
         {{207, 120}, {214, 114}, {200, 114}, {207, 120}}},
        {"right, below", W, {200, 60, 260, 100}, {150, 0},
         {{{120, 108}, {205, 108}, {205, 106}}, {{120, 112}, {209, 112}, {209, 106}}},
         {{207, 100}, {214, 106}, {200, 106}, {207, 100}}},
        {"right, centre line on the top edge counts as below", W, {200, 110, 260, 150}, {150, 0},
         {{{120, 108}, {205, 108}, {205, 156}}, {{120, 112}, {209, 112}, {209, 156}}},
         {{207, 150}, {214, 156}, {200, 156}, {207, 150}}},
        {"right, centre line on the bottom edge", W, {200, 70, 260, 110}, {150, 0},
         {{{120, 108}, {205, 108}, {205, 116}}, {{120, 112}, {209, 112}, {209, 116}}},
         {{207, 110}, {214, 116}, {200, 116}, {207, 110}}},
        {"left, inside", W, {0, 90, 60, 130}, {80, 0},
         {{{100, 108}, {66, 108}}, {{100, 112}, {66, 112}}},
         {{60, 110}, {67, 116}, {67, 104}, {60, 110}}},
        {"left, above", W, {0, 120, 60, 160}, {80, 0},
         {{{100, 108}, {51, 108}, {51, 114}}, {{100, 112}, {55, 112}, {55, 114}}},
         {{53, 120}, {60, 114}, {46, 114}, {53, 120}}},
        {"left, below", W, {0, 60, 60, 100}, {80, 0},
         {{{100, 108}, {55, 108}, {55, 106}}, {{100, 112}, {51, 112}, {51, 106}}},
         {{53, 100}, {60, 106}, {46, 106}, {53, 100}}},
        {"valve at the target's centre counts as left", W, {200, 90, 260, 130}, {230, 0},
         {{{100, 108}, {266, 108}}, {{100, 112}, {266, 112}}},
         {{260, 110}, {267, 116}, {267, 104}, {260, 110}}},
    };
    for (const auto& row : rows)
        PruefeRohr(ZeichneRohrVonWolke, row);
}

// Stock Q = (100,100)-(160,140), centre x 130; clouds left at (20..40) or right at (220..240).
TEST(ZeichneRohrZuWolke, EveryCase)
{
    const TRect Q{100, 100, 160, 140};
    const TRect links{20, 100, 40, 120};
    const TRect rechts{220, 100, 240, 120};
    // With the valve y 120 inside the stock's 100..140, the walls leave its left edge at 118 and
    // 122 and stop at x 47, 7 short of the cloud edge 40. With the valve y 90 above the stock,
    // they leave the top edge at x 105 and 109, turn at y 88 and 92 and run to x 46. The arrow tip
    // always takes the valve's y.
    const RohrZeile rows[] = {
        {"left, inside", Q, links, {70, 120},
         {{{100, 118}, {47, 118}}, {{100, 122}, {47, 122}}},
         {{40, 120}, {47, 126}, {47, 114}, {40, 120}}},
        {"left, above", Q, links, {70, 90},
         {{{109, 100}, {109, 88}, {46, 88}}, {{105, 100}, {105, 92}, {46, 92}}},
         {{40, 90}, {47, 96}, {47, 84}, {40, 90}}},
        {"left, below", Q, links, {70, 150},
         {{{105, 140}, {105, 148}, {46, 148}}, {{109, 140}, {109, 152}, {46, 152}}},
         {{40, 150}, {47, 156}, {47, 144}, {40, 150}}},
        {"left, centre line on the top edge counts as below", Q, links, {70, 100},
         {{{105, 140}, {105, 98}, {46, 98}}, {{109, 140}, {109, 102}, {46, 102}}},
         {{40, 100}, {47, 106}, {47, 94}, {40, 100}}},
        {"right, inside", Q, rechts, {190, 120},
         {{{160, 118}, {213, 118}}, {{160, 122}, {213, 122}}},
         {{220, 120}, {213, 126}, {213, 114}, {220, 120}}},
        {"right, above", Q, rechts, {190, 90},
         {{{151, 100}, {151, 88}, {214, 88}}, {{155, 100}, {155, 92}, {214, 92}}},
         {{220, 90}, {213, 96}, {213, 84}, {220, 90}}},
        {"right, below", Q, rechts, {190, 150},
         {{{155, 140}, {155, 148}, {214, 148}}, {{151, 140}, {151, 152}, {214, 152}}},
         {{220, 150}, {213, 156}, {213, 144}, {220, 150}}},
        {"right, centre line on the bottom edge counts as below", Q, rechts, {190, 140},
         {{{155, 140}, {155, 138}, {214, 138}}, {{151, 140}, {151, 142}, {214, 142}}},
         {{220, 140}, {213, 146}, {213, 134}, {220, 140}}},
        {"valve at the source's centre counts as right", Q, rechts, {130, 120},
         {{{160, 118}, {213, 118}}, {{160, 122}, {213, 122}}},
         {{220, 120}, {213, 126}, {213, 114}, {220, 120}}},
    };
    for (const auto& row : rows)
        PruefeRohr(ZeichneRohrZuWolke, row);
}

// Walls are listed source half first (y-2, y+2), then target half (y-2, y+2).
TEST(ZeichneRohrZwischen, EveryCase)
{
    const TRect oben{100, 100, 160, 140};
    const TRect obenRechts{300, 100, 360, 140};
    const TRect unten{100, 200, 160, 240};
    const TRect untenRechts{300, 200, 360, 240};
    // Each half is drawn from its box towards the valve's x. In "right, both inside" the source
    // walls run from x 160 to 230, and the target walls run from x 293, 7 short of the target edge
    // 300, back to 230.
    const RohrZeile rows[] = {
        {"right, both inside", oben, obenRechts, {230, 120},
         {{{160, 118}, {230, 118}}, {{160, 122}, {230, 122}},
          {{293, 118}, {230, 118}}, {{293, 122}, {230, 122}}},
         {{300, 120}, {293, 126}, {293, 114}, {300, 120}}},
        {"right, centre line on the top edges is inside", oben, obenRechts, {230, 100},
         {{{160, 98}, {230, 98}}, {{160, 102}, {230, 102}},
          {{293, 98}, {230, 98}}, {{293, 102}, {230, 102}}},
         {{300, 100}, {293, 106}, {293, 94}, {300, 100}}},
        {"right, centre line on the bottom edges is inside", oben, obenRechts, {230, 140},
         {{{160, 138}, {230, 138}}, {{160, 142}, {230, 142}},
          {{293, 138}, {230, 138}}, {{293, 142}, {230, 142}}},
         {{300, 140}, {293, 146}, {293, 134}, {300, 140}}},
        {"right, source below, target above", oben, untenRechts, {230, 170},
         {{{155, 140}, {155, 168}, {230, 168}}, {{151, 140}, {151, 172}, {230, 172}},
          {{309, 193}, {309, 168}, {230, 168}}, {{305, 193}, {305, 172}, {230, 172}}},
         {{307, 200}, {314, 194}, {300, 194}, {307, 200}}},
        {"right, source above, target below", unten, obenRechts, {230, 170},
         {{{151, 200}, {151, 168}, {230, 168}}, {{155, 200}, {155, 172}, {230, 172}},
          {{305, 147}, {305, 168}, {230, 168}}, {{309, 147}, {309, 172}, {230, 172}}},
         {{307, 140}, {314, 146}, {300, 146}, {307, 140}}},
        {"left, both inside", obenRechts, oben, {230, 120},
         {{{300, 118}, {230, 118}}, {{300, 122}, {230, 122}},
          {{167, 118}, {230, 118}}, {{167, 122}, {230, 122}}},
         {{160, 120}, {167, 126}, {167, 114}, {160, 120}}},
        {"left, source below, target above", obenRechts, unten, {230, 170},
         {{{305, 140}, {305, 168}, {230, 168}}, {{309, 140}, {309, 172}, {230, 172}},
          {{151, 193}, {151, 168}, {230, 168}}, {{155, 193}, {155, 172}, {230, 172}}},
         {{153, 200}, {160, 194}, {146, 194}, {153, 200}}},
        {"left, source above, target below", untenRechts, oben, {230, 170},
         {{{309, 200}, {309, 168}, {230, 168}}, {{305, 200}, {305, 172}, {230, 172}},
          {{155, 147}, {155, 168}, {230, 168}}, {{151, 147}, {151, 172}, {230, 172}}},
         {{153, 140}, {160, 146}, {146, 146}, {153, 140}}},
        {"valve at the source's centre goes left", oben, obenRechts, {130, 120},
         {{{100, 118}, {130, 118}}, {{100, 122}, {130, 122}},
          {{367, 118}, {130, 118}}, {{367, 122}, {130, 122}}},
         {{360, 120}, {367, 126}, {367, 114}, {360, 120}}},
    };
    for (const auto& row : rows)
        PruefeRohr(ZeichneRohrZwischen, row);
}

TEST(Rohre, SameCentreDrawsNothing)
{
    const TRect a{100, 100, 160, 140};
    // With equal centres there is no direction between the boxes, so no routine draws anything,
    // wherever the valve is.
    const TRect b{110, 110, 150, 130}; // same centre (130, 120)
    for (RohrRoutine routine : {ZeichneRohrVonWolke, ZeichneRohrZuWolke, ZeichneRohrZwischen}) {
        RecordingCanvas c;
        routine(c, a, b, TPoint{500, 120});
        EXPECT_TRUE(c.Calls.empty());
    }
}

// Positions from a damaged file may lie anywhere in the int32 range; the routines must stay
// defined (the sanitizer build checks for overflow) and keep coordinates in range.
TEST(Rohre, ExtremeCoordinatesSaturate)
{
    const auto big = std::numeric_limits<std::int32_t>::max();
    const auto small = std::numeric_limits<std::int32_t>::min();
    // The boxes sit in the two corners of the int32 plane, and each routine draws in both
    // directions. The calls only have to be non-empty, while overflow itself is left to the
    // sanitizer build.
    const TRect fern{big - 5, big - 5, big, big};
    const TRect nah{small, small, small + 5, small + 5};
    for (RohrRoutine routine : {ZeichneRohrVonWolke, ZeichneRohrZuWolke, ZeichneRohrZwischen}) {
        RecordingCanvas c;
        routine(c, nah, fern, TPoint{big, small});
        routine(c, fern, nah, TPoint{small, big});
        EXPECT_FALSE(c.Calls.empty());
    }
    RecordingCanvas c;
    ZeichneWolke(c, big, small);
    ZeichneVentil(c, small, big);
    PfeilspitzeRechts(c, small, big);
    PfeilspitzeOben(c, big, big);
    // PfeilspitzeOben at big,big would put its first base corner at big+7,big+6; both coordinates
    // clamp to big.
    EXPECT_EQ(c.Calls.back().Points[1], (TPoint{big, big}));
}

} // namespace
} // namespace vorlenz
