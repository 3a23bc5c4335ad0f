#pragma once
// Numbers as text, the one place that knows the program's number formats: decimal comma and "."
// as thousands separator, as the German user interface shows and reads them.

#include <string>

namespace platform {

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// Formats like the classic FloatToStrF:
// - ffGeneral: shortest text with at most `precision` significant digits, trailing zeros and a
//   needless comma removed; exponential notation for very large or small magnitudes, with at least
//   `digits` exponent digits.
// - ffExponent: d,ddddE+xx with `precision` significant digits and at least `digits` exponent digits.
// - ffFixed: fixed notation with exactly `digits` decimals (value first rounded to `precision`
//   significant digits).
// - ffNumber: as ffFixed with "." grouping of thousands.
// Infinite and NaN values give "INF", "-INF" and "NAN".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// The shortest general format with at most 15 significant digits.
std::string FloatToStr(double value);

// Strict reader of decimal-comma input: optional surrounding blanks, optional sign, digits with at
// most one ",", an optional exponent (E or e, optional sign, digits). "." is not accepted. Returns
// false and leaves `value` untouched when the text is not such a number or out of range.
bool TryStrToFloat(const std::string& text, double& value);

} // namespace platform
