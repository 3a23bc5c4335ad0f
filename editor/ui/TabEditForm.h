#pragma once
// The table-function editor window: eleven points of a value's table function, set by clicking
// into a grid, with the bounds of inputs and outputs in four edits and the points as text in two
// lists. The rules live in TTabEditKern (editor/TabEdit.h); this window shows and forwards.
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
class QListWidget;
class QPushButton;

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
    void KeyDown();
    void CalculateAll();
    void AktualisiereAusgang(int i);
    void OkBtnClick();
    void CancelBtnClick();

    // ---- components, named as in the window's description ----
    QLineEdit* y_max = nullptr;
    QLineEdit* ObjectName = nullptr;
    QLineEdit* y_min = nullptr;
    QFrame* Panel = nullptr;
    TTabBild* PaintBox = nullptr;
    QLineEdit* x_min = nullptr;
    QLabel* xLabel = nullptr;
    QLineEdit* x_max = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* InputListBox = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* OutputListBox = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OkBtn = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ZeigeListen();

    tObjektListe& Objekte;
    TTabEditKern Kern_;
    std::unique_ptr<platform::QtCanvas> Canvas;
    // The field that saw the press of the key being released, so that a release whose press went
    // to another window (the message box closed by Enter) does not recompute again.
    QObject* GedruecktIn = nullptr;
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

    void SetzeObjekt(TSimuObjekt& objekt) override { Aktuell()->SetzeObjekt(objekt); }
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
