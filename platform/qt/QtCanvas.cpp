/*
 * Draws lines, polygons, rectangles, ellipses, arcs, text and focus frames into a QImage of
 * Format_RGB32, pixel by pixel. Thin lines are walked by a Bresenham-style stepper; thick
 * outlines, fills, ellipses and arcs are first rasterised by QPainter without antialiasing into a
 * Mask of Outline and Fill bits, and each covered pixel is then written once through Pixels, which
 * applies the pen mode and keeps to the image or the clip rectangle. Under pmNotXor drawing the
 * same figure twice restores the image, because the combination undone by a second application.
 * Text goes through QPainter directly, with the font and its metrics cached until a glyph-shaping
 * font field changes.
 */
#include "platform/qt/QtCanvas.h"

#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numbers>

namespace platform {

namespace {

// Wide enough that 2 * i * minor cannot overflow when a line spans the full int range, where both
// factors can reach about 2^32.
__extension__ typedef __int128 Int128;

// Figures whose box reaches beyond this are far off any canvas and are not rasterised; it keeps
// QPainter's float geometry well inside the range it handles exactly.
constexpr long long kMaxCoordinate = 1 << 24;

// Dotted lines: three pixels on, three off, counted along the figure.
constexpr long long kDotPeriod = 6;
constexpr long long kDotOn = 3;
// Dashed lines: six pixels on, four off.
constexpr long long kDashPeriod = 10;
constexpr long long kDashOn = 6;

// Whether the i-th pixel along a line is set in the pen's pattern.
bool PatternOn(TPenStyle style, long long i)
{
    // i is never negative here, so the remainder lies in [0, period); with i = 7 a dotted pen
    // gives 7 % 6 = 1 < 3, on. Solid and any other style are always on.
    switch (style) {
    case TPenStyle::psDot:
        return i % kDotPeriod < kDotOn;
    case TPenStyle::psDash:
        return i % kDashPeriod < kDashOn;
    case TPenStyle::psSolid:
        break;
    }
    return true;
}

// qRgb sets alpha to 255, so the result is an opaque RGB32 pixel.
QRgb ToRgb(TColor c) { return qRgb(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)), static_cast<int>(GetBValue(c))); }

QColor ToQColor(TColor c) { return QColor(ToRgb(c)); }

void InstallFontSubstitutes()
{
    // Registered once per process; both the constructor and ToQFont call this, whichever comes
    // first.
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

// Calls visit(x, y, i) for the pixels of the line from `from` towards `to` that lie inside a
// width x height area, where i counts the steps from `from`; the end pixel is left out. Only the
// steps inside the area are walked, so a line of any length costs at most the area's extent.
template <class Visit>
void ForEachLinePixel(TPoint from, TPoint to, long long width, long long height, Visit visit)
{
    const long long x0 = from.X;
    const long long y0 = from.Y;
    const long long dx = static_cast<long long>(to.X) - x0;
    const long long dy = static_cast<long long>(to.Y) - y0;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) {
        return;
    }
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady;
    const long long minor = xMajor ? ady : adx;
    const long long m0 = xMajor ? x0 : y0;   // major coordinate at step 0
    const long long n0 = xMajor ? y0 : x0;   // minor coordinate at step 0
    // Step directions along the major and minor axis, +1 or -1.
    const long long ms = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long ns = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long mLimit = xMajor ? width : height;
    const long long nLimit = xMajor ? height : width;
    // Steps whose major coordinate lies in [0, mLimit).
    long long first = 0;
    long long last = major - 1;
    // Example: from (-5, 0) to (10, 3) on an 8-pixel-wide image gives major 15, minor 3, first =
    // 5, last = min(14, 7 + 5) = 12, so only steps 5 to 12 (x = 0 to 7) are walked.
    if (ms > 0) {
        first = std::max(first, -m0);
        last = std::min(last, mLimit - 1 - m0);
    } else {
        // Going in the negative direction, m = m0 - i must stay in [0, mLimit - 1], so i runs from
        // m0 - (mLimit - 1) to m0.
        first = std::max(first, m0 - (mLimit - 1));
        last = std::min(last, m0);
    }
    for (long long i = first; i <= last; ++i) {
        // The minor coordinate is i * minor / major rounded half up: Bresenham's choice.
        const auto offset = static_cast<long long>((Int128{2} * i * minor + major) / (Int128{2} * major));
        const long long m = m0 + ms * i;
        const long long n = n0 + ns * offset;
        // A pixel off the image in the minor direction is skipped without renumbering, so later
        // pixels keep their step index and the dot pattern stays aligned.
        if (n < 0 || n >= nLimit) {
            continue;
        }
        if (xMajor) {
            visit(m, n, i);
        } else {
            visit(n, m, i);
        }
    }
}

