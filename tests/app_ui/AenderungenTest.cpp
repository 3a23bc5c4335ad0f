// The program as a whole keeps track of changes made in its dialogs and offers what a killed run
// left behind.

#include "app/AppContext.h"
#include "app/Wiederherstellung.h"
#include "app/ui/MainForm.h"
#include "app/ui/ModellInfoDlg.h"
#include "app/ui/Programm.h"
#include "model/ObjektListe.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"
#include "simulation/ui/NumerikDlg.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlenz {
namespace {

namespace fs = std::filesystem;

// Does `was` to the dialog of type D once it shows modally.
template <class D>
void WennOffen(TMainForm& haupt, std::function<void(D&)> was)
{
    // A zero-delay timer fires only when control is back in an event loop, which after the
    // following trigger is the modal dialog's own loop. So the callback must be queued before the
    // menu action runs. `was` is copied because this call returns before the callback runs.
    QTimer::singleShot(0, &haupt, [&haupt, was] {
        if (auto* dlg = haupt.findChild<D*>(); dlg && dlg->isVisible())
            was(*dlg);
    });
}

TEST(Aenderungen, DialogsMarkTheModelModifiedOnlyWhenTheyChangeIt)
{
    platform::testing::ScriptedMessages messages;
    // Every case runs against this one program, so their effects on the context add up.
    TProgramm programm({}, &messages);
    TMainForm& haupt = programm.MainForm();
    AppContext& ctx = programm.Kontext();
    struct Fall {
        const char* Was;
        std::function<void()> Tue;
        bool Geaendert;
    };
    const std::vector<Fall> faelle = {
        {"settings cancelled", [&] {
             WennOffen<TNumerikDlg>(haupt, [](TNumerikDlg& d) {
                 d.EditEndzeit->setText("70");
                 d.CancelBtn->click();
             });
             haupt.Numerik1->trigger();
         }, false},
        {"settings confirmed unchanged", [&] {
             WennOffen<TNumerikDlg>(haupt, [](TNumerikDlg& d) { d.OKBtn->click(); });
             haupt.Numerik1->trigger();
         }, false},
        {"settings changed", [&] {
             WennOffen<TNumerikDlg>(haupt, [](TNumerikDlg& d) {
                 d.EditEndzeit->setText("70");
                 d.OKBtn->click();
             });
             haupt.Numerik1->trigger();
         }, true},
        {"information cancelled", [&] {
             WennOffen<TModellInfo>(haupt, [](TModellInfo& d) {
                 d.RichEdit1->setPlainText("neu");
                 d.CancelBtn->click();
             });
             haupt.Modellinfo1->trigger();
         }, false},
        {"information changed", [&] {
             WennOffen<TModellInfo>(haupt, [](TModellInfo& d) {
                 d.RichEdit1->setPlainText("neu");
                 d.OKBtn->click();
             });
             haupt.Modellinfo1->trigger();
         }, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Was);
        // Cleared before each case so the checks see only what that case did.
        ctx.Aenderungen.SetzeUnveraendert();
        f.Tue();
        EXPECT_EQ(ctx.Aenderungen.Geaendert(), f.Geaendert);
        // The main window's modified marker must follow the same flag.
        EXPECT_EQ(haupt.isWindowModified(), f.Geaendert);
    }
    // Confirmed edits persist through the later cases: end time 70 and the single line "neu" from
    // the information dialog.
    EXPECT_EQ(ctx.Numerik->Endzeit, 70.0);
    EXPECT_EQ(ctx.ModellInfo, std::vector<std::string>{"neu"});
}

class Wiederherstellen : public ::testing::Test {
protected:
    fs::path Dir;
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, hence the writable buffer from data(); each run
        // gets its own folder.
        std::string vorlage = (fs::temp_directory_path() / "vorlenz-state-XXXXXX").string();
        ASSERT_NE(::mkdtemp(vorlage.data()), nullptr);
        Dir = vorlage;
        // Points the state location at the temporary folder, so the recovery folder lies under it
        // as Dir/vorlenz.
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(Dir.string()));
    }
    void TearDown() override
    {
        qunsetenv("XDG_STATE_HOME");
        // Restores the environment and deletes everything the test left, recovery copies included.
        fs::remove_all(Dir);
    }
    // A run that copied its modified model and was then killed.
    void GetoeteterLauf(const std::string& modell, const std::string& dateiname)
    {
        // Reads the whole model file as raw bytes; the child saves these as its copy.
        std::ifstream in(modell, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Computed before the fork, so parent and child agree on the folder.
        const std::string ordner = TProgramm::Wiederherstellungsordner();
        const pid_t kind = ::fork();
        if (kind == 0) {
            // The child records the copy under its own process id and then kills itself, so none
            // of its normal cleanup runs and the copy stays behind for a process that no longer
            // exists.
            TWiederherstellung(ordner, ::getpid()).Sichere(bytes, dateiname);
            ::raise(SIGKILL);
        }
        int status = 0;
        ::waitpid(kind, &status, 0);
        // Confirms the child ended by a signal, as a killed run does.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
};

TEST_F(Wiederherstellen, TheCopyOfAKilledRunIsOfferedAndRestoredAsModified)
{
    GetoeteterLauf(VORLENZ_TESTDATA_DIR "/golden/raeuber_beute.vlz", "/home/anna/räuber.vlz");
    platform::testing::ScriptedMessages messages;
    TProgramm programm({}, &messages);
    AppContext& ctx = programm.Kontext();
    EXPECT_EQ(TProgramm::Wiederherstellungsordner(), (Dir / "vorlenz").string());

    // The answer is queued before the offer so the question gets yes.
    messages.Answer(platform::TModalResult::mrYes);
    programm.BieteWiederherstellungAn();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text.rfind("Das Modell räuber.vlz wurde nicht gespeichert", 0), 0u)
        << messages.Shown[0].Text;
    // The golden model's 20 objects come from the copy, and the file name saved with it becomes
    // the model's file name.
    EXPECT_EQ(ctx.Objekte->Count(), 20);
    EXPECT_EQ(ctx.Dateiname, "/home/anna/räuber.vlz");
    EXPECT_TRUE(ctx.HatDateiname);
    EXPECT_TRUE(ctx.Aenderungen.Geaendert()) << "restored work is not in its file yet";
    EXPECT_EQ(programm.MainForm().windowTitle(), QStringLiteral("Vorlenz 2.0 - räuber.vlz[*]"));
    // The offer consumes the orphaned copy, so it is not offered again.
    EXPECT_TRUE(programm.Wiederherstellung().Verwaiste().empty()) << "offered once";

    // The running program keeps its own copy while modified and drops it once saved or replaced.
    programm.SichereWiederherstellung();
    EXPECT_TRUE(programm.Wiederherstellung().HatKopie());
    ctx.Aenderungen.SetzeUnveraendert();
    // Marking the model unchanged drops the program's own copy and leaves the recovery folder
    // empty.
    EXPECT_FALSE(programm.Wiederherstellung().HatKopie());
    EXPECT_TRUE(fs::is_empty(Dir / "vorlenz"));
}

TEST_F(Wiederherstellen, ADeclinedCopyIsRemovedAndNothingChanges)
{
    // This copy is saved without a file name.
    GetoeteterLauf(VORLENZ_TESTDATA_DIR "/golden/raeuber_beute.vlz", "");
    platform::testing::ScriptedMessages messages;
    {
        TProgramm programm({}, &messages);
        messages.Answer(platform::TModalResult::mrNo);
        programm.BieteWiederherstellungAn();
        // Declining loads nothing and leaves the model unmodified.
        EXPECT_EQ(programm.Kontext().Objekte->Count(), 0);
        EXPECT_FALSE(programm.Kontext().Aenderungen.Geaendert());
        // A second offer shows no question because declining removed the copy.
        programm.BieteWiederherstellungAn();
        EXPECT_EQ(messages.Shown.size(), 1u);
    }
    // Checked after the program was destroyed at the end of the block.
    EXPECT_TRUE(fs::is_empty(Dir / "vorlenz")) << "a clean end leaves nothing";
}

} // namespace
} // namespace vorlenz
