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
    trefferListe_ = -1;
}

const std::vector<std::vector<const TSimuObjekt*>>& TDiagrammAufzeichnung::Treffer()
{
    if (trefferListe_ == Liste.Count() && trefferNamen_ == SelectedNames)
        return treffer_;
    treffer_.assign(SelectedNames.size(), {});
    for (std::int32_t j = 0; j < Liste.Count(); ++j) {
        const TSimuObjekt* o = Liste.HoleObjekt(j);
        for (std::size_t i = 0; i < SelectedNames.size(); ++i)
            if (o->Name == SelectedNames[i])
                treffer_[i].push_back(o);
    }
    trefferNamen_ = SelectedNames;
    trefferListe_ = Liste.Count();
    return treffer_;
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
        const auto& t = Treffer();
        if (!t[0].empty() && !t[1].empty())
            Diagram.Graphs[0].Add(t[0].back()->Wert, t[1].back()->Wert);
        return;
    }

    const double zeit = StepCounter * Numerik.Zeitintervall + Numerik.Startzeit;
    const auto& t = Treffer();
    for (std::size_t i = 0; i < SelectedNames.size() && i < Diagram.Graphs.size(); ++i)
        for (const TSimuObjekt* o : t[i])
            Diagram.Graphs[i].Add(zeit, o->Wert);
}

void TDiagrammAufzeichnung::ExitWerte()
{
    Diagram.AutoScale();
    // Objects may be deleted after the run.
    trefferListe_ = -1;
    treffer_.clear();
}

std::string ModellTitel(const std::string& dateinameUtf8)
{
    if (dateinameUtf8.empty())
        return {};
    const std::string stamm = std::filesystem::path(dateinameUtf8).stem().string();
    return platform::Utf8ToWin1252Lossy(stamm);
}

} // namespace vorlenz
