#pragma once
// The main window: a multiple-document frame with the menu, the speed bar, the status line with
// its progress gauge, and the model editor and output windows as children.

#include "app/MainCommands.h"
#include "platform/qt/MenuMerge.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QProgressBar;

namespace vorlenz {

class AppContext;

// A speed button whose hint is "short|long": the short part is the tooltip, the long part goes to
// the status line while the mouse is over the button (an empty long part empties the line).
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    void SetzeHint(const QString& hint);
    QString LangerHint() const { return LangHint; }

protected:
    bool event(QEvent* e) override;

private:
    QString LangHint;
};

// What the main window's commands call in other subsystems. An empty entry makes its menu item
// and button do nothing.
struct HauptfensterBefehle {
    // The file commands that work on the model file.
    std::function<void()> FileOpen;
    // Both return true when the file was written.
    std::function<bool()> FileSave;
    std::function<bool()> FileSaveAs;
    // Opens the given file (UTF-8 path) as "Öffnen..." does: a file dropped on the window.
    std::function<void(const std::string& pfad)> OeffneDatei;
    // "Exportieren": a picture of the model.
    std::function<void()> ModellbildExportieren;
    // "Exportieren": the model in the XML exchange format.
    std::function<void()> XmileExportieren;
    // Modal dialogs.
    std::function<void()> HelpAbout;
    std::function<void()> Numerik1Click;
    std::function<void()> Modellinfo1Click;
    std::function<void()> EinstellungenClick;
    // New output windows; the main window shows each as a child and owns it from then on.
    std::function<QWidget*()> NeuesZeitdiagramm;
    std::function<QWidget*()> NeuesPhasendiagramm;
    std::function<QWidget*()> NeueTabelle;
    std::function<QWidget*()> NeueGleichungen;
    // "Lauf behalten" and its removal, in every open output window.
    std::function<void()> LaufBehalten;
    std::function<void()> LaufEntfernen;
};

class TMainForm : public QMainWindow, public HauptfensterPort, public Hauptfenster {
    Q_OBJECT
public:
    static constexpr int GaugeBreite = 145;
    static constexpr int GaugeHoehe = 15;
    static constexpr int GaugeOben = 3;
    static constexpr int SpeedBarHoehe = 33;
    static constexpr int StatusLineHoehe = 21;

    explicit TMainForm(AppContext& ctx, QWidget* parent = nullptr);
    ~TMainForm() override;

    void SetzeBefehle(HauptfensterBefehle befehle) { Befehle = std::move(befehle); }

    // Creates the model editor as the first child window, at (10, 10) with 0.9 x and 0.8 x the
    // main window's size. The widget must implement ModelleditorBefehle to take the main window's
    // "cut" and repaint requests; it is never destroyed before the main window.
    QMdiSubWindow* ErzeugeModelleditor(QWidget* editor);

    // Shows a new child window; the frame owns it and destroys it when it is closed.
    QMdiSubWindow* ZeigeKindfenster(QWidget* fenster);

    // Shows the print preview of a window that can be printed, from where the user prints it.
    void DruckeFenster(QWidget* fenster);

    // "Vorlenz 2.0 - " and the model file's name ("Unbenannt" without one), with the modified
    // marker while the model has unsaved changes.
    void AktualisiereTitel();

    // The frame's own menus with their group indices, in menu bar order.
    const std::vector<platform::GruppenMenu>& EigeneMenus() const { return MenusMitGruppe; }
    QMdiArea* MdiArea() const { return Mdi; }

    // The example models' folder, where the open dialog starts while the model has no file yet;
    // empty when the program has none.
    QString Beispielordner;

    // ---- HauptfensterPort ----
    bool OeffnenDialog(std::string& dateiname) override;
    bool SpeichernDialog(std::string& dateiname) override;
    void EditorNeuzeichnen() override;
    void ModellfensterSchliessen() override;
    void EditorWiederhergestellt() override;
    void HauptfensterSchliessen() override;

    // ---- Hauptfenster ----
    void Starten1Click() override;
    void Modellinfo1Click() override;
    void BefehleAktualisieren() override;

