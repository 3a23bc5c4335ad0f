// The time and phase diagram windows: recorded time points, colours and names from the dialog,
// the trajectory, Cancel, the minimum size, the merged menus, copy and save; and the dialogs'
// pages and close check as the user meets them.

#include "output/ui/GraphForm.h"

#include "tests/output_ui/AusgabeFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace vorlenz {
namespace {

using testing::TAusgabeModell;

// Collects the X values of a curve's points in their stored order, so a whole recorded time axis
// can be compared with one vector equality.
std::vector<double> Xe(const tGraph& g)
{
    std::vector<double> x;
    for (const tDbPoint& p : g.Points())
        x.push_back(p.X);
    return x;
}

// Each test gets a fresh model from the fixture, with stock B starting at 100, outflow Ab = B *
// 0,1 and parameter A = 1234,567.
class GraphFormTest : public ::testing::Test {
protected:
    TAusgabeModell M;

    // The dialog answer must be set before construction, because the window asks for its selection
    // when it is first shown; show() is what brings that dialog up.
    template <class Form>
    std::unique_ptr<Form> Fenster(std::vector<std::string> namen)
    {
        M.Antwort = TAusgabeModell::Waehle(std::move(namen));
        auto f = std::make_unique<Form>(M.Umgebung());
        f->show();
        return f;
    }
};

TEST_F(GraphFormTest, JederZweiteZeitpunktWirdAufgezeichnet)
{
    struct Fall {
        double ende;
        std::vector<double> zeiten;
    };
    // Only every second time point is kept, so the run ending at 10 records 0 to 10 in steps of 2,
    // while the run ending at 9 stops at 8 because 9 is not a recorded point.
    const Fall faelle[] = {{10, {0, 2, 4, 6, 8, 10}}, {9, {0, 2, 4, 6, 8}}};
    // One window serves both runs, so the second case also checks that a new run replaces the
    // curves instead of appending to them.
    auto f = Fenster<TGraphForm>({"B", "A"});
    for (const Fall& fall : faelle) {
        M.Zeiten(0, fall.ende, 1, true);
        ASSERT_TRUE(M.Simulator.Simuliere());
        EXPECT_EQ(Xe(f->Diagram.Graph(1)), fall.zeiten) << fall.ende;
        EXPECT_EQ(Xe(f->Diagram.Graph(2)), fall.zeiten) << fall.ende;
        // Only two names were chosen, so the third curve slot stays empty and unnamed.
        EXPECT_TRUE(f->Diagram.Graph(3).IsEmpty());
        EXPECT_EQ(f->RecordInterval(), 2);
    }
    // Point 1 is time 2, because every second point is recorded; with step 1, B goes 100, then 90,
    // then 81.
    EXPECT_DOUBLE_EQ(f->Diagram.Graph(1).GetPoint(1).Y, 81);
    EXPECT_DOUBLE_EQ(f->Diagram.Graph(2).GetPoint(0).Y, 1234.567);
    EXPECT_EQ(f->Diagram.Graph(1).Name, "B");
    EXPECT_EQ(f->Diagram.Graph(2).Name, "A");
    EXPECT_EQ(f->Diagram.Graph(3).Name, "");
}

TEST_F(GraphFormTest, AnfangsbereichVorDemErstenLauf)
{
    // A start time of 5 shows up directly as the time axis range before any run has happened.
    M.Zeiten(5, 40, 1, true);
    auto z = Fenster<TGraphForm>({"B"});
    EXPECT_EQ(z->windowTitle(), "Zeitdiagramm");
    EXPECT_EQ(z->Diagram.Kind, 1);
    EXPECT_DOUBLE_EQ(z->Diagram.XMin, 5);
    EXPECT_DOUBLE_EQ(z->Diagram.XMax, 40);
    EXPECT_DOUBLE_EQ(z->Diagram.YMin, 0.02);
    EXPECT_DOUBLE_EQ(z->Diagram.YMax, 20);
    // A second window built on the same model gets its own answer, with two names as the phase
    // diagram needs.
    auto p = Fenster<TPhaseForm>({"B", "Ab"});
    EXPECT_EQ(p->windowTitle(), "Phasendiagramm");
    EXPECT_EQ(p->Diagram.Kind, 2);
    EXPECT_DOUBLE_EQ(p->Diagram.XMin, -1);
    EXPECT_DOUBLE_EQ(p->Diagram.XMax, 50);
    EXPECT_FALSE(z->xlog1->isChecked());
    EXPECT_FALSE(z->ylog1->isChecked());
}

TEST_F(GraphFormTest, FarbenKommenAusDemDialog)
{
    // The answer first checks the dialog's default colours, then changes the first curve's colour,
    // and then selects B through the shared helper.
    M.Antwort = [](QDialog& d) {
        auto& dlg = dynamic_cast<TZeitkurveDlg&>(d);
        EXPECT_EQ(dlg.Farben(), StandardKurvenfarben);
        dlg.SetzeFarbe(1, platform::clBlue);
        return TAusgabeModell::Waehle({"B"})(d);
    };
    TGraphForm f(M.Umgebung());
    f.show();
    ASSERT_TRUE(M.Simulator.Simuliere());
    // Curve 1 takes the changed colour, and the remaining slots keep the standard colours in their
    // order.
    EXPECT_EQ(f.Diagram.Graph(1).Color, platform::clBlue);
    EXPECT_EQ(f.Diagram.Graph(2).Color, platform::clRed);
    EXPECT_EQ(f.Diagram.Graph(3).Color, platform::clNavy);
    EXPECT_EQ(f.Diagram.Graph(4).Color, platform::clGreen);
    // A later change of the colour box shows at the next run.
    f.SelectionDlg->SetzeFarbe(1, platform::clPurple);
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f.Diagram.Graph(1).Color, platform::clPurple);
}

