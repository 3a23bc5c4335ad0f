#pragma once
// Commands of the main window that decide something: the questions before a model is replaced or
// the program ends, and the guard of the output commands. They reach the window side only through
// HauptfensterPort, so they run without Qt.

#include "editor/Fenster.h"

#include <functional>
#include <string>

namespace vorlenz {

class AppContext;

// What the commands need from the window side.
class HauptfensterPort {
public:
    virtual ~HauptfensterPort() = default;
    // Open dialog, filter "Modelldatei|*.vlz", default extension "vlz". Returns false when the
    // user cancels; otherwise the chosen path (UTF-8) is in `dateiname`.
    virtual bool OeffnenDialog(std::string& dateiname) = 0;
    // Save dialog, same filter and extension, title "Modelldatei speichern".
    virtual bool SpeichernDialog(std::string& dateiname) = 0;
    // Invalidates the editor's drawing area so that it repaints the current model.
    virtual void EditorNeuzeichnen() = 0;
    // Undo or redo replaced the objects: the editor drops what it held and repaints.
    virtual void EditorWiederhergestellt() { EditorNeuzeichnen(); }
    // Closes the main window, which ends the program.
    virtual void HauptfensterSchliessen() = 0;
};

// The save command as the file commands provide it; "new" and "exit" run it when the user wants
// the changes kept.
using SpeichernBefehl = std::function<void()>;

// Empties the model after asking whether unsaved changes should be saved first. Returns false
// when the user cancelled.
bool FileNew(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave);

// Ends the program after asking whether unsaved changes should be saved first. Returns false when
// the user cancelled (the window stays open).
bool FileExit(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave);

// Guard of the output commands: false (after telling the user) when there is no model to show.
bool AusgabeMoeglich(AppContext& ctx);

// Help menu commands, passed to the platform's help system.
void HelpContents(AppContext& ctx);
void HelpSearch(AppContext& ctx);
void HelpHowToUse(AppContext& ctx);

} // namespace vorlenz
