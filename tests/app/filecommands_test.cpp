/*
 * Drives the open, save and save-as commands end to end in a real temporary folder, using an
 * AppContext with scripted message-box answers and a fake window whose file dialogs take names
 * from queues. Each test seeds a model and queues the answers the command will ask for. It then
 * runs the command and checks the messages shown, the objects, settings, information, file name
 * and changed flag left behind. Reference files must load and save back byte for byte. A large
 * model checks that reading a file agrees with LeseModell on the same bytes in memory, cut at many
 * lengths.
 */
#include "app/FileCommands.h"

#include "app/AppContext.h"
#include "app/MainCommands.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/ObjectStream.h"
#include "platform/Random.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vorlenz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using platform::TModalResult;
using platform::TMsgDlgType;

// Expected message texts, compared verbatim including the \n\r break.
const std::string Nicht = "Datei kann nicht geöffnet werden!";
const std::string Unbekannt = "Unbekanntes Datenformat!";
const std::string FrageGesichert = "Vorhandenes Modell ist noch nicht gesichert?\n\rSpeichern?";

// Reads the whole file as bytes; a file that cannot be opened yields an empty vector.
Bytes LiesDatei(const fs::path& pfad)
{
    std::ifstream in(pfad, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or truncates the file and writes the bytes unchanged.
void SchreibeDatei(const fs::path& pfad, const Bytes& b)
{
    std::ofstream out(pfad, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

fs::path Golden(const std::string& name) { return fs::path(VORLENZ_TESTDATA_DIR) / "golden" / name; }

// The window side: answers the file dialogs from queues and counts redraws.
class FensterAttrappe : public HauptfensterPort {
public:
    // Each dialog call takes the front name; an empty queue answers as a cancel.
    std::deque<std::string> Oeffnen;   // empty: the user cancels
    std::deque<std::string> Speichern;
    // Counted even when the queue is empty, so a test can tell a cancelled dialog from one that
    // was never shown.
    int OeffnenGezeigt = 0;
    int SpeichernGezeigt = 0;
    int Neuzeichnen = 0;

    bool OeffnenDialog(std::string& dateiname) override { return Nimm(Oeffnen, OeffnenGezeigt, dateiname); }
    bool SpeichernDialog(std::string& dateiname) override { return Nimm(Speichern, SpeichernGezeigt, dateiname); }
    void EditorNeuzeichnen() override { ++Neuzeichnen; }
    void HauptfensterSchliessen() override {}

private:
    static bool Nimm(std::deque<std::string>& q, int& gezeigt, std::string& dateiname)
    {
        ++gezeigt;
        if (q.empty())
            return false;
        dateiname = q.front();
        q.pop_front();
        return true;
    }
};

class FileCommandsTest : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    platform::RandomSource Random{1};
    platform::testing::RecordingCanvas Canvas;
    // Ctx is built from the four members above, which must stay declared before it because members
    // are constructed in declaration order.
    AppContext Ctx{Messages, Help, Random, Canvas};
    FensterAttrappe Fenster;
    fs::path Dir;

    // Each test gets its own empty folder, which TearDown removes together with anything written
    // into it.
    void SetUp() override
    {
        std::string vorlage = (fs::temp_directory_path() / "vorlenz-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(vorlage.data()), nullptr);
        Dir = vorlage;
    }
    void TearDown() override { fs::remove_all(Dir); }

    // A changed model with a file name, its own settings and information: what a failing open
    // must (or must not) leave behind.
    void VorigesModell()
    {
        auto wert = std::make_unique<TWertObjekt>();
        wert->Init(10, 10, "alt");
        Ctx.Objekte->Add(std::move(wert));
        *Ctx.Numerik = NumerikSettings{true, 1, 2, 3};
        Ctx.ModellInfo = {"alte Info"};
        // Marked changed so that FileOpen asks the save question first.
        Ctx.Aenderungen.SetzeGeaendert();
        Ctx.HatDateiname = true;
        Ctx.Dateiname = (Dir / "alt.vlz").string();
    }

    std::string Datei(const std::string& name, const Bytes& inhalt)
    {
        SchreibeDatei(Dir / name, inhalt);
        return (Dir / name).string();
    }

    // What saving the current model would write, used as the expected file content.
    Bytes Gespeichert()
    {
        platform::TWriter w;
        SchreibeModell(w, *Ctx.Objekte, *Ctx.Numerik, Ctx.ModellInfo);
        return w.TakeBytes();
    }
};

TEST_F(FileCommandsTest, OpensAReferenceFile)
{
    VorigesModell();
    Fenster.Oeffnen = {Golden("raeuber_beute.vlz").string()};
    // Queued before the command runs: the discard reply lets the open go on without saving.
    Messages.Answer(TModalResult::mrNichtSpeichern);
    FileOpen(Ctx, Fenster);
    ASSERT_EQ(Messages.Texts(), std::vector<std::string>{FrageGesichert});
    EXPECT_EQ(Messages.Shown[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbSpeichernVerwerfenAbbrechen);
    // Twenty objects and the settings start 0, end 50, interval 0.25 come from the reference file.
    EXPECT_EQ(Ctx.Objekte->Count(), 20);
    EXPECT_EQ(Ctx.Numerik->Startzeit, 0.0);
    EXPECT_EQ(Ctx.Numerik->Endzeit, 50.0);
    EXPECT_EQ(Ctx.Numerik->Zeitintervall, 0.25);
    EXPECT_TRUE(Ctx.Numerik->Euler) << "the method is not part of the file";
    ASSERT_EQ(Ctx.ModellInfo.size(), 2u);
    EXPECT_NE(Ctx.ModellInfo[0].find("\xC3"), std::string::npos) << "umlauts kept as UTF-8";
    // A fresh load counts as unchanged and takes the opened path as its file name.
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());
    EXPECT_TRUE(Ctx.HatDateiname);
    EXPECT_EQ(Ctx.Dateiname, Golden("raeuber_beute.vlz").string());
    EXPECT_GE(Fenster.Neuzeichnen, 1);
}

TEST_F(FileCommandsTest, CancellingTheQuestionOrTheDialogChangesNothing)
{
    VorigesModell();
    Fenster.Oeffnen = {Golden("worked_example.vlz").string()};
    // Cancelling the question ends the command before the open dialog appears.
    Messages.Answer(TModalResult::mrCancel);
    FileOpen(Ctx, Fenster);
    EXPECT_EQ(Fenster.OeffnenGezeigt, 0);

    // Unchanged now, so no question is asked; the dialog is shown and, with an empty queue,
    // cancelled, leaving the one old object, its name and no redraw.
    Ctx.Aenderungen.SetzeUnveraendert();
    Fenster.Oeffnen.clear();
    FileOpen(Ctx, Fenster);
    EXPECT_EQ(Fenster.OeffnenGezeigt, 1);
    EXPECT_EQ(Ctx.Objekte->Count(), 1);
    EXPECT_EQ(Ctx.Dateiname, (Dir / "alt.vlz").string());
    EXPECT_EQ(Fenster.Neuzeichnen, 0);
}

// Every way an open can fail, with what it leaves behind.
TEST_F(FileCommandsTest, FailedOpenLeavesTheDocumentedState)
{
    const Bytes golden = LiesDatei(Golden("worked_example.vlz"));
    // A byte prefix that passes the format check and holds no objects; mitStart adds the first
    // settings value to it.
    const Bytes kennungNull = {0x04, 0x09, 0x51, 0x2E, 0x00, 0x02, 0x00};
    Bytes mitStart = kennungNull;
    for (std::uint8_t b : {0x02, 0x05}) // start time 5 as a tagged integer, then the end
        mitStart.push_back(b);

    struct Fall {
        const char* Was;
        Bytes Inhalt;
        bool Fehlt; // no such file
        std::string Meldung;
        int Objekte;
        // Geaendert is the changed flag left behind, HatName whether a name is set, and
        // NameIstDatei whether that name is the opened path (otherwise it must be empty).
        bool Geaendert, HatName, NameIstDatei;
        NumerikSettings Numerik;
        std::vector<std::string> Info;
    };
    const NumerikSettings alt{true, 1, 2, 3};
    const std::vector<std::string> altInfo = {"alte Info"};
    // Down the table: a missing file empties the objects but keeps the changed flag, and a failure
    // in the format check or the object section clears the flag and the name. Once the object
    // section is read, the name is the opened path. Settings are replaced field by field as far as
    // the file reaches, so 'settings read partly' has start 5 with the old end 2 and interval 3.
    // Only a file reaching past the settings replaces the information, here with nothing and no
    // message.
    const std::vector<Fall> faelle = {
        {"cannot be opened", {}, true, Nicht + " Die Datei oder der Ordner existiert nicht.", 0, true, false, false, alt, altInfo},
        {"empty file", {}, false, Unbekannt, 0, false, false, false, alt, altInfo},
        {"wrong magic", {0x04, 0x0A, 0x51, 0x2E, 0x00, 0x02, 0x00}, false, Unbekannt, 0, false, false, false, alt,
         altInfo},
        {"magic is a float", {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, Unbekannt, 0, false, false, false, alt,
         altInfo},
        {"error in the object section", Bytes(golden.begin(), golden.begin() + 300), false, Unbekannt, 0, false, false,
         false, alt, altInfo},
        {"no objects, file ends before the settings", kennungNull, false, Unbekannt, 0, false, true, true, alt,
         altInfo},
        {"settings read partly", mitStart, false, Unbekannt, 0, false, true, true, NumerikSettings{true, 5, 2, 3},
         altInfo},
        {"object kept, settings cut", Bytes(golden.begin(), golden.end() - 20), false, Unbekannt, 1, false, true, true,
         NumerikSettings{true, 0, 100, 3}, altInfo},
        {"file ends after the settings", Bytes(golden.begin(), golden.end() - 11), false, "", 1, false, true, true,
         NumerikSettings{true, 0, 100, 1}, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Was);
        // Cleared first because VorigesModell adds its object to whatever the previous case
        // loaded.
        Ctx.Objekte->LoescheAlle();
        Messages.Shown.clear();
        VorigesModell();
        const std::string pfad = f.Fehlt ? (Dir / "fehlt.vlz").string() : Datei("modell.vlz", f.Inhalt);
        Fenster.Oeffnen = {pfad};
        // Queued again each round: every case starts changed, so every open asks the save question
        // once.
        Messages.Answer(TModalResult::mrNichtSpeichern);
        FileOpen(Ctx, Fenster);

        std::vector<std::string> erwartet = {FrageGesichert};
        if (!f.Meldung.empty())
            erwartet.push_back(f.Meldung);
        EXPECT_EQ(Messages.Texts(), erwartet);
        if (!f.Meldung.empty()) {
            EXPECT_EQ(Messages.Shown.back().Type, TMsgDlgType::mtError);
            EXPECT_EQ(Messages.Shown.back().Buttons, platform::mbOK);
        }
        EXPECT_EQ(Ctx.Objekte->Count(), f.Objekte);
        EXPECT_EQ(Ctx.Aenderungen.Geaendert(), f.Geaendert);
        EXPECT_EQ(Ctx.HatDateiname, f.HatName);
        EXPECT_EQ(Ctx.Dateiname, f.NameIstDatei ? pfad : "");
        EXPECT_EQ(Ctx.Numerik->Euler, f.Numerik.Euler);
        EXPECT_EQ(Ctx.Numerik->Startzeit, f.Numerik.Startzeit);
        EXPECT_EQ(Ctx.Numerik->Endzeit, f.Numerik.Endzeit);
        EXPECT_EQ(Ctx.Numerik->Zeitintervall, f.Numerik.Zeitintervall);
        EXPECT_EQ(Ctx.ModellInfo, f.Info);
    }
}

TEST_F(FileCommandsTest, OpenWhoseSaveFailsOrIsCancelledKeepsTheModel)
{
    fs::create_directory(Dir / "ordner");
    struct Fall {
        const char* Was;
        bool HatName;
        std::string Ziel; // the model's file, or what the save dialog answers
    };
    const std::vector<Fall> faelle = {
        {"write fails", true, (Dir / "ordner").string()},
        {"save dialog cancelled", false, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Was);
        Ctx.Objekte->LoescheAlle();
        VorigesModell();
        // 'write fails' names a folder as the model's file, so saving it fails; 'save dialog
        // cancelled' has no name, so the save dialog opens on an empty queue.
        Ctx.HatDateiname = f.HatName;
        Ctx.Dateiname = f.Ziel;
        Fenster.Oeffnen = {Golden("worked_example.vlz").string()};
        // Reset per case so the check below counts this round only.
        Fenster.OeffnenGezeigt = 0;
        Messages.Answer(TModalResult::mrSpeichern);
        FileOpen(Ctx, Fenster);
        // A save that fails or is cancelled stops the open before its dialog; the old object and
        // the changed flag remain.
        EXPECT_EQ(Fenster.OeffnenGezeigt, 0);
        EXPECT_EQ(Ctx.Objekte->Count(), 1);
        EXPECT_EQ(Ctx.Objekte->HoleObjekt(0)->Name, "alt");
        EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
    }
}

TEST_F(FileCommandsTest, AReadOnlyFileIsNotReplacedAndSaveAsIsOffered)
{
    VorigesModell();
    const std::string geschuetzt = Datei("alt.vlz", {1, 2, 3});
    // Read-only for everyone, so the save must not replace it.
    ASSERT_EQ(::chmod(geschuetzt.c_str(), 0444), 0);

    // Declining the offer to save under another name makes FileSave fail without showing the save
    // dialog.
    Messages.Answer(TModalResult::mrNo);
    EXPECT_FALSE(FileSave(Ctx, Fenster));
    ASSERT_EQ(Messages.Texts(),
              std::vector<std::string>{"Die Datei alt.vlz ist schreibgeschützt.\n\rUnter einem anderen Namen speichern?"});
    EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbYesNo);
    EXPECT_EQ(Fenster.SpeichernGezeigt, 0);
    EXPECT_TRUE(Ctx.Aenderungen.Geaendert());

    // Save-as onto the same protected file is refused as well; another name works.
    Messages.Answer(TModalResult::mrYes);
    // Choosing the protected file again in the save-as dialog ends in an error message and no
    // write.
    Fenster.Speichern = {geschuetzt};
    EXPECT_FALSE(FileSave(Ctx, Fenster));
    EXPECT_EQ(Messages.Shown.back().Type, TMsgDlgType::mtError);
    // Yes is queued again for the next attempt, this time with a new name.
    Messages.Answer(TModalResult::mrYes);
    Fenster.Speichern = {(Dir / "neu.vlz").string()};
    EXPECT_TRUE(FileSave(Ctx, Fenster));
    EXPECT_EQ(Ctx.Dateiname, (Dir / "neu.vlz").string());
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());
    // The protected file keeps its three bytes through all three attempts.
    EXPECT_EQ(LiesDatei(geschuetzt), (Bytes{1, 2, 3}));
}

TEST_F(FileCommandsTest, ADirectoryCannotBeOpened)
{
    Fenster.Oeffnen = {Dir.string()};
    FileOpen(Ctx, Fenster);
    // The system reason follows the cannot-open text after a space.
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{Nicht + " Das ist ein Ordner."});
}

TEST_F(FileCommandsTest, WritesTheWorkedExampleExactly)
{
    // A single defined value object a at 100,100 with equation 1 must write exactly the bytes of
    // the reference file.
    auto a = std::make_unique<TWertObjekt>();
    a->Init(100, 100, "a");
    a->Gleichung = "1";
    a->Definiert = true;
    Ctx.Objekte->Add(std::move(a));
    EXPECT_EQ(Gespeichert(), LiesDatei(Golden("worked_example.vlz")));
}

TEST_F(FileCommandsTest, ReferenceFilesRoundTripByteForByte)
{
    for (const char* name : {"worked_example.vlz", "raeuber_beute.vlz", "bevoelkerung.vlz"}) {
        SCOPED_TRACE(name);
        // Starting empty and unchanged, the open asks no question, which is why Shown is still
        // empty at the end.
        Ctx.Objekte->LoescheAlle();
        Ctx.HatDateiname = false;
        Fenster.Oeffnen = {Golden(name).string()};
        FileOpen(Ctx, Fenster);
        ASSERT_TRUE(Ctx.HatDateiname);
        Fenster.Speichern = {(Dir / name).string()};
        // Save-as into the temporary folder moves the model's name to the new path; the written
        // bytes must equal the reference file.
        ASSERT_TRUE(FileSaveAs(Ctx, Fenster));
        EXPECT_EQ(LiesDatei(Dir / name), LiesDatei(Golden(name)));
        EXPECT_EQ(Ctx.Dateiname, (Dir / name).string());
    }
    EXPECT_TRUE(Messages.Shown.empty());
}

// A model file of several hundred kilobytes is read through a window rather than whole: it loads
// and saves to the same bytes, and every cut of it fails as the same bytes held in memory do.
TEST_F(FileCommandsTest, ALargeFileLoadsAsFromMemory)
{
    // 400 value objects with 200-character equations, every third one a table of 1 + i % 40 rows,
    // plus a 70000-character information line, push the file past 300000 bytes.
    for (int i = 0; i < 400; ++i) {
        auto wert = std::make_unique<TWertObjekt>();
        wert->Init(10 + i, 20 + i, "W\xe4rme" + std::to_string(i));
        // The first four x are replaced by the number, so i = 7 gives a 197-character equation.
        wert->Gleichung = std::string(200, 'x').replace(0, 4, std::to_string(i % 1000));
        wert->Definiert = true;
        if (i % 3 == 0) {
            wert->IstTabelle = true;
            for (int k = 0; k < 1 + i % 40; ++k)
                wert->Tabelle.push_back({0.5 * k, 1e10 * k + i});
        }
        Ctx.Objekte->Add(std::move(wert));
    }
    Ctx.ModellInfo = {"Info", std::string(70000, 'i')};
    const Bytes ganz = Gespeichert();
    ASSERT_GT(ganz.size(), 300000u);

    // Each call rewrites gross.vlz with the given bytes and loads it through the file path.
    const auto LadeAusDatei = [&](const Bytes& inhalt, tObjektListe& liste, NumerikSettings& numerik,
                                  std::vector<std::string>& info) {
        return LadeModellDatei(Datei("gross.vlz", inhalt), liste, numerik, info);
    };
    {
        tObjektListe liste(Canvas, Messages);
        NumerikSettings numerik;
        std::vector<std::string> info;
        // The whole file loads without error and writes back to the same bytes.
        ASSERT_EQ(LadeAusDatei(ganz, liste, numerik, info), TLadeFehler::Keiner);
        platform::TWriter w;
        SchreibeModell(w, liste, numerik, info);
        EXPECT_EQ(w.TakeBytes(), ganz);
    }
    // Cuts at 0, 997, 1994 and so on below the full size, each compared with the in-memory reader.
    for (std::size_t laenge = 0; laenge < ganz.size(); laenge += 997) {
        SCOPED_TRACE(laenge);
        const Bytes teil(ganz.begin(), ganz.begin() + static_cast<std::ptrdiff_t>(laenge));
        tObjektListe ausDatei(Canvas, Messages);
        tObjektListe ausSpeicher(Canvas, Messages);
        NumerikSettings n1, n2;
        std::vector<std::string> i1, i2;
        const TLadeFehler f1 = LadeAusDatei(teil, ausDatei, n1, i1);
        platform::TReader reader(teil);
        // Under five bytes LeseModell is not called, so the file load must itself report
        // FalscheKennung.
        TLadeFehler f2 = TLadeFehler::FalscheKennung;
        if (laenge >= 5)
            f2 = LeseModell(reader, ausSpeicher, n2, i2);
        // The error kind, object count and information must match; the settings are not compared.
        EXPECT_EQ(f1, f2);
        EXPECT_EQ(ausDatei.Count(), ausSpeicher.Count());
        EXPECT_EQ(i1, i2);
    }
}

TEST_F(FileCommandsTest, SaveWithoutNameAsksForOneAndCancelWritesNothing)
{
    VorigesModell();
    // With no name, FileSave must open the save dialog, which the empty queue cancels, so nothing
    // is written into the folder.
    Ctx.HatDateiname = false;
    Ctx.Dateiname.clear();
    EXPECT_FALSE(FileSave(Ctx, Fenster));
    EXPECT_EQ(Fenster.SpeichernGezeigt, 1);
    EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
    EXPECT_FALSE(Ctx.HatDateiname);
    EXPECT_TRUE(fs::is_empty(Dir));

    Fenster.Speichern = {(Dir / "neu.vlz").string()};
    EXPECT_TRUE(FileSave(Ctx, Fenster));
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());
    EXPECT_TRUE(Ctx.HatDateiname);
    EXPECT_EQ(Ctx.Dateiname, (Dir / "neu.vlz").string());
    // The file holds exactly what the model serialises to.
    EXPECT_EQ(LiesDatei(Dir / "neu.vlz"), Gespeichert());

    // With a name the next save writes without a dialog.
    Ctx.Aenderungen.SetzeGeaendert();
    EXPECT_TRUE(FileSave(Ctx, Fenster));
    // Still 2: the third save wrote to the known name without a dialog.
    EXPECT_EQ(Fenster.SpeichernGezeigt, 2);
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());
}