TEST_F(GraphFormTest, UmbenannteVariableBehaeltIhreKurve)
{
    auto f = Fenster<TGraphForm>({"A", "B"});
    // The curve follows the object rather than its name, so renaming A before the run still fills
    // curve 1 and shows the new name.
    M.A->Name = "a";
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Diagram.Graph(1).Name, "a");
    // The default run from 0 to 10 with every second point recorded gives 6 points for each curve.
    EXPECT_EQ(f->Diagram.Graph(1).Points().size(), 6u);
    EXPECT_EQ(f->Diagram.Graph(2).Points().size(), 6u);
}

TEST_F(GraphFormTest, PhasendiagrammZeichnetDieTrajektorie)
{
    M.Zeiten(0, 100, 1, true);
    auto f = Fenster<TPhaseForm>({"B", "Ab"});
    ASSERT_EQ(f->SelectedNames(), (std::vector<std::string>{"B", "Ab"}));
    ASSERT_TRUE(M.Simulator.Simuliere());
    const tGraph& kurve = f->Diagram.Graph(1);
    // A run from 0 to 100 recording every second point gives 51 points; each point pairs B on X
    // with Ab on Y.
    ASSERT_EQ(kurve.Count(), 51u);
    EXPECT_DOUBLE_EQ(kurve.GetPoint(0).X, 100);
    // At time 0, B is 100 and Ab is 100 * 0,1 = 10; at time 2, B is 81.
    EXPECT_DOUBLE_EQ(kurve.GetPoint(0).Y, 10);
    EXPECT_DOUBLE_EQ(kurve.GetPoint(1).X, 81);
    // A phase diagram draws a single trajectory, so the second slot only carries the second name,
    // for the axis.
    EXPECT_TRUE(f->Diagram.Graph(2).IsEmpty());
    EXPECT_EQ(f->Diagram.Graph(1).Name, "B");
    EXPECT_EQ(f->Diagram.Graph(2).Name, "Ab");
    // A renamed variable keeps its axis.
    M.Ab->Name = "Abfluss";
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Diagram.Graph(2).Name, "Abfluss");
    EXPECT_EQ(f->Diagram.Graph(1).Count(), 51u);
}

