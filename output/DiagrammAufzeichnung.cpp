#include "output/DiagrammAufzeichnung.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Win1252.h"
#include "simulation/NumerikSettings.h"

#include <filesystem>

namespace vorlenz {

TDiagrammAufzeichnung::TDiagrammAufzeichnung(tDiagram& diagram, const tObjektListe& liste,
                                             const NumerikSettings& numerik)
    : Diagram(diagram), Liste(liste), Numerik(numerik)
{
}

const TSimuObjekt* TDiagrammAufzeichnung::Finde(const std::string& name) const
{
    const TSimuObjekt* gefunden = nullptr;
    for (std::int32_t i = 0; i < Liste.Count(); ++i) {
        const TSimuObjekt* o = Liste.HoleObjekt(i);
        if (o->Name == name)
            gefunden = o;
    }
    return gefunden;
}

void TDiagrammAufzeichnung::InitWerte(const std::array<platform::TColor, 4>& farben)
{
    for (std::size_t k = 0; k < Diagram.Graphs.size(); ++k) {
        Diagram.Graphs[k] = tGraph{};
        Diagram.Graphs[k].SetGraphColor(farben[k]);
    }
    for (std::size_t i = 0; i < SelectedNames.size() && i < Diagram.Graphs.size(); ++i)
        if (const TSimuObjekt* o = Finde(SelectedNames[i]))
            Diagram.Graphs[i].Name = o->Name;
    StepCounter = -1;
    RecordInterval = 2;
}

void TDiagrammAufzeichnung::HoleWerte()
{
    ++StepCounter;
    if (RecordInterval <= 0 || StepCounter % RecordInterval != 0)
        return;

    if (Diagram.Kind == 2) {
        // A trajectory needs both coordinates; a name that matches no object any more (renamed or
        // deleted since the selection) leaves the point out rather than inventing a coordinate.
        if (SelectedNames.size() < 2)
            return;
        const TSimuObjekt* x = Finde(SelectedNames[0]);
        const TSimuObjekt* y = Finde(SelectedNames[1]);
        if (x && y)
            Diagram.Graphs[0].Add(x->Wert, y->Wert);
        return;
    }

    const double zeit = StepCounter * Numerik.Zeitintervall + Numerik.Startzeit;
    for (std::size_t i = 0; i < SelectedNames.size() && i < Diagram.Graphs.size(); ++i)
        for (std::int32_t j = 0; j < Liste.Count(); ++j) {
            const TSimuObjekt* o = Liste.HoleObjekt(j);
            if (o->Name == SelectedNames[i])
                Diagram.Graphs[i].Add(zeit, o->Wert);
        }
}

void TDiagrammAufzeichnung::ExitWerte()
{
    Diagram.AutoScale();
}

std::string ModellTitel(const std::string& dateinameUtf8)
{
    if (dateinameUtf8.empty())
        return {};
    const std::string stamm = std::filesystem::path(dateinameUtf8).stem().string();
    return platform::Utf8ToWin1252Lossy(stamm);
}

} // namespace vorlenz
