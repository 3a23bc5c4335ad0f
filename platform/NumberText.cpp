/*
 * Formats doubles as text with a decimal comma and, optionally, dots between thousands, and parses
 * such text back. FloatToStrF expands the magnitude into a Decimal digit string, then General,
 * Exponent or Fixed rounds it with RoundTo and lays out sign, digits and exponent. TryStrToFloat
 * checks the comma syntax itself, hands a point-based copy to std::from_chars, and uses the
 * leading digit's power of ten to tell overflow from underflow.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// A non-negative decimal d0.d1d2... x 10^exp; no digits means zero. Trailing zeros are kept off.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool IsZero() const { return digits.empty(); }
};

void TrimZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// The magnitude of a finite value with 41 significant digits, far more than a double holds, so
// rounding these digits once more gives the same result as rounding the exact binary value.
Decimal ToDecimal(double value)
{
    Decimal d;
    if (value == 0.0) {
        return d;
    }
    char buf[80];
    const int n = std::snprintf(buf, sizeof buf, "%.40e", std::fabs(value));
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) {
        return d;
    }
    const char* p = buf;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            d.digits += *p;
        }
    }
    if (*p == 'e') {
        d.exp = std::atoi(p + 1);
    }
    TrimZeros(d);
    return d;
}

// Keeps `keep` significant digits (none or fewer when keep <= 0), rounding half away from zero.
void RoundTo(Decimal& d, int keep)
{
    if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // Only the first dropped digit decides: 999,6 kept to 3 digits carries through every 9, giving
    // digits "1" with exp 3, that is 1000; keep 0 on digits "7" with exp -1 gives "1" with exp 0.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    TrimZeros(d);
}

// Positions outside the stored digits read as '0', since trailing zeros were trimmed and negative
// positions lie before the leading digit; index 4 of "12" gives '0'.
char DigitAt(const Decimal& d, int index)
{
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

// Pads the exponent to minDigits and writes "+" only when asked: (-3, 2, true) gives "E-03", and
// (15, 0, false) gives "E15".
std::string ExponentText(int exp, int minDigits, bool plusSign)
{
    std::string text = std::to_string(std::abs(exp));
    if (static_cast<int>(text.size()) < minDigits) {
        text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
    }
    if (exp < 0) {
        return "E-" + text;
    }
    return (plusSign ? "E+" : "E") + text;
}

std::string General(bool negative, Decimal d, int precision, int expDigits)
{
    RoundTo(d, precision);
    if (d.IsZero()) {
        return "0";
    }
    std::string text = negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    // Positional form for exponents from -5 up to precision - 1: 0.000012 has digits "12" with exp
    // -5 and prints "0,000012"; 1e15 at precision 15 falls through to "1E15".
    if (d.exp < precision && d.exp >= -5) {
        if (d.exp >= 0) {
            for (int i = 0; i <= d.exp; ++i) {
                text += DigitAt(d, i);
            }
            if (count > d.exp + 1) {
                text += ',';
                text.append(d.digits, static_cast<std::size_t>(d.exp + 1));
            }
        } else {
            text += "0,";
            text.append(static_cast<std::size_t>(-d.exp - 1), '0');
            text += d.digits;
        }
        return text;
    }
    text += d.digits[0];
    if (count > 1) {
        text += ',';
        text.append(d.digits, 1);
    }
    return text + ExponentText(d.exp, expDigits, false);
}

std::string Exponent(bool negative, Decimal d, int precision, int expDigits)
{
    RoundTo(d, precision);
    // All precision digits are written, padded with '0': 1234.5 at precision 3 with two exponent
    // digits gives "1,23E+03", and zero gives "0,00E+00".
    std::string text = negative && !d.IsZero() ? "-" : "";
    text += DigitAt(d, 0);
    if (precision > 1) {
        text += ',';
        for (int i = 1; i < precision; ++i) {
            text += DigitAt(d, i);
        }
    }
    return text + ExponentText(d.IsZero() ? 0 : d.exp, expDigits, true);
}

std::string Fixed(bool negative, Decimal d, int precision, int decimals, bool group)
{
    // Example: 123456 at precision 4 rounds to digits "1235" with exp 5, which is six integer
    // digits, so "1,235E5" is returned.
    Decimal check = d;
    RoundTo(check, precision);
    if (!check.IsZero() && check.exp + 1 > precision) {
        // More integer digits than significant ones: fixed notation would invent digits.
        return General(negative, d, precision, 0);
    }
    if (!d.IsZero()) {
        // Rounds at the last requested decimal unless precision runs out first: 0.005 with 2
        // decimals keeps 0 digits, the '5' rounds up to "1" with exp -2 and prints "0,01"; 0.0004
        // gives keep -1 and becomes zero.
        RoundTo(d, std::min(precision, d.exp + 1 + decimals));
    }
    std::string whole;
    if (d.IsZero() || d.exp < 0) {
        whole = "0";
    } else {
        for (int i = 0; i <= d.exp; ++i) {
            whole += DigitAt(d, i);
        }
    }
    if (group) {
        // A dot goes in every three digits from the right: "1234567" becomes "1.234.567".
        for (int pos = static_cast<int>(whole.size()) - 3; pos > 0; pos -= 3) {
            whole.insert(static_cast<std::size_t>(pos), 1, '.');
        }
    }
    std::string text = negative && !d.IsZero() ? "-" : "";
    text += whole;
    if (decimals > 0) {
        text += ',';
        for (int i = 1; i <= decimals; ++i) {
            text += d.IsZero() ? '0' : DigitAt(d, d.exp + i);
        }
    }
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    precision = std::clamp(precision, 1, 18);
    // signbit also marks -0.0, but each formatter writes the minus only for a nonzero rounded
    // result, so -0.001 in fixed notation with two decimals prints "0,00".
    const bool negative = std::signbit(value);
    const Decimal d = ToDecimal(value);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return General(negative, d, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffExponent:
        return Exponent(negative, d, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffFixed:
        return Fixed(negative, d, precision, std::clamp(digits, 0, 18), false);
    case TFloatFormat::ffNumber:
        return Fixed(negative, d, precision, std::clamp(digits, 0, 18), true);
    }
    return General(negative, d, precision, 0);
}

// Fifteen significant digits in general form: 1234.5 gives "1234,5" and 1e20 gives "1E20".
std::string FloatToStr(double value) { return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0); }

bool TryStrToFloat(const std::string& text, double& value)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only spaces and tabs are trimmed at either end; any other character left over makes the
    // parse fail.
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Mantissa: digits with at most one comma, at least one digit.
    std::string number = "0"; // a leading zero makes ",5" and "5," acceptable to the converter
    int digitCount = 0;
    bool comma = false;
    long long firstNonZero = 0; // decimal position of the leading digit, for over/underflow
    bool seenNonZero = false;
    bool leadingInInteger = false;
    long long integerDigits = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digitCount;
            if (!comma) {
                ++integerDigits;
            }
            if (c != '0' && !seenNonZero) {
                seenNonZero = true;
                // Example: in "0012,5" the '1' is the third integer digit, so firstNonZero is 3
                // and magnitude is 4 - 3 = 1; in "0,003" the '3' is third after the comma, giving
                // -3.
                firstNonZero = comma ? -(digitCount - integerDigits) : integerDigits;
                leadingInInteger = !comma;
            }
            number += c;
        } else if (c == ',' && !comma) {
            comma = true;
            number += '.';
        } else {
            break;
        }
    }
    if (digitCount == 0) {
        return false;
    }
    // Order of magnitude of the mantissa: 10^(integer digits - position) or 10^-(fraction position).
    const long long magnitude = leadingInInteger ? integerDigits - firstNonZero : firstNonZero;
    // A comma with no digit after it, as in "5,", leaves "05.", and the trailing point is cut.
    if (number.back() == '.') {
        number.pop_back();
    }
    long long exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        std::string expText;
        for (; i < end && IsDigit(text[i]); ++i) {
            expText += text[i];
            // The count stops growing past 100000, far beyond any double exponent, so a long run
            // of digits cannot overflow it; expText still passes every digit to the converter.
            if (exponent < 100000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        if (expText.empty()) {
            return false;
        }
        if (expNegative) {
            exponent = -exponent;
        }
        number += 'e';
        number += expNegative ? "-" : "";
        number += expText;
    }
    if (i != end) {
        return false;
    }
    double result = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), result);
    if (ptr != number.data() + number.size()) {
        return false;
    }
    if (ec == std::errc::result_out_of_range) {
        // magnitude + exponent is the power of ten of the leading digit: "5E308" gives 0 + 308 > 0
        // and is refused, while "0,001E-400" gives -403 and becomes 0.
        if (seenNonZero && magnitude + exponent > 0) {
            return false; // too large for a double
        }
        result = 0.0; // too small: underflows to zero
    } else if (ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(result)) {
        return false;
    }
    value = negative ? -result : result;
    return true;
}

} // namespace platform
