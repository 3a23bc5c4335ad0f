#include "output/Diagram.h"

#include "geometry/GeoUtil.h"
#include "output/Scale.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlenz {

using platform::TColor;
using platform::TFloatFormat;
using platform::TPenStyle;

namespace {

constexpr TColor kGrau = platform::clGray;
constexpr TColor kGruen = platform::clGreen;
constexpr TColor kBlau = platform::clBlue;

// Tick, grid and label walks start at the origin, which may lie far outside the range (a time axis
// from 1990 to 2000 counts from 0). Everything outside the range lands on the frame's edge, so a
// walk longer than kVorlaufAb steps jumps ahead to kNachlauf steps before the range. The caps
// bound every walk whatever the numbers are; a range holding more labels than the cap would be an
// unreadable smear of overlapping numbers anyway.
constexpr double kVorlaufAb = 2000;
constexpr double kNachlauf = 50;
constexpr long kMaxSchritte = 100000;
constexpr long kMaxLabels = 10000;

bool IstSchritt(double s) { return s > 0 && std::isfinite(s); }

// Whole steps of size d (either sign) that can be skipped from v towards `grenze`.
double Vorlauf(double v, double d, double grenze)
{
    const double n = std::floor((grenze - v) / d);
    return n > kVorlaufAb ? n - kNachlauf : 0;
}

// The walk of the tick, grid and label loops: from `start` in steps of d while `weiter` holds.
// With `erstSchritt` each round steps first and then acts on the new value, otherwise it acts
// first. Stops when a step no longer changes the value.
template <class Weiter, class Tu>
void Laufe(double start, double d, double grenze, bool erstSchritt, Weiter weiter, Tu tu,
           long maxSchritte = kMaxSchritte)
{
    double v = start + Vorlauf(start, d, grenze) * d;
    for (long i = 0; i < maxSchritte && weiter(v); ++i) {
        if (!erstSchritt)
            tu(v);
        const double w = v + d;
        if (w == v)
            return;
        v = w;
        if (erstSchritt)
            tu(v);
    }
}

// Decades of a logarithmic axis: 2v..9v, then the next power of ten.
template <class Weiter, class Tu>
void LaufeLog(double start, Weiter weiter, Tu tu)
{
    if (!(start > 0 && std::isfinite(start)))
        return;
    double v = start;
    for (long i = 0; i < kMaxSchritte && std::isfinite(v) && weiter(v); ++i) {
        for (int k = 2; k <= 9; ++k)
            tu(k * v);
        v = 10 * v;
        tu(v);
    }
}

// Decade bound of a logarithmic axis, or false when v has none (0, non-finite, or beyond the
// range a double and the log loops handle sensibly).
bool Dekade(double v, double& out)
{
    if (v == 0 || !std::isfinite(v))
        return false;
    const std::int32_t e = DecadeExponent(v);
    if (e < -300 || e > 300)
        return false;
    out = PowerOf(10, e);
    return true;
}

// Decimals of the linear axis labels: 1, or 2 and 3 for ranges narrow against their magnitude.
int LabelStellen(double lo, double hi)
{
    const double groesste = MaxReal(std::fabs(lo), std::fabs(hi));
    if (groesste == 0)
        return 1;
    const double r = std::fabs(hi - lo) / groesste;
    if (r < 0.001)
        return 3;
    if (r < 0.01)
        return 2;
    return 1;
}

// Pixel from an interpolation; NaN (from a range that is itself not a number) goes to `kante`.
std::int32_t Pixel(double v, std::int32_t kante)
{
    return std::isnan(v) ? kante : Runde(v);
}

} // namespace

// ---- tGraph --------------------------------------------------------------------------------

void tGraph::XExtent(double& lo, double& hi) const
{
    if (Punkte.empty())
        return;
    lo = hi = Punkte.front().X;
    for (const tDbPoint& p : Punkte) {
        if (p.X < lo)
            lo = p.X;
        if (p.X > hi)
            hi = p.X;
    }
}