struct Box {
    long long Left, Top, Right, Bottom;
    // Right and Bottom are exclusive here; a box with no area is empty.
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    // Bounds are checked strictly against ±2^24, the range the figure code passes to QPainter.
    bool Reasonable() const
    {
        return Left > -kMaxCoordinate && Top > -kMaxCoordinate && Right < kMaxCoordinate && Bottom < kMaxCoordinate;
    }
};

// The smallest and largest coordinates of a non-empty point list (Right and Bottom included).
Box Corners(const std::vector<TPoint>& points)
{
    // Reads points[0], so the list must not be empty; the callers only pass two or more points.
    Box box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        box.Left = std::min<long long>(box.Left, p.X);
        box.Top = std::min<long long>(box.Top, p.Y);
        box.Right = std::max<long long>(box.Right, p.X);
        box.Bottom = std::max<long long>(box.Bottom, p.Y);
    }
    return box;
}

// Orders the corners but adds nothing; callers that need an exclusive Right and Bottom add 1
// themselves.
Box Normalized(int x1, int y1, int x2, int y2)
{
    return Box{std::min<long long>(x1, x2), std::min<long long>(y1, y2), std::max<long long>(x1, x2), std::max<long long>(y1, y2)};
}

// The part of the image that drawing may change: all of it, or what the clip rectangle leaves.
Box DrawArea(const QImage& image, const std::optional<TRect>& clip)
{
    // A clip rectangle off the image leaves Right <= Left or Bottom <= Top, an empty area on which
    // Mask and Pixels change nothing.
    Box area{0, 0, image.width(), image.height()};
    if (clip) {
        const Box c = Normalized(clip->Left, clip->Top, clip->Right, clip->Bottom);
        area = Box{std::max(area.Left, c.Left), std::max(area.Top, c.Top), std::min(area.Right, c.Right),
                   std::min(area.Bottom, c.Bottom)};
    }
    return area;
}

// A coverage mask over the part of a figure's box that lies on the image.
class Mask {
public:
    enum : std::uint8_t { None = 0, Outline = 1, Fill = 2 };

