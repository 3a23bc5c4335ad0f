// vorlenz-cli plot MODEL.vlz OUT.png --vars A,B[,C,D] [--phase] [--width W --height H]: runs the
// model and draws the time diagram (or, with --phase, the phase diagram of the first name against
// the second) as the diagram windows show it after the run. Drawn by the picture module (cli/qt).

#include "cli/BildModul.h"
#include "cli/Commands.h"

#include "platform/Win1252.h"

#include <charconv>
#include <ostream>
#include <string>
#include <vector>

namespace vorlenz::cli {
namespace {

// Inclusive pixel bounds for --width and --height. LiesGanzzahl refuses anything outside them.
constexpr int MinGroesse = 50;
constexpr int MaxGroesse = 8000;

int Plot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The checked command line. Breite and Hoehe keep 640 x 400 unless --width or --height is given.
struct PlotArgumente {
    std::string Modell;
    std::string Bild;
    std::vector<std::string> Namen; // Windows-1252
    TPlotArt Art = TPlotArt::Zeitdiagramm;
    int Breite = 640;
    int Hoehe = 400;
};

const CliCommand PlotBefehl{"plot", "MODEL.vlz OUT.png --vars A,B[,C,D] [--phase] [--width W --height H]",
                            "run the model and draw its time diagram (up to 4 variables) or, with --phase, the "
                            "phase diagram of the first variable against the second (PNG, default 640 x 400)",
                            &Plot};
const CliRegistration Registrierung{PlotBefehl};

// Accepts only a whole decimal integer with nothing after it, inside MinGroesse..MaxGroesse: "640"
// passes, while "640px", "20" and "9000" fail.
bool LiesGanzzahl(const std::string& text, int& wert)
{
    const char* ende = text.data() + text.size();
    const auto r = std::from_chars(text.data(), ende, wert);
    return r.ec == std::errc() && r.ptr == ende && wert >= MinGroesse && wert <= MaxGroesse;
}

// Splits at commas. Each piece must convert to Windows-1252 and be non-empty, so "A,,B" and a
// trailing comma fail. For the last piece komma is npos, and npos - anfang used as a count takes
// the rest of the text.
bool LiesNamen(const std::string& text, std::vector<std::string>& namen)
{
    std::size_t anfang = 0;
    for (;;) {
        const std::size_t komma = text.find(',', anfang);
        std::string name;
        if (!platform::Utf8ToWin1252(text.substr(anfang, komma - anfang), name) || name.empty())
            return false;
        namen.push_back(name);
        if (komma == std::string::npos)
            return true;
        anfang = komma + 1;
    }
}

// Options may stand before, between or after the two file names, and --vars may appear only once.
// An option that needs a value but comes last falls through to the "--" branch and fails. A lone
// "-x" counts as a file name.
bool LiesArgumente(const std::vector<std::string>& args, PlotArgumente& a)
{
    std::vector<std::string> dateien;
    bool mitNamen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        const bool hatWert = i + 1 < args.size();
        if (s == "--vars" && hatWert) {
            if (mitNamen || !LiesNamen(args[++i], a.Namen))
                return false;
            mitNamen = true;
        } else if (s == "--phase") {
            a.Art = TPlotArt::Phasendiagramm;
        } else if (s == "--width" && hatWert) {
            if (!LiesGanzzahl(args[++i], a.Breite))
                return false;
        } else if (s == "--height" && hatWert) {
            if (!LiesGanzzahl(args[++i], a.Hoehe))
                return false;
        } else if (s.rfind("--", 0) == 0) {
            return false;
        } else {
            dateien.push_back(s);
        }
    }
    if (dateien.size() != 2 || !mitNamen)
        return false;
    a.Modell = dateien[0];
    a.Bild = dateien[1];
    // A phase diagram needs exactly two names and a time diagram one to four. At least one is
    // certain, because mitNamen is set only after LiesNamen pushed a name.
    return a.Art == TPlotArt::Phasendiagramm ? a.Namen.size() == 2 : a.Namen.size() <= 4;
}

int Plot(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    PlotArgumente a;
    if (!LiesArgumente(args, a))
        return UsageError(PlotBefehl, err);
#ifdef VORLENZ_CLI_RENDER
    // A null module ends the command with ExitModelError.
    const TBildBefehle* modul = LadeBildModul(err);
    if (!modul)
        return ExitModelError;
    // The module takes C strings. The pointers stay valid because a.Namen is not changed before
    // Plot returns.
    std::vector<const char*> namen;
    for (const std::string& name : a.Namen)
        namen.push_back(name.c_str());
    const TPlotAuftrag auftrag{a.Modell.c_str(), a.Bild.c_str(), namen.data(), static_cast<int>(namen.size()),
                               a.Art, a.Breite, a.Hoehe};
    return modul->Plot(&auftrag, MeldungenNach(err));
#else
    // A build without VORLENZ_CLI_RENDER still checks the arguments, so a wrong command line still
    // gives ExitUsage.
    err << "vorlenz-cli: plot is not available in a build without the user interface\n";
    return ExitModelError;
#endif
}

} // namespace
} // namespace vorlenz::cli
