/*
 * Records a run's values into the diagram's curves. InitWerte resets the curves, the group size
 * and the lookup cache, so it must come before HoleWerte. HoleWerte runs once per time point and
 * passes every RecordInterval-th one to Nimm, which either appends the point or folds it into the
 * curve's open group until SchliesseGruppe emits it. ExitWerte flushes open groups, scales the
 * axes and drops the cached object pointers.
 */
#include "output/DiagrammAufzeichnung.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Win1252.h"
#include "simulation/NumerikSettings.h"

#include <algorithm>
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

void TDiagrammAufzeichnung::InitWerte(const std::array<platform::TColor, 4>& farben, std::int64_t anzahlZeitpunkte)
{
    // Every second time point is recorded; a phase diagram's trajectory is never grouped by time.
    const std::int64_t punkte = (std::max<std::int64_t>(anzahlZeitpunkte, 0) + 1) / 2;
    const auto spalten = static_cast<std::int64_t>(MaxSpalten);
    // Example: 20001 announced time points give 10001 recorded ones, which is more than 8192, so
    // Gruppe_ = (10001 + 4095) / 4096 = 3.
    Gruppe_ = Diagram.Kind == 1 && punkte > 2 * spalten ? (punkte + spalten - 1) / spalten : 1;
    Gruppen_ = {};
    for (std::size_t k = 0; k < Diagram.Graphs.size(); ++k) {
        Diagram.Graphs[k] = tGraph{};
        Diagram.Graphs[k].SetGraphColor(farben[k]);
    }
    for (std::size_t i = 0; i < SelectedNames.size() && i < Diagram.Graphs.size(); ++i)
        if (const TSimuObjekt* o = Finde(SelectedNames[i]))
            Diagram.Graphs[i].Name = o->Name;
    StepCounter = -1;
    RecordInterval = 2;
    // -1 makes the next Treffer call look the objects up again.
    trefferListe_ = -1;
}

const std::vector<std::vector<const TSimuObjekt*>>& TDiagrammAufzeichnung::Treffer()
{
    // The cached pointers are reused as long as the list's count and the names match those of the
    // last lookup.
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

void TDiagrammAufzeichnung::Ausduennen(tGraph& g)
{
    tGraph duenn;
    duenn.Name = g.Name;
    duenn.Color = g.Color;
    // Keeps the points at indices 0, 2, 4 and so on: 5 points become 3.
    for (std::size_t i = 0; i < g.Count(); i += 2)
        duenn.Add(g.GetPoint(i));
    g = std::move(duenn);
}

void TDiagrammAufzeichnung::Nimm(std::size_t kurve, double x, double y)
{
    tGraph& g = Diagram.Graphs[kurve];
    if (Gruppe_ <= 1) {
        g.Add(x, y);
    } else {
        TGruppe& gr = Gruppen_[kurve];
        const tDbPoint p{x, y};
        if (gr.Anzahl == 0) {
            // A group's first point starts as its lowest and highest, at index 0.
            gr.Erster = gr.Tiefster = gr.Hoechster = p;
            gr.TiefIndex = gr.HochIndex = 0;
        } else {
            if (y < gr.Tiefster.Y) {
                gr.Tiefster = p;
                gr.TiefIndex = gr.Anzahl;
            }
            if (y > gr.Hoechster.Y) {
                gr.Hoechster = p;
                gr.HochIndex = gr.Anzahl;
            }
        }
        gr.Letzter = p;
        // Incomplete groups wait here; only a closed group's points reach the size check below.
        if (++gr.Anzahl < Gruppe_)
            return;
        SchliesseGruppe(kurve);
    }
    // The check runs after each direct append or closed group, so a curve can exceed MaxPunkte by
    // a few points.
    if (g.Count() > MaxPunkte) {
        // Thinning keeps the recorded time points on the doubled interval for all curves alike.
        for (tGraph& k : Diagram.Graphs)
            Ausduennen(k);
        RecordInterval *= 2;
    }
}

void TDiagrammAufzeichnung::Abschliessen()
{
    for (std::size_t k = 0; k < Gruppen_.size(); ++k)
        SchliesseGruppe(k);
}

void TDiagrammAufzeichnung::SchliesseGruppe(std::size_t k)
{
    TGruppe& gr = Gruppen_[k];
    if (gr.Anzahl == 0)
        return;
    tGraph& g = Diagram.Graphs[k];
    g.Add(gr.Erster);
    // Emits the extremes in arrival order so the polyline stays in time order. Example: y = 5, 1,
    // 9 gives TiefIndex 1 and HochIndex 2, so first, lowest and highest are added. Letzter is
    // skipped because its index 2 is not above i2.
    const bool tiefZuerst = gr.TiefIndex <= gr.HochIndex;
    const std::int64_t i1 = tiefZuerst ? gr.TiefIndex : gr.HochIndex;
    const std::int64_t i2 = tiefZuerst ? gr.HochIndex : gr.TiefIndex;
    if (i1 > 0)
        g.Add(tiefZuerst ? gr.Tiefster : gr.Hoechster);
    if (i2 > i1)
        g.Add(tiefZuerst ? gr.Hoechster : gr.Tiefster);
    if (gr.Anzahl - 1 > i2)
        g.Add(gr.Letzter);
    // The reset makes a later Abschliessen or SchliesseGruppe add nothing twice.
    gr = TGruppe{};
}

void TDiagrammAufzeichnung::HoleWerte()
{
    ++StepCounter;
    // StepCounter starts at -1, so the first call records time point 0, then 2, 4, and so on.
    if (RecordInterval <= 0 || StepCounter % RecordInterval != 0)
        return;

    if (Diagram.Kind == 2) {
        // A trajectory needs both coordinates; a name that matches no object any more (renamed or
        // deleted since the selection) leaves the point out rather than inventing a coordinate.
        if (SelectedNames.size() < 2)
            return;
        const auto& t = Treffer();
        // back() takes the last matching object, as Finde does.
        if (!t[0].empty() && !t[1].empty())
            Nimm(0, t[0].back()->Wert, t[1].back()->Wert);
        return;
    }

    // Example: step 4 with Zeitintervall 0.5 and Startzeit 1 gives time 3.
    const double zeit = StepCounter * Numerik.Zeitintervall + Numerik.Startzeit;
    const auto& t = Treffer();
    for (std::size_t i = 0; i < SelectedNames.size() && i < Diagram.Graphs.size(); ++i)
        for (const TSimuObjekt* o : t[i])
            Nimm(i, zeit, o->Wert);
}

void TDiagrammAufzeichnung::ExitWerte()
{
    Abschliessen();
    Diagram.AutoScale();
    // Objects may be deleted after the run.
    trefferListe_ = -1;
    treffer_.clear();
}

std::string ModellTitel(const std::string& dateinameUtf8)
{
    if (dateinameUtf8.empty())
        return {};
    // stem() drops the folder and only the last extension.
    const std::string stamm = std::filesystem::path(dateinameUtf8).stem().string();
    return platform::Utf8ToWin1252Lossy(stamm);
}

} // namespace vorlenz