void tGraph::YExtent(double& lo, double& hi) const
{
    if (Punkte.empty())
        return;
    lo = hi = Punkte.front().Y;
    for (const tDbPoint& p : Punkte) {
        if (p.Y < lo)
            lo = p.Y;
        if (p.Y > hi)
            hi = p.Y;
    }
}

// ---- set-up and scaling ----------------------------------------------------------------------

void tDiagram::Init(platform::Canvas& canvas, std::int32_t width, std::int32_t height,
                    std::int32_t kind)
{
    Graphs = {};
    KeptGraphs = {};
    Canvas = &canvas;
    Width = width;
    Height = height;
    Kind = kind;
    XLog = YLog = false;
    XStep = YStep = 1;
    XLabelEvery = 5;
    YLabelEvery = 2;
    XMin = -1;
    XMax = 50;
    YMin = 0;
    YMax = 10;
    XOrigin = YOrigin = 0;
    PixLeft = PixRight = PixTop = PixBottom = 0;
}

void tDiagram::SetSize(std::int32_t width, std::int32_t height)
{
    Width = width;
    Height = height;
}

void tDiagram::SetLog(bool xLog, bool yLog)
{
    XLog = xLog;
    YLog = yLog;
}

namespace {

// Bounds of a logarithmic axis: both raised to powers of ten, the lower one a decade below the
// upper one when they meet. A bound without a decade (0 from data that reaches zero) falls back
// to the axis's current bounds, and failing those to 1..10.
void LogBereich(double lo, double hi, double& min, double& max, double& logMin, double& logMax)
{
    double oben;
    double unten;
    if (!Dekade(hi, oben) && !Dekade(max, oben))
        oben = 10;
    if (!Dekade(lo, unten) && !Dekade(min, unten))
        unten = oben / 10;
    if (!(oben > unten))
        unten = oben / 10;
    max = oben;
    min = unten;
    logMin = Log10Of(min);
    logMax = Log10Of(max);
}

} // namespace

void tDiagram::SetRange(double xMin, double yMin, double xMax, double yMax)
{
    if (XLog) {
        LogBereich(xMin, xMax, XMin, XMax, LogXMin, LogXMax);
    } else {
        XMin = xMin;
        XMax = xMax;
    }
    if (YLog) {
        LogBereich(yMin, yMax, YMin, YMax, LogYMin, LogYMax);
    } else {
        YMin = yMin;
        YMax = yMax;
    }
    PixTop = Runde(Height * 0.05 + 12);
    PixBottom = Runde(Height * 0.95 - 22);
    PixLeft = Runde(Width * 0.05 + 28);
    PixRight = Runde(Width * 0.95 - 14);
}

void tDiagram::SetRangeAndSteps(double xMin, double yMin, double xMax, double yMax)
{
    SetRange(xMin, yMin, xMax, yMax);
    XStep = NiceStep((XMax - XMin) / 30);
    XLabelEvery = 5;
    YStep = NiceStep((YMax - YMin) / 30);
    YLabelEvery = 5;
}

void tDiagram::SetOrigin(double xOrigin, double yOrigin)
{
    XOrigin = XLog ? XMin : xOrigin;
    YOrigin = YLog ? YMin : yOrigin;
}

// The extent of every curve, the kept run's included, on one axis; the first curve is not empty.
void tDiagram::AllCurvesExtent(void (tGraph::*extent)(double&, double&) const, double& lo, double& hi) const
{
    (Graphs[0].*extent)(lo, hi);
    for (const auto* kurven : {&Graphs, &KeptGraphs})
        for (const tGraph& g : *kurven) {
            if (g.IsEmpty())
                continue;
            double l = lo;
            double h = hi;
            (g.*extent)(l, h);
            if (l < lo)
                lo = l;
            if (h > hi)
                hi = h;
        }
}

