// Axis ranges set by the user: the checks of a typed range, and fixed axes beside automatic ones.

#include "output/AxisRange.h"
#include "output/Diagram.h"
#include "platform/testing/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorlenz {
namespace {

TEST(AxisRange, ChecksOfATypedRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        AxisRange range;
        bool log;
        AxisRangeError erwartet;
    } faelle[] = {
        {"automatic is always fine", {AxisMode::Automatic, 5, 1}, true, AxisRangeError::Ok},
        {"fixed", {AxisMode::Fixed, -5, 5}, false, AxisRangeError::Ok},
        {"empty", {AxisMode::Fixed, 5, 5}, false, AxisRangeError::MinNotBelowMax},
        {"reversed", {AxisMode::Fixed, 5, 1}, false, AxisRangeError::MinNotBelowMax},
        {"not a number", {AxisMode::Fixed, nan, 1}, false, AxisRangeError::NotANumber},
        {"log from 0", {AxisMode::Fixed, 0, 100}, true, AxisRangeError::LogNeedsPositive},
        {"log positive", {AxisMode::Fixed, 0.5, 100}, true, AxisRangeError::Ok},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(CheckAxisRange(f.range, f.log), f.erwartet) << f.name;
}

TEST(AxisRange, FixedAxesKeepTheirRangeAutomaticOnesFollowTheData)
{
    platform::testing::RecordingCanvas canvas;
    tDiagram d;
    d.Init(canvas, 400, 300, 1);
    for (int t = 0; t <= 100; t += 2)
        d.Graphs[0].Add(t, 3 + t / 25.0);

    d.AutoScaleY();
    const double autoYMin = d.YMin;
    const double autoYMax = d.YMax;
    ApplyAxisRanges(d, {AxisMode::Fixed, 20, 60}, {});
    EXPECT_EQ(d.XMin, 20);
    EXPECT_EQ(d.XMax, 60);
    EXPECT_EQ(d.XOrigin, 20); // 0 lies outside: the y axis stands on the left edge
    EXPECT_EQ(d.XStep, 2);
    EXPECT_EQ(d.YMin, autoYMin); // automatic, as AutoScaleY gives it
    EXPECT_EQ(d.YMax, autoYMax);

    ApplyAxisRanges(d, {}, {AxisMode::Fixed, -10, 10});
    EXPECT_EQ(d.XMin, 0);
    EXPECT_EQ(d.XMax, 100);
    EXPECT_EQ(d.YMin, -10);
    EXPECT_EQ(d.YOrigin, 0);

    // Logarithmic: the lower bound goes down to its decade, and the drawing shows whole decades.
    d.SetLog(false, true);
    ApplyAxisRanges(d, {}, {AxisMode::Fixed, 2, 500});
    d.Draw("m");
    EXPECT_EQ(d.YMin, 1);
    EXPECT_EQ(d.YMax, 1000);
    // A fixed range that cannot be shown leaves the axis automatic.
    ApplyAxisRanges(d, {}, {AxisMode::Fixed, 0, 500});
    EXPECT_NEAR(d.YMin, 0.3, 1e-12);
}

} // namespace
} // namespace vorlenz
