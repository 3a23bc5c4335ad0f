/*
 * Checks QtCanvas, a Canvas that draws into a QImage, pixel by pixel. The tests cover lines,
 * rectangles, ellipses, arcs, focus rectangles, fills and text, the pmNotXor pen mode that erases
 * a figure when it is drawn a second time, clipping of far-off coordinates, and the model-text
 * conversion of QtText. The helpers CountNot and Extent summarise an image, and Figures lists
 * drawing callbacks for the XOR test. Each test starts from a fresh canvas, which begins white.
 */
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtText.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include <functional>

using namespace platform;

namespace {

// Canvas size used by every test. The figures below fit within it, except those meant to be
// clipped.
constexpr int W = 80;
constexpr int H = 60;

// Counts the pixels whose colour differs from color by scanning the whole canvas.
int CountNot(const QtCanvas& c, TColor color)
{
    int n = 0;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            n += c.Pixel(x, y) != color ? 1 : 0;
        }
    }
    return n;
}

// The box of all pixels that differ from white: {left, top, right, bottom}, right/bottom exclusive.
TRect Extent(const QtCanvas& c)
{
    // Starts inverted, so a canvas with no drawing yields {Width, Height, 0, 0}; each non-white
    // pixel then widens the box.
    TRect r{c.Width(), c.Height(), 0, 0};
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (c.Pixel(x, y) != clWhite) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
        }
    }
    return r;
}

// A named drawing callback, so one test can run every figure and report the failing figure by
// name.
struct Figure {
    const char* Name;
    std::function<void(Canvas&)> Draw;
};

const std::vector<Figure>& Figures()
{
    // Built once on first use. Each figure sets any pen or brush it needs inside its callback, so
    // drawing it twice repeats the same state changes.
    static const std::vector<Figure> figures = {
        {"LineTo", [](Canvas& c) { c.MoveTo(3, 4); c.LineTo(70, 31); c.LineTo(10, 50); c.LineTo(3, 4); }},
        {"steep and flat lines", [](Canvas& c) { c.MoveTo(40, 2); c.LineTo(41, 58); c.LineTo(2, 57); c.LineTo(78, 56); }},
        {"dotted line", [](Canvas& c) { c.Pen.Style = TPenStyle::psDot; c.MoveTo(0, 10); c.LineTo(79, 40); }},
        {"thick line", [](Canvas& c) { c.Pen.Width = 3; c.MoveTo(5, 5); c.LineTo(60, 40); }},
        {"Polyline", [](Canvas& c) { c.Polyline({{5, 5}, {60, 5}, {60, 50}, {5, 50}, {5, 5}, {70, 55}}); }},
        {"Polygon white brush", [](Canvas& c) { c.Polygon({{10, 10}, {70, 20}, {30, 55}}); }},
        {"Polygon blue brush", [](Canvas& c) { c.Brush.Color = clBlue; c.Polygon({{10, 10}, {70, 20}, {30, 55}, {40, 5}}); }},
        {"Polygon two points", [](Canvas& c) { c.Polygon({{10, 10}, {70, 20}}); }},
        {"Rectangle", [](Canvas& c) { c.Pen.Color = clBlue; c.Rectangle(20, 10, 5, 40); }},
        {"Rectangle red brush", [](Canvas& c) { c.Brush.Color = clRed; c.Rectangle(5, 5, 10, 9); }},
        {"Rectangle thin", [](Canvas& c) { c.Rectangle(5, 5, 6, 40); c.Rectangle(5, 45, 60, 46); }},
        {"Rectangle thick dotted pen", [](Canvas& c) { c.Pen.Width = 2; c.Pen.Style = TPenStyle::psDot; c.Rectangle(5, 5, 60, 40); }},
        {"Ellipse", [](Canvas& c) { c.Pen.Color = clRed; c.Ellipse(10, 10, 32, 32); }},
        {"Ellipse filled", [](Canvas& c) { c.Brush.Color = clGreen; c.Ellipse(50, 5, 20, 55); }},
        {"cloud arcs", [](Canvas& c) {
             const int x = 40, y = 30;
             // Each call passes its box corners in reversed order, with both start and end point
             // at (x, y). Together the four calls draw small circles that meet at the centre.
             c.Arc(x + 8, y - 8, x - 1, y + 1, x, y, x, y);
             c.Arc(x - 8, y - 8, x + 1, y + 1, x, y, x, y);
             c.Arc(x - 8, y + 8, x + 1, y - 1, x, y, x, y);
             c.Arc(x + 8, y + 8, x - 1, y - 1, x, y, x, y);
         }},
        {"partial Arc", [](Canvas& c) { c.Arc(10, 10, 60, 50, 60, 30, 35, 10); }},
        {"clipped figures", [](Canvas& c) {
             // Every shape reaches past the canvas edges, so only the clipped parts may change
             // pixels.
             c.MoveTo(-50, -20); c.LineTo(200, 90);
             c.Rectangle(-10, -10, 100, 100);
             c.Ellipse(-30, 20, 50, 90);
         }},
    };
    return figures;
}

} // namespace

