#include "app/AppContext.h"
#include "app/MainCommands.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Random.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::TModalResult;
using platform::TMsgDlgType;

// The window side as the commands see it: records what they asked for.
class FensterAttrappe : public HauptfensterPort {
public:
    // Order of the requests, compared whole against each row's expected sequence.
    std::vector<std::string> Ablauf;
    // Both file dialogs return false, as if cancelled.
    bool OeffnenDialog(std::string&) override { return false; }
    bool SpeichernDialog(std::string&) override { return false; }
    void EditorNeuzeichnen() override { Ablauf.push_back("neuzeichnen"); }
    void HauptfensterSchliessen() override { Ablauf.push_back("schliessen"); }
};

class MainCommandsTest : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    platform::RandomSource Random{1};
    platform::testing::RecordingCanvas Canvas;
    AppContext Ctx{Messages, Help, Random, Canvas};
    FensterAttrappe Fenster;

    bool SpeichernGelingt = true;

    SpeichernBefehl Speichern()
    {
        // The command reads SpeichernGelingt only when it is invoked, so a row's setting applies
        // even to a command made earlier.
        return [this] {
            Fenster.Ablauf.push_back("speichern");
            return SpeichernGelingt;
        };
    }

    // Sets up every piece FileNew must clear: one object, two info lines, the changed flag and a
    // file name.
    void GeaendertesModell()
    {
        auto wert = std::make_unique<TWertObjekt>();
        wert->Init(10, 10, "a");
        Ctx.Objekte->Add(std::move(wert));
        Ctx.ModellInfo = {"Zeile 1", "Zeile 2"};
        Ctx.Aenderungen.SetzeGeaendert();
        Ctx.HatDateiname = true;
        Ctx.Dateiname = "/tmp/modell.vlz";
    }

    void ErwarteLeeresNeuesModell()
    {
        EXPECT_EQ(Ctx.Objekte->Count(), 0);
        EXPECT_TRUE(Ctx.ModellInfo.empty());
        EXPECT_FALSE(Ctx.Aenderungen.Geaendert());
        EXPECT_FALSE(Ctx.HatDateiname);
        EXPECT_EQ(Ctx.Dateiname, "");
    }
};

// Expected text of the unsaved-model question, compared exactly, including its "\n\r".
const char* const FrageNeu = "Vorhandenes Modell ist noch nicht gesichert?\n\rSpeichern?";

TEST_F(MainCommandsTest, FileNewWithoutChangesClearsWithoutAsking)
{
    GeaendertesModell();
    // Clearing the flag right after filling shows that the flag alone, not the content, decides
    // whether to ask.
    Ctx.Aenderungen.SetzeUnveraendert();
    EXPECT_TRUE(FileNew(Ctx, Fenster, Speichern()));
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(Fenster.Ablauf, std::vector<std::string>{"neuzeichnen"});
    ErwarteLeeresNeuesModell();
}

TEST_F(MainCommandsTest, FileNewAsksAndFollowsTheAnswer)
{
    struct Row {
        TModalResult Antwort;
        bool SpeichernGelingt;
        bool Geleert;
        std::vector<std::string> Ablauf;
    };
    const Row rows[] = {
        {TModalResult::mrSpeichern, true, true, {"speichern", "neuzeichnen"}},
        // a save that failed or was cancelled in its dialog keeps the model
        {TModalResult::mrSpeichern, false, false, {"speichern"}},
        {TModalResult::mrNichtSpeichern, true, true, {"neuzeichnen"}},
        {TModalResult::mrCancel, true, false, {}},
        {TModalResult::mrNone, true, false, {}}, // the box closed without a button
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.Antwort));
        // Each row starts from an empty list, so the filled model holds exactly the one object the
        // kept-model branch expects.
        Ctx.Objekte->LoescheAlle();
        Messages.Shown.clear();
        Fenster.Ablauf.clear();
        GeaendertesModell();
        SpeichernGelingt = r.SpeichernGelingt;
        // The scripted answer to the one question FileNew is expected to show.
        Messages.Answer(r.Antwort);

        EXPECT_EQ(FileNew(Ctx, Fenster, Speichern()), r.Geleert);

        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, FrageNeu);
        EXPECT_EQ(Messages.Shown[0].Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbSpeichernVerwerfenAbbrechen);
        EXPECT_EQ(Fenster.Ablauf, r.Ablauf);
        if (r.Geleert) {
            ErwarteLeeresNeuesModell();
        } else {
            EXPECT_EQ(Ctx.Objekte->Count(), 1);
            EXPECT_EQ(Ctx.ModellInfo.size(), 2u);
            EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
            EXPECT_TRUE(Ctx.HatDateiname);
            EXPECT_EQ(Ctx.Dateiname, "/tmp/modell.vlz");
        }
    }
}

