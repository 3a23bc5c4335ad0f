#pragma once
// Scale arithmetic of the diagrams: axis ranges, tick steps and logarithmic decades.
//
// These keep the program's own rounding rules (a decimal logarithm with a fixed divisor, rounding
// up to one significant digit with a small tolerance, the 1-2-5-10 step ladder), so the axes come
// out the same on every run. No state, no side effects.

#include <cstdint>

namespace vorlenz {

double MinReal(double a, double b);
double MaxReal(double a, double b);
std::int32_t MaxInteger(std::int32_t a, std::int32_t b);

// ln|x| / 2.3025851; -1e300 for 0. The divisor is deliberately this seven-decimal value, so
// Log10Of(10) is slightly below 1; every logarithmic computation goes through here, so the bias
// cancels out of all ratios.
double Log10Of(double x);

// |base| raised to exponent.
double PowerOf(double base, double exponent);

// |x| rounded up to one significant digit, sign kept; a leading digit that exceeds an integer by at
// most 0.00001 is not raised (1234 -> 2000, 1.000005 -> 1, -5.00005 -> -6). 0 and non-finite
// values come back unchanged.
double RoundUpOneDigit(double x);

// 1 for m <= 1, 2 up to 2, 5 up to 5, otherwise 10.
double StepMantissa(double m);

// |x| raised onto the 1-2-5 ladder times a power of ten, sign kept (0.15 -> 0.2, 21 -> 50).
// 0, non-finite values and results beyond the double range give 1, so a step derived from an
// empty range still advances.
double NiceStep(double x);

// Exponent of the smallest power of ten not below |x| (with 0.1 % tolerance: 100 -> 2,
// 150 -> 3). Meaningless for 0; the result is clamped to the int32 range.
std::int32_t DecadeExponent(double x);

} // namespace vorlenz