TEST_F(GraphFormTest, AbbruchSchliesstOhneMeldungUndZeichnetNichtsAuf)
{
    // The selection dialog is rejected, which cancels the window.
    M.Antwort = [](QDialog&) { return int(QDialog::Rejected); };
    QMdiArea bereich;
    QPointer<TPhaseForm> f = new TPhaseForm(M.Umgebung());
    QPointer<QMdiSubWindow> rahmen = bereich.addSubWindow(f);
    // Delete-on-close lets the cancelled window remove its frame; the QPointers let the test see
    // that deletion without touching freed memory.
    rahmen->setAttribute(Qt::WA_DeleteOnClose);
    bereich.show();
    rahmen->show();
    EXPECT_TRUE(f->Abgebrochen());
    // A run started after the cancel must still not record anything into the cancelled window.
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_TRUE(f->Diagram.Graph(1).IsEmpty());
    // Deferred deletes are posted from event handling, so several rounds of processing and
    // flushing are needed before both pointers become null.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(rahmen.isNull());
    EXPECT_TRUE(M.Meldungen.Shown.empty());
    // One output entry is left once the cancelled window is gone, and no message was shown on the
    // way.
    EXPECT_EQ(M.Ausgabe.Alle().size(), 1u);
}

TEST_F(GraphFormTest, FensterBleibtMindestens300Mal200GrossUndZeichntPassend)
{
    M.Antwort = TAusgabeModell::Waehle({"B"});
    QMdiArea bereich;
    bereich.resize(900, 700);
    auto* f = new TGraphForm(M.Umgebung());
    QMdiSubWindow* rahmen = bereich.addSubWindow(f);
    bereich.show();
    rahmen->show();
    ASSERT_TRUE(M.Simulator.Simuliere());
    // Shrinking the frame to 100 by 80 is clamped to the 300 by 200 minimum, and the drawn picture
    // keeps the size of the image widget.
    rahmen->resize(100, 80);
    QApplication::processEvents();
    EXPECT_EQ(rahmen->width(), 300);
    EXPECT_EQ(rahmen->height(), 200);
    EXPECT_EQ(f->Bild().size(), f->Image->size());
    EXPECT_EQ(f->Diagram.Width, f->Image->width());
    // After growing the frame, the diagram's size follows the image widget, so the picture is
    // redrawn at the new size instead of being stretched.
    rahmen->resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(f->Bild().size(), f->Image->size());
    EXPECT_EQ(f->Diagram.Height, f->Image->height());
}

