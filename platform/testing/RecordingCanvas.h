#pragma once
// A canvas that draws nothing and records every drawing call with the pen, brush and font in force
// at that moment, so tests can compare exact geometry and drawing state.

#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace platform::testing {

struct CanvasCall {
    std::string Op;               // "LineTo", "Polyline", "Polygon", "Rectangle", "Ellipse", "Arc",
                                  // "TextOut", "FillRect", "DrawFocusRect"
    std::vector<TPoint> Points;   // LineTo: from, to; shapes: their corners/arguments as points
    std::string Text;             // TextOut only
    TPen Pen;
    TBrush Brush;
    TFont Font;

    // A compact readable form such as "LineTo(1,2)-(3,4)" for assertion messages.
    std::string ToString() const;
};

class RecordingCanvas : public Canvas {
public:
    // Text metrics of the recording canvas: every character is `CharWidth` wide and every text
    // `CharHeight` high, so expected positions can be worked out by hand.
    int CharWidth = 6;
    int CharHeight = 13;

    std::vector<CanvasCall> Calls;

    void LineTo(int x, int y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void FillRect(const TRect& rect) override;
    void DrawFocusRect(const TRect& rect) override;
    using Canvas::Rectangle;

    // All calls with the given operation name.
    std::vector<CanvasCall> CallsOf(const std::string& op) const;
    void Clear() { Calls.clear(); }

private:
    void Record(std::string op, std::vector<TPoint> points, std::string text = {});
};

} // namespace platform::testing
