#pragma once
// The commands that draw pictures (render, plot) need Qt, and loading Qt costs every start of the
// tool more than a small model's whole run. So they live in a module of their own that the tool
// loads only when one of them runs; this header is all that the tool and the module share.
//
// Only plain C data crosses between them: the tool may carry its own copy of the C++ library while
// the module, like Qt, uses the system's, so no C++ object (string, stream, exception) may pass.

#include <cstddef>
#include <iosfwd>

namespace vorlenz::cli {

// Where the module's messages (German, each ending in a newline) go.
struct TMeldungsziel {
    void (*Schreibe)(void* kontext, const char* text, std::size_t laenge);
    void* Kontext;
};

struct TRenderAuftrag {
    const char* Modell;
    const char* Bild;
};

enum class TPlotArt : int { Zeitdiagramm, Phasendiagramm };

struct TPlotAuftrag {
    const char* Modell;
    const char* Bild;
    const char* const* Namen; // Windows-1252
    int AnzahlNamen;
    TPlotArt Art;
    int Breite;
    int Hoehe;
};

// Raised whenever the layout of anything here changes, so that a module left over from another
// build is refused instead of called with the wrong types.
constexpr int BildModulSchnittstelle = 2;

struct TBildBefehle {
    int Schnittstelle;
    // Each returns the tool's exit code.
    int (*Render)(const TRenderAuftrag* auftrag, TMeldungsziel meldungen);
    int (*Plot)(const TPlotAuftrag* auftrag, TMeldungsziel meldungen);
};

// The module's one exported symbol, found by name with dlsym.
constexpr const char* BildModulEinstieg = "vorlenz_cli_bildbefehle";
using TBildModulEinstieg = const TBildBefehle* (*)();

// Tool side: the module's commands, loaded on first use from beside the executable (build folder)
// or from the installed library folder. Null when it cannot be loaded; the reason is then on `err`.
const TBildBefehle* LadeBildModul(std::ostream& err);

// Tool side: a target that writes the module's messages to `err`.
TMeldungsziel MeldungenNach(std::ostream& err);

} // namespace vorlenz::cli
