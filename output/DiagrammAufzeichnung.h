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

class TDiagrammAufzeichnung {
public:
    // `diagram.Kind` decides: 1 records up to four curves against time, 2 the trajectory of the
    // first name (x) against the second (y) in curve 1. The references must outlive this object.
    TDiagrammAufzeichnung(tDiagram& diagram, const tObjektListe& liste, const NumerikSettings& numerik);

    // The chosen names in order (Windows-1252); entry i feeds curve i + 1 (time diagram) or
    // gives x and y (phase diagram).
    std::vector<std::string> SelectedNames;
    std::int32_t StepCounter = -1;
    std::int32_t RecordInterval = 2;

    // Run start: four new empty curves in the given colours, named after the selected names that
    // match a model object.
    void InitWerte(const std::array<platform::TColor, 4>& farben);
    // One time point: every RecordInterval-th call appends the current values.
    void HoleWerte();
    // Run end: scales the axes to the recorded points (drawing is the caller's part).
    void ExitWerte();

private:
    // The model object whose Name equals `name` exactly (case-sensitive); the last match counts.
    const class TSimuObjekt* Finde(const std::string& name) const;
    // The objects named by each selected name, in list order, looked up once per run rather than
    // on every time point; looked up again when the names or the list's size changed.
    const std::vector<std::vector<const TSimuObjekt*>>& Treffer();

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