TEST_F(GraphFormTest, MenusKopierenUndSpeichern)
{
    auto f = Fenster<TGraphForm>({"B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    const auto menus = f->MergedMenuList();
    // The two merged menus carry group numbers that must fall between the host's Ausgabe group (2)
    // and Fenster group (8), as the menu-order test below sets them.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].Menu->title(), "&Graphik");
    EXPECT_GT(menus[0].Gruppe, 2);
    EXPECT_LT(menus[1].Gruppe, 8);
    EXPECT_FALSE(f->Skalierung1->menuAction()->isVisible());
    EXPECT_EQ(f->Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QStringList texte;
    for (QAction* a : f->Graphik1->actions())
        texte << a->text();
    // The empty text stands for the separator before the scaling entry, whose own top-level menu
    // action stays hidden.
    EXPECT_EQ(texte, (QStringList{"&Zeichnen", "&Kopieren", "Bild speichern...", "", "&Skalierung..."}));

    f->Copy1Click();
    // Both images are converted to RGB32, so a difference in pixel format between the clipboard
    // and the window's picture does not fail the comparison.
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              f->Bild().convertToFormat(QImage::Format_RGB32));

    QTemporaryDir dir;
    ASSERT_TRUE(f->SpeichereBild(dir.filePath("bild.png")));
    QImage gelesen(dir.filePath("bild.png"));
    EXPECT_EQ(gelesen.convertToFormat(QImage::Format_RGB32), f->Bild().convertToFormat(QImage::Format_RGB32));

    // The logarithmic x action toggles the diagram's XLog flag, and a second trigger turns it off
    // again.
    f->xlog1->trigger();
    EXPECT_TRUE(f->Diagram.XLog);
    f->xlog1->trigger();
    EXPECT_FALSE(f->Diagram.XLog);
}

TEST_F(GraphFormTest, GraphikMenuStehtZwischenAusgabeUndFenster)
{
    QMainWindow haupt;
    auto* bereich = new QMdiArea;
    haupt.setCentralWidget(bereich);
    QMenu datei(QStringLiteral("&Datei"));
    QMenu ausgabe(QStringLiteral("&Ausgabe"));
    QMenu fenster(QStringLiteral("&Fenster"));
    platform::MenuMerge merge(*haupt.menuBar());
    // Host menus are placed at groups 0, 2 and 8; the form's menus must slot in between by their
    // own group numbers.
    merge.SetzeEigeneMenus({{0, &datei}, {2, &ausgabe}, {8, &fenster}});
    // The merge follows the MDI area's active subwindow, so the form's menus appear only while its
    // frame is active.
    merge.FolgeAktivemFenster(*bereich);
    M.Antwort = TAusgabeModell::Waehle({"B"});
    auto* f = new TPhaseForm(M.Umgebung());
    QMdiSubWindow* rahmen = bereich->addSubWindow(f);
    haupt.show();
    rahmen->show();
    bereich->setActiveSubWindow(rahmen);
    auto sichtbar = [&haupt] {
        QStringList titel;
        for (QAction* a : haupt.menuBar()->actions())
            if (a->isVisible())
                titel << a->text();
        return titel;
    };
    EXPECT_EQ(sichtbar(), (QStringList{"&Datei", "&Ausgabe", "&Graphik", "&Fenster"}));
    // Closing the active frame takes the form's Graphik menu off the menu bar again, leaving only
    // the host's three menus.
    rahmen->close();
    QApplication::processEvents();
    EXPECT_EQ(sichtbar(), (QStringList{"&Datei", "&Ausgabe", "&Fenster"}));
}

// ---- the dialogs as shown ----

TEST_F(GraphFormTest, DialogeMitIhrenSeitenUndVoreinstellungen)
{
    TZeitkurveDlg z(M.Liste, M.Meldungen);
    TPhasenAuswahl p(M.Liste, M.Meldungen);
    TTabelleDlg t(M.Liste, M.Meldungen);
    EXPECT_EQ(z.windowTitle(), "Zeitdiagramm");
    EXPECT_EQ(p.windowTitle(), "Variablenauswahl");
    // Each of the three dialog kinds is checked for its title, its tab pages and its defaults
    // before it is shown.
    EXPECT_EQ(t.windowTitle(), "Mehrseitiger Dialog");
    auto seiten = [](const TAuswahlDlg& d) {
        QStringList s;
        for (int i = 0; i < d.PageControl1->count(); ++i)
            s << d.PageControl1->tabText(i);
        return s;
    };
    EXPECT_EQ(seiten(z), (QStringList{"Variablen", "Schaubild", "Achsenkreuz"}));
    EXPECT_EQ(seiten(p), (QStringList{"Variablen", "Schaubild", "Achsenkreuz"}));
    EXPECT_EQ(seiten(t), (QStringList{"Variablen", "Darstellen"}));
    EXPECT_EQ(p.Farben(), StandardKurvenfarben);
    // The table dialog's decimals spin box starts at 2 within 0..10, which is the same range the
    // table keeps for decimals.
    EXPECT_EQ(t.SpinEdit1->value(), 2);
    EXPECT_EQ(t.SpinEdit1->minimum(), 0);
    EXPECT_EQ(t.SpinEdit1->maximum(), 10);
    // Of the scaling radio buttons, index 2 starts checked, and 1 and 3 start disabled.
    EXPECT_TRUE(z.Skalierung[2]->isChecked());
    EXPECT_FALSE(z.Skalierung[1]->isEnabled());
    EXPECT_FALSE(z.Skalierung[3]->isEnabled());

    // Showing fills the source: stocks first; "<" and "<<" start disabled.
    z.show();
    // The model has three objects, B, Ab and A, and all of them appear in the source list with the
    // stock first and preselected.
    ASSERT_EQ(z.SrcList->count(), 3);
    EXPECT_EQ(z.SrcList->item(0)->text(), "B");
    EXPECT_TRUE(z.SrcList->item(0)->isSelected());
    EXPECT_TRUE(z.IncludeBtn->isEnabled());
    EXPECT_TRUE(z.IncAllBtn->isEnabled());
    EXPECT_FALSE(z.ExcludeBtn->isEnabled());
    // Moving all names empties the source, so include is disabled and remove-all is enabled; OK is
    // accepted because the time diagram puts no count rule on its selection.
    z.IncAllBtn->click();
    EXPECT_EQ(z.DstList->count(), 3);
    EXPECT_FALSE(z.IncludeBtn->isEnabled());
    EXPECT_TRUE(z.ExAllBtn->isEnabled());
    z.OKBtn->click();
    EXPECT_EQ(z.result(), QDialog::Accepted);
}

TEST_F(GraphFormTest, PhasendialogBleibtMitEinemNamenOffen)
{
    TPhasenAuswahl p(M.Liste, M.Meldungen);
    p.show();
    // Only the preselected first name is moved, so the phase dialog's check for exactly two names
    // refuses OK.
    p.IncludeBtn->click();
    p.OKBtn->click();
    // The refused OK keeps the dialog visible, shows exactly one message and leaves the
    // destination as it was; only Cancel closes it.
    EXPECT_TRUE(p.isVisible());
    ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
    EXPECT_EQ(M.Meldungen.Shown[0].Text, "Für Phasendiagramme müssen genau 2 Parameter ausgewählt werden!");
    EXPECT_EQ(p.DstList->count(), 1);
    p.CancelBtn->click();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.result(), QDialog::Rejected);
}

} // namespace
} // namespace vorlenz

