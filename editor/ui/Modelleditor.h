#pragma once
// The model editor window: a tool bar of five tools on the left and the 800 x 1200 drawing area
// in a scroll box. The gestures themselves live in TModelleditorKern (editor/Modelleditor.h); this
// window forwards its mouse events there, shows the canvas picture, and provides the cursor, the
// popup menus, the in-place name field and the merged "&Bearbeiten" menu.
//
// One instance lives for the whole run as the first child of the main window; closing it only
// lays it down (the main window takes care of that).

#include "app/MainCommands.h"
#include "editor/Modelleditor.h"
#include "platform/qt/MenuMerge.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>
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
    platform::QtCanvas& ModellCanvas() { return *Canvas; }

    // ---- ModelleditorBefehle (called by the main window) ----
    void LoeschenClick() override;
    // The main window calls this after it emptied or replaced the model.
    void Neuzeichnen1Click() override;

    // ---- MergedMenus ----
    std::vector<platform::GruppenMenu> MergedMenuList() const override;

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

    QMenu* PopupObjekt = nullptr;
    QAction* Bearbeiten2 = nullptr;
    QAction* Namenndern1 = nullptr;
    QAction* Lschen1 = nullptr;

    QMenu* PopupBearbeiten = nullptr;
    QAction* AllesAuswhlen1 = nullptr;
    QAction* Neuzeichnen2 = nullptr;
    QAction* Lschen2 = nullptr;
    QAction* Starten1 = nullptr;
    QAction* Weiterrechnen1 = nullptr;
    QAction* Info1 = nullptr;

    // The popup that was opened last (for tests and screenshots); nullptr before the first.
    QMenu* LetztesPopup() const { return Popup; }

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void ErzeugeWerkzeuge();
    void ErzeugeMenus();

    // ---- ModelleditorHost ----
    void SetzeCursor(TEditorCursor cursor) override;
    void ZeigePopup(TEditorPopup popup, platform::TPoint punkt) override;
    void ZeichenflaecheGeaendert() override;
    void ModellGeaendert(TAenderung art) override;
    void WerkzeugGewechselt(int werkzeug) override;
    void ZeigeNamenfeld(const platform::TRect& r, const std::string& textUtf8) override;
    void VersteckeNamenfeld() override;
    std::string NamenfeldText() const override;
    void Starten() override;
    void Modellinfo() override;

    AppContext& Ctx;
    Hauptfenster& Haupt;
    platform::Canvas* VorherigerCanvas = nullptr;
    std::unique_ptr<platform::QtCanvas> EigenerCanvas;
    platform::QtCanvas* Canvas = nullptr;
    std::unique_ptr<TModelleditorKern> Kern;
    QButtonGroup* Werkzeuge = nullptr;
    QMenu* Popup = nullptr;
};

// Makes the model editor; the main window adds it as its first child window.
TModelleditor* ErzeugeModelleditor(AppContext& ctx, Hauptfenster& hauptfenster, QWidget* parent = nullptr);

} // namespace vorlenz