    // `area` is the part of the image that may be drawn on (all of it, or the clip rectangle).
    Mask(const Box& figure, int margin, const Box& area)
    {
        // The figure's box grows by the margin for the pen's reach and is then cut to the drawable
        // area. Example: Left 10, margin 3, area Left 0 gives left_ = 7.
        left_ = std::max<long long>(figure.Left - margin, area.Left);
        top_ = std::max<long long>(figure.Top - margin, area.Top);
        const long long right = std::min<long long>(figure.Right + margin, area.Right);
        const long long bottom = std::min<long long>(figure.Bottom + margin, area.Bottom);
        // Without overlap cells_ stays empty, so Empty() is true, Rasterise does nothing and the
        // callers' loops run over zero rows.
        if (right > left_ && bottom > top_) {
            width_ = static_cast<int>(right - left_);
            height_ = static_cast<int>(bottom - top_);
            cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), None);
        }
    }

    bool Empty() const { return cells_.empty(); }
    int Left() const { return static_cast<int>(left_); }
    int Top() const { return static_cast<int>(top_); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Points outside the mask are dropped, so callers may walk whole-image lines into it; kinds
    // are ORed, so one cell can be both Outline and Fill.
    void Mark(long long x, long long y, std::uint8_t kind)
    {
        const long long mx = x - left_;
        const long long my = y - top_;
        if (mx >= 0 && my >= 0 && mx < width_ && my < height_) {
            std::uint8_t& cell = cells_[static_cast<std::size_t>(my) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(mx)];
            cell = static_cast<std::uint8_t>(cell | kind);
        }
    }
    // No bounds check; callers only pass 0 <= mx < Width() and 0 <= my < Height().
    std::uint8_t At(int mx, int my) const { return cells_[static_cast<std::size_t>(my) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(mx)]; }

    // Lets QPainter rasterise into the mask (image coordinates) and marks what it covered.
    template <class Paint>
    void Rasterise(std::uint8_t kind, Paint paint)
    {
        if (Empty()) {
            return;
        }
        // A transparent scratch image of the mask's size; any pixel QPainter touches gets non-zero
        // alpha and counts as covered.
        QImage scratch(width_, height_, QImage::Format_ARGB32_Premultiplied);
        scratch.fill(Qt::transparent);
        {
            QPainter p(&scratch);
            p.setRenderHint(QPainter::Antialiasing, false);
            // The translation lets the paint callbacks use image coordinates.
            p.translate(-static_cast<qreal>(left_), -static_cast<qreal>(top_));
            paint(p);
        }
        // The painter's scope has ended here, so all its drawing is in scratch before the pixels
        // are read.
        for (int my = 0; my < height_; ++my) {
            const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(my));
            for (int mx = 0; mx < width_; ++mx) {
                if (qAlpha(line[mx]) != 0) {
                    Mark(left_ + mx, top_ + my, kind);
                }
            }
        }
    }

private:
    long long left_ = 0;
    long long top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> cells_;
};

// Only the alpha of what this pen paints matters, so it is black. Width 1 or less gives a
// one-pixel cosmetic pen with flat caps; wider pens get round caps and joins.
QPen MaskPen(int width)
{
    QPen pen(Qt::black);
    if (width <= 1) {
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

} // namespace

// ---- pixel access ----------------------------------------------------------------------------

class QtCanvas::Pixels {
public:
    // Only pixels inside `area` are changed.
    Pixels(QImage& image, const Box& area)
        : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()),
          area_(area)
    {
    }

    long long Width() const { return width_; }
    long long Height() const { return height_; }

    // area_ comes from DrawArea and lies inside the image, so the check also keeps At within the
    // buffer.
    void Apply(long long x, long long y, QRgb rgb, TPenMode mode)
    {
        if (x < area_.Left || y < area_.Top || x >= area_.Right || y >= area_.Bottom) {
            return;
        }
        QRgb& px = At(x, y);
        if (mode == TPenMode::pmNotXor) {
            // Alpha stays opaque. Example: on white, a black pen gives ~(0xFFFFFF ^ 0) = black,
            // while a white pen gives ~0 = white, so it leaves the pixel unchanged; applying the
            // same colour twice restores the pixel.
            px = 0xFF000000u | (~(px ^ rgb) & 0x00FFFFFFu);
        } else {
            px = rgb | 0xFF000000u;
        }
    }

    void Invert(long long x, long long y)
    {
        if (x < area_.Left || y < area_.Top || x >= area_.Right || y >= area_.Bottom) {
            return;
        }
        QRgb& px = At(x, y);
        // Flips the three colour channels and leaves alpha; a second call restores the pixel.
        px ^= 0x00FFFFFFu;
    }

private:
    QRgb& At(long long x, long long y)
    {
        // Rows are addressed through bytesPerLine rather than the width times four.
        return reinterpret_cast<QRgb*>(bits_ + y * stride_)[x];
    }

    uchar* bits_;
    long long stride_;
    long long width_;
    long long height_;
    Box area_;
};

// ---- canvas ----------------------------------------------------------------------------------

QtCanvas::QtCanvas(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)
{
    // Negative sizes become 0, which gives a null image.
    InstallFontSubstitutes();
    image_.fill(Qt::white);
}

