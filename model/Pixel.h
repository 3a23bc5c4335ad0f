#pragma once
// Pixel arithmetic of the model code. Positions come from model files and may lie anywhere in the
// 32-bit range; sums are formed in 64 bits and saturate instead of overflowing.

#include "platform/Types.h"

#include <cstdint>
#include <limits>

namespace vorlenz::pixel {

constexpr std::int32_t Saettige(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

constexpr std::int32_t Plus(std::int32_t a, std::int64_t b) { return Saettige(std::int64_t{a} + b); }

constexpr platform::TPoint Plus(platform::TPoint p, std::int32_t dX, std::int32_t dY)
{
    return platform::TPoint{Plus(p.X, dX), Plus(p.Y, dY)};
}

// |a - b| <= d without overflow.
constexpr bool Nahe(std::int32_t a, std::int32_t b, std::int64_t d)
{
    const std::int64_t diff = std::int64_t{a} - std::int64_t{b};
    return diff <= d && -diff <= d;
}

// The Breite x Hoehe box centred on p: (X - Breite div 2, Y - Hoehe div 2, X + Breite div 2,
// Y + Hoehe div 2).
constexpr platform::TRect Box(platform::TPoint p, std::int32_t Breite, std::int32_t Hoehe)
{
    return platform::TRect{Plus(p.X, -(Breite / 2)), Plus(p.Y, -(Hoehe / 2)), Plus(p.X, Breite / 2),
                           Plus(p.Y, Hoehe / 2)};
}

} // namespace vorlenz::pixel