TEST(QtCanvas, StartsWhiteAndResizes)
{
    QtCanvas c(W, H);
    EXPECT_EQ(c.Image().width(), W);
    EXPECT_EQ(c.Image().height(), H);
    EXPECT_EQ(CountNot(c, clWhite), 0);
    c.Pen.Mode = TPenMode::pmCopy;
    c.MoveTo(0, 0);
    c.LineTo(3, 0);
    // Resizing keeps the existing pixels: the three pixels from x = 0 to 2 stay black, and no
    // other pixel appears.
    c.SetSize(100, 10);
    EXPECT_EQ(c.Width(), 100);
    EXPECT_EQ(c.Pixel(2, 0), clBlack);
    EXPECT_EQ(CountNot(c, clWhite), 3);
    // A negative size yields a 0-wide canvas, on which drawing calls must do nothing.
    QtCanvas empty(-5, 0);
    empty.MoveTo(0, 0);
    empty.LineTo(10, 10);
    empty.TextOut(0, 0, "x");
    empty.Ellipse(0, 0, 10, 10);
    EXPECT_EQ(empty.Width(), 0);
}

TEST(QtCanvas, EveryFigureDrawnTwiceInNotXorLeavesTheImageUnchanged)
{
    for (const Figure& figure : Figures()) {
        SCOPED_TRACE(figure.Name);
        QtCanvas c(W, H);
        // A background that is not plain white, so the inversion is checked against colours too.
        c.Brush.Color = clYellow;
        // The yellow left half and the teal diagonal give coloured pixels, which the inversion
        // must also restore exactly.
        c.FillRect(Rect(0, 0, W / 2, H));
        c.Pen.Color = clTeal;
        c.MoveTo(0, H / 2);
        c.LineTo(W, 0);
        const QImage before = c.Image().copy();

        c.Brush.Color = clWhite;
        // Pen and brush are reset before each pass, so both draws start from the same state; any
        // difference would leave pixels changed.
        c.Pen = TPen{};
        c.Pen.Mode = TPenMode::pmNotXor;
        const TPen pen = c.Pen;
        figure.Draw(c);
        // Without this check, a figure that draws nothing would pass the restore check trivially.
        EXPECT_NE(c.Image(), before) << "the figure drew nothing";
        c.Pen = pen;
        c.Brush.Color = clWhite;
        figure.Draw(c);
        EXPECT_EQ(c.Image(), before);
    }
}

TEST(QtCanvas, NotXorShowsTheColourOnWhite)
{
    QtCanvas c(W, H);
    c.Pen.Mode = TPenMode::pmNotXor;
    c.Pen.Color = clBlue;
    c.MoveTo(0, 0);
    c.LineTo(10, 0);
    // In pmNotXor a pen colour drawn on white comes out as that colour, and a white brush inverts
    // nothing. So the rectangle's outline is blue and its inside stays white.
    EXPECT_EQ(c.Pixel(5, 0), clBlue);
    // A white brush leaves the inside alone in pmNotXor.
    c.Rectangle(20, 20, 30, 30);
    EXPECT_EQ(c.Pixel(20, 25), clBlue);
    EXPECT_EQ(c.Pixel(25, 25), clWhite);
}