void QtCanvas::SetSize(int width, int height)
{
    QImage next(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    next.fill(Qt::white);
    // The old picture is kept at the top-left; a larger canvas is white beyond it and a smaller
    // one crops it.
    if (!image_.isNull() && !next.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
}

void QtCanvas::Clear(TColor color) { image_.fill(ToQColor(color)); }

void QtCanvas::SetClip(const std::optional<TRect>& clip) { clip_ = clip; }

TColor QtCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) {
        // Reads outside the image report white.
        return clWhite;
    }
    const QRgb px = image_.pixel(x, y);
    return RGB(static_cast<unsigned>(qRed(px)), static_cast<unsigned>(qGreen(px)), static_cast<unsigned>(qBlue(px)));
}

void QtCanvas::Segment(Pixels& px, TPoint from, TPoint to, long long& dotPhase)
{
    // Wide pens take the mask path, which does not use or advance the dot phase.
    if (Pen.Width > 1) {
        ThickSegment(px, from, to);
        return;
    }
    ThinSegment(px, from, to, dotPhase);
}

void QtCanvas::ThinSegment(Pixels& px, TPoint from, TPoint to, long long& dotPhase)
{
    const QRgb rgb = ToRgb(Pen.Color);
    const TPenMode mode = Pen.Mode;
    const TPenStyle style = Pen.Style;
    // The pattern continues from dotPhase, so a polyline's dots run on across its corners.
    const long long phase = dotPhase;
    ForEachLinePixel(from, to, px.Width(), px.Height(), [&](long long x, long long y, long long i) {
        if (PatternOn(style, phase + i)) {
            px.Apply(x, y, rgb, mode);
        }
    });
    // Advances by the step count, the larger of |dx| and |dy|. Example: (0, 0) to (4, 2) sets
    // steps 0 to 3 and moves the phase by 4, so the next segment's start pixel, left out here as
    // this end pixel, takes index 4.
    dotPhase += std::max(std::llabs(static_cast<long long>(to.X) - from.X), std::llabs(static_cast<long long>(to.Y) - from.Y));
}

void QtCanvas::ThickSegment(Pixels& px, TPoint from, TPoint to)
{
    // Widths above 1000 are drawn as 1000.
    const int width = std::min(Pen.Width, 1000);
    const Box box = Normalized(from.X, from.Y, to.X, to.Y);
    if (!box.Reasonable()) {
        return;
    }
    // Right and Bottom get +1 to make them exclusive; the margin of one pen width holds the round
    // caps.
    Mask mask(Box{box.Left, box.Top, box.Right + 1, box.Bottom + 1}, width, DrawArea(image_, clip_));
    mask.Rasterise(Mask::Outline, [&](QPainter& p) {
        p.setPen(MaskPen(width));
        // The +0.5 puts the line through pixel centres, so the mask matches the pixel grid.
        p.drawLine(QPointF(from.X + 0.5, from.Y + 0.5), QPointF(to.X + 0.5, to.Y + 0.5));
    });
    const QRgb rgb = ToRgb(Pen.Color);
    for (int my = 0; my < mask.Height(); ++my) {
        for (int mx = 0; mx < mask.Width(); ++mx) {
            if (mask.At(mx, my) != Mask::None) {
                px.Apply(mask.Left() + mx, mask.Top() + my, rgb, Pen.Mode);
            }
        }
    }
}

void QtCanvas::LineTo(int x, int y)
{
    // The phase starts at 0 on each call, so the pattern restarts with every LineTo; the end pixel
    // is not set, but PenPos moves onto it.
    Pixels px(image_, DrawArea(image_, clip_));
    long long phase = 0;
    Segment(px, PenPos, TPoint{x, y}, phase);
    PenPos = TPoint{x, y};
}