TEST_F(MainCommandsTest, FileNewKeepsTheNumericalSettings)
{
    // Endzeit is changed from its default and must survive FileNew, unlike the objects and the
    // info.
    Ctx.Numerik->Endzeit = 42;
    FileNew(Ctx, Fenster, Speichern());
    EXPECT_EQ(Ctx.Numerik->Endzeit, 42);
}

TEST_F(MainCommandsTest, FileExitAsksOnlyAboutUnsavedChanges)
{
    struct Row {
        bool Geaendert;
        TModalResult Antwort;
        bool SpeichernGelingt;
        bool Beendet;
        std::vector<std::string> Ablauf;
    };
    const Row rows[] = {
        {false, TModalResult::mrNone, true, true, {"schliessen"}},
        {true, TModalResult::mrSpeichern, true, true, {"speichern", "schliessen"}},
        {true, TModalResult::mrSpeichern, false, false, {"speichern"}},
        {true, TModalResult::mrNichtSpeichern, true, true, {"schliessen"}},
        {true, TModalResult::mrCancel, true, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.Antwort));
        Messages.Shown.clear();
        Fenster.Ablauf.clear();
        SpeichernGelingt = r.SpeichernGelingt;
        // The flag is reset first, so a row without changes sees it off even after an earlier row
        // set it.
        Ctx.Aenderungen.SetzeUnveraendert();
        if (r.Geaendert)
            Ctx.Aenderungen.SetzeGeaendert();
        // No answer is scripted when nothing changed, since no question should be shown.
        if (r.Geaendert)
            Messages.Answer(r.Antwort);

        EXPECT_EQ(FileExit(Ctx, Fenster, Speichern()), r.Beendet);

        EXPECT_EQ(Fenster.Ablauf, r.Ablauf);
        if (!r.Geaendert) {
            EXPECT_TRUE(Messages.Shown.empty());
            continue;
        }
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, "Datei speichern ?");
        EXPECT_EQ(Messages.Shown[0].Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbSpeichernVerwerfenAbbrechen);
    }
}

TEST_F(MainCommandsTest, OutputCommandsNeedAModel)
{
    // An empty list refuses output and says so in exactly one information box.
    EXPECT_FALSE(AusgabeMoeglich(Ctx));
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Kein Modell vorhanden?");
    EXPECT_EQ(Messages.Shown[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbOK);

    // An incomplete model is the simulator's to report, after the window has opened.
    Messages.Shown.clear();
    auto wert = std::make_unique<TWertObjekt>();
    wert->Init(10, 10, "a");
    // Confirms that the object really is undefined, so the case tests an incomplete model.
    ASSERT_FALSE(wert->Definiert);
    Ctx.Objekte->Add(std::move(wert));
    EXPECT_TRUE(AusgabeMoeglich(Ctx));
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(MainCommandsTest, HelpCommandsPassTheirCodes)
{
    // Each command must pass its own help code with data 0, and the search passes an empty key.
    HelpContents(Ctx);
    HelpSearch(Ctx);
    HelpHowToUse(Ctx);
    ASSERT_EQ(Help.Requests.size(), 3u);
    EXPECT_EQ(Help.Requests[0].Command, platform::HELP_CONTENTS);
    EXPECT_EQ(Help.Requests[1].Command, platform::HELP_PARTIALKEY);
    EXPECT_EQ(Help.Requests[1].Key, "");
    EXPECT_EQ(Help.Requests[2].Command, platform::HELP_HELPONHELP);
    for (const auto& r : Help.Requests)
        EXPECT_EQ(r.Data, 0u);
}

} // namespace
} // namespace vorlenz
