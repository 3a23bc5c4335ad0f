#pragma once
// The equations window: the model as text (difference equations and start values of the stocks,
// then flows, parameters and intermediate values), built once when the window opens. A double
// click or Enter on a line that stands for an object opens the object's dialog, and after OK only
// that line is rebuilt.

#include "platform/qt/Drucken.h"

#include <QWidget>

#include <vector>

class QListWidget;
class QListWidgetItem;

namespace vorlenz {

class ObjektEditorHost;
class tObjektListe;
class TSimuObjekt;
class TWertObjekt;

// The dialogs the listing edits objects with.
class TGleichungsBearbeiter {
public:
    virtual ~TGleichungsBearbeiter() = default;
    // Shows the object dialog for the object modally; true when it was closed with OK.
    virtual bool BearbeiteObjekt(TSimuObjekt& objekt) = 0;
    // Shows the table-function editor for the value modally.
    virtual void BearbeiteTabelle(TWertObjekt& objekt) = 0;
};

// Adapter for the editor's dialog hosts (SetzeObjekt, then ShowModal). Their ShowModal tells no
// result, so the line is rebuilt after every showing; a cancelled dialog leaves the object, and
// so the rebuilt line, as it was. Either host may be missing.
class THostBearbeiter : public TGleichungsBearbeiter {
public:
    THostBearbeiter(ObjektEditorHost* objektDialog, ObjektEditorHost* tabellenEditor)
        : ObjektDialog(objektDialog), TabellenEditor(tabellenEditor)
    {
    }
    bool BearbeiteObjekt(TSimuObjekt& objekt) override;
    void BearbeiteTabelle(TWertObjekt& objekt) override;

private:
    ObjektEditorHost* ObjektDialog;
    ObjektEditorHost* TabellenEditor;
};

class TGleichungen : public QWidget, public platform::Druckbar {
    Q_OBJECT
public:
    // The listing is built from `liste` at once. The list and the editor must outlive the window;
    // without an editor the lines cannot be edited.
    TGleichungen(tObjektListe& liste, TGleichungsBearbeiter* bearbeiter, QWidget* parent = nullptr);

    // Edits the object of the selected line (double click and Enter).
    void ListBox1DblClick();

    // The lines as shown.
    QStringList Zeilen() const;
    platform::Druckvorlage Druckinhalt() override;
    // The object a line stands for; nullptr for headings, spacers and difference equations.
    TSimuObjekt* ObjektVon(int zeile) const;

    QListWidget* ListBox1 = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void FormCreate();

    tObjektListe& Liste;
    TGleichungsBearbeiter* Bearbeiter;
};

} // namespace vorlenz
