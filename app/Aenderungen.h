#pragma once
// The one place through which every change of the model is reported: it records the model as it
// now is for undo and sets the modified mark. Undo and redo restore a recorded state; the mark
// follows whether the restored state is the one in the model's file.

#include <cstdint>
#include <string>
#include <vector>

namespace vorlenz {

class AppContext;
class HauptfensterPort;

// The model's bytes as the file would hold them: objects, numerical settings, information.
std::vector<std::uint8_t> ModellBytes(AppContext& ctx);

// The model changed through `aktion` (the name shown after "Rückgängig: "). Records a new state
// and marks the model modified, unless the model is exactly as before.
void MeldeAenderung(AppContext& ctx, const std::string& aktion);

// The model was replaced or emptied (new, open): the history starts over from it, and it counts
// as saved.
void BeginneVerlauf(AppContext& ctx);
// The model was written to its file.
void MerkeGespeichert(AppContext& ctx);

// Restore the state before the last change, or the one after the change last undone. The editor
// is told through `fenster` that the objects were replaced. False when there was nothing to do.
bool Rueckgaengig(AppContext& ctx, HauptfensterPort& fenster);
bool Wiederholen(AppContext& ctx, HauptfensterPort& fenster);

// Menu texts: "Rückgängig: <Aktion>" and "Wiederholen: <Aktion>", the bare word without a step.
std::string RueckgaengigText(const AppContext& ctx);
std::string WiederholenText(const AppContext& ctx);

} // namespace vorlenz
