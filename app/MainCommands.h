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
    // The model is about to be replaced (new, open): the windows that show the old one (diagrams,
    // tables, the equations listing) close, so that none matches the new model's variables by name.
    virtual void ModellfensterSchliessen() {}
    // Undo or redo replaced the objects: the editor drops what it held and repaints.
    virtual void EditorWiederhergestellt() { EditorNeuzeichnen(); }
    // Closes the main window, which ends the program.
    virtual void HauptfensterSchliessen() = 0;
};

// The save command as the file commands provide it; it returns true when the file was written.
// Commands that would discard unsaved changes run it when the user wants them kept.
using SpeichernBefehl = std::function<bool()>;

// Whether a command that would discard the model may go on.
enum class TVerwerfen { Erlaubt, Abgebrochen };

// Questions before unsaved changes would be lost.
inline constexpr const char* TextNichtGesichert = "Vorhandenes Modell ist noch nicht gesichert?\n\rSpeichern?";
inline constexpr const char* TextDateiSpeichern = "Datei speichern ?";

// Asks `frage` with "Speichern", "Nicht speichern" and "Abbrechen" when the model is modified, and
// only then. "Speichern" runs the save; a save that was cancelled or failed stops the command just
// as "Abbrechen" does, so the model is never discarded unsaved.
TVerwerfen FrageVorVerwerfen(AppContext& ctx, const SpeichernBefehl& fileSave, const char* frage);

// Empties the model after asking whether unsaved changes should be saved first. Returns false
// when the user cancelled or the save did not happen.
bool FileNew(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave);

// Ends the program after asking whether unsaved changes should be saved first. Returns false when
// the user cancelled or the save did not happen (the window stays open).
bool FileExit(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave);

// Guard of the output commands: false (after telling the user) when there is no model to show.
bool AusgabeMoeglich(AppContext& ctx);

// Help menu commands, passed to the platform's help system.
void HelpContents(AppContext& ctx);
void HelpSearch(AppContext& ctx);
void HelpHowToUse(AppContext& ctx);

} // namespace vorlenz