void tDiagram::AutoScaleX()
{
    if (Graphs[0].IsEmpty())
        return;
    double lo = 0;
    double hi = 0;
    AllCurvesExtent(&tGraph::XExtent, lo, hi);
    // Data that cannot be shown on this axis (not finite, or reaching zero on a logarithmic one)
    // leaves the axis as it was.
    if (!std::isfinite(lo) || !std::isfinite(hi) || (XLog && lo <= 0))
        return;
    XMin = lo;
    XMax = hi;
    if (XLog) {
        XMin = XMin / 10;
        XOrigin = XMin;
    } else {
        // A single time point (a run whose end is its start) would have no width to draw in; it
        // stands in the middle of a range two units wide.
        if (!(XMax > XMin)) {
            XMin = XMin - 1;
            XMax = XMax + 1;
        }
        XOrigin = XMax > 0 ? 0 : NiceStep(XMin / 2);
    }
    XStep = NiceStep((XMax - XMin) / 30);
    XLabelEvery = 5;
}

void tDiagram::AutoScaleY()
{
    if (Graphs[0].IsEmpty())
        return;
    double lo = 0;
    double hi = 0;
    AllCurvesExtent(&tGraph::YExtent, lo, hi);
    if (!std::isfinite(lo) || !std::isfinite(hi) || (YLog && lo <= 0))
        return;
    YMin = lo;
    YMax = hi;
    if (YLog) {
        YMin = YMin / 10;
        YOrigin = YMin;
    } else {
        YOrigin = YMax > 0 ? 0 : NiceStep(YMin / 2);
        if (YMin < 0)
            YMin = MinReal(0, -1 * RoundUpOneDigit(YMin * -1.00001));
        YMax = RoundUpOneDigit(YMax * 1.00001);
        // Values that are all 0, or negative values whose bounds round to the same number, leave
        // no range; it then reaches up to 0, or one unit above the values.
        if (!(YMax > YMin)) {
            YMax = YMin < 0 ? 0 : YMin + 1;
            YOrigin = YMin <= 0 && 0 <= YMax ? 0 : YMin;
        }
    }
    YStep = NiceStep((YMax - YMin) / 30);
    YLabelEvery = 5;
}

void tDiagram::AutoScale()
{
    AutoScaleX();
    AutoScaleY();
}

// ---- mappings ----------------------------------------------------------------------------------

std::int32_t tDiagram::XToPixel(double x) const
{
    if (x <= XMin)
        return PixLeft;
    if (x >= XMax)
        return PixRight;
    const double anteil = XLog ? (Log10Of(x) - LogXMin) / (LogXMax - LogXMin)
                               : (x - XMin) / (XMax - XMin);
    return Pixel(anteil * (PixRight - PixLeft) + PixLeft, PixLeft);
}

std::int32_t tDiagram::YToPixel(double y) const
{
    if (y <= YMin)
        return PixBottom;
    if (y >= YMax)
        return PixTop;
    const double anteil = YLog ? (Log10Of(y) - LogYMin) / (LogYMax - LogYMin)
                               : (y - YMin) / (YMax - YMin);
    return Pixel(anteil * (PixTop - PixBottom) + PixBottom, PixBottom);
}

std::int32_t tDiagram::PermilleToX(double v) const { return Runde(v / 1000 * Width); }

std::int32_t tDiagram::PermilleToY(double v) const { return Runde(Height - v / 1000 * Height); }

double tDiagram::MidX(double a, double b) const { return XLog ? std::sqrt(a * b) : (a + b) / 2; }

double tDiagram::MidY(double a, double b) const { return YLog ? std::sqrt(a * b) : (a + b) / 2; }

// ---- drawing -------------------------------------------------------------------------------------

