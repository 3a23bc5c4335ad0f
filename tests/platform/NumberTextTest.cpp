/*
 * Tests the number texts of platform/NumberText.h, which use a decimal comma and, in ffNumber, a
 * dot between groups of three digits. A table drives FloatToStrF through the general, exponent,
 * fixed and number formats with their precision and digit arguments. Further tests cover
 * infinities and NaN, the clamping of extreme arguments, and FloatToStr as general format with 15
 * digits. TryStrToFloat must accept comma decimals, surrounding blanks and exponents, refuse all
 * else without touching its target, and read back what FloatToStr writes.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::FloatToStr;
using platform::FloatToStrF;
using platform::TFloatFormat;
using platform::TryStrToFloat;

namespace {

// Precision is the count of significant digits. Digits is the count after the comma in fixed and
// number formats, and the minimum exponent width in general and exponent formats.
struct FormatRow {
    double Value;
    TFloatFormat Format;
    int Precision;
    int Digits;
    const char* Expected;
};

// 999999.6 at precision 6 rounds to 1000000, which needs 7 digits, so it takes exponent form 1E06
// with the exponent padded to 2. Likewise 1e15 has 16 digits, more than 15, while 123456789012345
// fits. General switches to exponent below 0,00001. In fixed, -0.001 rounds to zero and loses its
// sign. 1234567 is too wide for precision 6 and falls back to exponent form. 2.5 with 0 digits
// rounds the exact half up to 3.
const FormatRow kFormatRows[] = {
    // general: shortest text, decimal comma, exponent only for extreme magnitudes
    {25, TFloatFormat::ffGeneral, 10, 1, "25"},
    {2.5, TFloatFormat::ffGeneral, 10, 1, "2,5"},
    {0.001, TFloatFormat::ffGeneral, 10, 1, "0,001"},
    {0.25, TFloatFormat::ffGeneral, 15, 0, "0,25"},
    {-0.5, TFloatFormat::ffGeneral, 15, 0, "-0,5"},
    {100, TFloatFormat::ffGeneral, 15, 0, "100"},
    {0.1 + 0.2, TFloatFormat::ffGeneral, 15, 0, "0,3"},
    {1.0 / 3.0, TFloatFormat::ffGeneral, 15, 0, "0,333333333333333"},
    {123456789012345.0, TFloatFormat::ffGeneral, 15, 0, "123456789012345"},
    {1e15, TFloatFormat::ffGeneral, 15, 0, "1E15"},
    {1.5e20, TFloatFormat::ffGeneral, 15, 0, "1,5E20"},
    {0.00001, TFloatFormat::ffGeneral, 15, 0, "0,00001"},
    {0.000001, TFloatFormat::ffGeneral, 15, 0, "1E-6"},
    {-2.5e-7, TFloatFormat::ffGeneral, 10, 3, "-2,5E-007"},
    {999999.6, TFloatFormat::ffGeneral, 6, 2, "1E06"},
    {1234.5, TFloatFormat::ffGeneral, 4, 1, "1235"},
    {0.0, TFloatFormat::ffGeneral, 15, 0, "0"},
    {-0.0, TFloatFormat::ffGeneral, 15, 0, "0"},
    {1e-320, TFloatFormat::ffGeneral, 15, 0, "9,99988867182683E-321"},
    // exponent: fixed mantissa length, signed exponent
    {1234.5, TFloatFormat::ffExponent, 4, 2, "1,235E+03"},
    {-0.00012, TFloatFormat::ffExponent, 3, 0, "-1,20E-4"},
    {0.0, TFloatFormat::ffExponent, 3, 1, "0,00E+0"},
    {9.99, TFloatFormat::ffExponent, 2, 1, "1,0E+1"},
    // fixed
    {0.01, TFloatFormat::ffFixed, 6, 2, "0,01"},
    {100, TFloatFormat::ffFixed, 6, 2, "100,00"},
    {12.5, TFloatFormat::ffFixed, 15, 2, "12,50"},
    {2.5, TFloatFormat::ffFixed, 15, 0, "3"},
    {-0.001, TFloatFormat::ffFixed, 6, 2, "0,00"},
    {0.006, TFloatFormat::ffFixed, 6, 2, "0,01"},
    {0.0004, TFloatFormat::ffFixed, 6, 2, "0,00"},
    {99.999, TFloatFormat::ffFixed, 15, 2, "100,00"},
    {1e20, TFloatFormat::ffFixed, 15, 2, "1E20"},
    {1234567.0, TFloatFormat::ffFixed, 6, 2, "1,23457E6"},
    // number: as fixed with "." grouping
    {1250, TFloatFormat::ffNumber, 6, 1, "1.250,0"},
    {-0.5, TFloatFormat::ffNumber, 6, 1, "-0,5"},
    {1234.567, TFloatFormat::ffNumber, 15, 2, "1.234,57"},
    {1234.567, TFloatFormat::ffNumber, 15, 0, "1.235"},
    {-1234567.891, TFloatFormat::ffNumber, 15, 3, "-1.234.567,891"},
    {999.9996, TFloatFormat::ffNumber, 15, 3, "1.000,000"},
    {123, TFloatFormat::ffNumber, 15, 0, "123"},
    {0.30000000000000004, TFloatFormat::ffNumber, 15, 17, "0,30000000000000000"},
};

} // namespace

TEST(FloatToStrF, FormatsTable)
{
    for (const FormatRow& row : kFormatRows) {
        EXPECT_EQ(FloatToStrF(row.Value, row.Format, row.Precision, row.Digits), row.Expected)
            << "value " << row.Value << " format " << static_cast<int>(row.Format) << " precision "
            << row.Precision << " digits " << row.Digits;
    }
}

TEST(FloatToStrF, NonFiniteValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (TFloatFormat f : {TFloatFormat::ffGeneral, TFloatFormat::ffExponent, TFloatFormat::ffFixed, TFloatFormat::ffNumber}) {
        // Every format gives the same upper-case texts, whatever the precision and digits.
        EXPECT_EQ(FloatToStrF(inf, f, 15, 2), "INF");
        EXPECT_EQ(FloatToStrF(-inf, f, 15, 2), "-INF");
        EXPECT_EQ(FloatToStrF(std::nan(""), f, 15, 2), "NAN");
    }
}

TEST(FloatToStrF, ExtremeArgumentsStayBounded)
{
    // Out-of-range precision and digit counts are clamped rather than producing huge texts.
    EXPECT_EQ(FloatToStrF(1.5, TFloatFormat::ffFixed, 1000, -5), "2");
    // 20 characters are "1", the comma and 18 digits, so 1000 digits is clamped to 18.
    EXPECT_EQ(FloatToStrF(1.5, TFloatFormat::ffFixed, -3, 1000).size(), 2u + 18u);
    // An exponent width of 99 is clamped to 4, giving 0300.
    EXPECT_EQ(FloatToStrF(1e300, TFloatFormat::ffGeneral, 15, 99), "1E0300");
    // DBL_MAX is too wide for the number format and falls back to exponent form with 15
    // significant digits.
    EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::max(), TFloatFormat::ffNumber, 15, 2), "1,79769313486232E308");
}

TEST(FloatToStr, ShortestGeneralWith15Digits)
{
    EXPECT_EQ(FloatToStr(0), "0");
    EXPECT_EQ(FloatToStr(100), "100");
    EXPECT_EQ(FloatToStr(0.25), "0,25");
    EXPECT_EQ(FloatToStr(0.1), "0,1");
    EXPECT_EQ(FloatToStr(-1e-10), "-1E-10");
}

TEST(TryStrToFloat, AcceptsDecimalCommaNumbers)
{
    const struct {
        const char* Text;
        double Expected;
    } rows[] = {
        {"25", 25},       {" 2,5 ", 2.5},     {"2,5E1", 25},      {"-0,5", -0.5},   {"+3", 3},
        {",5", 0.5},      {"5,", 5},          {"1e-3", 0.001},    {"1E+3", 1000},   {"\t7\t", 7},
        {"0,001", 0.001}, {"1,7976931348623157E308", 1.7976931348623157e308},
        {"1E-400", 0.0},  {"0E999999999999", 0.0}, {"0,1", 0.1}, {"1e-310", 1e-310},
    };
    // Underflow is accepted: 1E-400 reads as zero and 1e-310 as a subnormal. Overflow is refused
    // in the next test. A comma may stand at either end of the digits.
    for (const auto& row : rows) {
        double value = -99;
        EXPECT_TRUE(TryStrToFloat(row.Text, value)) << row.Text;
        EXPECT_EQ(value, row.Expected) << row.Text;
    }
}

TEST(TryStrToFloat, RefusesOtherText)
{
    // A dot is refused both as decimal point and as group separator. Hex, inf and nan are refused
    // too, as are values beyond the double range and a comma with no digit.
    for (const char* text : {"", " ", "0.5", "1.000", "1,2,3", "abc", "1e", "1e+", "--1", "+-1", "1 2", "E5",
                             ",", "-", "inf", "nan", "1E400", "-1E309", "1,0x", "0x10", "1e5.5"}) {
        double value = 42;
        // Every refusal must leave the 42 in place.
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 42) << text;
    }
}

TEST(TryStrToFloat, ReadsWhatFloatToStrWrites)
{
    for (double v : {0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 1e-7, 6.02214076e23, 1e300, 4.9e-320}) {
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back)) << FloatToStr(v);
        // 15 significant digits cannot hold every double, so the check allows a relative error of
        // 1e-14. For 0 the bound is 0, so zero must come back exactly.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << FloatToStr(v);
    }
}
