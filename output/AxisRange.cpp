#include "output/AxisRange.h"

#include "output/Diagram.h"
#include "output/Scale.h"

#include <cmath>

namespace vorlenz {

AxisRangeError CheckAxisRange(const AxisRange& range, bool logarithmic)
{
    if (range.Mode == AxisMode::Automatic)
        return AxisRangeError::Ok;
    if (!std::isfinite(range.Min) || !std::isfinite(range.Max))
        return AxisRangeError::NotANumber;
    if (!(range.Min < range.Max))
        return AxisRangeError::MinNotBelowMax;
    if (logarithmic && !(range.Min > 0))
        return AxisRangeError::LogNeedsPositive;
    return AxisRangeError::Ok;
}

namespace {

// The origin stays at 0 when the range holds it (as the automatic scaling has it), otherwise it
// moves to the range's lower bound so that the other axis stands on the frame's edge.
void Fest(double min, double max, bool log, double& lo, double& hi, double& origin, double& step, std::int32_t& every)
{
    // A logarithmic axis shows whole decades; the lower one is the decade that holds the minimum
    // (the drawing would raise it to the next one).
    lo = log ? std::pow(10.0, std::floor(std::log10(min))) : min;
    hi = max;
    origin = log || !(min <= 0 && 0 <= max) ? lo : 0;
    step = NiceStep((max - min) / 30);
    every = 5;
}

} // namespace

void ApplyAxisRanges(tDiagram& d, const AxisRange& x, const AxisRange& y)
{
    if (x.Mode == AxisMode::Fixed && CheckAxisRange(x, d.XLog) == AxisRangeError::Ok)
        Fest(x.Min, x.Max, d.XLog, d.XMin, d.XMax, d.XOrigin, d.XStep, d.XLabelEvery);
    else
        d.AutoScaleX();
    if (y.Mode == AxisMode::Fixed && CheckAxisRange(y, d.YLog) == AxisRangeError::Ok)
        Fest(y.Min, y.Max, d.YLog, d.YMin, d.YMax, d.YOrigin, d.YStep, d.YLabelEvery);
    else
        d.AutoScaleY();
}

} // namespace vorlenz