void tDiagram::Draw(const std::string& modellTitel)
{
    if (Canvas == nullptr)
        return;
    platform::Canvas& c = *Canvas;
    c.Font.Name = "Arial";
    c.Font.Bold = c.Font.Italic = c.Font.Underline = false;
    c.Pen.Mode = platform::TPenMode::pmCopy;
    ClearSurface(platform::clWhite);

    SetLog(XLog, YLog);
    SetRange(XMin, YMin, XMax, YMax);
    SetOrigin(XOrigin, YOrigin);
    FitFrameToTexts();

    SetDrawColor(platform::clBlack);
    DrawXAxis();
    DrawYAxis();
    SetDrawColor(kGrau);
    DrawXGrid(XLabelEveryShown_);
    DrawYGrid(YLabelEveryShown_);
    SetDrawColor(platform::clBlack);
    DrawXLabels(XLabelEveryShown_);
    DrawYLabels(YLabelEveryShown_);
    SetDrawColor(kGruen);
    DrawTopTitle(modellTitel);

    SetDrawColor(kBlau);
    if (Kind == 1) {
        TextAtPermille("Zeitdiagramm :", 3, 995);
        DrawXTitle("Zeit t");
        // A kept run lies dashed under the current one, in the colours it was drawn in.
        for (const tGraph& g : KeptGraphs)
            DrawCurve(g, g.Color, TPenStyle::psDash);
        for (int i = 0; i < 4; ++i) {
            const tGraph& g = Graphs[static_cast<std::size_t>(i)];
            if (g.IsEmpty())
                continue;
            SetDrawColor(g.Color);
            DrawYTitle(g.Name, i);
            DrawCurve(g, g.Color);
        }
    } else if (Kind == 2) {
        TextAtPermille("Phasendiagramm :", 3, 995);
        SetDrawColor(kBlau);
        DrawXTitle(Graphs[0].Name);
        DrawYTitle(Graphs[1].Name, 0);
        SetDrawColor(kBlau);
        DrawCurve(KeptGraphs[0], KeptGraphs[0].Color, TPenStyle::psDash);
        DrawCurve(Graphs[0], Graphs[0].Color);
    }
    SetDrawColor(kBlau);
}

void tDiagram::ClearSurface(TColor color)
{
    Canvas->Brush.Color = color;
    Canvas->Brush.Style = platform::TBrushStyle::bsSolid;
    Canvas->FillRect(platform::Rect(0, 0, Width, Height));
}

void tDiagram::SetDrawColor(TColor color)
{
    Canvas->Pen.Color = color;
    Canvas->Font.Color = color;
}

void tDiagram::SetFontAngle(int angle) { Canvas->Font.Angle = angle; }

void tDiagram::Line(int x1, int y1, int x2, int y2)
{
    Canvas->MoveTo(x1, y1);
    Canvas->LineTo(x2, y2);
}

// A tick identical to the one just drawn (values beyond the range all land on its edge) would
// only paint the same pixels again.
void tDiagram::Tick(bool xAchse, double v, int laenge, std::int32_t& zuletzt)
{
    if (xAchse) {
        const int x = XToPixel(v);
        if (x == zuletzt)
            return;
        zuletzt = x;
        const int y = YToPixel(YOrigin);
        Line(x, y, x, y + laenge);
    } else {
        const int y = YToPixel(v);
        if (y == zuletzt)
            return;
        zuletzt = y;
        const int x = XToPixel(XOrigin);
        Line(x, y, x - laenge, y);
    }
}

void tDiagram::TicksLinear(bool xAchse, int laenge)
{
    const double o = xAchse ? XOrigin : YOrigin;
    const double s = xAchse ? XStep : YStep;
    const double lo = xAchse ? XMin : YMin;
    const double hi = xAchse ? XMax : YMax;
    if (!IstSchritt(s))
        return;
    std::int32_t zuletzt = std::numeric_limits<std::int32_t>::min();
    const auto tick = [&](double v) { Tick(xAchse, v, laenge, zuletzt); };
    Laufe(o, s, lo, /*erstSchritt=*/true, [&](double v) { return hi - s > v; }, tick);
    Laufe(o, -s, hi, /*erstSchritt=*/true, [&](double v) { return v > lo; }, tick);
}

