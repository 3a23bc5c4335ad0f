// Every shipped example survives being looked at: each object's dialog opened and confirmed
// without a change, and for a table function its table editor too, leaves the model file
// byte for byte as it was.

#include "app/FileCommands.h"
#include "editor/ui/ObjektDialog.h"
#include "editor/ui/TabEditForm.h"
#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/NullCanvas.h"
#include "platform/ObjectStream.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vorlenz::testing {
namespace {

// Loads each .vlz model from the examples folder in sorted order. For every object except clouds
// it opens the object dialog and presses OK without editing anything, and for a value object
// flagged as a table it also confirms the current table editor. It then expects that no message
// was shown and that writing the model again gives exactly the bytes of the file on disk. The
// canvas, messages, parser, model and dialogs are built anew for each file, so no state carries
// over from one example to the next.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& pfad)
{
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Only entries directly in the folder with the .vlz extension are taken. Sorting fixes the order,
// since directory_iterator promises none, so each run walks and reports the files the same way.
std::vector<std::filesystem::path> Beispiele()
{
    std::vector<std::filesystem::path> pfade;
    for (const auto& e : std::filesystem::directory_iterator(VORLENZ_SOURCE_DIR "/examples"))
        if (e.path().extension() == ".vlz")
            pfade.push_back(e.path());
    std::sort(pfade.begin(), pfade.end());
    return pfade;
}

TEST(Beispiele, EveryObjectConfirmedUnchangedLeavesTheFileAsItWas)
{
    const std::vector<std::filesystem::path> pfade = Beispiele();
    // Keeps an empty or misplaced examples folder from passing with nothing checked.
    ASSERT_GE(pfade.size(), 3u);
    for (const auto& pfad : pfade) {
        SCOPED_TRACE(pfad.filename().string());
        platform::NullCanvas canvas;
        platform::testing::ScriptedMessages messages;
        // The fixed seed 1 keeps anything random the parser draws the same from run to run.
        platform::RandomSource zufall{1};
        TParser parser{messages, zufall};
        tObjektListe objekte{canvas, messages};
        NumerikSettings numerik;
        std::vector<std::string> info;
        // ASSERT returns from the whole test, so a load error also skips the examples sorted after
        // this one.
        ASSERT_EQ(LadeModellDatei(pfad.string(), objekte, numerik, info), TLadeFehler::Keiner);

        QWidget hauptfenster;
        TTabellenEditoren tabellen{objekte, messages, &hauptfenster};
        TObjektDialog dialog{objekte, parser, messages, nullptr, &tabellen};
        for (std::int32_t i = 0; i < objekte.Count(); ++i) {
            TSimuObjekt* o = objekte.HoleObjekt(i);
            if (o->Art == ArtWolke)
                continue; // never hit, so never opened
            SCOPED_TRACE(o->Name);
            dialog.SetzeObjekt(*o);
            dialog.show();
            dialog.OKBtn->click();
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // Only value objects with IstTabelle set get the table editor as well. The editor in
            // use is fetched from tabellen and given the object explicitly.
            if (auto* w = dynamic_cast<TWertObjekt*>(o); w && w->IstTabelle) {
                TTabEditForm* fenster = tabellen.Aktuell();
                fenster->SetzeObjekt(*w);
                fenster->show();
                fenster->OkBtn->click();
                EXPECT_FALSE(fenster->isVisible());
            }
        }
        // The streamed text names the first complaint, and the ternary keeps it from indexing an
        // empty list.
        EXPECT_TRUE(messages.Shown.empty()) << (messages.Shown.empty() ? "" : messages.Shown[0].Text);

        platform::TWriter writer;
        SchreibeModell(writer, objekte, numerik, info);
        // The fresh write must equal the file itself, so any field the dialogs altered, even
        // invisibly, shows up here.
        EXPECT_TRUE(writer.Bytes() == Bytes(pfad));
    }
}

} // namespace
} // namespace vorlenz::testing
