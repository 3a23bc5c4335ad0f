#pragma once
// What the model editor's window and the main window call on each other. They live here, below both
// windows, so the editor's view needs nothing from the application layer to name them.

namespace vorlenz {

// Commands of the main window that the model editor calls from its own pop-up menu.
class Hauptfenster {
public:
    virtual ~Hauptfenster() = default;
    virtual void Starten1Click() = 0;
    virtual void Modellinfo1Click() = 0;
    // "Weiterrechnen", and whether it applies now (after a run of the unchanged model).
    virtual void Weiterrechnen1Click() {}
    virtual bool KannWeiterrechnen() const { return false; }
    // The model, the selection or the undo history changed: enabled states and texts follow.
    virtual void BefehleAktualisieren() {}
};

// Commands of the model editor that the main window calls.
class ModelleditorBefehle {
public:
    virtual ~ModelleditorBefehle() = default;
    // Deletes the selected objects and repaints.
    virtual void LoeschenClick() = 0;
    // Invalidates the drawing area; the model was emptied or replaced (new, open).
    virtual void Neuzeichnen1Click() = 0;
    // The model was restored by undo or redo: the editor drops what it held and repaints, but
    // keeps its place.
    virtual void ModellWiederhergestellt() { Neuzeichnen1Click(); }
    // The clipboard commands, and whether they apply now.
    virtual void Ausschneiden() {}
    virtual void Kopieren() {}
    virtual void Einfuegen() {}
    virtual bool KannKopieren() const { return false; }
    virtual bool KannEinfuegen() const { return false; }
};

} // namespace vorlenz
