/*
 * Tests the axis-scaling helpers: min and max, a logarithm and a power, rounding up to one
 * significant digit, the 1-2-5 step choice and the decade exponent, including how each behaves on
 * zero, negative and non-finite input.
 */
#include "output/Scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlenz {
namespace {

TEST(Scale, MinMax)
{
    EXPECT_EQ(MinReal(1, 2), 1);
    EXPECT_EQ(MinReal(2, 1), 1);
    EXPECT_EQ(MaxReal(1, 2), 2);
    EXPECT_EQ(MaxReal(2, 1), 2);
    EXPECT_EQ(MaxInteger(-3, 2), 2);
    EXPECT_EQ(MaxInteger(5, 2), 5);
}

TEST(Scale, Log10OfUsesTheFixedDivisor)
{
    // Zero yields the finite value -1e300 instead of minus infinity, and the fixed divisor leaves
    // results slightly below the exact logarithm, so Log10Of(10) stays under 1.
    EXPECT_EQ(Log10Of(0), -1e300);
    EXPECT_NEAR(Log10Of(10), 0.99999999696, 1e-11);
    EXPECT_NEAR(Log10Of(1000), 2.9999999909, 1e-10);
    EXPECT_LT(Log10Of(10), 1.0);
    // Negative inputs take the logarithm of their magnitude.
    EXPECT_EQ(Log10Of(-1000), Log10Of(1000));
    EXPECT_EQ(Log10Of(-100), Log10Of(100));
}

TEST(Scale, PowerOf)
{
    EXPECT_NEAR(PowerOf(10, 3), 1000, 1e-9);
    EXPECT_NEAR(PowerOf(10, -2), 0.01, 1e-15);
    EXPECT_NEAR(PowerOf(-10, 2), 100, 1e-9);
    EXPECT_EQ(PowerOf(10, 0), 1);
}

TEST(Scale, RoundUpOneDigit)
{
    // Rounding goes away from zero to one significant digit (0.031 gives 0.04, -37.00037 gives
    // -40), but a tiny excess is absorbed: 1.000005 stays 1 while 2.00002 becomes 3.
    const struct {
        double x, expected;
    } rows[] = {
        {0, 0},     {1234, 2000},   {7.00007, 8}, {0.031, 0.04}, {1.000005, 1},
        {9.6, 10},  {-5.00005, -6}, {10, 10},     {0.1, 0.1},    {2.00002, 3},
        {12.00012, 20}, {-37.00037, -40}, {1, 1}, {0.999, 1},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(RoundUpOneDigit(row.x), row.expected, 1e-12 * std::fabs(row.expected) + 1e-15)
            << row.x;
}

TEST(Scale, StepMantissaAtTheBounds)
{
    // Each bound is inclusive: a mantissa up to 1 gives 1, up to 2 gives 2, up to 5 gives 5, and
    // anything above gives 10.
    const struct {
        double m, expected;
    } rows[] = {{0.5, 1}, {1, 1}, {1.0001, 2}, {2, 2}, {2.1, 5}, {5, 5}, {5.0001, 10}, {9.9, 10}};
    for (const auto& row : rows)
        EXPECT_EQ(StepMantissa(row.m), row.expected) << row.m;
}

TEST(Scale, NiceStep)
{
    // The step keeps the sign and takes the next 1, 2 or 5 times a power of ten at or above the
    // magnitude: 100/30 = 3.33 gives 5, and 21 gives 50.
    const struct {
        double x, expected;
    } rows[] = {
        {0.666, 1}, {0.15, 0.2}, {0.1, 0.1}, {1, 1},   {10, 10},       {21, 50},
        {1.5, 2},   {-3, -5},    {20, 20},   {20.0001, 50}, {100.0 / 30, 5}, {5.0 / 30, 0.2},
        {49.0 / 30, 2}, {60.0 / 30, 2},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(NiceStep(row.x), row.expected, 1e-12 * std::fabs(row.expected)) << row.x;
}

// Zero and values that are not numbers give a positive step, promptly.
TEST(Scale, NiceStepOfDegenerateValues)
{
    EXPECT_EQ(NiceStep(0), 1);
    EXPECT_EQ(NiceStep(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(NiceStep(std::numeric_limits<double>::infinity()), 1);
    EXPECT_EQ(NiceStep(std::numeric_limits<double>::denorm_min()), 1);
    EXPECT_EQ(NiceStep(std::numeric_limits<double>::max()), 1);
    EXPECT_TRUE(NiceStep(1e300) > 0 && std::isfinite(NiceStep(1e300)));
    // Rounding itself passes infinity through; only NiceStep substitutes 1.
    EXPECT_TRUE(std::isinf(RoundUpOneDigit(std::numeric_limits<double>::infinity())));
}

TEST(Scale, DecadeExponent)
{
    // The exponent is the ceiling of log10 of the magnitude: 150 gives 3, 0.05 gives -1, and exact
    // powers such as 100 give their own exponent.
    const struct {
        double x;
        std::int32_t expected;
    } rows[] = {
        {100, 2}, {150, 3}, {1, 0}, {0.05, -1}, {1000, 3}, {1001.5, 4}, {-150, 3}, {0.01, -2},
        {8, 1},   {5, 1},   {2, 1}, {0.2, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DecadeExponent(row.x), row.expected) << row.x;
    // Zero has no decade; the result stays a defined integer.
    EXPECT_EQ(DecadeExponent(0), std::numeric_limits<std::int32_t>::min());
}

} // namespace
} // namespace vorlenz
