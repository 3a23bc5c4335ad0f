#include "output/Scale.h"

#include <cmath>
#include <limits>

namespace vorlenz {

namespace {

// Nearest integer, halves to the even neighbour, whatever the floating-point rounding mode is.
double RoundHalfEven(double v)
{
    double r = std::floor(v);
    const double rest = v - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    return r;
}

} // namespace

double MinReal(double a, double b) { return a < b ? a : b; }
double MaxReal(double a, double b) { return a > b ? a : b; }
std::int32_t MaxInteger(std::int32_t a, std::int32_t b) { return b < a ? a : b; }

double Log10Of(double x)
{
    if (x == 0)
        return -1e300;
    return std::log(std::fabs(x)) / 2.3025851;
}

// exp(exponent * ln|base|), computed by pow: the same value without the rounding error that exp
// and log add on their way, so that 10^n comes out as the exact decade the axes are built on.
double PowerOf(double base, double exponent)
{
    return std::pow(std::fabs(base), exponent);
}

double RoundUpOneDigit(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    const bool negativ = x < 0;
    double m = std::fabs(x);
    int n = 0;
    double betrag;
    if (m >= 10) {
        while (m >= 10) {
            m /= 10;
            ++n;
        }
        betrag = RoundHalfEven(m + 0.49999) * PowerOf(10, n);
    } else if (m < 1) {
        while (m <= 1) {
            m *= 10;
            ++n;
        }
        betrag = RoundHalfEven(m + 0.49999) / PowerOf(10, n);
    } else {
        betrag = RoundHalfEven(m + 0.49999);
    }
    return negativ ? -betrag : betrag;
}

double StepMantissa(double m)
{
    if (m <= 1)
        return 1;
    if (m <= 2)
        return 2;
    if (m <= 5)
        return 5;
    return 10;
}

double NiceStep(double x)
{
    if (x == 0 || !std::isfinite(x))
        return 1;
    const bool negativ = x < 0;
    double m = std::fabs(x);
    int n = 0;
    double betrag;
    if (m >= 10) {
        while (m >= 10) {
            m /= 10;
            ++n;
        }
        betrag = StepMantissa(m) * PowerOf(10, n);
    } else if (m < 1) {
        while (m <= 1) {
            m *= 10;
            ++n;
        }
        betrag = StepMantissa(m) * PowerOf(10, -n);
    } else {
        betrag = StepMantissa(m);
    }
    // Steps that underflow or overflow would stall the axis loops; treat them like zero.
    if (!(betrag > 0 && std::isfinite(betrag)))
        return 1;
    return negativ ? -betrag : betrag;
}

std::int32_t DecadeExponent(double x)
{
    const double e = RoundHalfEven(Log10Of(std::fabs(x * 0.999)) + 0.5);
    if (!(e > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (e >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(e);
}

} // namespace vorlenz
