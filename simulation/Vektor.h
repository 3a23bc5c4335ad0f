#pragma once
// Two doubles side by side, for the loops that run many equations of one shape at once. The
// operations on it are the scalar ones lane by lane (IEEE, no contraction into fused multiply-adds
// on the targets we build for), so a loop over them gives the bits of the scalar loop.

#include <cstddef>
#include <cstring>

// Functions taking or returning these vectors are all inlined into the loops of the file that
// includes this header (helpers and lambdas alike); the note that such values would be passed
// differently across a call with wider registers enabled does not concern them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vorlenz::vektor {

inline constexpr std::size_t Breite = 2;
using V = double __attribute__((vector_size(Breite * sizeof(double))));

[[gnu::always_inline]] inline V Lade(const double* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline V Alle(double x) { return V{x, x}; }

[[gnu::always_inline]] inline void Lege(double* p, V v) { std::memcpy(p, &v, sizeof v); }

// x - x is +0 for a finite x and NaN otherwise: a sum of such terms is 0 exactly when every x
// was finite.
[[gnu::always_inline]] inline bool AlleEndlich(V Probe, double Rest)
{
    return Probe[0] + Probe[1] + Rest == 0.0;
}

// Whether every value a loop produced was finite, collected without a chain of dependent
// additions through the loop: x - x is NaN exactly when x is not finite, and the comparisons of
// the lanes are or-ed.
class TProbe {
public:
    [[gnu::always_inline]] void Nimm(V t)
    {
        const V d = t - t;
        Lanes_ |= d != d;
    }
    [[gnu::always_inline]] void Nimm(double t)
    {
        const double d = t - t;
        Rest_ |= d != d;
    }
    [[gnu::always_inline]] bool Endlich() const { return !(Lanes_[0] | Lanes_[1]) && !Rest_; }

private:
    decltype(V{} != V{}) Lanes_ = {0, 0};
    bool Rest_ = false;
};

} // namespace vorlenz::vektor