TEST_F(FileCommandsTest, SaveAsOntoAnExistingFileAsksFirst)
{
    VorigesModell();
    const std::string ziel = Datei("vorhanden.vlz", {1, 2, 3});
    Fenster.Speichern = {ziel};
    // No to the overwrite warning: nothing is written and the name stays alt.vlz.
    Messages.Answer(TModalResult::mrNo);
    EXPECT_FALSE(FileSaveAs(Ctx, Fenster));
    ASSERT_EQ(Messages.Texts(), std::vector<std::string>{"Wollen Sie vorhanden.vlz wirklich überschreiben?"});
    EXPECT_EQ(Messages.Shown[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbYesNo);
    EXPECT_EQ(LiesDatei(ziel), (Bytes{1, 2, 3}));
    EXPECT_EQ(Ctx.Dateiname, (Dir / "alt.vlz").string());
    EXPECT_TRUE(Ctx.Aenderungen.Geaendert());

    // A following save goes to the old name, not to the refused file.
    EXPECT_TRUE(FileSave(Ctx, Fenster));
    EXPECT_EQ(LiesDatei(ziel), (Bytes{1, 2, 3}));
    EXPECT_TRUE(fs::exists(Dir / "alt.vlz"));

    Fenster.Speichern = {ziel};
    Messages.Answer(TModalResult::mrYes);
    // Yes overwrites the file with the model and makes it the file name.
    EXPECT_TRUE(FileSaveAs(Ctx, Fenster));
    EXPECT_EQ(LiesDatei(ziel), Gespeichert());
    EXPECT_EQ(Ctx.Dateiname, ziel);
}

TEST_F(FileCommandsTest, FailedSaveShowsTheSystemMessageAndChangesNothing)
{
    VorigesModell();
    struct Fall {
        const char* Was;
        std::string Ziel;
        const char* Systemtext;
    };
    // A folder with a file in it serves as a save target that cannot be replaced.
    fs::create_directory(Dir / "ordner");
    SchreibeDatei(Dir / "ordner" / "drin", {7});
    // Each system text follows the \n\r break inside the error message.
    const std::vector<Fall> faelle = {
        {"folder missing", (Dir / "fehlt" / "m.vlz").string(), "\n\rDie Datei oder der Ordner existiert nicht."},
        {"target is a folder", (Dir / "ordner").string(), "\n\rDas ist ein Ordner."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Was);
        Messages.Shown.clear();
        // HatDateiname is still true from VorigesModell, so FileSave writes straight to Ziel
        // without a dialog.
        Ctx.Dateiname = f.Ziel;
        EXPECT_FALSE(FileSave(Ctx, Fenster));
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Type, TMsgDlgType::mtError);
        EXPECT_NE(Messages.Shown[0].Text.find(f.Systemtext), std::string::npos) << Messages.Shown[0].Text;
        EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
        EXPECT_TRUE(Ctx.HatDateiname);
        EXPECT_EQ(Ctx.Dateiname, f.Ziel);
        EXPECT_EQ(Ctx.Objekte->Count(), 1);
    }
    // The folder that stood in the way is untouched and no temporary file is left.
    EXPECT_EQ(LiesDatei(Dir / "ordner" / "drin"), Bytes{7});
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(Dir))
        namen.push_back(e.path().filename().string());
    // Only the folder remains: neither a temporary file nor a model file was left beside it.
    EXPECT_EQ(namen, std::vector<std::string>{"ordner"});

    // A failed save-as keeps the old name as well.
    Ctx.Dateiname = (Dir / "alt.vlz").string();
    // The missing folder makes this save-as fail after its dialog, so Dateiname must stay alt.vlz.
    Fenster.Speichern = {(Dir / "fehlt" / "x.vlz").string()};
    EXPECT_FALSE(FileSaveAs(Ctx, Fenster));
    EXPECT_EQ(Ctx.Dateiname, (Dir / "alt.vlz").string());
}

TEST_F(FileCommandsTest, SavingKeepsPermissionsAndLinks)
{
    VorigesModell();
    const std::string echt = Datei("echt.vlz", {1});
    // Mode 0640 must survive the save.
    ASSERT_EQ(::chmod(echt.c_str(), 0640), 0);
    fs::create_symlink(echt, Dir / "link.vlz");
    // Saving through the link must write the file it points to and leave the link a link.
    Ctx.Dateiname = (Dir / "link.vlz").string();
    ASSERT_TRUE(FileSave(Ctx, Fenster));
    EXPECT_TRUE(fs::is_symlink(Dir / "link.vlz"));
    EXPECT_EQ(LiesDatei(echt), Gespeichert());
    struct stat st {};
    ASSERT_EQ(::stat(echt.c_str(), &st), 0);
    // Masking with 07777 compares only the permission and special bits, dropping the file type
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
} // namespace vorlenz
