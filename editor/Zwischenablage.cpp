/*
 * Copies the selected objects into a byte block and pastes such blocks back into a model, always
 * through the model's own save and load. KopiereAuswahl marks what to copy with Auswahl and loads
 * the whole model into a scratch list. There it puts clouds where a copied flow's stock stays
 * behind, deletes the rest, and writes a tag followed by the scratch list. FuegeEin reverses this:
 * it checks the tag and loads the block into another scratch list. It then renames objects whose
 * names the target already has, shifts every point by one offset and loads the result into the
 * target list.
 */
#include "editor/Zwischenablage.h"

#include "editor/Namensregeln.h"
#include "editor/ObjektPruefung.h"
#include "model/ObjektListe.h"
#include "model/Pixel.h"
#include "model/SimuObjekt.h"
#include "platform/NullCanvas.h"
#include "platform/ObjectStream.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <unordered_map>

namespace vorlenz {

using platform::TPoint;

namespace {

// First item of copied objects, so that other data on the clipboard is never taken for them.
constexpr std::int32_t AblageKennung = 3035418;

// Only objects with a positive Art count as named; they alone start the copy selection and are
// renamed and selected on paste.
bool Benannt(const TSimuObjekt& o) { return o.Art > 0; }

// Which objects of `liste` are copied, by index.
std::vector<bool> Auswahl(const tObjektListe& liste)
{
    const std::int32_t n = liste.Count();
    std::vector<bool> kopiert(static_cast<std::size_t>(n), false);
    // Objects are looked up by pointer, so an end or valve that is not in the list counts as not
    // copied.
    std::unordered_map<const TSimuObjekt*, std::int32_t> index;
    for (std::int32_t i = 0; i < n; ++i) {
        const TSimuObjekt* o = liste.HoleObjekt(i);
        index[o] = i;
        kopiert[static_cast<std::size_t>(i)] = o->Ausgewaehlt && Benannt(*o);
    }
    auto drin = [&](const TSimuObjekt* o) {
        const auto it = index.find(o);
        return it != index.end() && kopiert[static_cast<std::size_t>(it->second)];
    };
    // A cloud goes along with its copied valve even when the cloud itself is not selected.
    for (std::int32_t i = 0; i < n; ++i)
        if (auto* w = dynamic_cast<const TWolkeObjekt*>(liste.HoleObjekt(i)); w && drin(w->Ventil))
            kopiert[static_cast<std::size_t>(i)] = true;
    // An arrow may end on another arrow: repeat until no further arrow joins.
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (std::int32_t i = 0; i < n; ++i) {
            auto* p = dynamic_cast<const TWirkPfeilObjekt*>(liste.HoleObjekt(i));
            // An arrow with a null or uncopied end stays out.
            if (p && !kopiert[static_cast<std::size_t>(i)] && drin(p->Quelle) && drin(p->Ziel)) {
                kopiert[static_cast<std::size_t>(i)] = true;
                weiter = true;
            }
        }
    }
    return kopiert;
}

// A cloud in place of the stock at one end of a copied flow.
TWolkeObjekt* WolkeStatt(tObjektListe& liste, TVentilObjekt& ventil, TSimuObjekt*& ende)
{
    auto wolke = std::make_unique<TWolkeObjekt>();
    // The cloud takes the stock's position and is attached to the valve. Then `ende`, a reference
    // to the valve's source or target pointer, is redirected to the cloud.
    wolke->Init(ende->Position.X, ende->Position.Y);
    wolke->SetVentil(&ventil);
    ende = wolke.get();
    return liste.Add(std::move(wolke));
}

// Every point of every object shifted by (dx, dy): the objects' own moves would re-route pipes
// and mirror clouds, which a paste must not do.
void Verschiebe(tObjektListe& liste, std::int32_t dx, std::int32_t dy)
{
    for (std::int32_t i = 0; i < liste.Count(); ++i) {
        TSimuObjekt& o = *liste.HoleObjekt(i);
        // Arrows move by their points alone and skip the Position and Rahmen shift below.
        if (auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(&o)) {
            for (TPoint& p : pfeil->Punkte)
                p = pixel::Plus(p, dx, dy);
            continue;
        }
        o.Position = pixel::Plus(o.Position, dx, dy);
        o.Rahmen = platform::TRect{pixel::Plus(o.Rahmen.Left, dx), pixel::Plus(o.Rahmen.Top, dy),
                                   pixel::Plus(o.Rahmen.Right, dx), pixel::Plus(o.Rahmen.Bottom, dy)};
        // Valves carry a point of their own, moved along with the rest.
        if (auto* ventil = dynamic_cast<TVentilObjekt*>(&o))
            ventil->VentilPunkt = pixel::Plus(ventil->VentilPunkt, dx, dy);
    }
}

void Uebertrage(tObjektListe& von, tObjektListe& nach)
{
    // Saving into a writer and loading from a reader over its bytes gives `nach` a copy of `von`
    // that went through the same path as a file.
    platform::TWriter writer;
    von.Speichere(writer);
    platform::TReader reader(writer.Bytes().data(), writer.Bytes().size());
    nach.Lade(reader);
}

} // namespace

