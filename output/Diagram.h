#pragma once
// The diagram engine: curves of points, the mapping of values to pixels, the axis ranges with
// their automatic scaling, and the drawing of axes, grid, labels, titles and curves onto a canvas.
//
// One tDiagram serves either a time diagram (Kind 1: up to four curves against time) or a phase
// diagram (Kind 2: curve 1 as a trajectory, curve 2 only names the y variable). The windows append
// points while a run goes on, call AutoScale at its end and Draw whenever the picture is needed.

#include "platform/Canvas.h"
#include "platform/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlenz {

struct tDbPoint {
    double X = 0;
    double Y = 0;

    void InitPoint(double x, double y)
    {
        X = x;
        Y = y;
    }
};

// One curve: the points in the order they were appended, plus name and colour.
class tGraph {
public:
    std::string Name; // Windows-1252, as the model object's name
    platform::TColor Color = platform::clBlack;

    void SetGraphColor(platform::TColor color) { Color = color; }
    void Add(const tDbPoint& p) { Punkte.push_back(p); }
    void Add(double x, double y) { Punkte.push_back(tDbPoint{x, y}); }
    // Zero-based; index must be below Count().
    const tDbPoint& GetPoint(std::size_t index) const { return Punkte[index]; }
    std::size_t Count() const { return Punkte.size(); }
    bool IsEmpty() const { return Punkte.empty(); }
    const std::vector<tDbPoint>& Points() const { return Punkte; }
    void Reserve(std::size_t n) { Punkte.reserve(n); }

    // Smallest and largest coordinate of a non-empty curve (unchanged when empty).
    void XExtent(double& lo, double& hi) const;
    void YExtent(double& lo, double& hi) const;

private:
    std::vector<tDbPoint> Punkte;
};

class tDiagram {
public:
    // Curves 1 to 4 are Graphs[0] to Graphs[3]. A window starts a run by assigning new empty
    // curves (Graphs[i] = tGraph{}).
    std::array<tGraph, 4> Graphs;
    // A run kept for comparison: drawn dashed beneath the current curves and taken into the
    // automatic scaling; empty unless the window keeps one.
    std::array<tGraph, 4> KeptGraphs;
    bool XLog = false;
    bool YLog = false;
    std::int32_t Kind = 1; // 1 time diagram, 2 phase diagram
    double XMin = -1, XMax = 50;
    double YMin = 0, YMax = 10;
    double XOrigin = 0, YOrigin = 0;
    double XStep = 1, YStep = 1;
    std::int32_t PixLeft = 0, PixRight = 0;
    std::int32_t PixTop = 0, PixBottom = 0;
    double LogXMax = 0, LogYMax = 0, LogXMin = 0, LogYMin = 0;
    std::int32_t Width = 0, Height = 0;
    std::int32_t XLabelEvery = 5, YLabelEvery = 2;
    platform::Canvas* Canvas = nullptr; // not owned: the window's picture

    // 1-based access to the curves.
    tGraph& Graph(int nummer) { return Graphs.at(static_cast<std::size_t>(nummer - 1)); }
    const tGraph& Graph(int nummer) const { return Graphs.at(static_cast<std::size_t>(nummer - 1)); }

    void Init(platform::Canvas& canvas, std::int32_t width, std::int32_t height, std::int32_t kind);
    void SetSize(std::int32_t width, std::int32_t height);
    void SetLog(bool xLog, bool yLog);
    // Sets the bounds (rounded outwards to decades on a logarithmic axis) and the plot frame.
    void SetRange(double xMin, double yMin, double xMax, double yMax);
    // SetRange, then steps of a thirtieth of each range on the 1-2-5 ladder, labels every fifth.
    void SetRangeAndSteps(double xMin, double yMin, double xMax, double yMax);
    void SetOrigin(double xOrigin, double yOrigin);

    void AutoScaleX();
    void AutoScaleY();
    void AutoScale();

    // Values outside the range land on the frame's edge.
    std::int32_t XToPixel(double x) const;
    std::int32_t YToPixel(double y) const;
    // Thousandths of the surface, from the left and from the bottom.
    std::int32_t PermilleToX(double v) const;
    std::int32_t PermilleToY(double v) const;
    // Middle of two values: geometric on a logarithmic axis.
    double MidX(double a, double b) const;
    double MidY(double a, double b) const;

    // Paints the whole picture. `modellTitel` is the green title at the top: the model's file name
    // without folder and extension, empty for a model without a file. Does nothing without canvas.
    void Draw(const std::string& modellTitel = {});

    // Narrows the plot frame that SetRange made until no heading, axis title and axis label covers
    // another: the frame leaves room for the widest labels and for every curve title beside it, and
    // long titles are shortened to the room they have. Draw calls it after SetRange; it keeps the
    // frame as it is when the surface is too small for any sensible layout.
    void FitFrameToTexts();

    // The pieces Draw is made of; each needs a canvas.
    void ClearSurface(platform::TColor color);
    void SetDrawColor(platform::TColor color);
    void SetFontAngle(int angle);
    void DrawXAxis();
    void DrawYAxis();
    void DrawXGrid(int every);
    void DrawYGrid(int every);
    void DrawXLabels(int every);
    void DrawYLabels(int every);
    void DrawTopTitle(const std::string& text);
    void DrawXTitle(const std::string& text);
    void DrawYTitle(const std::string& text, int slot);
    void TextAtPermille(const std::string& text, double x, double y);
    // Draws the curve as a polyline. Points that fall into the same pixel column one after the
    // other are reduced to the first, lowest, highest and last of them, which sets the same pixels
    // with far fewer lines; the curve's stored points stay complete.
    // A curve of a single point is drawn as a small cross.
    void DrawCurve(const tGraph& graph, platform::TColor color,
                   platform::TPenStyle stil = platform::TPenStyle::psSolid);

private:
    void AllCurvesExtent(void (tGraph::*extent)(double&, double&) const, double& lo, double& hi) const;
    // Calls tu(value, text) for every label DrawXLabels or DrawYLabels writes.
    template <class Tu>
    void ForEachLabel(bool xAchse, int every, Tu tu) const;
    int YTickLength() const;
    // The text cut at its end (with "...") so that it is at most `breite` pixels wide.
    std::string Elide(const std::string& text, int breite);

    // The layout FitFrameToTexts worked out; with the defaults the texts stand where they always did.
    int TopRowBottom_ = 0;    // first free row below the headings
    int TitleGap_ = -1;       // from PixRight to the first title beside the frame; < 0: "xx" - 4
    int SlotSpacing_ = 0;     // between titles beside the frame; 0: the width of "xx"
    int XTitleOffset_ = 18;   // from PixBottom to the x title
    // Label and grid intervals as drawn: the set ones, widened where labels would collide.
    int XLabelEveryShown_ = 5;
    int YLabelEveryShown_ = 2;

    void TicksLinear(bool xAchse, int laenge);
    void TicksLog(bool xAchse, int laenge);
    void Tick(bool xAchse, double v, int laenge, std::int32_t& zuletzt);
    void GridLine(bool xAchse, double v, std::int32_t& zuletzt);
    void DrawGrid(bool xAchse, int every);
    void DrawLabels(bool xAchse, int every);
    void Label(bool xAchse, double v, const std::string& text);
    void Line(int x1, int y1, int x2, int y2);
};

} // namespace vorlenz
