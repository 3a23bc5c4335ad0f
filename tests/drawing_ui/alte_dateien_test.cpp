// Models that only an older file can hold, read back and drawn as the editor and the render
// command draw them: two arrows between the same objects, an arrow onto its own object, and a
// stock lying over a value.

#include "app/FileCommands.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/ObjectStream.h"
#include "platform/qt/QtCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::TPoint;

constexpr int Breite = 800;
constexpr int Hoehe = 1200;

// The file of a model built without the editor's refusals.
std::vector<std::uint8_t> BaueAlteDatei()
{
    platform::QtCanvas canvas(Breite, Hoehe);
    platform::testing::ScriptedMessages messages;
    tObjektListe liste{canvas, messages};
    auto wert = [&](int x, int y, const std::string& name) {
        auto o = std::make_unique<TWertObjekt>();
        o->Init(x, y, name);
        o->Gleichung = "1";
        o->Definiert = true;
        return liste.Add(std::move(o));
    };
    auto pfeil = [&](TSimuObjekt* q, TSimuObjekt* z) {
        auto o = std::make_unique<TWirkPfeilObjekt>();
        EXPECT_TRUE(o->Init(q, z));
        return liste.Add(std::move(o));
    };
    TWertObjekt* a = wert(100, 100, "a");
    TWertObjekt* b = wert(300, 100, "b");
    pfeil(a, b);
    pfeil(a, b); // the same arrow twice
    TWertObjekt* s = wert(500, 300, "Zeit");
    pfeil(s, s); // onto itself
    TWertObjekt* drunter = wert(600, 600, "f");
    auto zustand = std::make_unique<TZustandObjekt>();
    zustand->Init(TPoint{600, 600}, "S"); // lies over f
    liste.Add(std::move(zustand));
    (void)drunter;
    platform::TWriter writer;
    SchreibeModell(writer, liste, NumerikSettings{}, {});
    return writer.Bytes();
}

class AlteDatei : public ::testing::Test {
protected:
    platform::QtCanvas C{Breite, Hoehe};
    platform::testing::ScriptedMessages M;
    tObjektListe Liste{C, M};

    void SetUp() override
    {
        const std::vector<std::uint8_t> bytes = BaueAlteDatei();
        platform::TReader reader(bytes);
        NumerikSettings numerik;
        std::vector<std::string> info;
        ASSERT_EQ(LeseModell(reader, Liste, numerik, info), TLadeFehler::Keiner);
        // As loading leaves it: the inverting mode of the arrows drawn last.
        Liste.ZeichneAllesNeu(platform::TRect{0, 0, Breite, Hoehe});
    }
    int BlauIm(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += C.Pixel(x, y) == platform::clBlue;
        return n;
    }
};

TEST_F(AlteDatei, TwoEqualArrowsShowAsOne)
{
    // The straight arrow from a to b runs along y = 100.
    EXPECT_EQ(C.Pixel(200, 100), platform::clBlue);
    EXPECT_GT(BlauIm(120, 95, 280, 106), 150);
    // Both answer a click on the curve.
    auto* erster = dynamic_cast<TWirkPfeilObjekt*>(Liste.HoleObjekt(2));
    auto* zweiter = dynamic_cast<TWirkPfeilObjekt*>(Liste.HoleObjekt(3));
    ASSERT_NE(erster, nullptr);
    ASSERT_NE(zweiter, nullptr);
    EXPECT_TRUE(zweiter->istObjekt(C, 200, 100));
    EXPECT_EQ(erster->Kurve, zweiter->Kurve);
}

TEST_F(AlteDatei, AnArrowOntoItselfIsALoopOverItsObject)
{
    // Nothing runs to the corner of the drawing area.
    EXPECT_EQ(BlauIm(0, 0, 60, 60), 0);
    // A loop over "Zeit" (at 500, 300).
    EXPECT_GT(BlauIm(470, 255, 531, 290), 40);
}

TEST_F(AlteDatei, AStockCoversWhatLiesUnderIt)
{
    // The value's red circle (radius 11 around 600, 600) would show inside the stock's box.
    int rot = 0;
    for (int y = 590; y < 611; ++y)
        for (int x = 585; x < 616; ++x)
            rot += C.Pixel(x, y) == platform::clRed;
    EXPECT_EQ(rot, 0);
}

} // namespace
} // namespace vorlenz