void tDiagram::TicksLog(bool xAchse, int laenge)
{
    const double hi = xAchse ? XMax : YMax;
    double v = xAchse ? XOrigin : YOrigin;
    if (!(v > 0 && std::isfinite(v)))
        return;
    std::int32_t zuletzt = std::numeric_limits<std::int32_t>::min();
    for (long i = 0; i < kMaxSchritte && std::isfinite(v) && hi / 10 > v; ++i) {
        for (int k = 2; k <= 9; ++k)
            Tick(xAchse, k * v, laenge, zuletzt);
        v = 10 * v;
        Tick(xAchse, v, laenge, zuletzt);
    }
    // The intermediate ticks of the decade the loop stopped in.
    for (int k = 2; k <= 9; ++k)
        Tick(xAchse, k * v, laenge, zuletzt);
}

void tDiagram::DrawXAxis()
{
    const int y = YToPixel(YOrigin);
    const int xl = XToPixel(XMin);
    const int xr = XToPixel(XMax);
    Line(xl, y, xr, y);
    const int a = Runde(Width * 0.006 + 1);
    const int b = Runde(Height * 0.003 + 1);
    Line(xr, y, xr - a, y + b);
    Line(xr, y, xr - a, y - b);
    const int laenge = MaxInteger(2, Runde(std::sqrt(MaxReal(0, PixBottom / 20.0))));
    if (XLog)
        TicksLog(true, laenge);
    else
        TicksLinear(true, laenge);
}

void tDiagram::DrawYAxis()
{
    const int x = XToPixel(XOrigin);
    const int yt = YToPixel(YMax);
    Line(x, YToPixel(YMin), x, yt);
    const int c = Runde(Width * 0.003 + 1);
    const int d = Runde(Height * 0.01 + 1);
    Line(x, yt, x - c, yt + d);
    Line(x, yt, x + c, yt + d);
    const int laenge = YTickLength();
    if (YLog)
        TicksLog(false, laenge);
    else
        TicksLinear(false, laenge);
}

void tDiagram::GridLine(bool xAchse, double v, std::int32_t& zuletzt)
{
    if (xAchse) {
        const int x = XToPixel(v);
        if (x == zuletzt)
            return;
        zuletzt = x;
        Line(x, YToPixel(YMin), x, YToPixel(YMax));
    } else {
        const int y = YToPixel(v);
        if (y == zuletzt)
            return;
        zuletzt = y;
        Line(XToPixel(XMin), y, XToPixel(XMax), y);
    }
}

void tDiagram::DrawGrid(bool xAchse, int every)
{
    const TPenStyle alterStil = Canvas->Pen.Style;
    Canvas->Pen.Style = TPenStyle::psDot;
    const bool log = xAchse ? XLog : YLog;
    const double o = xAchse ? XOrigin : YOrigin;
    const double lo = xAchse ? XMin : YMin;
    const double hi = xAchse ? XMax : YMax;
    std::int32_t zuletzt = std::numeric_limits<std::int32_t>::min();
    const auto linie = [&](double v) { GridLine(xAchse, v, zuletzt); };
    if (log) {
        LaufeLog(o, [&](double v) { return v < hi; }, linie);
    } else {
        const double d = every * (xAchse ? XStep : YStep);
        if (IstSchritt(d)) {
            Laufe(o + d, d, lo, /*erstSchritt=*/false, [&](double v) { return v < hi; }, linie);
            Laufe(o - d, -d, hi, /*erstSchritt=*/false, [&](double v) { return v > lo; }, linie);
        }
    }
    Canvas->Pen.Style = alterStil;
}

void tDiagram::DrawXGrid(int every) { DrawGrid(true, every); }
void tDiagram::DrawYGrid(int every) { DrawGrid(false, every); }

