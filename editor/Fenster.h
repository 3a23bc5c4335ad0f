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
};

// Commands of the model editor that the main window calls.
class ModelleditorBefehle {
public:
    virtual ~ModelleditorBefehle() = default;
    // Deletes the selected objects and repaints (the main window's "cut").
    virtual void LoeschenClick() = 0;
    // Invalidates the drawing area.
    virtual void Neuzeichnen1Click() = 0;
};

} // namespace vorlenz