TEST(QtCanvas, LinesLeaveOutTheEndPixelAndChainWithoutOverlap)
{
    QtCanvas c(W, H);
    c.MoveTo(2, 2);
    c.LineTo(6, 2);
    // The end pixel is left out: a line from (2,2) to (6,2) sets x = 2 to 5, which is four pixels.
    EXPECT_EQ(CountNot(c, clWhite), 4);
    EXPECT_EQ(c.Pixel(5, 2), clBlack);
    EXPECT_EQ(c.Pixel(6, 2), clWhite);
    EXPECT_EQ(c.PenPos, Point(6, 2));

    // A closed polyline of chained LineTo calls in pmNotXor: a pixel set twice would turn white
    // again, so the number of black pixels is the sum of the segment lengths.
    QtCanvas x(W, H);
    x.Pen.Mode = TPenMode::pmNotXor;
    const TPoint path[] = {{10, 10}, {50, 10}, {70, 40}, {30, 55}, {10, 10}};
    int expected = 0;
    x.MoveTo(path[0].X, path[0].Y);
    for (int i = 1; i < 5; ++i) {
        x.LineTo(path[i].X, path[i].Y);
        // Each segment sets max(|dx|, |dy|) pixels; for this path that is 40 + 30 + 40 + 45 = 155.
        expected += std::max(std::abs(path[i].X - path[i - 1].X), std::abs(path[i].Y - path[i - 1].Y));
    }
    EXPECT_EQ(CountNot(x, clWhite), expected);
    // The start pixel (10,10) is drawn by the first segment and skipped as the end of the last, so
    // it is set once and stays black.
    EXPECT_EQ(x.Pixel(10, 10), clBlack);

    // Polyline draws the same pixels and leaves the pen position alone.
    QtCanvas y(W, H);
    y.Pen.Mode = TPenMode::pmNotXor;
    y.Polyline({path[0], path[1], path[2], path[3], path[4]});
    EXPECT_EQ(y.Image(), x.Image());
    // Polyline must not move PenPos, which stays at its initial (0,0).
    EXPECT_EQ(y.PenPos, Point(0, 0));
}

TEST(QtCanvas, RectangleCoversExactlyItsHalfOpenBox)
{
    // The corners come in three different orders, and all of them must give the same box from
    // (10,5) to (29,24).
    for (const TRect& corners : {Rect(10, 5, 30, 25), Rect(30, 25, 10, 5), Rect(30, 5, 10, 25)}) {
        QtCanvas c(W, H);
        c.Brush.Color = clRed;
        c.Rectangle(corners);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
                // The black outline lies on the last column and row inside the box, 29 and 24,
                // because right and bottom are exclusive.
                const bool edge = inside && (x == 10 || x == 29 || y == 5 || y == 24);
                const TColor expected = edge ? clBlack : inside ? clRed : clWhite;
                ASSERT_EQ(c.Pixel(x, y), expected) << x << "," << y;
            }
        }
    }
    QtCanvas clear(W, H);
    clear.Brush.Style = TBrushStyle::bsClear;
    clear.Brush.Color = clRed;
    clear.Rectangle(10, 5, 30, 25);
    // A 20 by 20 outline has two rows of 20 and two columns of 18 between them, which makes 76
    // pixels; bsClear adds no fill.
    EXPECT_EQ(CountNot(clear, clWhite), 2 * 20 + 2 * 18);
    // A box of zero width adds no pixels.
    clear.Rectangle(40, 40, 40, 50); // empty: nothing
    EXPECT_EQ(CountNot(clear, clWhite), 2 * 20 + 2 * 18);
}

TEST(QtCanvas, EllipseAndArcStayInTheirBox)
{
    QtCanvas e(W, H);
    e.Ellipse(10, 10, 32, 32);
    EXPECT_EQ(Extent(e), Rect(10, 10, 32, 32));
    // Only the outline is drawn here, and the centre stays white.
    EXPECT_EQ(e.Pixel(21, 21), clWhite);

    // The valve's circle: an arc with start = end point is the full outline, without fill.
    QtCanvas a(W, H);
    a.Brush.Color = clRed;
    // With start and end both at (10,10) the arc is a full circle. It draws no fill despite the
    // red brush, so it matches an unfilled ellipse pixel for pixel.
    a.Arc(10, 10, 32, 32, 10, 10, 10, 10);
    QtCanvas outline(W, H);
    outline.Brush.Style = TBrushStyle::bsClear;
    outline.Ellipse(10, 10, 32, 32);
    EXPECT_EQ(a.Image(), outline.Image());

    // A cloud quadrant circle: 9 pixels across.
    QtCanvas q(W, H);
    q.Arc(48, 22, 39, 31, 40, 30, 40, 30);
    // The reversed corners normalise to the box from (39,22) to (48,31), exclusive on the right
    // and bottom.
    EXPECT_EQ(Extent(q), Rect(39, 22, 48, 31));

    // A partial arc: counter-clockwise from the right to the top is the upper right quarter.
    QtCanvas p(W, H);
    // The centre is at about (30,30). The arc runs counter-clockwise from the point to the right
    // to the point above, so only the upper right quarter may appear, within the bounds checked
    // below.
    p.Arc(10, 10, 51, 51, 60, 30, 30, 0);
    const TRect ext = Extent(p);
    EXPECT_GE(ext.Left, 28);
    EXPECT_LE(ext.Bottom, 33);
    EXPECT_GE(ext.Right, 49);
    EXPECT_LE(ext.Right, 51);
    EXPECT_EQ(ext.Top, 10);
}

