#pragma once
// The drawing surface that model symbols, the editor and the diagram engine paint on.
//
// Pen, brush and font are plain state that the caller sets and the drawing operations read, the
// way the drawing code expects of a canvas. Text passed to the canvas is Windows-1252, the encoding
// of model names; the Qt implementation converts at the boundary.
//
// Semantics every implementation keeps:
// - pmNotXor: each pixel becomes NOT(old XOR colour). Drawing a figure twice restores the pixels.
//   Text ignores the pen mode.
// - LineTo draws from PenPos to (x, y) without the end pixel and moves PenPos there, so chained
//   lines set every pixel once.
// - Rectangle(x1, y1, x2, y2): outline with the pen, inside with the brush, corners in either
//   order, right and bottom edge excluded. A clear brush leaves the inside untouched.
// - Ellipse and Arc use the same bounding-box convention; Arc with equal start and end point is a
//   full ellipse outline.
// - TextOut writes with its top-left corner at (x, y); with a solid brush the text box is first
//   filled with the brush colour (opaque text), with a clear brush only the glyphs are drawn.
//   Font.Angle (tenths of a degree, 900 = upwards) rotates the text around its origin.
// - DrawFocusRect draws an inverting dotted rectangle; a second call with the same rectangle
//   erases it. Right and bottom edge excluded like Rectangle.

#include "platform/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class TPenMode { pmCopy, pmNotXor };
enum class TPenStyle { psSolid, psDot, psDash };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenMode Mode = TPenMode::pmCopy;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
    std::string Name = "Arial";
    int Size = 8; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clBlack;
    int Angle = 0; // tenths of a degree, counter-clockwise
    friend bool operator==(const TFont&, const TFont&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    void MoveTo(int x, int y) { PenPos = TPoint{x, y}; }
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const std::vector<TPoint>& points) = 0;
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    virtual void FillRect(const TRect& rect) = 0;
    virtual void DrawFocusRect(const TRect& rect) = 0;

    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }

    // Limits every drawing operation to `clip` (right and bottom edge excluded); pixels outside
    // stay as they are. Repainting a part of a picture needs it; a canvas that cannot clip says so
    // in CanClip and ignores the call.
    virtual bool CanClip() const { return false; }
    virtual void SetClip(const std::optional<TRect>& /*clip*/) {}

    // True for a canvas whose operations have no effect beyond its own pen, brush, font and
    // position: whoever only draws on it may leave the drawing out.
    virtual bool DrawsNothing() const { return false; }
};

} // namespace platform
