// Recording a run into a diagram: which objects feed which curve, every second time point, and
// what happens when the chosen names or the model change between runs.

#include "output/DiagrammAufzeichnung.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

class AufzeichnungTest : public ::testing::Test {
protected:
    platform::testing::RecordingCanvas Canvas;
    platform::testing::ScriptedMessages Meldungen;
    tObjektListe Liste{Canvas, Meldungen};
    NumerikSettings Numerik{true, 10, 20, 0.5};
    tDiagram Diagramm;
    TDiagrammAufzeichnung Aufzeichnung{Diagramm, Liste, Numerik};

    TWertObjekt* Wert(const std::string& name)
    {
        auto o = std::make_unique<TWertObjekt>();
        o->Init(300, 100 + 40 * Liste.Count(), name);
        return Liste.Add(std::move(o));
    }

    // Runs `schritte` time points; at time point k every object's value is 100 * (its position
    // + 1) + k.
    void Lauf(int schritte)
    {
        Aufzeichnung.InitWerte(StandardKurvenfarben);
        for (int k = 0; k < schritte; ++k) {
            for (std::int32_t i = 0; i < Liste.Count(); ++i)
                Liste.HoleObjekt(i)->Wert = 100.0 * (i + 1) + k;
            Aufzeichnung.HoleWerte();
        }
        Aufzeichnung.ExitWerte();
    }

    std::vector<double> Ys(int kurve) const
    {
        std::vector<double> r;
        for (const auto& p : Diagramm.Graphs[static_cast<std::size_t>(kurve)].Points())
            r.push_back(p.Y);
        return r;
    }
};

TEST_F(AufzeichnungTest, ZeitdiagrammNimmtJedenZweitenZeitpunktDerGewaehltenNamen)
{
    Diagramm.Kind = 1;
    Wert("a");
    Wert("b");
    Aufzeichnung.SelectedNames = {"b", "fehlt", "a"};
    Lauf(5);
    EXPECT_EQ(Ys(0), (std::vector<double>{200, 202, 204}));
    EXPECT_TRUE(Ys(1).empty());
    EXPECT_EQ(Ys(2), (std::vector<double>{100, 102, 104}));
    ASSERT_EQ(Diagramm.Graphs[0].Points().size(), 3u);
    EXPECT_DOUBLE_EQ(Diagramm.Graphs[0].Points()[1].X, 11.0) << "time of the third time point";
    EXPECT_EQ(Diagramm.Graphs[0].Name, "b");
}

TEST_F(AufzeichnungTest, PhasendiagrammNimmtDasLetzteObjektEinesNamens)
{
    Diagramm.Kind = 2;
    Wert("x");
    Wert("y");
    Wert("x");
    Aufzeichnung.SelectedNames = {"x", "y"};
    Lauf(3);
    const auto& p = Diagramm.Graphs[0].Points();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].X, 302);
    EXPECT_EQ(p[1].Y, 202);
}

