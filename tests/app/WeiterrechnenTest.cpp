// "Weiterrechnen" without windows: when a run may go on, and which new end times are taken.

#include "app/Aenderungen.h"
#include "app/AppContext.h"
#include "app/MainCommands.h"
#include "app/Weiterrechnen.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Random.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace vorlenz {
namespace {

class Fenster : public HauptfensterPort {
public:
    bool OeffnenDialog(std::string&) override { return false; }
    bool SpeichernDialog(std::string&) override { return false; }
    void EditorNeuzeichnen() override {}
    void HauptfensterSchliessen() override {}
};

class WeiterrechnenTest : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    platform::RandomSource Random{1};
    platform::testing::RecordingCanvas Canvas;
    AppContext Ctx{Messages, Help, Random, Canvas};
    Fenster F;

    // A run as the simulator drives the continuation: start, the last step, end.
    void Lauf(double letzteZeit, bool durch)
    {
        Ctx.Fortsetzung.InitWerte(11);
        Ctx.Fortsetzung.HoleWerte(letzteZeit);
        if (durch)
            Ctx.Fortsetzung.ExitWerte(0, 10);
        Ctx.Fortsetzung.NachLauf(durch, Ctx.Modellstand);
    }
    void NeuerWert(const char* name)
    {
        auto w = std::make_unique<TWertObjekt>();
        w->Init(10, 10, name);
        Ctx.Objekte->Add(std::move(w));
        MeldeAenderung(Ctx, "Parameter anlegen");
    }
};

TEST_F(WeiterrechnenTest, PossibleAfterARunUntilTheModelChanges)
{
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
    Lauf(10, true);
    EXPECT_TRUE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
    EXPECT_EQ(Ctx.Fortsetzung.LetzteZeit(), 10);
    // Even a report that changed no byte ends it: the dialog may have compiled equations anew.
    MeldeAenderung(Ctx, "Bearbeiten");
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));

    Lauf(10, true);
    NeuerWert("a");
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
    Lauf(10, true);
    // Undo and redo restore other objects: the run cannot go on with them.
    ASSERT_TRUE(Rueckgaengig(Ctx, F));
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
    Lauf(10, true);
    ASSERT_TRUE(Wiederholen(Ctx, F));
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
    Lauf(10, true);
    Ctx.Aenderungen.SetzeUnveraendert(); // no question before the model goes
    ASSERT_TRUE(FileNew(Ctx, F, [] { return true; }));
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
}

TEST_F(WeiterrechnenTest, AStoppedRunGoesOnFromWhereItStoppedOneEndedByAnErrorDoesNot)
{
    Lauf(4.5, true); // stopped at 4,5: the run still went through its steps so far
    EXPECT_TRUE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
    EXPECT_EQ(Ctx.Fortsetzung.LetzteZeit(), 4.5);
    Lauf(3, false);
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
    // A new run that has started is not one to go on with until it ends.
    Lauf(10, true);
    Ctx.Fortsetzung.InitWerte(11);
    EXPECT_FALSE(Ctx.Fortsetzung.Moeglich(Ctx.Modellstand));
}

TEST(NeuesEnde, TakesOnlyANumberAfterTheLastTimePoint)
{
    struct Fall {
        const char* Text;
        double Erwartet; // NaN: refused
        const char* Meldung;
    };
    const double nein = std::nan("");
    const Fall faelle[] = {
        {"20", 20, ""},
        {" 12,5 ", 12.5, ""},
        {"1E2", 100, ""},
        {"10", nein, "Die neue Endzeit muss nach dem letzten berechneten Zeitpunkt (10) liegen."},
        {"-3", nein, "Die neue Endzeit muss nach dem letzten berechneten Zeitpunkt (10) liegen."},
        {"12.5", nein, FehlerhafteEingabeText},
        {"", nein, FehlerhafteEingabeText},
        {"1E400", nein, FehlerhafteEingabeText},
    };
    for (const Fall& f : faelle) {
        std::string meldung;
        const std::optional<double> ende = LiesNeuesEnde(f.Text, 10, meldung);
        if (std::isnan(f.Erwartet)) {
            EXPECT_FALSE(ende) << f.Text;
            EXPECT_EQ(meldung, f.Meldung) << f.Text;
        } else {
            ASSERT_TRUE(ende) << f.Text;
            EXPECT_EQ(*ende, f.Erwartet) << f.Text;
        }
    }
    EXPECT_EQ(VorschlagNeuesEnde(0, 10), 20);
    EXPECT_EQ(VorschlagNeuesEnde(5, 5), 6);
    // Time added up step by step is shown without its last digits, but never at or before the
    // last time point.
    EXPECT_EQ(VorschlagText(0, 199.999999999993), "400");
    EXPECT_EQ(ZeitpunktText(199.999999999993), "200");
    EXPECT_EQ(VorschlagText(1e12, 1e12 + 0.5), "1000000000001");
    std::string meldung;
    EXPECT_FALSE(LiesNeuesEnde("150", 199.999999999993, meldung));
    EXPECT_EQ(meldung, "Die neue Endzeit muss nach dem letzten berechneten Zeitpunkt (200) liegen.");
}

} // namespace
} // namespace vorlenz
