/*
 * Holds the two name lists of a selection dialog and the enabled states of its four move buttons,
 * without any widget. Fuelle fills the source from the model; the click handlers move marked or
 * all entries, re-mark one entry and call SetButtons, which recomputes every button from the list
 * sizes and the kind's limit. Because each handler returns early while its flag is false, the
 * flags only match the lists after SetButtons has run.
 */
#include "output/VariablenAuswahl.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Messages.h"

#include <cstdint>
#include <limits>

namespace vorlenz {

TVariablenAuswahl::TVariablenAuswahl(TAuswahlArt art, platform::MessageService& meldungen)
    : Art_(art), Meldungen(meldungen)
{
}

std::size_t TVariablenAuswahl::Grenze() const
{
    switch (Art_) {
    case TAuswahlArt::Zeitkurve:
        return 4;
    case TAuswahlArt::Phasen:
        return 2;
    case TAuswahlArt::Tabelle:
        // The table kind leaves the switch and gets no practical limit.
        break;
    }
    return std::numeric_limits<std::size_t>::max();
}

void TVariablenAuswahl::Fuelle(const tObjektListe& liste)
{
    SrcList.clear();
    DstList.clear();
    for (std::int32_t i = 0; i < liste.Count(); ++i) {
        const TSimuObjekt* o = liste.HoleObjekt(i);
        if (o->Art == ArtZustand)
            SrcList.push_back({o->Name, false});
    }
    for (std::int32_t i = 0; i < liste.Count(); ++i) {
        const TSimuObjekt* o = liste.HoleObjekt(i);
        // Only kinds strictly between 0 and ArtZustand are offered in this second pass; objects of
        // any other kind never appear.
        if (o->Art > 0 && o->Art < ArtZustand)
            SrcList.push_back({o->Name, false});
    }
    if (!SrcList.empty())
        SrcList.front().Markiert = true;
    Fokus = TAuswahlFokus::Quelle;
    // The buttons follow the refilled lists at every showing; stale states from the previous
    // showing would offer "<" on an empty destination.
    SetButtons();
}

void TVariablenAuswahl::MoveSelected(TAuswahlListe& von, TAuswahlListe& nach, bool mitGrenze)
{
    const std::size_t grenze = mitGrenze ? Grenze() : std::numeric_limits<std::size_t>::max();
    // Walking backwards keeps erase from shifting entries not yet visited. With 3 names already
    // chosen in the time diagram and 3 marked, only the last marked one fits and two messages
    // follow, one per entry left behind; those stay marked.
    for (std::size_t i = von.size(); i-- > 0;) {
        if (!von[i].Markiert)
            continue;
        if (nach.size() < grenze) {
            nach.push_back({von[i].Name, false});
            von.erase(von.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (Art_ == TAuswahlArt::Zeitkurve) {
            Meldungen.MessageDlg(AuswahlText::NurVierGraphen, platform::TMsgDlgType::mtInformation, platform::mbOK);
        }
    }
}

void TVariablenAuswahl::SetItem(TAuswahlListe& liste, std::ptrdiff_t index)
{
    if (liste.empty())
        return;
    const auto letzter = static_cast<std::ptrdiff_t>(liste.size()) - 1;
    // The index is clamped rather than rejected: first marked position 5 in a list now holding 3
    // entries marks entry 2, and -1 (nothing was marked) marks entry 0. Other marks are left as
    // they are.
    if (index < 0)
        index = 0;
    else if (index > letzter)
        index = letzter;
    liste[static_cast<std::size_t>(index)].Markiert = true;
}

namespace {
std::ptrdiff_t ErsteMarkierung(const TAuswahlListe& liste)
{
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].Markiert)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}
} // namespace

void TVariablenAuswahl::IncludeBtnClick()
{
    if (!IncludeBtn)
        return;
    // Taken before the move so the mark lands where the first moved entry stood.
    const std::ptrdiff_t index = ErsteMarkierung(SrcList);
    MoveSelected(SrcList, DstList, /*mitGrenze=*/true);
    Fokus = TAuswahlFokus::Quelle;
    SetItem(SrcList, index);
    SetButtons();
}

void TVariablenAuswahl::ExcludeBtnClick()
{
    if (!ExcludeBtn)
        return;
    const std::ptrdiff_t index = ErsteMarkierung(DstList);
    MoveSelected(DstList, SrcList, /*mitGrenze=*/false);
    Fokus = TAuswahlFokus::Ziel;
    SetItem(DstList, index);
    SetButtons();
}

void TVariablenAuswahl::MoveAll(TAuswahlListe& von, TAuswahlListe& nach)
{
    for (const TAuswahlEintrag& e : von)
        nach.push_back({e.Name, false});
    von.clear();
}

void TVariablenAuswahl::IncAllBtnClick()
{
    if (!IncAllBtn)
        return;
    MoveAll(SrcList, DstList);
    Fokus = TAuswahlFokus::Quelle;
    SetItem(SrcList, 0);
    SetButtons();
}

void TVariablenAuswahl::ExAllBtnClick()
{
    if (!ExAllBtn)
        return;
    MoveAll(DstList, SrcList);
    Fokus = TAuswahlFokus::Ziel;
    SetItem(DstList, 0);
    SetButtons();
}

void TVariablenAuswahl::SetButtons()
{
    const bool quelleLeer = SrcList.empty();
    const bool zielLeer = DstList.empty();
    const std::size_t grenze = Grenze();
    IncludeBtn = !quelleLeer && DstList.size() < grenze;
    // For the limited kinds ">>" needs everything to fit: 3 source and 2 chosen names in the time
    // diagram give 5 > 4 and disable it.
    if (Art_ == TAuswahlArt::Tabelle)
        IncAllBtn = !quelleLeer;
    else
        IncAllBtn = !quelleLeer && SrcList.size() + DstList.size() <= grenze;
    ExcludeBtn = !zielLeer;
    ExAllBtn = !zielLeer;
}

bool TVariablenAuswahl::PruefeSchliessen()
{
    // Only the phase dialog is checked; the other kinds close with any number of names, even none.
    if (Art_ != TAuswahlArt::Phasen || DstList.size() == 2)
        return true;
    Meldungen.MessageDlg(AuswahlText::GenauZwei, platform::TMsgDlgType::mtError, platform::mbOK);
    return false;
}

std::vector<std::string> TVariablenAuswahl::ZielNamen() const
{
    std::vector<std::string> namen;
    namen.reserve(DstList.size());
    for (const TAuswahlEintrag& e : DstList)
        namen.push_back(e.Name);
    return namen;
}

} // namespace vorlenz
