#pragma once
// The fixed pieces of the stock-and-flow notation: cloud, valve, arrowheads, the double-line pipe
// of a flow, and the end points and barbs of influence arrows.
//
// Every routine draws with the pen the caller has set (only ZeichneGeradenPfeil changes the pen
// colour) and is plain integer geometry without state: the same arguments always give the same
// strokes, so a figure drawn twice in pmNotXor disappears again. Coordinates that would leave the
// 32-bit range saturate instead of wrapping.

#include "platform/Canvas.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <span>

namespace vorlenz {

// v rounded to the nearest integer, halves to the even neighbour; saturates at the int32 range,
// NaN gives 0.
std::int32_t Runde(double v);

// Centre of a rectangle: ((Left + Right) div 2, (Top + Bottom) div 2), truncating towards zero.
platform::TPoint Mitte(const platform::TRect& r);

// Cloud: four 9-pixel circles, one per quadrant, all touching (x, y).
void ZeichneWolke(platform::Canvas& c, int x, int y);

// Valve: (x, y) is where the valve sits on the pipe; stem, bar and a circle of diameter 22 below.
void ZeichneVentil(platform::Canvas& c, int x, int y);

// Open triangles (closed four-point polylines starting and ending at the tip (x, y)).
void PfeilspitzeRechts(platform::Canvas& c, int x, int y);
void PfeilspitzeLinks(platform::Canvas& c, int x, int y);
void PfeilspitzeUnten(platform::Canvas& c, int x, int y);
void PfeilspitzeOben(platform::Canvas& c, int x, int y);

// The point 12 pixels from A towards B (straight below A when B = A).
platform::TPoint Randpunkt(platform::TPoint A, platform::TPoint B);

// Arrowhead polyline for the segment (x1, y1)-(x2, y2): tip, barb, barb, tip. Barbs are 6 pixels
// long, ±0.8 rad around the segment, pointing back towards (x1, y1).
std::array<platform::TPoint, 4> BerechnePfeilspitze(int x1, int y1, int x2, int y2);
void BerechnePfeilspitze(int x1, int y1, int x2, int y2, std::span<platform::TPoint, 4> Spitze);

// Straight blue arrow from Punkte[0] to Punkte[5] (the six points of an influence arrow; the others
// are ignored). Nothing is drawn, and the pen is left alone, when both points are equal; otherwise
// the pen colour stays clBlue afterwards.
void ZeichneGeradenPfeil(platform::Canvas& c, std::span<const platform::TPoint, 6> Punkte);

// Pipes of a flow: two walls 4 pixels apart with an arrowhead at the target. Nothing is drawn when
// both rectangles have the same centre.
// Source is the cloud W, target the rectangle Z; the centre line is W's centre row (V.y unused).
void ZeichneRohrVonWolke(platform::Canvas& c, const platform::TRect& W, const platform::TRect& Z,
                         platform::TPoint V);
// Source is the rectangle Q, target the cloud W; the centre line is V.y.
void ZeichneRohrZuWolke(platform::Canvas& c, const platform::TRect& Q, const platform::TRect& W,
                        platform::TPoint V);
// Between two stocks, in two halves that meet at the valve V; the centre line is V.y.
void ZeichneRohrZwischen(platform::Canvas& c, const platform::TRect& Q, const platform::TRect& Z,
                         platform::TPoint V);

} // namespace vorlenz
