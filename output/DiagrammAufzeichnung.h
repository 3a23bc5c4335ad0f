#pragma once
// What a time or phase diagram window does with the values of a run, without the window: new
// curves with colours and names at the start, every second time point as a point, scaling at the
// end. The windows and vorlenz-cli's "plot" share it.

#include "output/Diagram.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlenz {

class tObjektListe;
struct NumerikSettings;

// The preset colours of the four curves: black, red, navy, green.
inline constexpr std::array<platform::TColor, 4> StandardKurvenfarben = {platform::clBlack, platform::clRed,
                                                                        platform::clNavy, platform::clGreen};

// Recording keeps memory bounded whatever the step count: a time diagram of a run announced with
// more points than MaxSpalten groups them into MaxSpalten runs of consecutive points and keeps of
// each run its first, lowest, highest and last point (what drawing one pixel column needs), so the
// curve keeps its extremes and its ends; any curve that still grows beyond MaxPunkte (a phase
// diagram, or a run longer than announced) drops every second point and records every second time
// point from then on.
class TDiagrammAufzeichnung {
public:
    // The widest picture the reduction is made for: wider than any screen.
    static constexpr std::size_t MaxSpalten = 4096;
    static constexpr std::size_t MaxPunkte = 65536;

    // `diagram.Kind` decides: 1 records up to four curves against time, 2 the trajectory of the
    // first name (x) against the second (y) in curve 1. The references must outlive this object.
    TDiagrammAufzeichnung(tDiagram& diagram, const tObjektListe& liste, const NumerikSettings& numerik);

    // The chosen names in order (Windows-1252); entry i feeds curve i + 1 (time diagram) or
    // gives x and y (phase diagram).
    std::vector<std::string> SelectedNames;
    std::int32_t StepCounter = -1;
    std::int32_t RecordInterval = 2;

    // Run start: four new empty curves in the given colours, named after the selected names that
    // match a model object. `anzahlZeitpunkte` is the run's announced number of time points
    // (below 1: unknown, nothing is grouped).
    void InitWerte(const std::array<platform::TColor, 4>& farben, std::int64_t anzahlZeitpunkte = 0);
    // One time point: every RecordInterval-th call appends the current values.
    void HoleWerte();
    // Adds the points of groups still open to the curves (also before the run's end).
    void Abschliessen();
    // Run end: completes the curves and scales the axes to them (drawing is the caller's part).
    void ExitWerte();

    // How many recorded points share one group (1: every point is kept).
    std::int64_t Gruppengroesse() const { return Gruppe_; }

private:
    // The model object whose Name equals `name` exactly (case-sensitive); the last match counts.
    const class TSimuObjekt* Finde(const std::string& name) const;
    // The objects named by each selected name, in list order, looked up once per run rather than
    // on every time point; looked up again when the names or the list's size changed.
    const std::vector<std::vector<const TSimuObjekt*>>& Treffer();

    // The open group of one curve: its first, lowest, highest and last point, in arrival order.
    struct TGruppe {
        std::int64_t Anzahl = 0;
        tDbPoint Erster, Tiefster, Hoechster, Letzter;
        std::int64_t TiefIndex = 0, HochIndex = 0;
    };
    void Nimm(std::size_t kurve, double x, double y);
    void SchliesseGruppe(std::size_t kurve);
    void Ausduennen(tGraph& g);

    std::int64_t Gruppe_ = 1;
    std::array<TGruppe, 4> Gruppen_{};
    std::vector<std::vector<const TSimuObjekt*>> treffer_;
    std::vector<std::string> trefferNamen_;
    std::int32_t trefferListe_ = -1; // the list's size when the objects were looked up; -1: not yet

    tDiagram& Diagram;
    const tObjektListe& Liste;
    const NumerikSettings& Numerik;
};

// The title a diagram shows for a model file: its name without folder and extension, Windows-1252.
std::string ModellTitel(const std::string& dateinameUtf8);

} // namespace vorlenz
