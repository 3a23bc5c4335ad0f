// The sensitivity dialog, the runs behind it and the window of bands, on the offscreen platform.

#include "app/AppContext.h"
#include "app/FileCommands.h"
#include "batch/ui/Sensitivitaet.h"
#include "model/ObjektListe.h"
#include "platform/Random.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlenz::batch::ui {
namespace {

// Every test gets a fresh fixture. The members are declared before Ctx because Ctx is built from
// references to them, and C++ constructs members in declaration order. Moving Ctx above them would
// hand it objects that are not yet constructed.
class Sensitivitaet : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    // The fixed seed of 1 makes every random draw in a test repeat from one run to the next.
    platform::RandomSource Random{1};
    platform::testing::RecordingCanvas Canvas;
    AppContext Ctx{Messages, Help, Random, Canvas};

    void SetUp() override
    {
        const std::string Pfad = std::string(VORLENZ_TESTDATA_DIR) + "/golden/zinsen.vlz";
        // If this assertion fails in SetUp, gtest skips the test body. The tests then never work
        // on a half-loaded model.
        ASSERT_EQ(LadeModellDatei(Pfad, *Ctx.Objekte, *Ctx.Numerik, Ctx.ModellInfo), TLadeFehler::Keiner);
        // This is set after loading, so it overrides whatever method the file stores. The
        // half-step values in the window test (100, 102.5, 105) are Euler steps: 100 + 0.5 × 100 ×
        // 0.05 = 102.5.
        Ctx.Numerik->Euler = true;
    }
    // Returns the first row whose first-column label begins with Anfang, or -1 if there is none.
    // The prefix match lets a short label such as "Zinssatz" find its row. Callers assert the
    // result is not negative before they use it.
    static int Zeile(const SensitivitaetDlg& D, const QString& Anfang)
    {
        for (int r = 0; r < D.Parameter->rowCount(); ++r)
            if (D.Parameter->item(r, 0)->text().startsWith(Anfang))
                return r;
        return -1;
    }
};

TEST_F(Sensitivitaet, TheDialogOffersParametersAndStocksAndReadsTheChoice)
{
    SensitivitaetDlg D(nullptr, Ctx);
    // Only settable quantities get a row: the parameter Zinssatz and the start value of the stock
    // Kapital.
    ASSERT_EQ(D.Parameter->rowCount(), 2); // Zinsen is a flow: it has no value of its own to set
    const int Kapital = Zeile(D, QStringLiteral("Kapital (Startwert)"));
    const int Zinssatz = Zeile(D, QStringLiteral("Zinssatz"));
    ASSERT_GE(Kapital, 0);
    ASSERT_GE(Zinssatz, 0);
    // The dialog formats numbers with a decimal comma, so the expected texts are written that way.
    EXPECT_EQ(D.Parameter->item(Zinssatz, 2)->text(), QStringLiteral("0,025"));
    EXPECT_EQ(D.Parameter->item(Zinssatz, 3)->text(), QStringLiteral("0,075"));

    std::string Fehler;
    // With no row ticked, Lies returns an empty result and leaves the reason in Fehler.
    EXPECT_FALSE(D.Lies(Fehler));
    EXPECT_EQ(Fehler, "Bitte mindestens einen Parameter oder Startwert ankreuzen.");

    D.Parameter->item(Zinssatz, 0)->setCheckState(Qt::Checked);
    // Per the expectations below, combo index 2 in column 1 selects Distribution::Triangular. The
    // lower bound A comes from column 2 (0,025) and the upper bound B from column 4 (0,05). The
    // value in column 3 does not appear in A or B.
    static_cast<QComboBox*>(D.Parameter->cellWidget(Zinssatz, 1))->setCurrentIndex(2);
    D.Parameter->item(Zinssatz, 4)->setText(QStringLiteral("0,05"));
    D.Laeufe->setValue(50);
    auto A = D.Lies(Fehler);
    ASSERT_TRUE(A) << Fehler;
    EXPECT_EQ(A->Art, Verfahren::Zufall);
    // Only the ticked row becomes a target, even though Kapital also has a row.
    EXPECT_EQ(A->Ziele, std::vector<std::string>{"Zinssatz"});
    EXPECT_EQ(A->Variablen, std::vector<std::string>{"Kapital"}); // the stocks, unless chosen otherwise
    ASSERT_EQ(A->Zufall.size(), 1u);
    EXPECT_EQ(A->Zufall[0].Kind, Distribution::Triangular);
    EXPECT_EQ(A->Zufall[0].A, 0.025);
    EXPECT_EQ(A->Zufall[0].B, 0.05);
    EXPECT_EQ(A->Laeufe, 50u);

    // Switching to the grid method hides the distribution column. Column 5 then holds a count,
    // which must be an integer, so "2,5" is refused.
    D.GitterKnopf->setChecked(true);
    EXPECT_TRUE(D.Parameter->isColumnHidden(1));
    D.Parameter->item(Zinssatz, 5)->setText(QStringLiteral("2,5"));
    EXPECT_FALSE(D.Lies(Fehler));
    EXPECT_NE(Fehler.find("ganze Zahl"), std::string::npos);
    D.Parameter->item(Zinssatz, 5)->setText(QStringLiteral("3"));
    // Column 5 is valid again, so the error now comes from the non-numeric lower bound. The
    // message is the shared input-error text with the parameter name added in parentheses.
    D.Parameter->item(Zinssatz, 2)->setText(QStringLiteral("x"));
    EXPECT_FALSE(D.Lies(Fehler));
    EXPECT_EQ(Fehler, std::string(FehlerhafteEingabeText) + " (Zinssatz)");
}

