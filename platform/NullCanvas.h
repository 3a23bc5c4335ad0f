#pragma once
// A canvas that draws nothing, for loading and editing models where no picture is wanted (the
// command-line tool, file checks). Text is measured with a fixed cell so layouts stay defined.

#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace platform {

class NullCanvas : public Canvas {
public:
    void LineTo(int x, int y) override { PenPos = TPoint{x, y}; }
    void Polyline(const std::vector<TPoint>&) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void Rectangle(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Arc(int, int, int, int, int, int, int, int) override {}
    void TextOut(int, int, const std::string&) override {}
    int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
    int TextHeight(const std::string&) override { return 13; }
    void FillRect(const TRect&) override {}
    void DrawFocusRect(const TRect&) override {}
    bool DrawsNothing() const override { return true; }
    using Canvas::Rectangle;
};

} // namespace platform
