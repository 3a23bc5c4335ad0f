#pragma once
// The commands that draw pictures (render, plot) need Qt, and loading Qt costs every start of the
// tool more than a small model's whole run. So they live in a module of their own that the tool
// loads only when one of them runs; this header is all that the tool and the module share.

#include <iosfwd>
#include <string>
#include <vector>

namespace vorlenz::cli {

struct TRenderAuftrag {
    std::string Modell;
    std::string Bild;
};

enum class TPlotArt { Zeitdiagramm, Phasendiagramm };

struct TPlotAuftrag {
    std::string Modell;
    std::string Bild;
    std::vector<std::string> Namen; // Windows-1252
    TPlotArt Art = TPlotArt::Zeitdiagramm;
    int Breite = 640;
    int Hoehe = 400;
};

// Raised whenever the layout of anything here changes, so that a module left over from another
// build is refused instead of called with the wrong types.
constexpr int BildModulSchnittstelle = 1;

struct TBildBefehle {
    int Schnittstelle;
    // Each returns the tool's exit code and tells on `err` (in German) why it failed.
    int (*Render)(const TRenderAuftrag& auftrag, std::ostream& err);
    int (*Plot)(const TPlotAuftrag& auftrag, std::ostream& err);
};

// The module's one exported symbol, found by name with dlsym.
constexpr const char* BildModulEinstieg = "vorlenz_cli_bildbefehle";
using TBildModulEinstieg = const TBildBefehle* (*)();

// Tool side: the module's commands, loaded on first use from beside the executable (build folder)
// or from the installed library folder. Null when it cannot be loaded; the reason is then on `err`.
const TBildBefehle* LadeBildModul(std::ostream& err);

} // namespace vorlenz::cli
