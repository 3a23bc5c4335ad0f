/*
 * Draws the diagram windows: a picture widget paints a canvas bitmap, and a form owns that bitmap,
 * a tDiagram drawing onto it and a recording that fills the diagram's graphs during a run. Each
 * derived constructor makes its own selection dialog and calls FormCreate, which shows the dialog,
 * binds the chosen names and initialises the diagram on the design-size bitmap. During a run,
 * InitWerte, HoleWerte and ExitWerte feed the recording, and a 200 ms timer redraws the growing
 * curves. The axis ranges live in XBereich and YBereich; Skaliere applies them, and Zeichnen1Click
 * does every redraw.
 */
#include "output/ui/GraphForm.h"

#include "output/ui/AuswahlDlg.h"
#include "output/ui/SkalierungDlg.h"
#include "output/Scale.h"
#include "platform/Messages.h"
#include "simulation/NumerikSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace vorlenz {

namespace {
// The design size of the window; the bitmap starts at it until the picture widget has its real
// size.
constexpr int EntwurfBreite = 446;
constexpr int EntwurfHoehe = 272;
} // namespace

TDiagrammBild::TDiagrammBild(platform::QtCanvas& bitmap, QWidget* parent) : QWidget(parent), Bitmap(bitmap)
{
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDiagrammBild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The white fill covers any area beyond the image, e.g. between a resize and the next redraw.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, Bitmap.Image());
}

void TDiagrammBild::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    emit GroesseGeaendert();
}

void TDiagrammBild::contextMenuEvent(QContextMenuEvent* e)
{
    emit Kontextmenu(e->globalPos());
}

TDiagrammForm::TDiagrammForm(const TAusgabeUmgebung& umgebung, std::int32_t kind, const QString& caption,
                             QWidget* parent)
    : QWidget(parent),
      Umgebung(umgebung),
      Bitmap(EntwurfBreite, EntwurfHoehe),
      Aufzeichnung(Diagram, umgebung.Liste, umgebung.Numerik)
{
    Diagram.Kind = kind;
    setWindowTitle(caption);
    resize(EntwurfBreite, EntwurfHoehe);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    // With a resizable widget the picture takes the scroll area's size, which FormResize then
    // gives to the bitmap and the diagram.
    Image = new TDiagrammBild(Bitmap, ScrollBox1);
    ScrollBox1->setWidget(Image);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox1);

    ErzeugeMenus();
    connect(Image, &TDiagrammBild::Kontextmenu, this, [this](const QPoint& p) { Kontextmenu->popup(p); });
    LiveAnzeige = new QTimer(this);
    LiveAnzeige->setInterval(200);
    connect(LiveAnzeige, &QTimer::timeout, this, &TDiagrammForm::ZeichneZwischenstand);
    // Registers the window as a receiver of run output; the destructor pairs this with Abmelden.
    Umgebung.Ausgabe.Anmelden(*this);
}

TDiagrammForm::~TDiagrammForm()
{
    Umgebung.Ausgabe.Abmelden(*this);
}

