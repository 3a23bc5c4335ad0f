#pragma once
// A diagram axis set by the user: scaled automatically to the data of every run, or fixed to a
// range the user typed. Whether the axis is logarithmic is the diagram's own flag.

namespace vorlenz {

class tDiagram;

enum class AxisMode { Automatic, Fixed };

struct AxisRange {
    AxisMode Mode = AxisMode::Automatic;
    double Min = 0;
    double Max = 10;
};

// Why a fixed range cannot be shown; Ok when it can.
enum class AxisRangeError { Ok, NotANumber, MinNotBelowMax, LogNeedsPositive };
AxisRangeError CheckAxisRange(const AxisRange& range, bool logarithmic);

// The scaling of a finished (or running) run: automatic axes scaled to the recorded points, fixed
// ones set to their range with the steps and label interval the automatic scaling would choose.
void ApplyAxisRanges(tDiagram& diagram, const AxisRange& x, const AxisRange& y);

} // namespace vorlenz
