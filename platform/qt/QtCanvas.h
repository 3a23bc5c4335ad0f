#pragma once
// The canvas of the program: paints on a QImage it owns, pixel for pixel as the drawing code
// expects (no antialiasing, lines without their end pixel, right and bottom edges excluded,
// pmNotXor applied to every pixel exactly once per figure, so drawing twice restores the image).
//
// Lines, rectangle outlines and focus rectangles are set pixel by pixel; ellipses, arcs and polygon
// fills are rasterised by QPainter into a mask first, so overlapping strokes never touch a pixel
// twice. Text is drawn by QPainter without antialiasing and ignores the pen mode.

#include "platform/Canvas.h"

#include <QFont>
#include <QImage>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class QtCanvas : public Canvas {
public:
    // A white image of the given size (negative sizes count as 0).
    QtCanvas(int width, int height);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    // A new white image of the given size; the old picture is kept in the top-left corner.
    void SetSize(int width, int height);
    // Fills the whole image with `color` (pen, brush and font stay as they are).
    void Clear(TColor color = clWhite);
    // The colour of one pixel; white outside the image.
    TColor Pixel(int x, int y) const;

    // The QFont the canvas uses for a font description (Arial resolves to Liberation Sans; the size
    // in points is taken at 96 dpi, so 8 points are 11 pixels).
    static QFont ToQFont(const TFont& font);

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
    bool CanClip() const override { return true; }
    void SetClip(const std::optional<TRect>& clip) override;
    using Canvas::Rectangle;

private:
    // Pixel access for one operation; constructing it detaches the image from any copy.
    class Pixels;

    // A line in the current pen without its end pixel; `dotPhase` carries the dot pattern on.
    void Segment(Pixels& px, TPoint from, TPoint to, long long& dotPhase);
    void ThinSegment(Pixels& px, TPoint from, TPoint to, long long& dotPhase);
    void ThickSegment(Pixels& px, TPoint from, TPoint to);
    const QFont& CurrentFont();

    QImage image_;
    std::optional<TRect> clip_;
    std::optional<TFont> fontKey_;
    QFont font_;
    int ascent_ = 0; // of font_
    int descent_ = 0;
    std::unordered_map<std::string, int> widths_; // texts measured in font_
};

} // namespace platform
