#pragma once
// The model editor window: a tool bar of five tools on the left and the drawing area in a scroll
// box (at least 800 x 1200, larger as the model needs, shown at a zoom factor). The gestures themselves live in TModelleditorKern (editor/Modelleditor.h); this
// window forwards its mouse events there, shows the canvas picture, and provides the cursor, the
// popup menus, the in-place name field and the merged "&Bearbeiten" menu.
//
// One instance lives for the whole run as the first child of the main window; closing it only
// lays it down (the main window takes care of that).

#include "editor/Fenster.h"
#include "editor/Modelleditor.h"
#include "platform/qt/Drucken.h"
#include "platform/qt/MenuMerge.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QScrollArea;
class QToolButton;

namespace platform {
class Canvas;
class QtCanvas;
}

namespace vorlenz {

class AppContext;
class ObjektEditorHost;
class TModelleditor;

// The paint box "Modell": shows the canvas picture and reports mouse events to the editor.
class TModellFlaeche : public QWidget {
    Q_OBJECT
public:
    TModellFlaeche(TModelleditor& editor, platform::QtCanvas& canvas, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    TModelleditor& Editor;
    platform::QtCanvas& Canvas;
};

// The in-place name field: Enter goes to the editor, everything else to the field.
class TNamenfeld : public QLineEdit {
    Q_OBJECT
public:
    TNamenfeld(TModelleditor& editor, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TModelleditor& Editor;
};

class TModelleditor : public QWidget,
                      public ModelleditorBefehle,
                      public platform::MergedMenus,
                      public platform::Druckbar,
                      private ModelleditorHost {
    Q_OBJECT
public:
    // `hauptfenster` takes "Starten" and "Info" of the popup menu; the context gives the model,
    // the message service and the main window's change flag. The model draws on the context's
    // canvas when that is a Qt canvas, otherwise on one of the editor's own.
    TModelleditor(AppContext& ctx, Hauptfenster& hauptfenster, QWidget* parent = nullptr);
    ~TModelleditor() override;

    // The dialogs of a double click and "Bearbeiten"; they come with their own windows.
    void SetzeObjektDialog(ObjektEditorHost* dialog) { Kern->SetzeObjektDialog(dialog); }
    void SetzeTabellenEditor(ObjektEditorHost* editor) { Kern->SetzeTabellenEditor(editor); }

    TModelleditorKern& Gesten() { return *Kern; }
    // The main window's undo and redo entries, shown at the top of the editor's "&Bearbeiten".
    void NimmVerlaufAktionen(QAction* rueckgaengig, QAction* wiederholen);
    platform::QtCanvas& ModellCanvas() { return *Canvas; }

    // ---- ModelleditorBefehle (called by the main window) ----
    void LoeschenClick() override;
    // The main window calls this after it emptied or replaced the model: the area shrinks to the
    // model and scrolls back to the top left.
    void Neuzeichnen1Click() override;
    void ModellWiederhergestellt() override;
    // The clipboard holds copied objects under the MIME type AblageFormat, as the model bytes.
    void Ausschneiden() override;
    void Kopieren() override;
    // Pastes at the mouse when it is over the drawing area, otherwise beside the originals.
    void Einfuegen() override;
    bool KannKopieren() const override;
    bool KannEinfuegen() const override;

    // ---- zoom ----
    static constexpr double ZoomMin = 0.1;
    static constexpr double ZoomMax = 4.0;
    double Zoom() const { return FZoom; }
    // Shows the drawing area at factor `zoom` (clamped); the model point under `anker` (a point
    // of the scroll box's viewport, its centre when none) stays where it is.
    void SetzeZoom(double zoom, std::optional<QPoint> anker = std::nullopt);
    void ZoomStufe(int richtung, std::optional<QPoint> anker = std::nullopt);
    // The factor at which the whole model fits the visible part of the scroll box.
    void Einpassen();
    // A point of the drawing area widget in model coordinates, never left of or above the area.
    QPoint ModellPunkt(QPointF punkt) const;
    // The part of the picture that a rectangle of the drawing area widget shows, with the pixels
    // beside it that a smoothly scaled view mixes in.
    platform::TRect ModellBereich(const QRect& r) const;

    // Keys of the drawing area: Escape, Delete, the arrow keys. False when the key is not one of them.
    bool Taste(QKeyEvent* e);

    // ---- MergedMenus ----
    std::vector<platform::GruppenMenu> MergedMenuList() const override;

    // The whole model as the picture export draws it, titled with the model file's name.
    platform::Druckvorlage Druckinhalt() override;

    // ---- events of the components, forwarded by them ----
    void WerkzeugClick(int werkzeug);
    void ModellMaus(QMouseEvent* e);
    void EditNameKeyPress(QKeyEvent* e);

    // ---- components, named as in the window's description ----
    QWidget* Panel1 = nullptr;
    QToolButton* StandardBtn = nullptr;
    QToolButton* VentilBtn = nullptr;
    QToolButton* RechteckBtn = nullptr;
    QToolButton* KreisBtn = nullptr;
    QToolButton* PfeilBtn = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TModellFlaeche* Modell = nullptr;
    TNamenfeld* EditName = nullptr;

    QMenu* Bearbeiten1 = nullptr;
    QAction* Ausschneiden1 = nullptr;
    QAction* Kopieren1 = nullptr;
    QAction* Einfgen1 = nullptr;
    QAction* Loeschen = nullptr;
    QAction* Allesauswaehlen1 = nullptr;
    QAction* Neuzeichnen1 = nullptr;

    QMenu* Ansicht1 = nullptr;
    QAction* Vergroessern1 = nullptr;
    QAction* Verkleinern1 = nullptr;
    QAction* Originalgroesse1 = nullptr;
    QAction* Einpassen1 = nullptr;

    QMenu* PopupObjekt = nullptr;
    QAction* Bearbeiten2 = nullptr;
    QAction* Namenndern1 = nullptr;
    QAction* Lschen1 = nullptr;

    QMenu* PopupBearbeiten = nullptr;
    QAction* AllesAuswhlen1 = nullptr;
    QAction* Neuzeichnen2 = nullptr;
    QAction* Lschen2 = nullptr;
    QAction* Einfgen2 = nullptr;
    QAction* Starten1 = nullptr;
    QAction* Weiterrechnen1 = nullptr;
    QAction* Info1 = nullptr;

    // The popup that was opened last (for tests and screenshots); nullptr before the first.
    QMenu* LetztesPopup() const { return Popup; }

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ErzeugeWerkzeuge();
    void ErzeugeMenus();
    void ErzeugeAnsichtMenu();
    // The area follows the model: it grows when the model reaches near its right or bottom edge;
    // with TAnpassung::Schrumpfen it also becomes smaller again (a new model).
    enum class TAnpassung { NurWachsen, Schrumpfen };
    void PasseGroesseAn(TAnpassung anpassung);
    void EinfuegenBei(std::optional<platform::TPoint> punkt);

    // ---- ModelleditorHost ----
    void SetzeCursor(TEditorCursor cursor) override;
    void ZeigePopup(TEditorPopup popup, platform::TPoint punkt) override;
    void ZeichenflaecheGeaendert() override;
    std::optional<platform::TRect> SichtbarerBereich() const override;
    void SetzeModellGeaendert() override;
    void WerkzeugGewechselt(int werkzeug) override;
    void ZeigeNamenfeld(const platform::TRect& r, const std::string& textUtf8) override;
    void VersteckeNamenfeld() override;
    std::string NamenfeldText() const override;
    void Starten() override;
    void Modellinfo() override;
    void ModellVeraendert(const std::string& aktion) override;
    void BefehleAktualisieren() override;

    AppContext& Ctx;
    Hauptfenster& Haupt;
    platform::Canvas* VorherigerCanvas = nullptr;
    std::unique_ptr<platform::QtCanvas> EigenerCanvas;
    platform::QtCanvas* Canvas = nullptr;
    std::unique_ptr<TModelleditorKern> Kern;
    QButtonGroup* Werkzeuge = nullptr;
    QMenu* Popup = nullptr;
    double FZoom = 1.0;
};

// MIME type of copied model objects on the clipboard.
inline constexpr const char* AblageFormat = "application/x-vorlenz-objekte";

// Makes the model editor; the main window adds it as its first child window.
TModelleditor* ErzeugeModelleditor(AppContext& ctx, Hauptfenster& hauptfenster, QWidget* parent = nullptr);

} // namespace vorlenz