std::string FreierName(const std::string& name, const std::function<bool(const std::string&)>& vergeben)
{
    // A free name is returned unchanged.
    if (!vergeben(name))
        return name;
    std::string stamm = name;
    // Trailing digits are dropped first, so with "Bestand2" taken the first candidate is
    // "Bestand1" and never "Bestand21". A name of digits only leaves an empty stem and yields just
    // the number.
    while (!stamm.empty() && stamm.back() >= '0' && stamm.back() <= '9')
        stamm.pop_back();
    for (long zahl = 1; zahl < LONG_MAX; ++zahl) {
        const std::string ziffern = std::to_string(zahl);
        // The stem is cut so that stem plus digits stays within MaxNamenLaenge; a stem of the full
        // length gives up two characters for suffix 10.
        std::string kandidat = stamm.substr(0, MaxNamenLaenge - std::min(MaxNamenLaenge, ziffern.size())) + ziffern;
        if (!vergeben(kandidat))
            return kandidat;
    }
    return name;
}

TAblage KopiereAuswahl(tObjektListe& liste)
{
    std::vector<bool> kopiert = Auswahl(liste);
    // Nothing to copy gives an empty block.
    if (std::find(kopiert.begin(), kopiert.end(), true) == kopiert.end())
        return {};

    // A copy of the whole model, cut down to what is copied: the list's own deletion keeps every
    // connection in order.
    platform::NullCanvas nichts;
    tObjektListe kopie(nichts, liste.Messages());
    // The mask built on `liste` is applied to `kopie` by index, which relies on the round trip
    // keeping the order of objects.
    Uebertrage(liste, kopie);
    // n is the count before any cloud is added, so the loop visits only the original objects.
    const std::int32_t n = kopie.Count();
    for (std::int32_t i = 0; i < n; ++i) {
        auto* ventil = dynamic_cast<TVentilObjekt*>(kopie.HoleObjekt(i));
        if (!ventil || !kopiert[static_cast<std::size_t>(i)])
            continue;
        // A flow is detached from a stock that stays behind before a cloud takes the stock's
        // place. The new entry in `kopiert` keeps the mask as long as the list.
        if (auto* z = dynamic_cast<TZustandObjekt*>(ventil->Quelle); z && !kopiert[static_cast<std::size_t>(kopie.IndexOf(z))]) {
            z->LoescheAbfluss(ventil, kopie.Messages());
            WolkeStatt(kopie, *ventil, ventil->Quelle);
            kopiert.push_back(true);
        }
        if (auto* z = dynamic_cast<TZustandObjekt*>(ventil->Ziel); z && !kopiert[static_cast<std::size_t>(kopie.IndexOf(z))]) {
            z->LoescheZuFluss(ventil, kopie.Messages());
            WolkeStatt(kopie, *ventil, ventil->Ziel);
            kopiert.push_back(true);
        }
    }
    for (std::int32_t i = 0; i < kopie.Count(); ++i)
        kopie.HoleObjekt(i)->Ausgewaehlt = !kopiert[static_cast<std::size_t>(i)];
    kopie.LoescheMarkierte();

    platform::TWriter writer;
    // The tag comes first, so FuegeEin can turn away any other bytes before loading them.
    writer.WriteInteger(AblageKennung);
    kopie.Speichere(writer);
    return writer.TakeBytes();
}

