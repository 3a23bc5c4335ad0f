// The diagram's texts on the Qt raster canvas with its real font: headings, axis titles and axis
// labels never cover one another and stay on the surface, whatever the size and the curve count.

#include "output/Diagram.h"
#include "platform/qt/QtCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlenz {
namespace {

// One drawn text and the rectangle it covers on the canvas.
struct TextBox {
    std::string Text;
    int Left, Top, Right, Bottom; // right and bottom exclusive
};

// Draws like the window's canvas and notes the box every text covers (upright texts included).
class TextBoxCanvas : public platform::QtCanvas {
public:
    using QtCanvas::QtCanvas;
    // Boxes in drawing order, one per non-empty TextOut call.
    std::vector<TextBox> Boxen;

    void TextOut(int x, int y, const std::string& text) override
    {
        // Drawn first, so the canvas shows the same pixels as the plain Qt canvas would.
        QtCanvas::TextOut(x, y, text);
        // Empty texts get no box, so they can never count as an overlap.
        if (text.empty())
            return;
        const int w = TextWidth(text);
        const int h = TextHeight(text);
        // At Angle 900, the upright case, the text runs upward from (x, y): width and height swap
        // roles. For example, w = 60 and h = 12 at (10, 200) give the box 10,140 to 22,200.
        if (Font.Angle == 900)
            Boxen.push_back({text, x, y - w, x + h, y});
        else
            Boxen.push_back({text, x, y, x + w, y + h});
    }
};

bool Ueberlappen(const TextBox& a, const TextBox& b)
{
    // Half-open intervals: boxes that only touch, such as a.Right = 50 and b.Left = 50, do not
    // overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// A y range and one name per curve, for up to four curves.
struct Daten {
    const char* name;
    double yLo, yHi;
    const char* namen[4];
};

TEST(DiagrammLayout, TextsNeverOverlapAndStayOnTheSurface)
{
    const Daten daten[] = {
        {"hundred", 0, 100, {"Bestand", "Zufluss", "Abfluss", "Rate"}},
        {"twenty thousand", 0, 20000, {"Bevoelkerung", "Geburten", "Todesfaelle", "Kapazitaet"}},
        {"negative millions", -3.7e6, 1.2e6, {"Kontostand", "Einnahmen", "Ausgaben", "Zins"}},
        {"long names", 0, 123456,
         {"EinSehrLangerNameMitVielenZeichen", "NochEinLangerNameFuerKurveZwei", "DritteKurveMitLangemNamen",
          "VierteKurveMitLangemNamenXYZ"}},
    };
    // Besides common sizes, very narrow, short and odd ones, such as 301x700 and 900x201.
    const std::pair<int, int> groessen[] = {{300, 200}, {446, 272}, {640, 480}, {1200, 900}, {301, 700}, {900, 201}};
    for (const Daten& fall : daten)
        for (int kurven = 1; kurven <= 4; ++kurven)
            for (int kind = 1; kind <= 2; ++kind)
                for (const auto& [w, h] : groessen) {
                    // The phase diagram (kind 2) is tried only with two curves.
                    if (kind == 2 && kurven != 2)
                        continue;
                    TextBoxCanvas c(w, h);
                    tDiagram d;
                    d.Init(c, w, h, kind);
                    for (int k = 0; k < kurven; ++k) {
                        // The name is set before the skip below, so curve 2 of a phase diagram
                        // still brings its label.
                        d.Graphs[static_cast<std::size_t>(k)].Name = fall.namen[k];
                        if (kind == 2 && k > 0)
                            continue; // the phase diagram's curve 2 only names the y variable
                        // There are 51 points. y steps through (i*(k+3)) % 51 fiftieths of the
                        // range, so each curve differs but stays within yLo..yHi. For k = 0 and i
                        // = 20, that is 60 % 51 = 9, giving yLo + range*9/50.
                        for (int i = 0; i <= 50; ++i)
                            d.Graphs[static_cast<std::size_t>(k)].Add(
                                kind == 1 ? 1990 + i * 0.2 : fall.yLo + (fall.yHi - fall.yLo) * i / 50.0,
                                fall.yLo + (fall.yHi - fall.yLo) * ((i * (k + 3)) % 51) / 50.0);
                    }
                    d.AutoScale();
                    d.Draw("EinModellMitEinemRechtLangenDateinamen");
                    const std::string wo = std::string(fall.name) + ", " + std::to_string(kurven) + " curves, kind " +
                                           std::to_string(kind) + ", " + std::to_string(w) + "x" + std::to_string(h);
                    // At least four texts are expected.
                    ASSERT_GE(c.Boxen.size(), 4u) << wo;
                    for (std::size_t i = 0; i < c.Boxen.size(); ++i) {
                        const TextBox& a = c.Boxen[i];
                        EXPECT_TRUE(a.Left >= 0 && a.Top >= 0 && a.Right <= w && a.Bottom <= h)
                            << wo << ": \"" << a.Text << "\" at " << a.Left << "," << a.Top << "-" << a.Right << ","
                            << a.Bottom;
                        // Each pair is compared once.
                        for (std::size_t j = i + 1; j < c.Boxen.size(); ++j)
                            EXPECT_FALSE(Ueberlappen(a, c.Boxen[j]))
                                << wo << ": \"" << a.Text << "\" and \"" << c.Boxen[j].Text << "\"";
                    }
                }
}

} // namespace
} // namespace vorlenz
