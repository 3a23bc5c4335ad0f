#pragma once
// The table-function editor window: the points of a value's table function, set by pressing and
// dragging in a grid or typed into a table beside it, with the bounds of inputs and outputs in
// four edits and the number of points in a spin box. The rules live in TTabEditKern
// (editor/TabEdit.h); this window shows and forwards.
//
// TTabellenEditoren holds the window in use: the one made at start-up until the object dialog's
// button makes a new one, which from then on is the one everybody uses.

#include "editor/ObjektEditorHost.h"
#include "editor/TabEdit.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace platform {
class MessageService;
class QtCanvas;
} // namespace platform

namespace vorlenz {

class tObjektListe;
class TTabEditForm;

// The paint box: shows the editor's picture and reports presses.
class TTabBild : public QWidget {
    Q_OBJECT
public:
    TTabBild(TTabEditForm& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TTabEditForm& Form;
};

class TTabEditForm : public QDialog, public ObjektEditorHost {
    Q_OBJECT
public:
    // The list and the message service must outlive the window.
    TTabEditForm(tObjektListe& objekte, platform::MessageService& messages, QWidget* parent = nullptr);
    ~TTabEditForm() override;

    // ---- ObjektEditorHost ----
    // Loads a value; any other object, or one that is not in the model, is not taken and the
    // window then does not show.
    void SetzeObjekt(TSimuObjekt& objekt) override;
    void ShowModal() override;

    // Called after a table was stored, so that the model's picture can follow.
    std::function<void()> Gespeichert;

    TTabEditKern& Kern() { return Kern_; }
    // The picture of the paint box.
    const platform::QtCanvas& Bild() const { return *Canvas; }

    // ---- events, named after their components ----
    void FormPaint();
    void PaintboxMouseDown(int x, int y);
    void PaintboxMouseMove(int y);
    void PaintboxMouseUp();
    // A bound field was left (or Enter pressed in it).
    void GrenzeVerlassen(TGrenze grenze);
    void TabelleGeaendert(int zeile, int spalte);
    void PunktzahlGeaendert(int anzahl);
    void OkBtnClick();
    void CancelBtnClick();

    // ---- components ----
    QLineEdit* y_max = nullptr;
    QLineEdit* ObjectName = nullptr;
    QLineEdit* y_min = nullptr;
    QFrame* Panel = nullptr;
    TTabBild* PaintBox = nullptr;
    QLineEdit* x_min = nullptr;
    QLabel* xLabel = nullptr;
    QLineEdit* x_max = nullptr;
    // The points, one a row: input and output.
    QTableWidget* Tabelle = nullptr;
    QLabel* PunkteLabel = nullptr;
    QSpinBox* Punktzahl = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OkBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ZeigeGrenzen();
    void ZeigeTabelle();
    void ZeigeZeile(int i);
    QLineEdit* Feld(TGrenze grenze) const;

    tObjektListe& Objekte;
    TTabEditKern Kern_;
    std::unique_ptr<platform::QtCanvas> Canvas;
    // Set while the window fills its own fields, whose change signals are then no user's edit.
    bool Fuellt = false;
};

// The table editor in use, handed to the model editor and the equations listing as their
// ObjektEditorHost. Windows are children of `parent`; without one the set deletes them itself.
class TTabellenEditoren : public QObject, public ObjektEditorHost {
    Q_OBJECT
public:
    TTabellenEditoren(tObjektListe& objekte, platform::MessageService& messages, QWidget* parent = nullptr);
    ~TTabellenEditoren() override;

    // The window in use; made on first use.
    TTabEditForm* Aktuell();
    // A new window that becomes the one in use; the earlier ones stay until the end.
    TTabEditForm* NeuesFenster();

    // A window that is open without being modal on another value keeps it and its edits: the new
    // value gets a window of its own. The same value open there is shown as it is, edits and all.
    void SetzeObjekt(TSimuObjekt& objekt) override;
    void ShowModal() override { Aktuell()->ShowModal(); }

    // Handed to every window (see TTabEditForm::Gespeichert).
    std::function<void()> Gespeichert;

private:
    tObjektListe& Objekte;
    platform::MessageService& Messages;
    QWidget* Eltern;
    std::vector<QPointer<TTabEditForm>> Fenster;
};

} // namespace vorlenz