void QtCanvas::Polyline(const std::vector<TPoint>& points)
{
    Pixels px(image_, DrawArea(image_, clip_));
    // Patterned, wide or shorter lists go segment by segment; with no or one point nothing is
    // drawn.
    if (Pen.Style != TPenStyle::psSolid || Pen.Width > 1 || points.size() < 2) {
        long long phase = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            Segment(px, points[i - 1], points[i], phase);
        }
        return;
    }
    // One figure sets each of its pixels once, also where segments overlap near a sharp bend, so
    // a polyline and a polygon over the same outline invert exactly the same pixels.
    const Box box = Corners(points);
    // Marking into a mask sets each pixel once even where segments cross or fold back.
    Mask mask(Box{box.Left, box.Top, box.Right + 1, box.Bottom + 1}, 1, DrawArea(image_, clip_));
    if (mask.Empty()) {
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        ForEachLinePixel(points[i - 1], points[i], image_.width(), image_.height(),
                         [&](long long x, long long y, long long) { mask.Mark(x, y, Mask::Outline); });
    }
    const QRgb pen = ToRgb(Pen.Color);
    for (int my = 0; my < mask.Height(); ++my) {
        for (int mx = 0; mx < mask.Width(); ++mx) {
            if (mask.At(mx, my) != Mask::None) {
                px.Apply(mask.Left() + mx, mask.Top() + my, pen, Pen.Mode);
            }
        }
    }
}

void QtCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.size() < 2) {
        return;
    }
    const Box box = Corners(points);
    const int penWidth = std::clamp(Pen.Width, 1, 1000);
    Mask mask(Box{box.Left, box.Top, box.Right + 1, box.Bottom + 1}, penWidth, DrawArea(image_, clip_));
    if (mask.Empty()) {
        return;
    }
    const std::size_t n = points.size();
    // A one-pixel outline is walked by the same stepper as Polyline, including the closing edge
    // from the last point back to the first.
    if (penWidth == 1) {
        for (std::size_t i = 0; i < n; ++i) {
            ForEachLinePixel(points[i], points[(i + 1) % n], image_.width(), image_.height(),
                             [&](long long x, long long y, long long) { mask.Mark(x, y, Mask::Outline); });
        }
    }
    // For wide pens an out-of-range box draws nothing at all, since their outline comes only from
    // QPainter.
    if (!box.Reasonable()) {
        // Too far out for QPainter; only the outline pixels that reach the image are drawn.
    } else {
        QPolygonF polygon;
        for (const TPoint& p : points) {
            polygon << QPointF(p.X + 0.5, p.Y + 0.5);
        }
        if (penWidth > 1) {
            mask.Rasterise(Mask::Outline, [&](QPainter& p) {
                p.setPen(MaskPen(penWidth));
                p.setBrush(Qt::NoBrush);
                p.drawPolygon(polygon);
            });
        }
        if (Brush.Style == TBrushStyle::bsSolid) {
            mask.Rasterise(Mask::Fill, [&](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                // Odd-even filling leaves the regions of a self-intersecting polygon that are
                // covered twice empty.
                p.drawPolygon(polygon, Qt::OddEvenFill);
            });
        }
    }
    Pixels px(image_, DrawArea(image_, clip_));
    const QRgb pen = ToRgb(Pen.Color);
    const QRgb brush = ToRgb(Brush.Color);
    for (int my = 0; my < mask.Height(); ++my) {
        for (int mx = 0; mx < mask.Width(); ++mx) {
            const std::uint8_t cell = mask.At(mx, my);
            // Outline wins where a cell has both bits; the brush is also combined with Pen.Mode.
            if ((cell & Mask::Outline) != 0) {
                px.Apply(mask.Left() + mx, mask.Top() + my, pen, Pen.Mode);
            } else if ((cell & Mask::Fill) != 0) {
                px.Apply(mask.Left() + mx, mask.Top() + my, brush, Pen.Mode);
            }
        }
    }
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const Box box = Normalized(x1, y1, x2, y2);
    if (box.Empty()) {
        return;
    }
    Pixels px(image_, DrawArea(image_, clip_));
    // Example: box (0, 0)-(10, 6) with pen 2 draws ring 0 at x 0..9, y 0..5 and ring 1 at x 1..8,
    // y 1..4, then fills x 2..7, y 2..3.
    const long long penWidth = std::clamp(Pen.Width, 1, 1000);
    // The outline: one ring per pen pixel, from the edge inwards, each walked as a closed line so
    // that every pixel is set once (and the dot pattern runs around the ring).
    long long ring = 0;
    for (; ring < penWidth; ++ring) {
        const long long l = box.Left + ring;
        const long long t = box.Top + ring;
        const long long r = box.Right - 1 - ring;
        const long long b = box.Bottom - 1 - ring;
        // The ring has collapsed: the box is thinner than the pen. ring then stays below penWidth
        // and the fill area below comes out empty.
        if (r < l || b < t) {
            break;
        }
        long long phase = 0;
        const TPenStyle style = Pen.Style;
        const QRgb rgb = ToRgb(Pen.Color);
        // Example: l = 1, r = 8, t = b = 3 gives a length of 8, so both end pixels are set.
        if (r == l || b == t) {
            // A ring one pixel thin is a plain line; include its end pixel.
            const long long length = (r - l) + (b - t) + 1;
            for (long long i = 0; i < length; ++i) {
                if (PatternOn(style, i)) {
                    px.Apply(r == l ? l : l + i, r == l ? t + i : t, rgb, Pen.Mode);
                }
            }
            continue;
        }
        const auto P = [](long long x, long long y) { return TPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}; };
        const TPoint corners[5] = {P(l, t), P(r, t), P(r, b), P(l, b), P(l, t)};
        for (int i = 0; i < 4; ++i) {
            // Each of the four segments leaves out its end pixel, which is the next one's start,
            // so every corner is set once and the ring has 2 * ((r - l) + (b - t)) pixels.
            ThinSegment(px, corners[i], corners[i + 1], phase);
        }
    }
    if (Brush.Style != TBrushStyle::bsSolid) {
        return;
    }
    // The fill starts inside the last ring; Apply also clips it to the drawable area.
    const long long l = std::max<long long>(box.Left + ring, 0);
    const long long t = std::max<long long>(box.Top + ring, 0);
    const long long r = std::min<long long>(box.Right - ring, image_.width());
    const long long b = std::min<long long>(box.Bottom - ring, image_.height());
    const QRgb brush = ToRgb(Brush.Color);
    for (long long y = t; y < b; ++y) {
        for (long long x = l; x < r; ++x) {
            px.Apply(x, y, brush, Pen.Mode);
        }
    }
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const Box box = Normalized(x1, y1, x2, y2);
    if (box.Empty() || !box.Reasonable()) {
        return;
    }
    const int penWidth = std::clamp(Pen.Width, 1, 1000);
    // Unlike Polygon the box is not widened by one; the outline rectangle below ends one pixel
    // inside it.
    Mask mask(box, penWidth, DrawArea(image_, clip_));
    // Example: box (0, 0)-(10, 6) gives an outline rectangle at (0, 0) with width 9 and height 5.
    const QRectF outline(box.Left, box.Top, box.Right - box.Left - 1, box.Bottom - box.Top - 1);
    mask.Rasterise(Mask::Outline, [&](QPainter& p) {
        p.setPen(MaskPen(penWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(outline);
    });
    if (Brush.Style == TBrushStyle::bsSolid) {
        mask.Rasterise(Mask::Fill, [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(outline.translated(0.5, 0.5));
        });
    }
    Pixels px(image_, DrawArea(image_, clip_));
    const QRgb pen = ToRgb(Pen.Color);
    const QRgb brush = ToRgb(Brush.Color);
    for (int my = 0; my < mask.Height(); ++my) {
        for (int mx = 0; mx < mask.Width(); ++mx) {
            const std::uint8_t cell = mask.At(mx, my);
            if ((cell & Mask::Outline) != 0) {
                px.Apply(mask.Left() + mx, mask.Top() + my, pen, Pen.Mode);
            } else if ((cell & Mask::Fill) != 0) {
                px.Apply(mask.Left() + mx, mask.Top() + my, brush, Pen.Mode);
            }
        }
    }
}

void QtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const Box box = Normalized(x1, y1, x2, y2);
    if (box.Empty() || !box.Reasonable()) {
        return;
    }
    const QRectF outline(box.Left, box.Top, box.Right - box.Left - 1, box.Bottom - box.Top - 1);
    // The arc runs counter-clockwise from the radial through (x3, y3) to the radial through
    // (x4, y4); Qt's angles are those of the ellipse's parameter, so the radials are converted.
    const double cx = outline.center().x();
    const double cy = outline.center().y();
    const double a = std::max(outline.width() / 2, 0.5);
    const double b = std::max(outline.height() / 2, 0.5);
    const auto angle = [&](double x, double y) {
        // y is flipped because image rows grow downward; dividing by the radii turns the radial's
        // angle into the ellipse's parameter angle.
        return std::atan2((cy - y) / b, (x - cx) / a) * 180.0 / std::numbers::pi;
    };
    const double start = angle(x3, y3);
    double span = angle(x4, y4) - start;
    // The difference lies in (-360, 360), so adding 720 keeps fmod's argument positive. Example:
    // start 350, end 10 gives -340, then 380 mod 360 = 20.
    span = std::fmod(span + 720.0, 360.0);
    // Equal points, or a span within 1/16 degree of nothing or a full turn, draw the whole
    // ellipse; 1/16 degree is the smallest step drawArc takes.
    const bool full = (x3 == x4 && y3 == y4) || span < 1.0 / 16 || span > 360.0 - 1.0 / 16;
    const int penWidth = std::clamp(Pen.Width, 1, 1000);
    Mask mask(box, penWidth, DrawArea(image_, clip_));
    mask.Rasterise(Mask::Outline, [&](QPainter& p) {
        p.setPen(MaskPen(penWidth));
        p.setBrush(Qt::NoBrush);
        if (full) {
            p.drawEllipse(outline);
        } else {
            // QPainter takes the angles in sixteenths of a degree.
            p.drawArc(outline, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
        }
    });
    Pixels px(image_, DrawArea(image_, clip_));
    const QRgb pen = ToRgb(Pen.Color);
    for (int my = 0; my < mask.Height(); ++my) {
        for (int mx = 0; mx < mask.Width(); ++mx) {
            if (mask.At(mx, my) != Mask::None) {
                px.Apply(mask.Left() + mx, mask.Top() + my, pen, Pen.Mode);
            }
        }
    }
}

QFont QtCanvas::ToQFont(const TFont& font)
{
    InstallFontSubstitutes();
    QFont f(FromModelText(font.Name));
    // Points at 96 dpi, rounded like the classic point-to-pixel conversion.
    const long long pixels = (static_cast<long long>(std::clamp(font.Size, -1000, 1000)) * 96 + 36) / 72;
    f.setPixelSize(static_cast<int>(std::clamp<long long>(std::llabs(pixels), 1, 1000)));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Glyphs are drawn without antialiasing, so text is placed pixel by pixel like the figures.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    return f;
}

const QFont& QtCanvas::CurrentFont()
{
    // Only what shapes the glyphs counts; colour and angle are applied when drawing.
    TFont key = Font;
    key.Color = clBlack;
    key.Angle = 0;
    // The font is rebuilt only when a glyph-shaping field changes; the width cache belongs to the
    // old font and is emptied with it.
    if (!fontKey_ || !(*fontKey_ == key)) {
        font_ = ToQFont(key);
        fontKey_ = key;
        widths_.clear();
        // Ascent and descent each rounded up, as the classic text metrics do: 13 pixels of height
        // for the 8-point label font.
        const QFontMetricsF metrics(font_);
        // The small subtraction keeps a value that is whole except for float error from rounding
        // up a further pixel, e.g. 10.0000001 stays 10.
        ascent_ = static_cast<int>(std::ceil(metrics.ascent() - 1e-6));
        descent_ = static_cast<int>(std::ceil(metrics.descent() - 1e-6));
    }
    return font_;
}

void QtCanvas::TextOut(int x, int y, const std::string& text)
{
    // Empty text or a null image draws nothing.
    if (text.empty() || image_.isNull()) {
        return;
    }
    const QFont& font = CurrentFont();
    const QString s = FromModelText(text);
    QPainter p(&image_);
    // Text is not drawn through Pixels, so the clip rectangle is handed to QPainter; an empty clip
    // area draws nothing.
    if (clip_) {
        const Box area = DrawArea(image_, clip_);
        if (area.Empty()) {
            return;
        }
        p.setClipRect(QRect(static_cast<int>(area.Left), static_cast<int>(area.Top), static_cast<int>(area.Right - area.Left),
                            static_cast<int>(area.Bottom - area.Top)));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.translate(x, y);
    // Font.Angle is in tenths of a degree counter-clockwise, QPainter rotates clockwise: 900
    // becomes rotate(-90). Whole turns skip the rotation.
    if (Font.Angle % 3600 != 0) {
        p.rotate(-Font.Angle / 10.0);
    }
    if (Brush.Style == TBrushStyle::bsSolid) {
        const int width = QFontMetrics(font).horizontalAdvance(s);
        // The background box is ascent plus descent high and follows the rotation, since it is
        // drawn after it.
        p.fillRect(QRect(0, 0, width, ascent_ + descent_), ToQColor(Brush.Color));
    }
    p.setFont(font);
    p.setPen(ToQColor(Font.Color));
    // The baseline sits ascent_ below the origin, so (x, y) is the text's top-left corner.
    p.drawText(QPointF(0, ascent_), s);
}

int QtCanvas::TextWidth(const std::string& text)
{
    // Every label is measured before it is drawn, on every repaint; shaping it anew each time
    // would cost more than drawing it.
    const QFont& font = CurrentFont();
    if (const auto it = widths_.find(text); it != widths_.end()) {
        return it->second;
    }
    const int width = QFontMetrics(font).horizontalAdvance(FromModelText(text));
    // Once 65536 widths are cached the whole cache is emptied, which bounds its size.
    if (widths_.size() >= 65536) {
        widths_.clear();
    }
    widths_.emplace(text, width);
    return width;
}

int QtCanvas::TextHeight(const std::string&)
{
    // Called for its side effect of bringing ascent_ and descent_ up to date; the height does not
    // depend on the text.
    CurrentFont();
    return ascent_ + descent_;
}

void QtCanvas::FillRect(const TRect& rect)
{
    if (Brush.Style != TBrushStyle::bsSolid) {
        return;
    }
    const Box area = DrawArea(image_, clip_);
    const long long l = std::max<long long>(rect.Left, area.Left);
    const long long t = std::max<long long>(rect.Top, area.Top);
    const long long r = std::min<long long>(rect.Right, area.Right);
    const long long b = std::min<long long>(rect.Bottom, area.Bottom);
    // Right and Bottom are exclusive and the rectangle is not normalised, so a reversed one fills
    // nothing.
    if (r <= l || b <= t) {
        return;
    }
    // Written straight into the scan lines, so Pen.Mode is not applied here.
    const QRgb brush = ToRgb(Brush.Color) | 0xFF000000u;
    for (long long y = t; y < b; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
        std::fill(line + l, line + r, brush);
    }
}

void QtCanvas::DrawFocusRect(const TRect& rect)
{
    const Box box = Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (box.Empty()) {
        return;
    }
    Pixels px(image_, DrawArea(image_, clip_));
    const long long l = box.Left;
    const long long t = box.Top;
    const long long r = box.Right - 1;
    const long long b = box.Bottom - 1;
    // A checkerboard anchored at the image origin: every other pixel of the frame is inverted.
    const auto dot = [&](long long x, long long y) {
        if (((x + y) & 1) == 0) {
            px.Invert(x, y);
        }
    };
    // The top and bottom rows take the full width; the side columns skip those rows, so no corner
    // is inverted twice.
    const long long x0 = std::max<long long>(l, 0);
    const long long x1 = std::min<long long>(r, px.Width() - 1);
    const long long y0 = std::max<long long>(t + 1, 0);
    const long long y1 = std::min<long long>(b - 1, px.Height() - 1);
    for (long long x = x0; x <= x1; ++x) {
        dot(x, t);
        // A frame one row high has no separate bottom row; inverting it again would undo the top.
        if (b != t) {
            dot(x, b);
        }
    }
    for (long long y = y0; y <= y1; ++y) {
        dot(l, y);
        if (r != l) {
            dot(r, y);
        }
    }
}

} // namespace platform