void TDiagrammForm::ErzeugeMenus()
{
    Graphik1 = new QMenu(QStringLiteral("&Graphik"), this);
    Zeichnen1 = Graphik1->addAction(QStringLiteral("&Zeichnen"));
    Copy1 = Graphik1->addAction(QStringLiteral("&Kopieren"));
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    BildSpeichern1 = Graphik1->addAction(QStringLiteral("Bild speichern..."));
    Graphik1->addSeparator();
    Skalierung2 = Graphik1->addAction(QStringLiteral("&Skalierung..."));
    connect(Skalierung2, &QAction::triggered, this, &TDiagrammForm::SkalierungClick);
    connect(Zeichnen1, &QAction::triggered, this, &TDiagrammForm::Zeichnen1Click);
    connect(Copy1, &QAction::triggered, this, &TDiagrammForm::Copy1Click);
    connect(BildSpeichern1, &QAction::triggered, this, &TDiagrammForm::BildSpeichernClick);
    // The shortcut reaches only the active window's action: the frame's menu bar holds the menu
    // of the active child alone, so several open diagrams never compete for Ctrl+C.

    Skalierung1 = new QMenu(QStringLiteral("&Skalierung"), this);
    xAutoskalierung1 = Skalierung1->addAction(QStringLiteral("&x-Autoskalierung"));
    yAutoskalierung1 = Skalierung1->addAction(QStringLiteral("&y-Autoskalierung"));
    Autoskalierung1 = Skalierung1->addAction(QStringLiteral("xy-&Autoskalierung"));
    Skalierung1->addSeparator();
    xlog1 = Skalierung1->addAction(QStringLiteral("&x-logarithmisch"));
    ylog1 = Skalierung1->addAction(QStringLiteral("&y-logarithmisch"));
    Skalierung1->addSeparator();
    xlog1->setCheckable(true);
    ylog1->setCheckable(true);
    // The scaling menu is merged but hidden; its commands reach the user through the context menu
    // and "Skalierung...".
    Skalierung1->menuAction()->setVisible(false);
    connect(xAutoskalierung1, &QAction::triggered, this, &TDiagrammForm::xAutoskalierung1Click);
    connect(yAutoskalierung1, &QAction::triggered, this, &TDiagrammForm::yAutoskalierung1Click);
    connect(Autoskalierung1, &QAction::triggered, this, &TDiagrammForm::Autoskalierung1Click);
    connect(xlog1, &QAction::triggered, this, &TDiagrammForm::xlog1Click);
    connect(ylog1, &QAction::triggered, this, &TDiagrammForm::ylog1Click);

    // The right mouse button offers the scaling where the user looks.
    Kontextmenu = new QMenu(this);
    Kontextmenu->addAction(Skalierung2);
    Kontextmenu->addAction(Autoskalierung1);
    Kontextmenu->addSeparator();
    Kontextmenu->addAction(xlog1);
    Kontextmenu->addAction(ylog1);
    Kontextmenu->addSeparator();
    Kontextmenu->addAction(Zeichnen1);
    Kontextmenu->addAction(Copy1);
}

platform::Druckvorlage TDiagrammForm::Druckinhalt()
{
    return {windowTitle(), Bild()};
}

std::vector<platform::GruppenMenu> TDiagrammForm::MergedMenuList() const
{
    return {{GraphikGruppe, Graphik1}, {SkalierungGruppe, Skalierung1}};
}

void TDiagrammForm::FormCreate(TDiagrammAuswahlDlg* dialog)
{
    SelectionDlg = dialog;
    // An exception while the dialog runs is reported, and the diagram below is still set up with
    // the names taken so far.
    try {
        if (SelectionDlg) {
            if (Umgebung.Zeige(*SelectionDlg) == QDialog::Accepted) {
                for (const std::string& name : SelectionDlg->ZielNamen())
                    Aufzeichnung.SelectedNames.push_back(name);
                // Binding ties the chosen names to the model's objects, so InitWerte can later
                // follow renames.
                Bindung.Bind(Aufzeichnung.SelectedNames, Umgebung.Liste);
            } else {
                DialogAbgebrochen = true;
                // FormCreate runs inside the derived constructor, so the close waits for the event
                // loop, after construction has finished.
                QTimer::singleShot(0, this, &TDiagrammForm::SchliesseNachAbbruch);
            }
        }
    } catch (const std::exception&) {
        Umgebung.Meldungen.MessageDlg(AusgabeText::DialogFehler, platform::TMsgDlgType::mtError, platform::mbOK);
    }

    // The diagram is initialised at design size; the real size follows from FormResize when the
    // window is shown.
    Bitmap.SetSize(EntwurfBreite, EntwurfHoehe);
    Bitmap.Clear(platform::clWhite);
    Diagram.Init(Bitmap, Bitmap.Width(), Bitmap.Height(), Diagram.Kind);
    SetzeAnfangsbereich();
    xlog1->setChecked(Diagram.XLog);
    ylog1->setChecked(Diagram.YLog);
    // The resize connection is made only after Init, so no FormResize reaches a diagram that is
    // not yet initialised.
    connect(Image, &TDiagrammBild::GroesseGeaendert, this, &TDiagrammForm::FormResize);
}

void TDiagrammForm::SchliesseNachAbbruch()
{
    // Inside an MDI area the frame is closed rather than the form, so no empty frame remains; a
    // free window closes itself and is deleted later.
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        rahmen->close();
        return;
    }
    close();
    deleteLater();
}

void TDiagrammForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The smallest window keeps room for axes and labels; the frame's outer size counts.
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget()))
        rahmen->setMinimumSize(MinBreite, MinHoehe);
    else
        setMinimumSize(MinBreite, MinHoehe);
    // Showing the window sizes the bitmap to the picture and draws the first time.
    FormResize();
}