TEST(QtCanvas, DottedLinesAlternateInThrees)
{
    QtCanvas c(W, H);
    c.Pen.Style = TPenStyle::psDot;
    c.MoveTo(0, 0);
    c.LineTo(12, 0);
    std::string row;
    for (int x = 0; x < 13; ++x) {
        row += c.Pixel(x, 0) == clBlack ? '#' : '.';
    }
    // The pattern is three pixels on, then three off, from x = 0. x = 12 is the end point, so it
    // stays white.
    EXPECT_EQ(row, "###...###....");
}

TEST(QtCanvas, FocusRectInvertsEveryOtherFramePixelAndErasesItself)
{
    QtCanvas c(W, H);
    c.Pen.Mode = TPenMode::pmNotXor; // the pen mode plays no part
    const TRect r = Rect(10, 10, 31, 21);
    c.DrawFocusRect(r);
    int changed = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // The frame is the outermost ring of the half-open box: columns 10 and 30 and rows 10
            // and 20.
            const bool frame = PtInRect(r, Point(x, y)) && (x == 10 || x == 30 || y == 10 || y == 20);
            if (c.Pixel(x, y) != clWhite) {
                ++changed;
                ASSERT_TRUE(frame) << x << "," << y;
                ASSERT_EQ(c.Pixel(x, y), clBlack);
                // Only frame pixels with an even x + y are inverted, here from white to black; the
                // odd ones must stay white.
                ASSERT_EQ((x + y) % 2, 0);
            } else if (frame) {
                ASSERT_EQ((x + y) % 2, 1) << x << "," << y;
            }
        }
    }
    // The frame has 2 * 21 + 2 * 9 = 60 pixels, and half of them are inverted, which gives 30.
    EXPECT_EQ(changed, (2 * 21 + 2 * 9) / 2);
    // Drawing the same focus rectangle again inverts the same pixels back, leaving the canvas all
    // white.
    c.DrawFocusRect(r);
    EXPECT_EQ(CountNot(c, clWhite), 0);
    // A rectangle far larger than the canvas is clipped the same way both times, so this pair also
    // leaves no trace.
    c.DrawFocusRect(Rect(-5, -5, 200, 200));
    c.DrawFocusRect(Rect(-5, -5, 200, 200));
    EXPECT_EQ(CountNot(c, clWhite), 0);
}

TEST(QtCanvas, FillRectUsesTheBrushAndIgnoresThePenMode)
{
    QtCanvas c(W, H);
    c.Pen.Mode = TPenMode::pmNotXor;
    c.Brush.Color = clNavy;
    c.FillRect(Rect(5, 5, 15, 10));
    // The 10 by 5 box holds 50 pixels.
    EXPECT_EQ(CountNot(c, clWhite), 50);
    EXPECT_EQ(c.Pixel(14, 9), clNavy);
    c.FillRect(Rect(5, 5, 15, 10));
    // FillRect copies the brush colour, so a second fill in pmNotXor does not invert it back.
    EXPECT_EQ(c.Pixel(14, 9), clNavy);
    c.Brush.Style = TBrushStyle::bsClear;
    c.Brush.Color = clRed;
    // A clear brush makes FillRect draw nothing.
    c.FillRect(Rect(0, 0, W, H));
    EXPECT_EQ(CountNot(c, clWhite), 50);
}

TEST(QtCanvas, LabelFontIsLiberationSansAt11Pixels)
{
    QtCanvas c(W, H);
    c.Font.Name = "Arial";
    c.Font.Size = 8;
    const QFont font = QtCanvas::ToQFont(c.Font);
    // A size of 8 must give an 11-pixel font, resolved to the family named below, with a text
    // height of 13.
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(c.TextHeight("Bestand"), 13);
    EXPECT_GT(c.TextWidth("Bestand"), c.TextWidth("Best"));
    EXPECT_EQ(c.TextWidth(""), 0);
    // Umlauts are measured as the characters they are, not as bytes.
    EXPECT_EQ(c.TextWidth("\xC4"), QFontMetrics(font).horizontalAdvance(QStringLiteral("Ä")));
}