// A grid of three rates: the table lists the percentiles, and the diagram shades the bands
// between the lowest and the highest curve in the variable's colour.
TEST_F(Sensitivitaet, TheWindowShowsPercentilesAndShadedBands)
{
    Auswahl A;
    A.Art = Verfahren::Gitter;
    // The grid runs from 0 to 0.1 in 3 points, giving the rates 0, 0.05 and 0.1 behind the runs
    // named below.
    A.Gitter = {{"Zinssatz", 0, 0.1, 3}};
    A.Ziele = {"Zinssatz"};
    A.Variablen = {"Kapital"};
    int Letzter = -1;
    // The progress callback keeps only the last reported value, and the stop callback is left
    // empty. The unique_ptr owns the returned window, so it is deleted at the end of the test.
    std::unique_ptr<SensitivitaetForm> F(RechneSensitivitaet(Ctx, A, [&](int p) { Letzter = p; }, {}));
    ASSERT_TRUE(F);
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Sensitivität: 3 von 3 Läufen"));
    // Only the upper bound of the progress value is checked.
    EXPECT_LE(Letzter, 100);
    // One time column plus five columns for the single variable. Header 3 is its median.
    ASSERT_EQ(F->Tabelle->columnCount(), 6);
    EXPECT_EQ(F->Tabelle->horizontalHeaderItem(3)->text(), QStringLiteral("Kapital Median"));
    EXPECT_EQ(F->Tabelle->rowCount(), 41);
    // After the first half step the runs hold 100, 102.5 and 105.
    EXPECT_EQ(F->Tabelle->item(1, 0)->text(), QStringLiteral("0,5"));
    // The three runs hold 100, 102.5 and 105. Column 1 holds 100 + 0.05 × 2.5 = 100.125 and column
    // 5 holds 102.5 + 0.95 × 2.5 = 104.875, values that lie between the sorted runs. The median is
    // the middle run itself.
    EXPECT_EQ(F->Tabelle->item(1, 1)->text(), QStringLiteral("100,125"));
    EXPECT_EQ(F->Tabelle->item(1, 3)->text(), QStringLiteral("102,5"));
    EXPECT_EQ(F->Tabelle->item(1, 5)->text(), QStringLiteral("104,875"));

    // The window needs a size and must be shown before grab() can render the diagram on the
    // offscreen platform.
    F->resize(600, 500);
    F->show();
    const QImage Bild = F->Diagramm->grab().toImage();
    // Setting VORLENZ_BILD saves the picture for inspection. The checks below do not depend on it.
    if (const char* Ziel = std::getenv("VORLENZ_BILD"))
        Bild.save(QString::fromLocal8Bit(Ziel));
    // Near the end the band spans from 100 (no interest) to far above: its middle is shaded
    // blue, the field above the top curve stays white.
    int Blau = 0;
    for (int y = 0; y < Bild.height(); ++y) {
        // This samples the column 40 pixels from the right edge.
        const QColor c = Bild.pixelColor(Bild.width() - 40, y);
        // A pixel counts only if blue exceeds red by more than 40 while red stays above 60. A pale
        // blue shade passes, while white and grey (equal channels) and black do not.
        if (c.blue() > c.red() + 40 && c.red() > 60)
            ++Blau;
    }
    EXPECT_GT(Blau, 50);
    // This point near the top left lies above the highest curve, in the unshaded field.
    EXPECT_EQ(Bild.pixelColor(120, 40), QColor(Qt::white));
}