namespace vorlenz {
namespace {

// While a long run goes on the curve already holds points and can be drawn; the recorded points
// stay bounded; a stopped run keeps its curve and is scaled to it.
TEST_F(GraphFormTest, KurveWaechstWaehrendDesLaufsUndBleibtBeschraenkt)
{
    // The end time of 999999 is far beyond the point where the callback stops the run, so XMax is
    // set by the recorded curve rather than by the model's end time.
    M.Zeiten(0, 999999, 1, true);
    auto f = Fenster<TGraphForm>({"B"});
    std::size_t waehrend = 0;
    int fragen = 0;
    // The callback is asked repeatedly during the run; on its 4000th call it records the curve's
    // current count, draws the interim picture and returns true, which ends the run early.
    const bool fertig = M.Simulator.Simuliere({}, [&] {
        if (++fragen == 4000) { // some 256 000 steps in
            waehrend = f->Diagram.Graphs[0].Count();
            f->ZeichneZwischenstand();
            return true;
        }
        return false;
    });
    // A run stopped this way still counts as completed.
    EXPECT_TRUE(fertig);
    EXPECT_GT(waehrend, 100u);
    // However many steps pass, the recorded points stay within four times the recording's column
    // limit.
    EXPECT_LE(f->Diagram.Graphs[0].Count(), 4 * TDiagrammAufzeichnung::MaxSpalten);
    EXPECT_EQ(f->Diagram.XMin, 0);
    // The time axis is scaled to the stopped curve, whose end lies just below 256000, and not to
    // the planned end of 999999.
    EXPECT_LT(f->Diagram.XMax, 256000);
    EXPECT_GT(f->Diagram.XMax, 255000);
}

// The scaling dialog's choice: a fixed y range and a logarithmic x axis hold for the next run.
TEST_F(GraphFormTest, SkalierungBleibtFuerDenNaechstenLauf)
{
    auto f = Fenster<TGraphForm>({"B"});
    // The x axis stays automatic and the y range is fixed at -50..150; the two false flags leave
    // both axes linear.
    f->UebernimmSkalierung({AxisMode::Automatic, 0, 0}, false, {AxisMode::Fixed, -50, 150}, false);
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Diagram.YMin, -50);
    EXPECT_EQ(f->Diagram.YMax, 150);
    // The x axis is still scaled automatically to the run's end at 10.
    EXPECT_EQ(f->Diagram.XMax, 10);
    // Switching back to automatic scaling sizes y to the data: the maximum of 100 rounded up on
    // its leading digit gives 200, and the next run keeps it.
    f->Autoskalierung1Click();
    EXPECT_EQ(f->Diagram.YMax, 200); // 100 rounded up on one digit
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(f->Diagram.YMax, 200);
}

// "Lauf behalten": the kept curve stays when the next run changes, drawn dashed in its colour.
TEST_F(GraphFormTest, BehaltenerLaufBleibtGestricheltStehen)
{
    auto f = Fenster<TGraphForm>({"B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    // The kept copy is taken from the finished run, before B's start is changed to 50 for the next
    // run.
    f->BehalteLauf();
    M.B->Gleichung = "50";
    ASSERT_TRUE(M.Simulator.Simuliere());
    ASSERT_EQ(f->Diagram.KeptGraphs[0].Count(), f->Diagram.Graphs[0].Count());
    EXPECT_EQ(f->Diagram.KeptGraphs[0].GetPoint(0).Y, 100);
    // The kept curve starts at 100 and the new one at 50, and both have the same number of points
    // because the time range did not change.
    EXPECT_EQ(f->Diagram.Graphs[0].GetPoint(0).Y, 50);
    EXPECT_EQ(f->Diagram.YMax, 200); // scaled to both runs: 100 rounded up
    f->EntferneLauf();
    EXPECT_TRUE(f->Diagram.KeptGraphs[0].IsEmpty());
    // Without the kept run only the curve starting at 50 remains, and 50 rounded up on its leading
    // digit gives 60.
    EXPECT_EQ(f->Diagram.YMax, 60);
}

// "Weiterrechnen": time points after the run's end extend the curves, and the time axis takes
// them in.
TEST_F(GraphFormTest, MoreTimePointsAfterTheEndExtendTheCurves)
{
    M.Zeiten(0, 10, 1, true);
    auto f = Fenster<TGraphForm>({"B"});
    ASSERT_TRUE(M.Simulator.Simuliere());
    const std::vector<double> vorher = Xe(f->Diagram.Graph(1));
    ASSERT_EQ(vorher.back(), 10);
    for (int t = 11; t <= 20; ++t)
        f->HoleWerte(t);
    f->ExitWerte(0, 100);
    const std::vector<double> nachher = Xe(f->Diagram.Graph(1));
    ASSERT_GT(nachher.size(), vorher.size());
    // The earlier points must stay unchanged as the first part of the extended curve, and the last
    // recorded point is 20.
    EXPECT_TRUE(std::equal(vorher.begin(), vorher.end(), nachher.begin()));
    EXPECT_EQ(nachher.back(), 20);
    EXPECT_GE(f->Diagram.XMax, 20);
}

} // namespace
} // namespace vorlenz
