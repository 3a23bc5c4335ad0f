/*
 * Draws the fixed symbols of the stock-and-flow notation onto a Canvas and computes arrowhead
 * points, keeping intermediate coordinates in 64 bits and clamping them to the int32 range with
 * Sat only when handing them to the canvas. The pipe routines pick a direction from the valve or
 * the centres, class the centre row against a rectangle with LageStreng or LageInklusiv, build
 * each wall as a polyline through Wand and finish with one of four fixed heads drawn by Spitze.
 * QuellHaelfte draws the source half shared by the pipe to a cloud and the pipe between stocks.
 * Runde rounds halves to even for Randpunkt and BerechnePfeilspitze; no routine keeps state
 * between calls.
 */
#include "geometry/GeoUtil.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace vorlenz {

using platform::Canvas;
using platform::TPoint;
using platform::TRect;

namespace {

// Offsets are computed in 64 bits so that rectangles near the edge of the int32 range cannot
// overflow; the canvas receives the saturated value.
using i64 = std::int64_t;

// Clamps to the int32 range: 2147483650 becomes 2147483647, and values in range pass unchanged.
int Sat(i64 v)
{
    constexpr i64 lo = std::numeric_limits<std::int32_t>::min();
    constexpr i64 hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

struct P64 {
    i64 X;
    i64 Y;
};

// One wall of a pipe: move to the first point, line to each further one.
void Wand(Canvas& c, std::initializer_list<P64> punkte)
{
    // The first point starts the stroke with MoveTo and each later one extends it with LineTo, so
    // one call draws one connected wall.
    bool erster = true;
    for (const P64& p : punkte) {
        if (erster)
            c.MoveTo(Sat(p.X), Sat(p.Y));
        else
            c.LineTo(Sat(p.X), Sat(p.Y));
        erster = false;
    }
}

// The tip is repeated at the end so the polyline closes the triangle; the offsets give the two
// barb corners relative to the tip.
void Spitze(Canvas& c, i64 x, i64 y, int dx2, int dy2, int dx3, int dy3)
{
    const TPoint tip{Sat(x), Sat(y)};
    c.Polyline({tip, TPoint{Sat(x + dx2), Sat(y + dy2)}, TPoint{Sat(x + dx3), Sat(y + dy3)}, tip});
}

// Rechts and Links are 7 deep and 12 wide, Unten and Oben 6 deep and 14 wide; the barbs always sit
// on the side opposite the direction the head points.
void Rechts(Canvas& c, i64 x, i64 y) { Spitze(c, x, y, -7, 6, -7, -6); }
void Links(Canvas& c, i64 x, i64 y) { Spitze(c, x, y, 7, 6, 7, -6); }
void Unten(Canvas& c, i64 x, i64 y) { Spitze(c, x, y, 7, -6, -7, -6); }
void Oben(Canvas& c, i64 x, i64 y) { Spitze(c, x, y, 7, 6, -7, 6); }

// The sum is formed in 64 bits so Left + Right cannot overflow; division truncates towards zero,
// so (-3 + 0) / 2 gives -1.
i64 MitteX(const TRect& r) { return (static_cast<i64>(r.Left) + r.Right) / 2; }
i64 MitteY(const TRect& r) { return (static_cast<i64>(r.Top) + r.Bottom) / 2; }

bool GleicheMitte(const TRect& a, const TRect& b)
{
    return MitteX(a) == MitteX(b) && MitteY(a) == MitteY(b);
}

enum class Lage { Innen, Oben, Unten };

// Cloud pipes count the edge rows as outside, and a row on the top edge as below.
Lage LageStreng(i64 y, const TRect& r)
{
    // Rows strictly between the edges are inside; y equal to Top is not less than Top, so it is
    // classed as Unten.
    if (r.Top < y && y < r.Bottom)
        return Lage::Innen;
    return y < r.Top ? Lage::Oben : Lage::Unten;
}

// Pipes between stocks count the edge rows as inside.
Lage LageInklusiv(i64 y, const TRect& r)
{
    // Both edge rows count as inside here, so only rows beyond the edges need a vertical leg.
    if (r.Top <= y && y <= r.Bottom)
        return Lage::Innen;
    return y < r.Top ? Lage::Oben : Lage::Unten;
}

// Half of a pipe that leaves the stock Q and runs horizontally to xEnde, turning through a
// vertical leg when the centre line misses the stock. The leg sits at the right edge for a flow to
// the right, at the left edge otherwise, its walls 5 and 9 pixels inside that edge.
void QuellHaelfte(Canvas& c, const TRect& Q, i64 y, bool nachRechts, Lage lage, i64 xEnde)
{
    // kante is the side facing the flow; for a flow to the right with Right = 100 the leg walls
    // stand at x = 91 (innen) and x = 95 (aussen).
    const i64 kante = nachRechts ? Q.Right : Q.Left;
    const i64 innen = nachRechts ? kante - 9 : kante + 9;
    const i64 aussen = nachRechts ? kante - 5 : kante + 5;
    switch (lage) {
    case Lage::Innen:
        Wand(c, {{kante, y - 2}, {xEnde, y - 2}});
        Wand(c, {{kante, y + 2}, {xEnde, y + 2}});
        return;
    // Above the stock, the wall nearer the centre joins the upper wall y - 2 and the outer one the
    // lower wall y + 2, so the walls stay nested and do not cross.
    case Lage::Oben:
        Wand(c, {{innen, Q.Top}, {innen, y - 2}, {xEnde, y - 2}});
        Wand(c, {{aussen, Q.Top}, {aussen, y + 2}, {xEnde, y + 2}});
        return;
    // Below, the roles swap: the outer wall meets y - 2 and the inner one y + 2, again keeping the
    // walls nested.
    case Lage::Unten:
        Wand(c, {{aussen, Q.Bottom}, {aussen, y - 2}, {xEnde, y - 2}});
        Wand(c, {{innen, Q.Bottom}, {innen, y + 2}, {xEnde, y + 2}});
        return;
    }
}

} // namespace

std::int32_t Runde(double v)
{
    // NaN has no integer neighbour and maps to 0; values at or beyond the int32 limits saturate.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    // v lies strictly inside the int32 range here, so floor(v) + 1 still fits, and the floor is
    // found by truncation without a call into the maths library.
    auto r = static_cast<std::int64_t>(v);
    // Truncation moves negative values up, so one is taken off to reach the floor: -1.5 truncates
    // to -1, then r = -2.
    if (static_cast<double>(r) > v)
        --r;
    const double rest = v - static_cast<double>(r);
    // Ties go to the even neighbour: 2.5 stays 2, 3.5 becomes 4, and -1.5 (r = -2, rest 0.5) stays
    // -2.
    if (rest > 0.5 || (rest == 0.5 && (r & 1) != 0))
        ++r;
    return static_cast<std::int32_t>(r);
}

TPoint Mitte(const TRect& r)
{
    // The truncated average of two int32 values lies between them, so the narrowing casts keep the
    // value.
    return TPoint{static_cast<std::int32_t>(MitteX(r)), static_cast<std::int32_t>(MitteY(r))};
}

void ZeichneWolke(Canvas& c, int x, int y)
{
    const i64 X = x;
    const i64 Y = y;
    // Start and end of each Arc are both the centre (x, y); each 9-pixel box reaches one pixel
    // past the centre so the four circles meet there.
    const auto kreis = [&](i64 x1, i64 y1, i64 x2, i64 y2) {
        c.Arc(Sat(x1), Sat(y1), Sat(x2), Sat(y2), x, y, x, y);
    };
    kreis(X + 8, Y - 8, X - 1, Y + 1);
    kreis(X - 8, Y - 8, X + 1, Y + 1);
    kreis(X - 8, Y + 8, X + 1, Y - 1);
    kreis(X + 8, Y + 8, X - 1, Y - 1);
}

void ZeichneVentil(Canvas& c, int x, int y)
{
    const i64 X = x;
    const i64 Y = y;
    // The stem runs 10 pixels from y + 5 up to y - 5, topped by a 6-pixel bar.
    Wand(c, {{X, Y + 5}, {X, Y - 5}});
    Wand(c, {{X - 3, Y - 5}, {X + 3, Y - 5}});
    const int ax = Sat(X - 11);
    const int ay = Sat(Y + 5);
    // The circle's box spans x - 11 to x + 11 and y + 5 to y + 27, so it hangs below the stem's
    // lower end; start and end of the arc are both the box corner.
    c.Arc(ax, ay, Sat(X + 11), Sat(Y + 27), ax, ay, ax, ay);
}

void PfeilspitzeRechts(Canvas& c, int x, int y) { Rechts(c, x, y); }
void PfeilspitzeLinks(Canvas& c, int x, int y) { Links(c, x, y); }
void PfeilspitzeUnten(Canvas& c, int x, int y) { Unten(c, x, y); }
void PfeilspitzeOben(Canvas& c, int x, int y) { Oben(c, x, y); }

TPoint Randpunkt(TPoint A, TPoint B)
{
    double theta;
    // A vertical segment has no slope, so the angle is set directly: -π/2 towards smaller y, π/2
    // towards larger y or when B = A.
    if (B.X == A.X)
        theta = B.Y < A.Y ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    else
        theta = std::atan((static_cast<double>(B.Y) - A.Y) / (static_cast<double>(B.X) - A.X));
    // atan covers only the right half-plane, so the offset is negated below when B lies left of A.
    // For A = (0, 0), B = (3, 4): dx = Runde(7.2) = 7, dy = Runde(9.6) = 10, giving (7, 10).
    const i64 dx = Runde(12 * std::cos(theta));
    const i64 dy = Runde(12 * std::sin(theta));
    if (B.X >= A.X)
        return TPoint{Sat(A.X + dx), Sat(A.Y + dy)};
    return TPoint{Sat(A.X - dx), Sat(A.Y - dy)};
}

std::array<TPoint, 4> BerechnePfeilspitze(int x1, int y1, int x2, int y2)
{
    // A vertical segment uses π/2; s below then turns the barbs up or down by whether y2 lies
    // below y1.
    const double theta = x2 == x1
        ? std::numbers::pi / 2
        : std::atan((static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1));
    // s puts the barbs on the side of (x1, y1): for (0, 0)-(10, 0), theta = 0 and s = -1, so the
    // barbs land at (6, -4) and (6, 4).
    const i64 s = (x2 > x1 || (x2 == x1 && y2 > y1)) ? -1 : 1;
    const TPoint tip{x2, y2};
    const TPoint barb1{Sat(x2 + s * Runde(6 * std::cos(theta + 0.8))),
                       Sat(y2 + s * Runde(6 * std::sin(theta + 0.8)))};
    const TPoint barb2{Sat(x2 + s * Runde(6 * std::cos(theta - 0.8))),
                       Sat(y2 + s * Runde(6 * std::sin(theta - 0.8)))};
    return {tip, barb1, barb2, tip};
}

void BerechnePfeilspitze(int x1, int y1, int x2, int y2, std::span<TPoint, 4> Spitze)
{
    const auto p = BerechnePfeilspitze(x1, y1, x2, y2);
    for (std::size_t i = 0; i < p.size(); ++i)
        Spitze[i] = p[i];
}

void ZeichneGeradenPfeil(Canvas& c, std::span<const TPoint, 6> Punkte)
{
    const TPoint a = Punkte[0];
    const TPoint b = Punkte[5];
    // A zero-length arrow has no direction, so it is skipped before the pen colour is touched.
    if (a == b)
        return;
    c.Pen.Color = platform::clBlue;
    c.MoveTo(a.X, a.Y);
    c.LineTo(b.X, b.Y);
    const auto spitze = BerechnePfeilspitze(a.X, a.Y, b.X, b.Y);
    c.Polyline({spitze.begin(), spitze.end()});
}

void ZeichneRohrVonWolke(Canvas& c, const TRect& W, const TRect& Z, TPoint V)
{
    if (GleicheMitte(W, Z))
        return;
    const i64 y = MitteY(W);
    // The pipe runs right when the valve lies left of the target's centre, starting at the cloud
    // side facing that way.
    const bool rechts = V.X < MitteX(Z);
    const i64 start = rechts ? W.Right : W.Left;
    switch (LageStreng(y, Z)) {
    case Lage::Innen:
        if (rechts) {
            // The walls stop 7 pixels before Z.Left, where the barbs of the head whose tip is on
            // that edge begin.
            Wand(c, {{start, y - 2}, {Z.Left - 7LL, y - 2}});
            Wand(c, {{start, y + 2}, {Z.Left - 7LL, y + 2}});
            Rechts(c, Z.Left, y);
        } else {
            Wand(c, {{start, y - 2}, {Z.Right + 6LL, y - 2}});
            Wand(c, {{start, y + 2}, {Z.Right + 6LL, y + 2}});
            Links(c, Z.Right, y);
        }
        return;
    case Lage::Oben: {
        // The leg comes down onto the top edge; its outer wall joins the upper horizontal wall.
        const i64 innen = rechts ? Z.Left + 9LL : Z.Right - 9LL;
        const i64 aussen = rechts ? Z.Left + 5LL : Z.Right - 5LL;
        // The legs end 6 pixels above the top edge, level with the barbs of the downward head
        // whose tip touches Z.Top.
        Wand(c, {{start, y - 2}, {innen, y - 2}, {innen, Z.Top - 6LL}});
        Wand(c, {{start, y + 2}, {aussen, y + 2}, {aussen, Z.Top - 6LL}});
        Unten(c, rechts ? Z.Left + 7LL : Z.Right - 7LL, Z.Top);
        return;
    }
    case Lage::Unten: {
        // Below the target the inner leg (5 from the edge) joins y - 2 and the outer (9) joins y +
        // 2, mirroring the case above; the legs stop 6 below the bottom edge where the upward
        // head's barbs sit.
        const i64 innen = rechts ? Z.Left + 5LL : Z.Right - 5LL;
        const i64 aussen = rechts ? Z.Left + 9LL : Z.Right - 9LL;
        Wand(c, {{start, y - 2}, {innen, y - 2}, {innen, Z.Bottom + 6LL}});
        Wand(c, {{start, y + 2}, {aussen, y + 2}, {aussen, Z.Bottom + 6LL}});
        Oben(c, rechts ? Z.Left + 7LL : Z.Right - 7LL, Z.Bottom);
        return;
    }
    }
}

void ZeichneRohrZuWolke(Canvas& c, const TRect& Q, const TRect& W, TPoint V)
{
    if (GleicheMitte(Q, W))
        return;
    // Unlike the pipe from a cloud, the centre line is the valve's row, and the source is classed
    // with the strict rule.
    const i64 y = V.Y;
    const bool links = V.X < MitteX(Q);
    const Lage lage = LageStreng(y, Q);
    if (links) {
        const i64 ende = lage == Lage::Innen ? W.Right + 7LL : W.Right + 6LL;
        QuellHaelfte(c, Q, y, /*nachRechts=*/false, lage, ende);
        Links(c, W.Right, y);
    } else {
        const i64 ende = lage == Lage::Innen ? W.Left - 7LL : W.Left - 6LL;
        QuellHaelfte(c, Q, y, /*nachRechts=*/true, lage, ende);
        Rechts(c, W.Left, y);
    }
}

void ZeichneRohrZwischen(Canvas& c, const TRect& Q, const TRect& Z, TPoint V)
{
    if (GleicheMitte(Q, Z))
        return;
    const i64 y = V.Y;
    const i64 vx = V.X;
    // The flow points right when the valve lies right of the source's centre; the source half runs
    // from the source to the valve's x.
    const bool rechts = MitteX(Q) < vx;
    QuellHaelfte(c, Q, y, rechts, LageInklusiv(y, Q), vx);

    // Target half: drawn from the target towards the valve.
    switch (LageInklusiv(y, Z)) {
    // The target half runs back from the target to vx so both halves meet at the valve; edge rows
    // count as inside, so a centre row on Top or Bottom needs no leg.
    case Lage::Innen: {
        const i64 ende = rechts ? Z.Left - 7LL : Z.Right + 7LL;
        Wand(c, {{ende, y - 2}, {vx, y - 2}});
        Wand(c, {{ende, y + 2}, {vx, y + 2}});
        if (rechts)
            Rechts(c, Z.Left, y);
        else
            Links(c, Z.Right, y);
        return;
    }
    case Lage::Oben: {
        const i64 innen = rechts ? Z.Left + 9LL : Z.Right - 9LL;
        const i64 aussen = rechts ? Z.Left + 5LL : Z.Right - 5LL;
        // The legs begin 7 pixels above the top edge, just above the barbs of the downward head at
        // Z.Top.
        Wand(c, {{innen, Z.Top - 7LL}, {innen, y - 2}, {vx, y - 2}});
        Wand(c, {{aussen, Z.Top - 7LL}, {aussen, y + 2}, {vx, y + 2}});
        Unten(c, rechts ? Z.Left + 7LL : Z.Right - 7LL, Z.Top);
        return;
    }
    case Lage::Unten: {
        const i64 innen = rechts ? Z.Left + 5LL : Z.Right - 5LL;
        const i64 aussen = rechts ? Z.Left + 9LL : Z.Right - 9LL;
        Wand(c, {{innen, Z.Bottom + 7LL}, {innen, y - 2}, {vx, y - 2}});
        Wand(c, {{aussen, Z.Bottom + 7LL}, {aussen, y + 2}, {vx, y + 2}});
        Oben(c, rechts ? Z.Left + 7LL : Z.Right - 7LL, Z.Bottom);
        return;
    }
    }
}

} // namespace vorlenz