TEST_F(AufzeichnungTest, NeueNamenUndEinGeaendertesModellGeltenAbDemNaechstenLauf)
{
    Diagramm.Kind = 1;
    Wert("a");
    Aufzeichnung.SelectedNames = {"a", "b"};
    Lauf(1);
    EXPECT_TRUE(Ys(1).empty());

    Wert("b");
    Lauf(1);
    EXPECT_EQ(Ys(1), (std::vector<double>{200}));

    Aufzeichnung.SelectedNames = {"b"};
    Liste.Delete(0);
    Lauf(1);
    EXPECT_EQ(Ys(0), (std::vector<double>{100}));
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

// Long runs: a time diagram keeps per group of consecutive points the first, lowest, highest and
// last, so the curve's extremes and ends survive in a bounded number of points; a phase diagram
// that outgrows the bound keeps every second point.
TEST_F(AufzeichnungTest, LangeLaeufeBleibenBeschraenktUndBehaltenIhreExtreme)
{
    Wert("A");
    Wert("B");
    Aufzeichnung.SelectedNames = {"A", "B"};
    const std::int64_t zeitpunkte = 2000001;
    Aufzeichnung.InitWerte(StandardKurvenfarben, zeitpunkte);
    EXPECT_GT(Aufzeichnung.Gruppengroesse(), 1);
    double tiefsterA = 1e300;
    double hoechsterA = -1e300;
    for (std::int64_t k = 0; k < zeitpunkte; ++k) {
        // A: a slow wave with single-step spikes; B: a straight line.
        double a = std::sin(static_cast<double>(k) * 1e-5);
        if (k % 99991 == 0)
            a += (k / 99991) % 2 ? 5.0 : -5.0;
        Liste.HoleObjekt(0)->Wert = a;
        Liste.HoleObjekt(1)->Wert = static_cast<double>(k);
        if (k % 2 == 0) {
            tiefsterA = std::min(tiefsterA, a);
            hoechsterA = std::max(hoechsterA, a);
        }
        Aufzeichnung.HoleWerte();
    }
    Aufzeichnung.ExitWerte();
    const tGraph& a = Diagramm.Graphs[0];
    const tGraph& b = Diagramm.Graphs[1];
    EXPECT_LE(a.Count(), 4 * TDiagrammAufzeichnung::MaxSpalten);
    EXPECT_LE(b.Count(), 4 * TDiagrammAufzeichnung::MaxSpalten);
    double lo = 0;
    double hi = 0;
    a.YExtent(lo, hi);
    EXPECT_EQ(lo, tiefsterA);
    EXPECT_EQ(hi, hoechsterA);
    // Ends and time order.
    EXPECT_EQ(b.GetPoint(0).X, Numerik.Startzeit);
    EXPECT_EQ(b.Points().back().Y, static_cast<double>(zeitpunkte - 1));
    for (std::size_t i = 1; i < a.Count(); ++i)
        ASSERT_LT(a.GetPoint(i - 1).X, a.GetPoint(i).X) << i;

    // A phase diagram announced with as many time points keeps every second point up to the bound.
    Diagramm.Kind = 2;
    Aufzeichnung.InitWerte(StandardKurvenfarben, zeitpunkte);
    for (std::int64_t k = 0; k < zeitpunkte; ++k) {
        Liste.HoleObjekt(0)->Wert = static_cast<double>(k);
        Liste.HoleObjekt(1)->Wert = -static_cast<double>(k);
        Aufzeichnung.HoleWerte();
    }
    Aufzeichnung.ExitWerte();
    const tGraph& bahn = Diagramm.Graphs[0];
    EXPECT_LE(bahn.Count(), TDiagrammAufzeichnung::MaxPunkte + 1);
    EXPECT_GT(bahn.Count(), TDiagrammAufzeichnung::MaxPunkte / 2);
    EXPECT_EQ(bahn.GetPoint(0).X, 0);
    const double abstand = bahn.GetPoint(1).X - bahn.GetPoint(0).X;
    EXPECT_EQ(abstand, static_cast<double>(Aufzeichnung.RecordInterval));
    for (std::size_t i = 1; i < bahn.Count(); ++i)
        ASSERT_EQ(bahn.GetPoint(i).X - bahn.GetPoint(i - 1).X, abstand) << i;
}

// Short runs keep every recorded point, as they always did.
TEST_F(AufzeichnungTest, KurzeLaeufeBehaltenJedenPunkt)
{
    Wert("A");
    Aufzeichnung.SelectedNames = {"A"};
    Aufzeichnung.InitWerte(StandardKurvenfarben, 8193);
    EXPECT_EQ(Aufzeichnung.Gruppengroesse(), 1);
    for (int k = 0; k < 8193; ++k)
        Aufzeichnung.HoleWerte();
    Aufzeichnung.ExitWerte();
    EXPECT_EQ(Diagramm.Graphs[0].Count(), 4097u);
}

} // namespace
} // namespace vorlenz
