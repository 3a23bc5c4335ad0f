/*
 * Implements the recording canvas: each drawing override turns its arguments into points and hands
 * them to Record, which appends a CanvasCall holding them with copies of the Pen, Brush and Font
 * in force; TextWidth and TextHeight record nothing and answer from the fixed CharWidth and
 * CharHeight.
 */
#include "platform/testing/RecordingCanvas.h"

#include <sstream>
#include <utility>

namespace platform::testing {

// Points are written as x,y separated by spaces, then the text in quotes when there is one: a line
// from (1,2) to (3,4) gives LineTo(1,2 3,4), and text "ab" at (5,6) gives TextOut(5,6 "ab").
std::string CanvasCall::ToString() const
{
    std::ostringstream out;
    out << Op << '(';
    for (std::size_t i = 0; i < Points.size(); ++i) {
        if (i > 0)
            out << ' ';
        out << Points[i].X << ',' << Points[i].Y;
    }
    if (!Text.empty())
        out << " \"" << Text << '"';
    out << ')';
    return out.str();
}

void RecordingCanvas::Record(std::string op, std::vector<TPoint> points, std::string text)
{
    Calls.push_back(CanvasCall{std::move(op), std::move(points), std::move(text), Pen, Brush, Font});
}

void RecordingCanvas::LineTo(int x, int y)
{
    // The segment starts at the current PenPos and is recorded before PenPos moves to the end
    // point, so a chain of LineTo calls records connected segments.
    Record("LineTo", {PenPos, TPoint{x, y}});
    PenPos = TPoint{x, y};
}

void RecordingCanvas::Polyline(const std::vector<TPoint>& points)
{
    Record("Polyline", points);
}

void RecordingCanvas::Polygon(const std::vector<TPoint>& points)
{
    Record("Polygon", points);
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record("Rectangle", {TPoint{x1, y1}, TPoint{x2, y2}});
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Record("Ellipse", {TPoint{x1, y1}, TPoint{x2, y2}});
}

void RecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("Arc", {TPoint{x1, y1}, TPoint{x2, y2}, TPoint{x3, y3}, TPoint{x4, y4}});
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text)
{
    Record("TextOut", {TPoint{x, y}}, text);
}

int RecordingCanvas::TextWidth(const std::string& text)
{
    // The width grows with the byte count: with CharWidth 6, "abc" measures 18.
    return CharWidth * static_cast<int>(text.size());
}

int RecordingCanvas::TextHeight(const std::string&)
{
    return CharHeight;
}

void RecordingCanvas::FillRect(const TRect& r)
{
    Record("FillRect", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}});
}

void RecordingCanvas::DrawFocusRect(const TRect& r)
{
    Record("DrawFocusRect", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}});
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(const std::string& op) const
{
    std::vector<CanvasCall> result;
    for (const auto& call : Calls)
        if (call.Op == op)
            result.push_back(call);
    return result;
}

} // namespace platform::testing
