// "Weiterrechnen" in the whole program with the real simulator: a run continued to a later end
// fills the open table as one run up to that end would.

#include "app/Aenderungen.h"
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "app/ui/Programm.h"
#include "app/ui/WeiterrechnenDlg.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "output/ui/AuswahlDlg.h"
#include "output/ui/TabForm.h"
#include "platform/NumberText.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlenz {
namespace {

class WeiterrechnenImProgramm : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    TProgramm Programm{{}, &Messages};
    AppContext& Ctx = Programm.Kontext();
    TMainForm& Haupt = Programm.MainForm();

    WeiterrechnenImProgramm()
    {
        Haupt.show();
        Programm.OeffneModell(VORLENZ_TESTDATA_DIR "/golden/bevoelkerung.vlz");
    }

    // A table of every variable, as the user chooses them in its dialog.
    TTabForm* NeueTabelle()
    {
        std::vector<std::string> namen;
        for (std::int32_t i = 0; i < Ctx.Objekte->Count(); ++i)
            if (Ctx.Objekte->HoleObjekt(i)->Art > 0)
                namen.push_back(Ctx.Objekte->HoleObjekt(i)->Name);
        TAusgabeUmgebung umgebung{*Ctx.Objekte, *Ctx.Numerik, Messages, Ctx.Ausgabefenster, [] { return std::string(); },
                                  [namen](QDialog& d) {
                                      auto& dlg = dynamic_cast<TAuswahlDlg&>(d);
                                      dlg.Fuelle();
                                      dlg.MarkiereQuelle(namen);
                                      dlg.IncludeBtnClick();
                                      dlg.accept();
                                      return dlg.result();
                                  }};
        auto* tabelle = new TTabForm(umgebung);
        Haupt.ZeigeKindfenster(tabelle);
        return tabelle;
    }

    static std::vector<QString> Zeilen(const TTabForm& t)
    {
        std::vector<QString> z;
        for (int r = 0; r < t.RowCount(); ++r) {
            QString zeile;
            for (int c = 0; c < t.ColCount(); ++c)
                zeile += t.Cells(c, r) + QLatin1Char(';');
            z.push_back(zeile);
        }
        return z;
    }
};

TEST_F(WeiterrechnenImProgramm, AContinuedRunFillsTheTableAsOneLongerRun)
{
    TTabForm* tabelle = NeueTabelle();
    ASSERT_GT(tabelle->ColCount(), 1);
    const double start = Ctx.Numerik->Startzeit;
    const double ende = Ctx.Numerik->Endzeit;
    const double neuesEnde = ende + (ende - start);
    EXPECT_FALSE(Haupt.Weiterrechnen1->isEnabled());
    Haupt.Starten1->trigger();
    const int zeilenErsterLauf = tabelle->RowCount();
    ASSERT_TRUE(Haupt.Weiterrechnen1->isEnabled());

    // The dialog proposes as far again, which is taken with OK.
    QString vorschlag;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TWeiterrechnenDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        vorschlag = dlg->EditEndzeit->text();
        dlg->OKBtn->click();
    });
    Haupt.Weiterrechnen1->trigger();
    EXPECT_EQ(vorschlag.toStdString(), platform::FloatToStr(neuesEnde));
    const std::vector<QString> fortgesetzt = Zeilen(*tabelle);
    EXPECT_GT(static_cast<int>(fortgesetzt.size()), zeilenErsterLauf);
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Texts().front();
    EXPECT_TRUE(Haupt.Weiterrechnen1->isEnabled()); // and on again from there
    EXPECT_EQ(Ctx.Fortsetzung.LetzteZeit(), neuesEnde);

    // One run up to the new end gives the same rows.
    Ctx.Numerik->Endzeit = neuesEnde;
    Haupt.Starten1->trigger();
    EXPECT_EQ(Zeilen(*tabelle), fortgesetzt);

    // A change of the model ends it.
    Ctx.Numerik->Endzeit = ende;
    MeldeAenderung(Ctx, "Numerik");
    Haupt.BefehleAktualisieren();
    EXPECT_FALSE(Haupt.Weiterrechnen1->isEnabled());
}

} // namespace
} // namespace vorlenz