void tDiagram::Label(bool xAchse, double v, const std::string& text)
{
    if (xAchse) {
        Canvas->TextOut(XToPixel(v) - 11, YToPixel(YOrigin) + 4, text);
        return;
    }
    // A label too wide for the usual 40 pixels moves out so that it ends before the tick.
    const int abstand = std::max(40, Canvas->TextWidth(text) + YTickLength() + 3);
    Canvas->TextOut(XToPixel(XOrigin) - abstand, YToPixel(v) - 8, text);
}

template <class Tu>
void tDiagram::ForEachLabel(bool xAchse, int every, Tu tu) const
{
    const bool log = xAchse ? XLog : YLog;
    const double o = xAchse ? XOrigin : YOrigin;
    const double lo = xAchse ? XMin : YMin;
    const double hi = xAchse ? XMax : YMax;
    if (log) {
        // Only the decades, the lowest one included, the upper bound not.
        double v = o;
        for (long i = 0; i < kMaxLabels && v > 0 && std::isfinite(v) && hi / 10 >= v; ++i) {
            tu(v, xAchse ? platform::FloatToStrF(v, TFloatFormat::ffGeneral, 10, 1)
                         : platform::FloatToStrF(v, TFloatFormat::ffFixed, 6, 2));
            v = 10 * v;
        }
        return;
    }
    const int stellen = LabelStellen(lo, hi);
    // A value outside the range would be written on the frame's edge over its neighbours and
    // read as the edge's value, so it gets no label.
    const auto label = [&](double v) {
        if (v < lo || v > hi)
            return;
        tu(v, xAchse ? platform::FloatToStrF(v, TFloatFormat::ffGeneral, 10, stellen)
                     : platform::FloatToStrF(v, TFloatFormat::ffNumber, 6, stellen));
    };
    const double d = every * (xAchse ? XStep : YStep);
    if (!IstSchritt(d))
        return;
    Laufe(o, d, lo, /*erstSchritt=*/true, [&](double v) { return hi - d > v; }, label, kMaxLabels);
    Laufe(o, -d, hi, /*erstSchritt=*/true, [&](double v) { return lo + d < v; }, label, kMaxLabels);
}

void tDiagram::DrawLabels(bool xAchse, int every)
{
    ForEachLabel(xAchse, every, [&](double v, const std::string& text) { Label(xAchse, v, text); });
}

void tDiagram::DrawXLabels(int every) { DrawLabels(true, every); }
void tDiagram::DrawYLabels(int every) { DrawLabels(false, every); }

void tDiagram::DrawTopTitle(const std::string& text)
{
    if (TopRowBottom_ <= 0) {
        const int w = Canvas->TextWidth(text);
        Canvas->TextOut(XToPixel(MidX(XMin, XMax)) - w / 2, 1, text);
        return;
    }
    // Right of the heading in the top-left corner, and within the surface.
    const int links = PermilleToX(3) + Canvas->TextWidth(Kind == 2 ? "Phasendiagramm :" : "Zeitdiagramm :") + 6;
    const std::string t = Elide(text, Width - 2 - links);
    const int w = Canvas->TextWidth(t);
    const int x = std::max(links, std::min(XToPixel(MidX(XMin, XMax)) - w / 2, Width - 2 - w));
    Canvas->TextOut(x, 1, t);
}

void tDiagram::DrawXTitle(const std::string& text)
{
    const double n = static_cast<double>(text.size());
    if (TopRowBottom_ <= 0) {
        Canvas->TextOut(Runde(XToPixel(MidX(XMin, XMax)) - 3 * n), PixBottom + 18, text);
        return;
    }
    // Between the title column on the left and the titles beside the frame (or the right edge).
    const int links = 2 + Canvas->TextHeight(text) + 3;
    const int rechts = TitleGap_ >= 0 ? PixRight + TitleGap_ - 3 : Width - 2;
    const std::string t = Elide(text, rechts - links);
    const int w = Canvas->TextWidth(t);
    const int x = std::max(links, std::min(Runde(XToPixel(MidX(XMin, XMax)) - 3 * n), rechts - w));
    Canvas->TextOut(x, PixBottom + XTitleOffset_, t);
}

