// The table output window: columns fixed at the first showing, one row per time point, number
// formats, the "Optionen" decimals, dragged columns, shrinking runs, copy and CSV.

#include "output/ui/TabForm.h"

#include "output/ui/FrozenColumnTableView.h"

#include "tests/output_ui/AusgabeFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vorlenz {
namespace {

using testing::TAusgabeModell;

// Each test gets a fresh fixture model: stock B starting at 100 with outflow Ab = B * 0,1, and
// parameter A = 1234,567.
class TabFormTest : public ::testing::Test {
protected:
    TAusgabeModell M;

    // The answer must be set before construction, because showing the window opens the selection
    // dialog, and that dialog fixes the columns.
    std::unique_ptr<TTabForm> Fenster(std::vector<std::string> namen)
    {
        M.Antwort = TAusgabeModell::Waehle(std::move(namen));
        auto f = std::make_unique<TTabForm>(M.Umgebung());
        f->show();
        return f;
    }
    // Reads one column over all rows, including the header in row 0.
    std::vector<QString> Spalte(const TTabForm& f, int spalte)
    {
        std::vector<QString> s;
        for (int z = 0; z < f.RowCount(); ++z)
            s.push_back(f.Cells(spalte, z));
        return s;
    }
};

TEST_F(TabFormTest, VorDemErstenLaufKopfzeileUnd109LeereZeilen)
{
    auto f = Fenster({"A", "B"});
    EXPECT_EQ(f->windowTitle(), "Tabellenausgabe");
    EXPECT_EQ(f->SelectedNames, (std::vector<std::string>{"A", "B"}));
    // Before any run there is the header row plus 109 empty rows, and the columns are the time
    // followed by the names in the order they were chosen.
    EXPECT_EQ(f->RowCount(), 110);
    EXPECT_EQ(f->ColCount(), 3);
    EXPECT_EQ(f->Cells(0, 0), "Zeit");
    EXPECT_EQ(f->Cells(1, 0), "A");
    EXPECT_EQ(f->Cells(2, 0), "B");
    EXPECT_EQ(f->Cells(0, 1), "");
    EXPECT_EQ(f->Decimals, 2);
    EXPECT_EQ(f->CurrentRow, 1);
}

TEST_F(TabFormTest, LaufVonNullBisZehnFuelltElfZeilen)
{
    auto f = Fenster({"B", "A"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    // Times 0 to 10 give 11 value rows plus the header, which makes 12; the current row points
    // just past the last written row.
    EXPECT_EQ(f->RowCount(), 12);
    EXPECT_EQ(f->CurrentRow, 12);
    EXPECT_EQ(f->Cells(0, 1), "0,00");
    EXPECT_EQ(f->Cells(0, 2), "1,00");
    EXPECT_EQ(f->Cells(0, 11), "10,00");
    // With Euler steps of 1, B goes 100, then 90, then 81, shown with two decimals and a decimal
    // comma.
    EXPECT_EQ(f->Cells(1, 1), "100,00");
    EXPECT_EQ(f->Cells(1, 2), "90,00");
    EXPECT_EQ(f->Cells(1, 3), "81,00");
    // 1234.567 is shown as "1.234,57", with a dot grouping the thousands and rounding to two
    // decimals.
    EXPECT_EQ(f->Cells(2, 1), "1.234,57");
    EXPECT_EQ(f->Cells(2, 11), "1.234,57");
}

TEST_F(TabFormTest, OptionenAendernNurDieNachkommastellenDerWerte)
{
    auto f = Fenster({"A"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    // The dialog shows an empty destination again; its choice does not change the columns, and
    // the decimals count also when it is cancelled.
    bool leer = false;
    // The answer adds every name and sets 4 decimals, but then cancels, so the columns stay while
    // the decimals still take effect.
    M.Antwort = [&leer](QDialog& d) {
        auto& dlg = dynamic_cast<TTabelleDlg&>(d);
        dlg.Fuelle();
        leer = dlg.ZielNamen().empty();
        dlg.IncAllBtnClick();
        dlg.SpinEdit1->setValue(4);
        dlg.reject();
        return dlg.result();
    };
    f->Optionen2Click();
    EXPECT_TRUE(leer);
    // The new decimals apply only to rows written from the next run on.
    EXPECT_EQ(f->Cells(1, 1), "1.234,57"); // rows already written keep their text
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Decimals, 4);
    EXPECT_EQ(f->ColCount(), 2);
    // The value columns show 4 decimals, but the time column keeps its 2.
    EXPECT_EQ(f->Cells(1, 1), "1.234,5670");
    EXPECT_EQ(f->Cells(0, 1), "0,00");
    EXPECT_EQ(f->Cells(0, 11), "10,00");

    // OK with an empty destination keeps the columns too.
    M.Antwort = [](QDialog& d) {
        auto& dlg = dynamic_cast<TTabelleDlg&>(d);
        dlg.Fuelle();
        // The answer returns Accepted without calling accept() and leaves the destination empty,
        // so the columns stay as they were.
        dlg.SpinEdit1->setValue(0);
        return int(QDialog::Accepted);
    };
    f->Optionen2Click();
    ASSERT_TRUE(M.Simulator.Simuliere());
    // 0 decimals rounds 1234.567 to "1.235".
    EXPECT_EQ(f->Cells(1, 1), "1.235");
}

TEST_F(TabFormTest, OptionenMitGewaehltenNamenSetzenDieSpalten)
{
    auto f = Fenster({"A"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    M.Antwort = TAusgabeModell::Waehle({"B", "Ab"});
    // A non-empty choice replaces the columns and clears the old rows, since they were written for
    // other variables.
    f->Optionen2Click();
    EXPECT_EQ(f->SelectedNames, (std::vector<std::string>{"B", "Ab"}));
    ASSERT_EQ(f->ColCount(), 3);
    EXPECT_EQ(f->Cells(1, 1), ""); // the old rows belonged to other columns
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Cells(1, 0), "B");
    EXPECT_EQ(f->Cells(1, 2), "90,00");
    // B at time 1 is 90, and Ab at time 0 is 100 * 0,1 = 10.
    EXPECT_EQ(f->Cells(2, 1), "10,00");
}

TEST_F(TabFormTest, VerschobeneSpalteBehaeltIhreVariable)
{
    auto f = Fenster({"A", "B"});
    QHeaderView* kopf = f->Tabelle->horizontalHeader();
    // Cells reads in the on-screen order, so after the drag column 1 shows B and its values, and
    // each variable stays with its column.
    kopf->moveSection(2, 1); // B in front of A
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Cells(1, 0), "B");
    EXPECT_EQ(f->Cells(1, 2), "90,00");
    EXPECT_EQ(f->Cells(2, 0), "A");
    EXPECT_EQ(f->Cells(2, 2), "1.234,57");
    // The time column cannot leave the front.
    kopf->moveSection(0, 2);
    EXPECT_EQ(f->Cells(0, 0), "Zeit");
}

TEST_F(TabFormTest, KuerzererLaufLaesstKeineZeilenZurueck)
{
    auto f = Fenster({"B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    // A second, shorter run from 0 to 4 must drop the rows left over from the run to 10: 5 value
    // rows plus the header gives 6.
    M.Zeiten(0, 4, 1, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->RowCount(), 6);
    EXPECT_EQ(f->Modell->GeschriebeneZeilen(), 5);
    EXPECT_EQ(f->Cells(0, 5), "4,00");
    EXPECT_EQ(f->Cells(0, 6), "");
    EXPECT_EQ(f->Cells(1, 1), "100,00");
}

TEST_F(TabFormTest, ZeitpunktzahlNullOderNegativLaesstNurDieKopfzeile)
{
    auto f = Fenster({"B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    for (int anzahl : {0, -4}) {
        // Announcing 0 or a negative count of time points leaves only the header row, and the
        // header labels stay in place.
        f->InitWerte(anzahl);
        f->ExitWerte(0, 10);
        EXPECT_EQ(f->RowCount(), 1);
        EXPECT_EQ(f->Cells(0, 0), "Zeit");
        EXPECT_EQ(f->Cells(1, 0), "B");
        EXPECT_EQ(f->Cells(0, 1), "");
    }
}

TEST_F(TabFormTest, ZweiMillionenSchritteGebenZweiMillionenZeilen)
{
    M.Zeiten(0, 1999999, 1, true);
    auto f = Fenster({"B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    // 2,000,000 time points plus the header give 2,000,001 rows; by the end B has decayed far
    // enough to show as "0,00".
    EXPECT_EQ(f->RowCount(), 2000001);
    EXPECT_EQ(f->Cells(0, 2000000), "1.999.999,00");
    EXPECT_EQ(f->Cells(1, 1), "100,00");
    EXPECT_EQ(f->Cells(1, 2000000), "0,00");
    // The view's row positions stay within 32 bits however many time points a run announces.
    f->InitWerte(2000000000);
    EXPECT_EQ(f->RowCount(), TTabellenModell::MaxZeilen + 1);
}

TEST_F(TabFormTest, SpalteFolgtDerUmbenennungUndBleibtOhneObjektLeer)
{
    auto f = Fenster({"A", "B"});
    // The column follows the renamed object, so the header changes to the new name and the value
    // is still filled in.
    M.A->Name = "Anfang";
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Cells(1, 0), "Anfang");
    EXPECT_EQ(f->Cells(1, 1), "1.234,57");
    // An object that left the model leaves its column empty; a later one of the same name fills it.
    for (std::int32_t i = 0; i < M.Liste.Count(); ++i)
        if (M.Liste.HoleObjekt(i) == M.B)
            M.Liste.Delete(i);
    // After B is removed, a new object named B fills the column with its value, 7.
    TWertObjekt* neu = M.Wert("B", "7");
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Cells(2, 1), "7,00");
    // After renaming the new object to "b", no object is called "B" any more, so the header keeps
    // "B" and the cell stays empty.
    neu->Name = "b"; // names compare case-sensitively
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Cells(2, 0), "B");
    EXPECT_EQ(f->Cells(2, 1), "");
}

TEST_F(TabFormTest, LeereAuswahlGibtNurDieZeitspalte)
{
    // With an empty selection only the time column remains, and times 0 to 10 still fill 11 rows.
    auto f = Fenster({});
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->ColCount(), 1);
    EXPECT_EQ(f->Cells(0, 11), "10,00");
}

TEST_F(TabFormTest, AbbruchSchliesstDasFensterNachDemLauf)
{
    // The selection is rejected, so the window is cancelled but stays alive until the run started
    // by the same command has reached it.
    M.Antwort = [](QDialog&) { return int(QDialog::Rejected); };
    QPointer<TTabForm> f = new TTabForm(M.Umgebung());
    f->show();
    EXPECT_TRUE(f->Abgebrochen());
    // The run started by the same command still reaches it.
    ASSERT_TRUE(M.Simulator.Simuliere());
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->ColCount(), 1);
    // While the window lives there are two output entries, and once it is deleted there is one.
    EXPECT_EQ(M.Ausgabe.Alle().size(), 2u);
    // Deletion is deferred, so events are flushed before and after one round of processing before
    // the pointer becomes null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(M.Ausgabe.Alle().size(), 1u);
    EXPECT_TRUE(M.Meldungen.Shown.empty());
}

TEST_F(TabFormTest, KopierenUndCsvEnthaltenDieGanzeTabelle)
{
    // A run from 0 to 1 gives two rows, small enough to compare the whole text, and A's value is
    // large enough to need two thousands separators.
    M.Zeiten(0, 1, 1, true);
    M.A->Gleichung = "1234567,5";
    auto f = Fenster({"A", "B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    f->Kopieren1Click();
    // The clipboard gets the table as displayed: tabs between cells, display formatting, and a
    // line for the header.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Zeit\tA\tB\n0,00\t1.234.567,50\t100,00\n1,00\t1.234.567,50\t90,00\n");
    // The file holds every digit, not the rounded display.
    M.B->Gleichung = "100,123456789";
    ASSERT_TRUE(M.Simulator.Simuliere());
    // The CSV uses ';', a decimal comma, no thousands separators and every digit; B at time 1 is
    // 100,123456789 * 0,9 = 90,1111111101.
    EXPECT_EQ(f->CsvText(), "Zeit;A;B\n0;1234567,5;100,123456789\n1;1234567,5;90,1111111101\n");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pfad = dir.filePath("tabelle.csv");
    ASSERT_TRUE(f->SpeichereCsv(pfad));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll().toStdString(), f->CsvText());
    // Writing into a missing directory returns false and shows exactly one message.
    EXPECT_FALSE(f->SpeichereCsv(dir.filePath("fehlt/tabelle.csv")));
    ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
    EXPECT_EQ(M.Meldungen.Shown[0].Text, "Datei kann nicht geschrieben werden!");
}

TEST_F(TabFormTest, KontextmenueHatSeineEintraege)
{
    auto f = Fenster({"A"});
    QStringList texte;
    for (QAction* a : f->TabellenPopup->actions())
        texte << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators are listed as "-" so the order of the entries, separators included, is checked.
    EXPECT_EQ(texte, (QStringList{"Kopieren", "-", "Optionen", "-", "Drucken", "Speichern"}));
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

TEST_F(TabFormTest, BehaltenerLaufStehtInEigenenSpalten)
{
    auto f = Fenster({"B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    // Keeping the run adds a time column and a column for B, both marked "(behalten)", which takes
    // the column count from 2 to 4.
    f->BehalteLauf();
    EXPECT_EQ(f->ColCount(), 4);
    EXPECT_EQ(f->Cells(2, 0), "Zeit (behalten)");
    EXPECT_EQ(f->Cells(3, 0), "B (behalten)");
    M.B->Gleichung = "50";
    M.Zeiten(0, 12, 1, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Cells(1, 1), "50,00");
    EXPECT_EQ(f->Cells(3, 1), "100,00");
    // The new run from 0 to 12 gives 13 rows plus the header; the kept run had only 11 rows, so
    // its column is empty at the end.
    EXPECT_EQ(f->RowCount(), 14);
    EXPECT_EQ(f->Cells(3, 13), ""); // the kept run was shorter
    // Removing the kept run takes its two columns away again.
    f->EntferneLauf();
    EXPECT_EQ(f->ColCount(), 2);
}

// The time column stays in place when the table scrolls right; headers are as wide as their text.
TEST_F(TabFormTest, ZeitspalteBleibtStehenUndKoepfeSindNichtAbgeschnitten)
{
    std::vector<std::string> namen;
    // Twelve long names in a 400 by 300 window make the table wider than its view, so it can
    // scroll to the right.
    for (int i = 0; i < 12; ++i) {
        namen.push_back("EinLangerVariablenname" + std::to_string(i));
        M.Wert(namen.back(), "1");
    }
    auto f = Fenster(namen);
    f->resize(400, 300);
    ASSERT_TRUE(M.Simulator.Simuliere());
    QTableView* fest = f->Tabelle->FrozenView();
    ASSERT_TRUE(fest->isVisible());
    f->Tabelle->horizontalScrollBar()->setValue(f->Tabelle->horizontalScrollBar()->maximum());
    EXPECT_GT(f->Tabelle->horizontalScrollBar()->value(), 0);
    // The frozen view stays at the frame's left edge after scrolling, matches column 0 in width,
    // and hides every other column.
    EXPECT_EQ(fest->geometry().left(), f->Tabelle->frameWidth());
    EXPECT_EQ(fest->columnWidth(0), f->Tabelle->columnWidth(0));
    for (int c = 1; c < f->Modell->Spalten(); ++c)
        EXPECT_TRUE(fest->isColumnHidden(c));
    const QFontMetrics kopf(f->Tabelle->horizontalHeader()->font());
    // Every column, including the time column, is at least as wide as its header text in the
    // header font.
    for (int c = 0; c < f->Modell->Spalten(); ++c)
        EXPECT_GE(f->Tabelle->columnWidth(c),
                  kopf.horizontalAdvance(f->Modell->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()))
            << c;
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

// "Weiterrechnen": after the run's end more time points come without a new start; they continue
// the table below its last row.
TEST(TabFormFortsetzung, MoreTimePointsAfterTheEndAppendRows)
{
    testing::TAusgabeModell m;
    m.Antwort = testing::TAusgabeModell::Waehle({"B"});
    TTabForm f(m.Umgebung());
    f.show();
    ASSERT_TRUE(m.Simulator.Simuliere());
    ASSERT_EQ(f.RowCount(), 12);
    const QString zehn = f.Cells(1, 11);
    // Changing B's value before fetching the extra time points makes the appended rows show 5.
    m.B->Wert = 5;
    f.HoleWerte(11);
    f.HoleWerte(12);
    f.ExitWerte(0, 100);
    // Times 11 and 12 add two rows after the 12 that were there; row 11, the value at time 10,
    // keeps the text it had.
    ASSERT_EQ(f.RowCount(), 14);
    EXPECT_EQ(f.Cells(0, 1), "0,00");
    EXPECT_EQ(f.Cells(1, 11), zehn);
    EXPECT_EQ(f.Cells(0, 12), "11,00");
    EXPECT_EQ(f.Cells(1, 13), "5,00");
    // A new run starts from the top again.
    ASSERT_TRUE(m.Simulator.Simuliere());
    // A fresh run rewrites the table from the top, so it is back to 12 rows.
    EXPECT_EQ(f.RowCount(), 12);
}

} // namespace
} // namespace vorlenz
