// Recording a run into a diagram: which objects feed which curve, every second time point, and
// what happens when the chosen names or the model change between runs.

#include "output/DiagrammAufzeichnung.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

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