    // ---- handlers ----
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void ModellbildExportieren();
    void XmileExportieren();
    void FilePrint();
    void FilePrintSetup();
    void FileExit();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditUndo();
    void EditRedo();
    void Numerik1Click();
    void Sensitivitaet1Click();
    void EinstellungenClick();
    void Zeitdiagramm1Click();
    void PhasendiagrammClick();
    void TabelleButtonClick();
    void GleichungButtonClick();
    void LaufBehalten1Click();
    void LaufEntfernen1Click();
    void AnhaltenClick();
    bool SimulationAktiv() const { return SimulationLaeuft; }
    void WindowTile();
    void WindowCascade();
    void WindowArrange();
    void HelpContents();
    void HelpSearch();
    void HelpHowToUse();
    void HelpAbout();

    // ---- components, named as in the window's description ----
    QMenu* DateiMenu = nullptr;
    QMenu* ExportierenMenu = nullptr;
    QMenu* BearbeitenMenu = nullptr;
    QMenu* SimulationMenu = nullptr;
    QMenu* AusgabeMenu = nullptr;
    QMenu* FensterMenu = nullptr;
    QMenu* HilfeMenu = nullptr;

    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* ModellbildItem = nullptr;
    QAction* XmileItem = nullptr;
    QAction* FilePrintItem = nullptr;
    QAction* FilePrintSetupItem = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* EditUndoItem = nullptr;
    QAction* EditRedoItem = nullptr;
    QAction* EditCutItem = nullptr;
    QAction* EditCopyItem = nullptr;
    QAction* EditPasteItem = nullptr;
    QAction* Starten1 = nullptr;
    QAction* Weiterrechnen1 = nullptr;
    QAction* Sensitivitaet1 = nullptr;
    QAction* Numerik1 = nullptr;
    QAction* Modellinfo1 = nullptr;
    QAction* Einstellungen = nullptr;
    QAction* Zeitdiagramm1 = nullptr;
    QAction* Phasendiagramm1 = nullptr;
    QAction* Tabelle1 = nullptr;
    QAction* Gleichungen1 = nullptr;
    QAction* LaufBehalten1 = nullptr;
    QAction* LaufEntfernen1 = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    QAction* HelpContentsItem = nullptr;
    QAction* HelpSearchItem = nullptr;
    QAction* HelpHowToUseItem = nullptr;
    QAction* HelpAboutItem = nullptr;

    QWidget* SpeedBar = nullptr;
    std::vector<TSpeedButton*> SpeedButtons; // left to right
    TSpeedButton* UndoButton = nullptr;
    TSpeedButton* RedoButton = nullptr;
    // Ends a running simulation, as Escape does; enabled only while one runs.
    TSpeedButton* AnhaltenButton = nullptr;
    QLabel* StatusLine = nullptr;
    QProgressBar* Gauge1 = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // A run with the gauge, the wait cursor and the stop button, however it ends.
    void Laufe(const std::function<void(const std::function<void(int)>& fortschritt)>& lauf);
    void FormCreate();
    void ErzeugeMenus();
    void ErzeugeSpeedBar();
    void ErzeugeStatusLine();
    void AktualisiereFenstermenu();
    void Ausgabebefehl(const std::function<QWidget*()>& neuesFenster);
    void ShowHint(const QString& hint);
    bool SpeichereModell();

    // Whether closing the window still has to ask about unsaved changes.
    enum class TSchliessen { MitFrage, Bestaetigt };

    AppContext& Ctx;
    int StandFolger = 0;
    TSchliessen Schliessen = TSchliessen::MitFrage;
    HauptfensterBefehle Befehle;
    QMdiArea* Mdi = nullptr;
    std::unique_ptr<platform::MenuMerge> Merge;
    std::vector<platform::GruppenMenu> MenusMitGruppe;
    std::vector<QAction*> FensterListe; // the child window entries at the end of "&Fenster"
    QPointer<QMdiSubWindow> EditorFenster;
    std::unique_ptr<QPrinter> Drucker; // made on first use; keeps the printer set-up between dialogs
    ModelleditorBefehle* Editor = nullptr;
    // While a run goes on: the window answers between steps, input other than the stop button
    // and Escape is dropped (never replayed afterwards), and a stop keeps what was computed.
    bool FilterWaehrendLauf(QEvent* e);
    bool SimulationLaeuft = false;
    bool AnhaltenGewuenscht = false;
};

} // namespace vorlenz
