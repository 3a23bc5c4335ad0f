// The CSV output's numbers: the quick way of writing 17 significant digits against the library's
// exact "%.17g", wherever the quick way answers, on random numbers of every size and on the cases
// near a rounding boundary.

#include "simulation/CsvAusgabe.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace vorlenz::testing {
namespace {

std::string Exakt(double x)
{
    char Puffer[64];
    const auto r = std::to_chars(Puffer, Puffer + sizeof Puffer, x, std::chars_format::general, 17);
    return std::string(Puffer, r.ptr);
}

struct TZaehler {
    long Schnell = 0; // the numbers the quick way answered
    long Alle = 0;
};

void Vergleiche(double x, TZaehler& Z)
{
    ++Z.Alle;
    std::string s;
    if (HaengeSiebzehnStellenSchnellAn(s, x)) {
        ++Z.Schnell;
        ASSERT_EQ(s, Exakt(x)) << std::hexfloat << x;
    }
    std::string z;
    HaengeCsvZahlAn(z, x);
    ASSERT_EQ(z, Exakt(x)) << std::hexfloat << x;
}

TEST(CsvZahl, QuickDigitsAreTheLibrarysOnRandomNumbers)
{
    std::mt19937_64 G(2026);
    TZaehler Z;
    // Every bit pattern (mostly outside the quick way's range).
    for (int i = 0; i < 300000; ++i) {
        const double x = std::bit_cast<double>(G());
        if (std::isfinite(x))
            Vergleiche(x, Z);
    }
    // Sizes evenly spread over the decades the quick way covers and a little beyond, and the
    // results of a simulation: short decimals and what arithmetic makes of them.
    Z = {};
    std::uniform_real_distribution<double> Dekade(-13.0, 45.0);
    for (int i = 0; i < 1000000; ++i) {
        const double x = std::pow(10.0, Dekade(G));
        Vergleiche(G() % 2 ? x : -x, Z);
    }
    for (int i = 0; i < 300000; ++i) {
        const double a = static_cast<double>(G() % 100000) / 1000.0;
        const double b = static_cast<double>(G() % 1000 + 1) / 100.0;
        Vergleiche(a, Z);
        Vergleiche(a * b + 0.1, Z);
        Vergleiche(a / b, Z);
    }
    if (std::numeric_limits<long double>::digits >= 64) {
        EXPECT_GT(Z.Schnell * 10, Z.Alle * 8); // most numbers go the quick way
    }
}

TEST(CsvZahl, CasesNearARoundingBoundary)
{
    TZaehler Z;
    // Powers of ten and their neighbours (where the number of digits before the point changes),
    // the ends of the quick range, halves and small integers, whose 18th digit is a 5 or a 0,
    // and numbers whose 17 digits round up to the next power of ten.
    for (int e = -15; e <= 46; ++e) {
        const double p = std::pow(10.0, e);
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.5, p * 1.5, p * 9.999999999999999,
                         p * 9.9999999999999999, p * 0.99999999999999994})
            for (double s : {1.0, -1.0})
                Vergleiche(s * x, Z);
    }
    for (std::int64_t n = 0; n < 5000; ++n) {
        Vergleiche(static_cast<double>(n), Z);
        Vergleiche(static_cast<double>(n) + 0.5, Z);
        Vergleiche(static_cast<double>(n) / 1024.0, Z);
        Vergleiche(static_cast<double>(n) * 1e-5, Z);
        Vergleiche(static_cast<double>(n) * 0.1, Z);
    }
    // 2^-k: exact decimals of many digits, the 18th often a 5 followed by more.
    for (int k = 0; k < 60; ++k)
        Vergleiche(std::ldexp(1.0, -k) + 1.0, Z);
    for (double x : {0.0, -0.0, 1e-300, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::min(), 1e-11, 1e43, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0})
        Vergleiche(x, Z);
}

} // namespace
} // namespace vorlenz::testing