TEST_F(Sensitivitaet, StopLeavesTheRunsNotStartedAndKeepsTheOthers)
{
    Auswahl A;
    A.Art = Verfahren::Zufall;
    A.Zufall = {{"Zinssatz", Distribution::Uniform, 0, 0.1, 0}};
    A.Laeufe = 200000;
    A.Ziele = {"Zinssatz"};
    A.Variablen = {"Kapital"};
    // The stop callback returns true at every call, so the batch is told to stop as early as it
    // can.
    std::unique_ptr<SensitivitaetForm> F(RechneSensitivitaet(Ctx, A, {}, [] { return true; }));
    // Stopped at once: the runs already started are shown, the others never ran.
    if (F) {
        EXPECT_TRUE(F->windowTitle().endsWith(QStringLiteral(" von 200000 Läufen")));
        // The title must not claim that all 200000 runs were done.
        EXPECT_FALSE(F->windowTitle().startsWith(QStringLiteral("Sensitivität: 200000 ")));
    } else {
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Es wurde kein Lauf gerechnet."});
    }
}

TEST_F(Sensitivitaet, ANameTheRunCannotSetIsReported)
{
    Auswahl A;
    A.Art = Verfahren::Gitter;
    // Zinsen is a flow, so the run has no way to set it. The call fails with exactly one message
    // and returns no window.
    A.Gitter = {{"Zinsen", 0, 1, 2}};
    A.Ziele = {"Zinsen"};
    A.Variablen = {"Kapital"};
    EXPECT_EQ(RechneSensitivitaet(Ctx, A, {}, {}), nullptr);
    ASSERT_EQ(Messages.Texts().size(), 1u);
    EXPECT_NE(Messages.Texts()[0].find("weder ein Parameter"), std::string::npos);
}

TEST_F(Sensitivitaet, MoreValuesThanTheBandsCanHoldAreRefusedBeforeAnyRun)
{
    Auswahl A;
    A.Art = Verfahren::Zufall;
    A.Zufall = {{"Zinssatz", Distribution::Uniform, 0, 0.1, 0}};
    // 2000000 runs × 41 time points = 82000000 values. The request is refused up front, with
    // exactly one message.
    A.Laeufe = 2000000; // 41 time points: 82 million values
    A.Ziele = {"Zinssatz"};
    A.Variablen = {"Kapital"};
    EXPECT_EQ(RechneSensitivitaet(Ctx, A, {}, {}), nullptr);
    ASSERT_EQ(Messages.Texts().size(), 1u);
    EXPECT_NE(Messages.Texts()[0].find("Zu viele Werte"), std::string::npos);
}

} // namespace
} // namespace vorlenz::batch::ui