void tDiagram::DrawYTitle(const std::string& text, int slot)
{
    SetFontAngle(900);
    const int xx = SlotSpacing_ > 0 ? SlotSpacing_ : Canvas->TextWidth("xx");
    const int x = slot == 0             ? 2
                  : TitleGap_ >= 0 ? PixRight + TitleGap_ + (slot - 1) * xx
                                       : slot * xx + PixRight - 4;
    std::string t = text;
    int y = 0;
    if (TopRowBottom_ > 0) {
        // Upright between the headings and the bottom edge, centred on the y axis where it fits.
        const int oben = TopRowBottom_ + 2;
        const int unten = Height - 2;
        t = Elide(text, unten - oben);
        const int w = Canvas->TextWidth(t);
        y = std::max(oben + w, std::min(YToPixel(MidY(YMin, YMax)) + w / 2, unten));
    } else {
        y = YToPixel(MidY(YMin, YMax)) + Canvas->TextWidth(t) / 2;
    }
    Canvas->TextOut(x, y, t);
    SetFontAngle(0);
}

std::string tDiagram::Elide(const std::string& text, int breite)
{
    if (Canvas->TextWidth(text) <= breite)
        return text;
    std::string t = text;
    while (!t.empty() && Canvas->TextWidth(t + "...") > breite)
        t.pop_back();
    return t.empty() ? std::string() : t + "...";
}

int tDiagram::YTickLength() const { return MaxInteger(2, Runde(std::sqrt(MaxReal(0, PixRight / 30.0)))); }

void tDiagram::FitFrameToTexts()
{
    TopRowBottom_ = 0;
    TitleGap_ = -1;
    SlotSpacing_ = 0;
    XTitleOffset_ = 18;
    XLabelEveryShown_ = XLabelEvery;
    YLabelEveryShown_ = YLabelEvery;
    platform::Canvas& c = *Canvas;
    const int links = PixLeft;
    const int rechts = PixRight;
    const int oben = PixTop;
    const int unten = PixBottom;

    const int th = c.TextHeight("Ag");
    int yLabelBreite = 0;
    ForEachLabel(false, YLabelEvery,
                 [&](double, const std::string& t) { yLabelBreite = std::max(yLabelBreite, c.TextWidth(t)); });
    int xLabelBreite = 0;
    ForEachLabel(true, XLabelEvery,
                 [&](double, const std::string& t) { xLabelBreite = std::max(xLabelBreite, c.TextWidth(t)); });

    // Headings in the top row; the highest y label stands 8 pixels above its row.
    TopRowBottom_ = std::max(1, PermilleToY(995)) + th;
    PixTop = std::max(PixTop, TopRowBottom_ + 2 + 8);

    // Below the frame: the x labels (4 pixels under the x axis, which may lie on the frame's
    // bottom), then the x title.
    XTitleOffset_ = std::max(18, 4 + th + 1);
    PixBottom = std::min(PixBottom, Height - 2 - th - XTitleOffset_);

    // Right: the x labels reach 11 pixels less than their width past their value; the curve
    // titles 2 to 4 stand upright beside the frame, one column each.
    SlotSpacing_ = std::max(c.TextWidth("xx"), th + 2);
    TitleGap_ = std::max({SlotSpacing_ - 4, xLabelBreite - 11 + 3, 6});
    int letzterSlot = 0;
    if (Kind == 1)
        for (int i = 1; i < 4; ++i)
            if (!Graphs[static_cast<std::size_t>(i)].IsEmpty())
                letzterSlot = i;
    PixRight = std::min(PixRight, Width - 2 - std::max(0, xLabelBreite - 11));
    if (letzterSlot > 0)
        PixRight = std::min(PixRight, Width - 2 - th - TitleGap_ - (letzterSlot - 1) * SlotSpacing_);

    // Left: the first curve title in its column at the margin, then the y labels before the axis.
    const int labelAbstand = std::max(40, yLabelBreite + YTickLength() + 3);
    PixLeft = std::max(PixLeft, 2 + th + 3 + labelAbstand);

    // Labels wider than their distance would run into each other: every second, fourth, ... one.
    const auto abstand = [](double every, double step, double lo, double hi, int pixel) {
        return hi > lo ? every * step / (hi - lo) * pixel : 0.0;
    };
    XLabelEveryShown_ = XLabelEvery;
    while (!XLog && XLabelEveryShown_ > 0 && XLabelEveryShown_ <= 127 &&
           abstand(XLabelEveryShown_, XStep, XMin, XMax, PixRight - PixLeft) < xLabelBreite + 6)
        XLabelEveryShown_ *= 2;
    YLabelEveryShown_ = YLabelEvery;
    while (!YLog && YLabelEveryShown_ > 0 && YLabelEveryShown_ <= 127 &&
           abstand(YLabelEveryShown_, YStep, YMin, YMax, PixBottom - PixTop) < th + 2)
        YLabelEveryShown_ *= 2;

    if (PixRight - PixLeft < 20 || PixBottom - PixTop < 20) {
        PixLeft = links;
        PixRight = rechts;
        PixTop = oben;
        PixBottom = unten;
        TopRowBottom_ = 0;
        TitleGap_ = -1;
        SlotSpacing_ = 0;
        XTitleOffset_ = 18;
        XLabelEveryShown_ = XLabelEvery;
        YLabelEveryShown_ = YLabelEvery;
    }
}