void TDiagrammForm::FormResize()
{
    // Width and height are at least 1, so the bitmap and diagram never get a zero size, e.g. while
    // the picture is collapsed.
    const int breite = std::max(Image->width(), 1);
    const int hoehe = std::max(Image->height(), 1);
    Bitmap.SetSize(breite, hoehe);
    Bitmap.Clear(platform::clWhite);
    Diagram.SetSize(breite, hoehe);
    Zeichnen1Click();
}

void TDiagrammForm::Zeichnen1Click()
{
    // The title comes from the model's file name when a name source is set; otherwise the diagram
    // draws an empty title.
    Diagram.Draw(Umgebung.Dateiname ? ModellTitel(Umgebung.Dateiname()) : std::string());
    Image->update();
}

void TDiagrammForm::Copy1Click()
{
    QApplication::clipboard()->setImage(Bitmap.Image());
}

bool TDiagrammForm::SpeichereBild(const QString& pfad)
{
    QSaveFile datei(pfad);
    // QSaveFile replaces the target only on commit, so a failed save leaves an existing file as it
    // was; a failure in any of the three steps gives the same message.
    if (!datei.open(QIODevice::WriteOnly) || !Bitmap.Image().save(&datei, "PNG") || !datei.commit()) {
        Umgebung.Meldungen.MessageDlg(AusgabeText::Schreibfehler, platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    }
    return true;
}

void TDiagrammForm::BildSpeichernClick()
{
    QString pfad = QFileDialog::getSaveFileName(this, QStringLiteral("Bild speichern"), QString(),
                                                QStringLiteral("PNG-Bild (*.png)"));
    if (pfad.isEmpty())
        return;
    // A name without a suffix gets ".png"; a name with another suffix is kept, and the content is
    // still PNG.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".png");
    SpeichereBild(pfad);
}

void TDiagrammForm::Skaliere()
{
    ApplyAxisRanges(Diagram, XBereich, YBereich);
}

void TDiagrammForm::xAutoskalierung1Click()
{
    // The mode is set to Automatic so that later calls to Skaliere keep the axis automatic instead
    // of restoring an older fixed range.
    XBereich.Mode = AxisMode::Automatic;
    Diagram.AutoScaleX();
    Zeichnen1Click();
}

void TDiagrammForm::yAutoskalierung1Click()
{
    YBereich.Mode = AxisMode::Automatic;
    Diagram.AutoScaleY();
    Zeichnen1Click();
}

void TDiagrammForm::Autoskalierung1Click()
{
    XBereich.Mode = YBereich.Mode = AxisMode::Automatic;
    Diagram.AutoScale();
    Zeichnen1Click();
}

void TDiagrammForm::xlog1Click()
{
    // The other axis keeps its log state; the stored ranges are then applied again to the changed
    // axis type.
    Diagram.SetLog(xlog1->isChecked(), Diagram.YLog);
    Skaliere();
    Zeichnen1Click();
}

void TDiagrammForm::ylog1Click()
{
    Diagram.SetLog(Diagram.XLog, ylog1->isChecked());
    Skaliere();
    Zeichnen1Click();
}

void TDiagrammForm::SkalierungClick()
{
    TSkalierungDlg dlg(Umgebung.Meldungen, this);
    // An automatic axis proposes the range it shows now.
    const auto vorschlag = [](const AxisRange& b, double lo, double hi) {
        // A fixed axis keeps its range; an automatic one proposes what the diagram shows now, e.g.
        // x from 0 to 10, still marked Automatic.
        return b.Mode == AxisMode::Fixed ? b : AxisRange{AxisMode::Automatic, lo, hi};
    };
    dlg.Setze({vorschlag(XBereich, Diagram.XMin, Diagram.XMax), Diagram.XLog},
              {vorschlag(YBereich, Diagram.YMin, Diagram.YMax), Diagram.YLog});
    if (Umgebung.Zeige(dlg) != QDialog::Accepted)
        return;
    UebernimmSkalierung(dlg.X().Bereich, dlg.X().Log, dlg.Y().Bereich, dlg.Y().Log);
}

void TDiagrammForm::UebernimmSkalierung(const AxisRange& x, bool xLog, const AxisRange& y, bool yLog)
{
    XBereich = x;
    YBereich = y;
    Diagram.SetLog(xLog, yLog);
    xlog1->setChecked(xLog);
    ylog1->setChecked(yLog);
    Skaliere();
    Zeichnen1Click();
}

void TDiagrammForm::BehalteLauf()
{
    // Closing off the recording first puts its last points into the graphs before they are copied
    // as the kept run.
    Aufzeichnung.Abschliessen();
    Diagram.KeptGraphs = Diagram.Graphs;
    Zeichnen1Click();
}

void TDiagrammForm::EntferneLauf()
{
    // After the kept curves are dropped, the stored ranges are applied again to the current run
    // alone.
    Diagram.KeptGraphs = {};
    Skaliere();
    Zeichnen1Click();
}

void TDiagrammForm::InitWerte(std::int32_t anzahlZeitpunkte)
{
    // A variable renamed since the selection keeps its curve.
    Bindung.Follow(Aufzeichnung.SelectedNames, Umgebung.Liste);
    Aufzeichnung.InitWerte(SelectionDlg ? SelectionDlg->Farben() : StandardKurvenfarben, anzahlZeitpunkte);
    // Reset so that the first timer tick compares against zero points.
    LivePunkte = 0;
}

void TDiagrammForm::HoleWerte(double)
{
    Aufzeichnung.HoleWerte();
    // The first recorded step starts the live timer; later steps leave it running.
    if (!LiveAnzeige->isActive())
        LiveAnzeige->start();
}

void TDiagrammForm::ZeichneZwischenstand()
{
    // Points are summed over all graphs on each tick; an equal sum on two ticks (e.g. 120 and then
    // 120) means nothing arrived for 200 ms.
    std::size_t punkte = 0;
    for (const tGraph& g : Diagram.Graphs)
        punkte += g.Count();
    if (punkte == LivePunkte) {
        // Nothing new: the run has ended (or waits); what is still open in the groups is shown.
        LiveAnzeige->stop();
        Aufzeichnung.Abschliessen();
    }
    LivePunkte = punkte;
    // Nothing is scaled or drawn while the first graph is still empty.
    if (Diagram.Graphs[0].IsEmpty())
        return;
    // A time axis spans the whole run from the start, so the curves grow into it.
    AxisRange x = XBereich;
    const double start = Umgebung.Numerik.Startzeit;
    const double ende = Umgebung.Numerik.Endzeit;
    // Only a time diagram (Kind 1) with an automatic linear x axis and a start before the end is
    // fixed to the run's span, e.g. 0 to 10; only the copy changes, so XBereich stays automatic.
    if (Diagram.Kind == 1 && x.Mode == AxisMode::Automatic && !Diagram.XLog && start < ende)
        x = AxisRange{AxisMode::Fixed, start, ende};
    ApplyAxisRanges(Diagram, x, YBereich);
    Zeichnen1Click();
}

void TDiagrammForm::ExitWerte(double, double)
{
    // The timer stops first, so no tick draws during the final recording and scaling.
    LiveAnzeige->stop();
    Aufzeichnung.ExitWerte();
    Skaliere();
    Zeichnen1Click();
}

// ---- the two windows ----

TGraphForm::TGraphForm(const TAusgabeUmgebung& umgebung, QWidget* parent)
    : TDiagrammForm(umgebung, 1, QStringLiteral("Zeitdiagramm"), parent)
{
    // If creating the dialog fails, it stays null and FormCreate sets up the diagram without
    // names.
    TDiagrammAuswahlDlg* dialog = nullptr;
    try {
        dialog = new TZeitkurveDlg(Umgebung.Liste, Umgebung.Meldungen, this);
    } catch (const std::exception&) {
        Umgebung.Meldungen.MessageDlg(AusgabeText::DialogFehler, platform::TMsgDlgType::mtError, platform::mbOK);
    }
    FormCreate(dialog);
}

void TGraphForm::SetzeAnfangsbereich()
{
    // The time diagram opens on the span from the run's start time to its end time.
    Diagram.SetRangeAndSteps(Umgebung.Numerik.Startzeit, 0.02, Umgebung.Numerik.Endzeit, 20);
}

TPhaseForm::TPhaseForm(const TAusgabeUmgebung& umgebung, QWidget* parent)
    : TDiagrammForm(umgebung, 2, QStringLiteral("Phasendiagramm"), parent)
{
    TDiagrammAuswahlDlg* dialog = nullptr;
    try {
        dialog = new TPhasenAuswahl(Umgebung.Liste, Umgebung.Meldungen, this);
    } catch (const std::exception&) {
        Umgebung.Meldungen.MessageDlg(AusgabeText::DialogFehler, platform::TMsgDlgType::mtError, platform::mbOK);
    }
    FormCreate(dialog);
}

} // namespace vorlenz