int FuegeEin(tObjektListe& liste, const TAblage& ablage, std::optional<TPoint> punkt)
{
    platform::NullCanvas nichts;
    tObjektListe neu(nichts, liste.Messages());
    try {
        platform::TReader reader(ablage.data(), ablage.size());
        // A wrong tag, or a block the reader cannot parse, leaves `liste` untouched and returns 0.
        if (reader.ReadInteger() != AblageKennung)
            return 0;
        neu.Lade(reader);
    } catch (const platform::EReadError&) {
        return 0;
    }
    if (neu.Leer())
        return 0;

    // Names: free in the model and among the names the pasted objects keep or receive.
    std::set<std::string> belegt;
    // All pasted names are reserved first, so a name chosen for one object cannot collide with a
    // name another pasted object keeps.
    for (std::int32_t i = 0; i < neu.Count(); ++i)
        if (Benannt(*neu.HoleObjekt(i)))
            belegt.insert(AsciiGross(neu.HoleObjekt(i)->Name));
    for (std::int32_t i = 0; i < neu.Count(); ++i) {
        TSimuObjekt& o = *neu.HoleObjekt(i);
        // Only objects whose names the model already has are renamed.
        if (!Benannt(o) || !liste.NameVorhanden(o.Name))
            continue;
        const std::string alt = o.Name;
        const std::string frei = FreierName(alt, [&](const std::string& kandidat) {
            return liste.NameVorhanden(kandidat) || belegt.count(AsciiGross(kandidat)) > 0;
        });
        belegt.insert(AsciiGross(frei));
        o.SetzeNamen(frei);
        UebertrageNamen(o, alt, frei);
    }

    // Place: the pasted objects move as one, each point by the same distance.
    TPoint links{INT_MAX, INT_MAX};
    TPoint rechts{INT_MIN, INT_MIN};
    for (std::int32_t i = 0; i < neu.Count(); ++i) {
        const TSimuObjekt& o = *neu.HoleObjekt(i);
        if (o.Art == ArtWirkpfeil)
            continue; // an arrow's place follows its ends
        links = TPoint{std::min(links.X, o.Position.X), std::min(links.Y, o.Position.Y)};
        rechts = TPoint{std::max(rechts.X, o.Position.X), std::max(rechts.Y, o.Position.Y)};
    }
    std::int64_t dx = EinfuegeVersatz;
    std::int64_t dy = EinfuegeVersatz;
    if (punkt) {
        // With `punkt`, the centre of the positions' box moves there: box (100,50)-(300,150) and
        // point (400,400) give dx = 200 and dy = 300. The sums are 64-bit, so large coordinates
        // cannot overflow.
        dx = std::int64_t{punkt->X} - (std::int64_t{links.X} + rechts.X) / 2;
        dy = std::int64_t{punkt->Y} - (std::int64_t{links.Y} + rechts.Y) / 2;
    }
    // The offset is raised where needed so that the leftmost and topmost positions land at least
    // at EinfuegeRand: a box starting at x = 5 with dx = -100 gets dx = 15.
    dx = std::max<std::int64_t>(dx, std::int64_t{EinfuegeRand} - links.X);
    dy = std::max<std::int64_t>(dy, std::int64_t{EinfuegeRand} - links.Y);
    Verschiebe(neu, pixel::Saettige(dx), pixel::Saettige(dy));

    // Clearing the selection before appending leaves only the pasted objects selected.
    liste.LoescheAlleMarkierungen();
    const std::int32_t erstes = liste.Count();
    Uebertrage(neu, liste);
    // Objects from index erstes on are the ones just loaded; of these only named objects become
    // selected.
    for (std::int32_t i = erstes; i < liste.Count(); ++i) {
        TSimuObjekt& o = *liste.HoleObjekt(i);
        o.Ausgewaehlt = Benannt(o);
    }
    return liste.Count() - erstes;
}

} // namespace vorlenz