void tDiagram::TextAtPermille(const std::string& text, double x, double y)
{
    Canvas->TextOut(PermilleToX(x), PermilleToY(y), text);
}

void tDiagram::DrawCurve(const tGraph& graph, TColor color, TPenStyle stil)
{
    Canvas->Pen.Color = color;
    const TPenStyle alterStil = Canvas->Pen.Style;
    Canvas->Pen.Style = stil;
    const auto& punkte = graph.Points();
    if (punkte.size() == 1) {
        // A run of one time point: a small cross, since a line of one point shows nothing.
        const int x = XToPixel(punkte.front().X);
        const int y = YToPixel(punkte.front().Y);
        Canvas->Pen.Style = TPenStyle::psSolid;
        Line(x - 2, y, x + 3, y);
        Line(x, y - 2, x, y + 3);
    } else if (!punkte.empty()) {
        platform::TPoint zuletzt{XToPixel(punkte.front().X), YToPixel(punkte.front().Y)};
        Canvas->MoveTo(zuletzt.X, zuletzt.Y);
        const auto linieZu = [&](platform::TPoint p) {
            if (p == zuletzt)
                return;
            Canvas->LineTo(p.X, p.Y);
            zuletzt = p;
        };
        // The run of points in the current pixel column: its first point was drawn to already;
        // the path then visits the lowest and highest row in the order they came, and the last.
        platform::TPoint oben = zuletzt;
        platform::TPoint unten = zuletzt;
        platform::TPoint letzter = zuletzt;
        std::size_t obenIndex = 0;
        std::size_t untenIndex = 0;
        const auto spalteAbschliessen = [&]() {
            if (obenIndex <= untenIndex) {
                linieZu(oben);
                linieZu(unten);
            } else {
                linieZu(unten);
                linieZu(oben);
            }
            linieZu(letzter);
        };
        for (std::size_t i = 1; i < punkte.size(); ++i) {
            const platform::TPoint p{XToPixel(punkte[i].X), YToPixel(punkte[i].Y)};
            if (p.X != letzter.X) {
                spalteAbschliessen();
                linieZu(p);
                oben = unten = letzter = p;
                obenIndex = untenIndex = i;
                continue;
            }
            if (p.Y < oben.Y) {
                oben = p;
                obenIndex = i;
            }
            if (p.Y > unten.Y) {
                unten = p;
                untenIndex = i;
            }
            letzter = p;
        }
        spalteAbschliessen();
    }
    Canvas->Pen.Style = alterStil;
}

} // namespace vorlenz
