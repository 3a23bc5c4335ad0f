/*
 * Owns every model object through unique_ptrs in a vector whose order is drawing, file and
 * hit-test order, and gives each object a back pointer (Liste) that is cleared again before the
 * list frees it. Index operations throw std::out_of_range outside the list. Drawing goes to the
 * shared canvas in two passes, arrows after symbols, with arrows of equal points drawn once.
 * Deleting the selection runs each object's own Loesche, then BereinigeVerweise repeats until no
 * survivor refers to a deleted object, and only then are the flagged objects freed.
 */
#include "model/ObjektListe.h"

#include "model/Pixel.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>

namespace vorlenz {

namespace {

char AsciiKlein(char c)
{
    // Only 'A'..'Z' are mapped; every other byte, including non-ASCII ones, stays as it is, so 'Ä'
    // and 'ä' count as different.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool GleichOhneAsciiGross(const std::string& a, const std::string& b)
{
    // The size check must come first: three-iterator std::equal reads as many chars of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiKlein(x) == AsciiKlein(y); });
}

} // namespace

tObjektListe::tObjektListe(platform::Canvas& Canvas, platform::MessageService& Messages)
    : canvas_(&Canvas), messages_(&Messages)
{
}

tObjektListe::~tObjektListe()
{
    // Runs before the vector member frees the objects, so their destructors see no list.
    for (auto& o : objekte_)
        o->Liste = nullptr;
}

// ---- the list itself --------------------------------------------------------------------------

TSimuObjekt* tObjektListe::Add(std::unique_ptr<TSimuObjekt> Objekt)
{
    TSimuObjekt* p = Objekt.get();
    // A null object appends nothing and returns nullptr.
    if (!p)
        return nullptr;
    p->Liste = this;
    objekte_.push_back(std::move(Objekt));
    return p;
}

void tObjektListe::Insert(std::int32_t Index, std::unique_ptr<TSimuObjekt> Objekt)
{
    // Index == Count is allowed and appends at the end.
    if (Index < 0 || Index > Count())
        throw std::out_of_range("Listenindex außerhalb des gültigen Bereichs");
    // The range is checked before the null test, so a null object at a valid index does nothing,
    // while a bad index still throws.
    if (!Objekt)
        return;
    Objekt->Liste = this;
    objekte_.insert(objekte_.begin() + Index, std::move(Objekt));
}

std::int32_t tObjektListe::IndexOf(const TSimuObjekt* Objekt) const
{
    // Filled only while saving, then a hash lookup replaces the linear search.
    if (!speicherIndex_.empty()) {
        const auto it = speicherIndex_.find(Objekt);
        return it == speicherIndex_.end() ? -1 : it->second;
    }
    // From the end: the object asked about is mostly one just added (a cloud taking its valve
    // while an imported model is built); the list holds each object once.
    for (std::size_t i = objekte_.size(); i-- > 0;)
        if (objekte_[i].get() == Objekt)
            return static_cast<std::int32_t>(i);
    return -1;
}

TSimuObjekt* tObjektListe::HoleObjekt(std::int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Listenindex außerhalb des gültigen Bereichs");
    return objekte_[static_cast<std::size_t>(Index)].get();
}

void tObjektListe::Delete(std::int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Listenindex außerhalb des gültigen Bereichs");
    // Erasing the unique_ptr frees the object; every later index moves down by one.
    objekte_.erase(objekte_.begin() + Index);
}

void tObjektListe::Tausche(std::int32_t i, std::int32_t j)
{
    if (i < 0 || i >= Count() || j < 0 || j >= Count())
        throw std::out_of_range("Listenindex außerhalb des gültigen Bereichs");
    std::swap(objekte_[static_cast<std::size_t>(i)], objekte_[static_cast<std::size_t>(j)]);
}

// The keys are sorted next to the old positions, so that a large list is not walked object by
// object for every comparison; the old position breaks ties.
void tObjektListe::SortiereStabilNach(const std::function<std::int32_t(const TSimuObjekt&)>& Schluessel)
{
    // Pairs (key, old index) sort lexicographically, so equal keys keep their old order: keys 5,
    // 3, 5 at 0, 1, 2 give (3,1), (5,0), (5,2), new order 1, 0, 2.
    std::vector<std::pair<std::int32_t, std::int32_t>> Folge(objekte_.size());
    for (std::size_t i = 0; i < objekte_.size(); ++i)
        Folge[i] = {Schluessel(*objekte_[i]), static_cast<std::int32_t>(i)};
    // Since the old indices rise, the pairs are sorted exactly when the keys never fall, and the
    // list is left untouched.
    if (std::is_sorted(Folge.begin(), Folge.end()))
        return;
    std::sort(Folge.begin(), Folge.end());
    std::vector<std::unique_ptr<TSimuObjekt>> Neu;
    Neu.reserve(objekte_.size());
    for (const auto& f : Folge)
        Neu.push_back(std::move(objekte_[static_cast<std::size_t>(f.second)]));
    objekte_ = std::move(Neu);
}

// ---- drawing and selection --------------------------------------------------------------------

void tObjektListe::ZeichneAlle()
{
    // An empty function means every object is drawn.
    ZeichneAlle({}, TAusgelassenePfeile::Lassen);
}

void tObjektListe::ZeichneAlle(const std::function<bool(TSimuObjekt&, std::int32_t)>& zeichnen, TAusgelassenePfeile pfeile)
{
    // Arrows last, so they lie on top of the symbols.
    for (bool Pfeile : {false, true}) {
        // Arrows drawn by inversion cancel out where they are drawn twice: of several arrows with
        // the same points (a file may hold two between the same objects) only the first is drawn.
        std::map<std::array<std::int32_t, 12>, TWirkPfeilObjekt*> Gezeichnet;
        for (std::size_t i = 0; i < objekte_.size(); ++i) {
            const auto& o = objekte_[i];
            if ((o->Art == ArtWirkpfeil) != Pfeile)
                continue;
            auto* a = Pfeile ? dynamic_cast<TWirkPfeilObjekt*>(o.get()) : nullptr;
            // An object left out gets no selection mark either.
            if (zeichnen && !zeichnen(*o, static_cast<std::int32_t>(i))) {
                if (a && pfeile == TAusgelassenePfeile::KurveMerken)
                    a->MerkeKurve();
                continue;
            }
            bool Zeichnen = true;
            // Deleted arrows bypass the duplicate check and enter no key.
            if (a && !a->Geloescht) {
                const TWirkPfeilObjekt::TPunkte P = a->AnzeigePunkte();
                // Zero-initialised, so slots not filled from the points stay 0 and keys of shorter
                // point lists still compare consistently.
                std::array<std::int32_t, 12> Schluessel{};
                for (std::size_t i = 0; i < P.size(); ++i) {
                    Schluessel[2 * i] = P[i].X;
                    Schluessel[2 * i + 1] = P[i].Y;
                }
                // emplace keeps an existing entry; Neu is false when an earlier arrow in this pass
                // has the same points.
                const auto [Erster, Neu] = Gezeichnet.emplace(Schluessel, a);
                if (!Neu) {
                    // The duplicate takes over the first arrow's curve instead of being drawn,
                    // which would cancel the first drawing.
                    a->UebernimmKurve(*Erster->second);
                    Zeichnen = false;
                }
            }
            if (Zeichnen)
                o->Zeichne(*canvas_);
            // Marks are drawn even for duplicates that were not drawn.
            if (o->Ausgewaehlt)
                o->ZeichneMarkierung(*canvas_);
        }
    }
}

void tObjektListe::ZeichneAllesNeu(const platform::TRect& Flaeche)
{
    canvas_->Pen = platform::TPen{};
    canvas_->Brush = platform::TBrush{};
    canvas_->FillRect(Flaeche);
    ZeichneAlle();
}

bool tObjektListe::FindeObjekt(std::int32_t X, std::int32_t Y, TSimuObjekt*& Objekt)
{
    // Every object is asked with no early exit, so the last hit in list order wins: hits at 2 and
    // 5 leave Objekt at 5.
    bool Ergebnis = false;
    for (auto& o : objekte_) {
        const bool Treffer = o->istObjekt(*canvas_, X, Y);
        if (Treffer)
            Objekt = o.get();
        Ergebnis = Ergebnis || Treffer;
    }
    return Ergebnis;
}

void tObjektListe::LoescheAlleMarkierungen()
{
    for (auto& o : objekte_)
        if (o->Ausgewaehlt) {
            o->Ausgewaehlt = false;
            // Drawn after the flag is cleared, pairing with the drawing done when selecting, and
            // only for objects that were selected.
            o->ZeichneMarkierung(*canvas_);
        }
}

bool tObjektListe::VerschiebeMarkierte(std::int32_t dX, std::int32_t dY)
{
    bool Ergebnis = false;
    for (auto& o : objekte_)
        if (o->Ausgewaehlt) {
            // Moved objects receive the canvas and message service; the result turns true with the
            // first selected object.
            o->Verschiebe(dX, dY, *canvas_, *messages_);
            Ergebnis = true;
        }
    // Flows between two selected stocks were left out by the stocks; they move once, now that
    // both ends stand at their new places.
    for (auto& o : objekte_)
        if (auto* v = dynamic_cast<TVentilObjekt*>(o.get()); v && v->WirdVonListeVerschoben())
            v->Verschiebe(dX, dY, *canvas_, *messages_);
    return Ergebnis;
}

void tObjektListe::MarkiereImRechteck(const platform::TRect& R)
{
    for (auto& o : objekte_)
        if (o->Art > 0 && platform::PtInRect(R, o->Position)) {
            if (!o->Ausgewaehlt)
                o->ZeichneMarkierung(*canvas_);
            o->Ausgewaehlt = true;
        }
}

void tObjektListe::MarkiereAlle()
{
    for (auto& o : objekte_)
        if (o->Art > 0 && !o->Ausgewaehlt) {
            o->ZeichneMarkierung(*canvas_);
            o->Ausgewaehlt = true;
        }
}

platform::TRect tObjektListe::MarkierteGrenzen() const
{
    // Starts inverted so the first selected position sets all four sides; with nothing selected
    // the box stays inverted.
    platform::TRect R{30000, 30000, -30000, -30000};
    for (const auto& o : objekte_)
        if (o->Ausgewaehlt) {
            R.Left = std::min(R.Left, o->Position.X);
            R.Top = std::min(R.Top, o->Position.Y);
            R.Right = std::max(R.Right, o->Position.X);
            R.Bottom = std::max(R.Bottom, o->Position.Y);
        }
    // Example: one selected object at (100, 50) gives Left 83, Top 36, Right 117, Bottom 64.
    R.Left = pixel::Plus(R.Left, -17);
    R.Right = pixel::Plus(R.Right, 17);
    R.Top = pixel::Plus(R.Top, -14);
    R.Bottom = pixel::Plus(R.Bottom, 14);
    return R;
}

// ---- deleting ---------------------------------------------------------------------------------

void tObjektListe::LoescheMarkierte()
{
    // Objects already taken by an earlier object's cascade in this loop are skipped.
    for (auto& o : objekte_)
        if (o->Ausgewaehlt && !o->Geloescht) {
            o->ZeichneMarkierung(*canvas_);
            o->Loesche(*canvas_, *messages_);
        }
    // Must run before any Delete, so that no survivor still points at an object about to be freed.
    BereinigeVerweise();
    // Backwards, because Delete shifts later entries down and a forward walk would skip one after
    // each removal.
    for (std::int32_t i = Count() - 1; i >= 0; --i)
        if (objekte_[static_cast<std::size_t>(i)]->Geloescht)
            Delete(i);
}

namespace {

bool Weg(const TSimuObjekt* o)
{
    // A null reference counts as present, not deleted.
    return o && o->Geloescht;
}

// Drops the entries in use that name a deleted object.
template <std::size_t N>
bool EntferneGeloeschte(std::array<Verbindung, N>& Eintraege, std::int32_t& Anzahl)
{
    // A count read from a damaged file may exceed N or be negative; clamping keeps the reads
    // inside the array. Compaction keeps the order: A, B (deleted), C with Anzahl 3 becomes A, C
    // with Anzahl 2.
    const std::int32_t n = std::clamp<std::int32_t>(Anzahl, 0, static_cast<std::int32_t>(N));
    std::int32_t Ziel = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (!Weg(Eintraege[static_cast<std::size_t>(i)].Objekt))
            Eintraege[static_cast<std::size_t>(Ziel++)] = Eintraege[static_cast<std::size_t>(i)];
    // Also true when only the clamp changed the count, e.g. Anzahl 40 with N 32 and nothing
    // deleted.
    const bool geaendert = Ziel != Anzahl;
    Anzahl = Ziel;
    return geaendert;
}

} // namespace

// In a model built by the editor the cascade has already taken every dependant along. A model
// read from a damaged file may hold references that the connection arrays do not record; those
// objects go too, so that no survivor points at an object about to be freed.
void tObjektListe::BereinigeVerweise()
{
    // Repeats until a whole pass changes nothing, because a deletion can make an object earlier in
    // the list dependent: a cloud ahead of its valve is caught only in the next pass.
    bool geaendert = true;
    while (geaendert) {
        geaendert = false;
        for (auto& o : objekte_) {
            if (o->Geloescht)
                continue;
            bool abhaengig = false;
            if (auto* v = dynamic_cast<TVentilObjekt*>(o.get()))
                abhaengig = Weg(v->Quelle) || Weg(v->Ziel);
            else if (auto* a = dynamic_cast<TWirkPfeilObjekt*>(o.get()))
                abhaengig = Weg(a->Quelle) || Weg(a->Ziel);
            else if (auto* w = dynamic_cast<TWolkeObjekt*>(o.get()))
                abhaengig = Weg(w->Ventil);
            if (abhaengig) {
                // Loesche may in turn mark further objects deleted; this object's own entries are
                // not cleaned, as it goes too.
                o->Loesche(*canvas_, *messages_);
                geaendert = true;
                continue;
            }
            // The call stands before `|| geaendert` so short-circuiting never skips the cleanup
            // once geaendert is true.
            geaendert = EntferneGeloeschte(o->Eingaenge, o->AnzahlEingaenge) || geaendert;
            geaendert = EntferneGeloeschte(o->Ausgaenge, o->AnzahlAusgaenge) || geaendert;
            if (auto* z = dynamic_cast<TZustandObjekt*>(o.get())) {
                geaendert = EntferneGeloeschte(z->Zufluesse, z->AnzahlZufluesse) || geaendert;
                geaendert = EntferneGeloeschte(z->Abfluesse, z->AnzahlAbfluesse) || geaendert;
            }
        }
    }
}

void tObjektListe::LoescheAlle()
{
    // Frees from the back, last object first; the Liste pointers are not reset here.
    while (!objekte_.empty())
        objekte_.pop_back();
}

// ---- queries ----------------------------------------------------------------------------------

bool tObjektListe::NameVorhanden(const std::string& Name) const
{
    return std::any_of(objekte_.begin(), objekte_.end(),
                       [&](const auto& o) { return GleichOhneAsciiGross(o->Name, Name); });
}

TVollstaendigkeit tObjektListe::PruefeVollstaendigkeit() const
{
    // An empty model reports Leer, not Vollstaendig.
    if (objekte_.empty())
        return TVollstaendigkeit::Leer();
    // Reports the first undefined object in list order.
    for (std::size_t i = 0; i < objekte_.size(); ++i)
        if (!objekte_[i]->Definiert)
            return TVollstaendigkeit::Unvollstaendig(static_cast<std::int32_t>(i));
    return TVollstaendigkeit::Vollstaendig();
}

} // namespace vorlenz
