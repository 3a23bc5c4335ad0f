#pragma once
// The diagram windows: TGraphForm plots up to four variables against time, TPhaseForm one variable
// against another. Both choose their variables with their own dialog when created, record every
// second time point of a run, scale and draw when the run ends, and bring the menu "&Graphik"
// (draw, copy, save picture) and the hidden menu "&Skalierung" into the main window's menu bar.

#include "output/AxisRange.h"
#include "output/Diagram.h"
#include "output/DiagrammAufzeichnung.h"
#include "output/NameBinding.h"
#include "output/ui/AusgabeUmgebung.h"
#include "platform/qt/Drucken.h"
#include "platform/qt/MenuMerge.h"
#include "platform/qt/QtCanvas.h"
#include "simulation/Ausgabe.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QTimer;

namespace vorlenz {

class TDiagrammAuswahlDlg;

// The picture of a diagram window: shows the bitmap the diagram draws on.
class TDiagrammBild : public QWidget {
    Q_OBJECT
public:
    TDiagrammBild(platform::QtCanvas& bitmap, QWidget* parent);

signals:
    void GroesseGeaendert();
    void Kontextmenu(const QPoint& global);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    platform::QtCanvas& Bitmap;
};

class TDiagrammForm : public QWidget,
                      public TAusgabeFenster,
                      public RunComparison,
                      public platform::MergedMenus,
                      public platform::Druckbar {
    Q_OBJECT
public:
    static constexpr int MinBreite = 300;
    static constexpr int MinHoehe = 200;
    // Group indices in the frame's menu bar: after "&Ausgabe" (2), before "&Fenster" (8).
    static constexpr int GraphikGruppe = 3;
    static constexpr int SkalierungGruppe = 4;

    ~TDiagrammForm() override;

    // ---- output window protocol ----
    void InitWerte(std::int32_t anzahlZeitpunkte) override;
    void HoleWerte(double zeit) override;
    void ExitWerte(double minimum, double maximum) override;

    std::vector<platform::GruppenMenu> MergedMenuList() const override;
    // The picture as last drawn, under the window's title.
    platform::Druckvorlage Druckinhalt() override;

    // ---- commands ----
    void Zeichnen1Click();
    // The picture as last drawn goes to the clipboard as a bitmap.
    void Copy1Click();
    // Asks for a file and saves the picture as PNG.
    void BildSpeichernClick();
    bool SpeichereBild(const QString& pfad);
    void xAutoskalierung1Click();
    void yAutoskalierung1Click();
    void Autoskalierung1Click();
    void xlog1Click();
    void ylog1Click();
    // "Skalierung...": automatic or fixed ranges, linear or logarithmic axes.
    void SkalierungClick();
    // Takes the choice of a scaling dialog that was closed with OK, scales and draws.
    void UebernimmSkalierung(const AxisRange& x, bool xLog, const AxisRange& y, bool yLog);
    void BehalteLauf() override;
    void EntferneLauf() override;
    // Scales to what the running run has recorded so far and draws it.
    void ZeichneZwischenstand();

    bool Abgebrochen() const { return DialogAbgebrochen; }
    const QImage& Bild() const { return Bitmap.Image(); }
    const std::vector<std::string>& SelectedNames() const { return Aufzeichnung.SelectedNames; }
    std::int32_t StepCounter() const { return Aufzeichnung.StepCounter; }
    std::int32_t RecordInterval() const { return Aufzeichnung.RecordInterval; }

    TDiagrammAuswahlDlg* SelectionDlg = nullptr;
    tDiagram Diagram;

    QScrollArea* ScrollBox1 = nullptr;
    TDiagrammBild* Image = nullptr;
    QMenu* Graphik1 = nullptr;
    QAction* Zeichnen1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* BildSpeichern1 = nullptr;
    QMenu* Skalierung1 = nullptr;
    QAction* xAutoskalierung1 = nullptr;
    QAction* yAutoskalierung1 = nullptr;
    QAction* Autoskalierung1 = nullptr;
    QAction* xlog1 = nullptr;
    QAction* ylog1 = nullptr;
    QAction* Skalierung2 = nullptr; // "Skalierung..." in "&Graphik"
    QMenu* Kontextmenu = nullptr;
    AxisRange XBereich;
    AxisRange YBereich;

protected:
    TDiagrammForm(const TAusgabeUmgebung& umgebung, std::int32_t kind, const QString& caption, QWidget* parent);
    // Shows the window's dialog, takes the chosen names and creates the diagram. `dialog` is made
    // by the derived window; a null one (its creation failed) leaves the window without names.
    void FormCreate(TDiagrammAuswahlDlg* dialog);
    // The ranges before the first run.
    virtual void SetzeAnfangsbereich() {}

    void showEvent(QShowEvent* e) override;

    TAusgabeUmgebung Umgebung;

private:
    void ErzeugeMenus();
    void FormResize();
    void SchliesseNachAbbruch();

    void Skaliere();

    platform::QtCanvas Bitmap;
    TDiagrammAufzeichnung Aufzeichnung;
    NameBinding Bindung;
    bool DialogAbgebrochen = false;
    // Repaints the curves while a run records them.
    QTimer* LiveAnzeige = nullptr;
    std::size_t LivePunkte = 0;
};

class TGraphForm : public TDiagrammForm {
    Q_OBJECT
public:
    explicit TGraphForm(const TAusgabeUmgebung& umgebung, QWidget* parent = nullptr);

protected:
    void SetzeAnfangsbereich() override;
};

class TPhaseForm : public TDiagrammForm {
    Q_OBJECT
public:
    explicit TPhaseForm(const TAusgabeUmgebung& umgebung, QWidget* parent = nullptr);
};

} // namespace vorlenz