TEST(QtCanvas, OpaqueTextFillsItsBoxWithTheBrush)
{
    QtCanvas c(W, H);
    c.Brush.Color = clYellow;
    c.Font.Color = clBlue;
    c.Pen.Mode = TPenMode::pmNotXor; // text ignores it
    c.TextOut(5, 7, "Wert");
    const int w = c.TextWidth("Wert");
    const int h = c.TextHeight("Wert");
    // The brush fills exactly TextWidth by TextHeight from the start point (5,7). Every pixel
    // inside must be either brush or font colour, so no blended pixels may appear.
    EXPECT_EQ(Extent(c), Rect(5, 7, 5 + w, 7 + h));
    int glyph = 0;
    for (int y = 7; y < 7 + h; ++y) {
        for (int x = 5; x < 5 + w; ++x) {
            const TColor px = c.Pixel(x, y);
            ASSERT_TRUE(px == clYellow || px == clBlue) << x << "," << y;
            glyph += px == clBlue ? 1 : 0;
        }
    }
    EXPECT_GT(glyph, 10);

    // Writing the same text in white with a clear brush removes black glyphs completely.
    QtCanvas t(W, H);
    t.Brush.Style = TBrushStyle::bsClear;
    t.TextOut(5, 7, "Bestand ?");
    EXPECT_GT(CountNot(t, clWhite), 10);
    t.Font.Color = clWhite;
    t.TextOut(5, 7, "Bestand ?");
    // White text drawn over the same spot must cover every pixel that the black text set.
    EXPECT_EQ(CountNot(t, clWhite), 0);
}

TEST(QtCanvas, TextAngle900RunsUpwards)
{
    QtCanvas c(W, H);
    c.Font.Angle = 900;
    c.TextOut(20, 55, "Zeit");
    const int w = c.TextWidth("Zeit");
    const int h = c.TextHeight("Zeit");
    const TRect ext = Extent(c);
    // The rotated text must stay right of x = 20 and above y = 56. It may be at most its height
    // wide and its width tall, and it must come out taller than wide.
    EXPECT_GE(ext.Left, 20);
    EXPECT_LE(ext.Right, 20 + h + 1);
    EXPECT_LE(ext.Bottom, 56);
    EXPECT_GE(ext.Top, 55 - w - 1);
    EXPECT_GT(ext.Bottom - ext.Top, ext.Right - ext.Left);
}

TEST(QtCanvas, FarAwayCoordinatesAreClippedQuickly)
{
    QtCanvas c(W, H);
    // This value is near the int limit, so work on these coordinates must avoid overflow and long
    // loops; the test passes when every call returns.
    const int big = 2'000'000'000;
    c.MoveTo(-big, -big);
    c.LineTo(big, big);
    c.Polyline({{-big, 0}, {big, 1}, {0, -big}});
    c.Rectangle(-big, -big, big, big);
    c.Ellipse(-big, -big, big, big);
    c.Arc(-big, -big, big, big, 0, 0, 1, 1);
    c.Polygon({{-big, -big}, {big, 0}, {0, big}});
    c.Pen.Width = 5;
    c.LineTo(-big, 3);
    c.FillRect(Rect(-big, -big, big, big));
    c.DrawFocusRect(Rect(-big, -big, big, big));
    c.Font.Size = 1'000'000;
    c.TextOut(big, -big, "x");
    c.Font.Angle = -big;
    c.TextOut(10, 10, "x");
    SUCCEED();
}

TEST(QtCanvas, DrawingDoesNotChangeCopiesOfTheImage)
{
    QtCanvas c(W, H);
    const QImage copy = c.Image();
    c.MoveTo(0, 0);
    c.LineTo(40, 40);
    c.DrawFocusRect(Rect(1, 1, 20, 20));
    EXPECT_NE(c.Image(), copy);
    // Drawing must detach the canvas image from earlier copies, so a copy taken before still reads
    // white at (10,10).
    EXPECT_EQ(copy.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(QtText, ConvertsModelText)
{
    // Model text is single-byte. FromModelText widens it to a QString, and ToModelText narrows it
    // back, returning false for a character that has no single byte.
    EXPECT_EQ(FromModelText("Gr\xF6\xDF" "e \x80"), QStringLiteral("Größe €"));
    std::string out;
    EXPECT_TRUE(ToModelText(QStringLiteral("Größe €"), out));
    EXPECT_EQ(out, "Gr\xF6\xDF" "e \x80");
    EXPECT_FALSE(ToModelText(QStringLiteral("Ω"), out));
}
