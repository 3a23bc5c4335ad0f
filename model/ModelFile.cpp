// The object section of a model file: the record of every model class and the list's count,
// class names and reference resolution. Byte layout: see the tables in the comments below; all
// numbers little-endian, records untagged except the table points.
//
// Reading never trusts the file. Lengths and counts are checked against their fields and the
// bytes left, every index against the list, every resolved reference against the kind of object
// it must name, and the connections must agree from both sides, because the deletion cascade and
// the simulator rely on that; anything else is a read error (platform::EReadError).

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Canvas.h"

#include "platform/ObjectStream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace vorlenz {

namespace {

using platform::EReadError;
using platform::TReader;
using platform::TWriter;

// Coordinates and sizes beyond this cannot come from the editor's 1200-pixel area; refusing them
// keeps all later integer geometry (sums and differences of a few coordinates) free of overflow.
constexpr std::int32_t MaxKoordinate = 100'000'000;

[[noreturn]] void Fehler(const char* was)
{
    throw EReadError(std::string("Unbekanntes Datenformat: ") + was);
}

std::int32_t LiesKoordinate(TReader& r)
{
    const std::int32_t v = r.ReadRawInt32();
    if (v < -MaxKoordinate || v > MaxKoordinate)
        Fehler("Koordinate außerhalb des Bereichs");
    return v;
}

void SchreibePunkt(TWriter& w, platform::TPoint p)
{
    w.WriteRawInt32(p.X);
    w.WriteRawInt32(p.Y);
}

platform::TPoint LiesPunkt(TReader& r)
{
    platform::TPoint p;
    p.X = LiesKoordinate(r);
    p.Y = LiesKoordinate(r);
    return p;
}

void SchreibeRechteck(TWriter& w, const platform::TRect& rect)
{
    w.WriteRawInt32(rect.Left);
    w.WriteRawInt32(rect.Top);
    w.WriteRawInt32(rect.Right);
    w.WriteRawInt32(rect.Bottom);
}

platform::TRect LiesRechteck(TReader& r)
{
    platform::TRect rect;
    rect.Left = LiesKoordinate(r);
    rect.Top = LiesKoordinate(r);
    rect.Right = LiesKoordinate(r);
    rect.Bottom = LiesKoordinate(r);
    return rect;
}

// A length byte, then `feld` character bytes of which the first `length` count.
void SchreibeKurzText(TWriter& w, const std::string& text, std::size_t feld)
{
    std::array<char, 256> puffer{};
    const std::size_t laenge = std::min(text.size(), feld);
    std::copy_n(text.begin(), laenge, puffer.begin());
    w.WriteRawByte(static_cast<std::uint8_t>(laenge));
    w.Write(puffer.data(), feld);
}

std::string LiesKurzText(TReader& r, std::size_t feld)
{
    const std::size_t laenge = r.ReadRawByte();
    if (laenge > feld)
        Fehler("Textlänge größer als ihr Feld");
    // Filled by the read up to `feld`, of which only `laenge` bytes are used.
    std::array<char, 256> puffer;
    r.Read(puffer.data(), feld);
    return std::string(puffer.data(), laenge);
}

std::int32_t LiesAnzahl(TReader& r, std::int32_t grenze)
{
    const std::int32_t n = r.ReadRawInt32();
    if (n < 0 || n > grenze)
        Fehler("Verbindungszahl außerhalb des Bereichs");
    return n;
}

std::int32_t Benutzt(std::int32_t anzahl, std::size_t groesse)
{
    return std::clamp<std::int32_t>(anzahl, 0, static_cast<std::int32_t>(groesse));
}

// Refreshes the file index of every used entry, then writes all entries: a reference slot
// (meaningless in a file, written as zero) and the index. Entries behind the count keep
// whatever index they held.
template <std::size_t N>
void SchreibeVerbindungen(TWriter& w, std::array<Verbindung, N>& eintraege, std::int32_t anzahl,
                          const tObjektListe& liste)
{
    for (std::int32_t i = 0; i < Benutzt(anzahl, N); ++i)
        eintraege[i].Index = liste.IndexOf(eintraege[i].Objekt);
    for (const auto& e : eintraege) {
        w.WriteRawInt32(0);
        w.WriteRawInt32(e.Index);
    }
}

template <std::size_t N>
void LiesVerbindungen(TReader& r, std::array<Verbindung, N>& eintraege)
{
    for (auto& e : eintraege) {
        r.Skip(4);
        e.Objekt = nullptr;
        e.Index = r.ReadRawInt32();
    }
}

// A loaded object as one of its class, or null, as dynamic_cast finds it: every class's Load
// gives its objects a kind of their own, and the loader asks this for every connection of
// thousands of objects, where the runtime's search of the classes costs.
template <class T>
constexpr std::int32_t ArtDerKlasse = 0;
template <>
constexpr std::int32_t ArtDerKlasse<TZustandObjekt> = ArtZustand;
template <>
constexpr std::int32_t ArtDerKlasse<TVentilObjekt> = ArtVentil;
template <>
constexpr std::int32_t ArtDerKlasse<TWolkeObjekt> = ArtWolke;
template <>
constexpr std::int32_t ArtDerKlasse<TWirkPfeilObjekt> = ArtWirkpfeil;

template <class T>
T* Als(TSimuObjekt* objekt)
{
    static_assert(ArtDerKlasse<T> != 0);
    return objekt && objekt->Art == ArtDerKlasse<T> ? static_cast<T*>(objekt) : nullptr;
}

TSimuObjekt* Element(const tObjektListe& liste, std::int32_t index)
{
    if (index < 0 || index >= liste.Count())
        Fehler("Verweis außerhalb der Objektliste");
    return liste.HoleObjekt(index);
}

template <class T>
T* ElementDerKlasse(const tObjektListe& liste, std::int32_t index)
{
    auto* objekt = Als<T>(Element(liste, index));
    if (!objekt)
        Fehler("Verweis auf ein Objekt falscher Art");
    return objekt;
}

TSimuObjekt* Modellvariable(const tObjektListe& liste, std::int32_t index)
{
    TSimuObjekt* objekt = Element(liste, index);
    if (objekt->Art <= 0)
        Fehler("Wirkpfeil an einem Objekt ohne Variable");
    return objekt;
}

TSimuObjekt* FlussEnde(const tObjektListe& liste, std::int32_t index)
{
    TSimuObjekt* objekt = Element(liste, index);
    if (!Als<TZustandObjekt>(objekt) && !Als<TWolkeObjekt>(objekt))
        Fehler("Fluss an einem Objekt, das weder Zustand noch Wolke ist");
    return objekt;
}

template <class T, std::size_t N>
void LoeseAuf(const tObjektListe& liste, std::array<Verbindung, N>& eintraege, std::int32_t anzahl)
{
    for (std::int32_t i = 0; i < Benutzt(anzahl, N); ++i)
        eintraege[i].Objekt = ElementDerKlasse<T>(liste, eintraege[i].Index);
}

// How often `objekt` stands among the used entries.
template <std::size_t N>
int Vorkommen(const std::array<Verbindung, N>& eintraege, std::int32_t anzahl, const TSimuObjekt* objekt)
{
    int n = 0;
    for (std::int32_t i = 0; i < Benutzt(anzahl, N); ++i)
        n += eintraege[i].Objekt == objekt ? 1 : 0;
    return n;
}

void Pruefe(bool bedingung)
{
    if (!bedingung)
        Fehler("Verbindungen passen nicht zueinander");
}

// Every connection must be recorded on both sides exactly once: the deletion cascade removes an
// object from the arrays of the objects it names and frees it, so an entry the other side does
// not know of would be left dangling.
void PruefeVerbindungen(const tObjektListe& liste)
{
    for (std::int32_t i = 0; i < liste.Count(); ++i) {
        TSimuObjekt* o = liste.HoleObjekt(i);
        for (std::int32_t k = 0; k < o->AnzahlEingaenge; ++k)
            Pruefe(static_cast<TWirkPfeilObjekt*>(o->Eingaenge[k].Objekt)->Ziel == o);
        for (std::int32_t k = 0; k < o->AnzahlAusgaenge; ++k)
            Pruefe(static_cast<TWirkPfeilObjekt*>(o->Ausgaenge[k].Objekt)->Quelle == o);
        if (auto* z = Als<TZustandObjekt>(o)) {
            for (std::int32_t k = 0; k < z->AnzahlZufluesse; ++k)
                Pruefe(static_cast<TVentilObjekt*>(z->Zufluesse[k].Objekt)->Ziel == o);
            for (std::int32_t k = 0; k < z->AnzahlAbfluesse; ++k)
                Pruefe(static_cast<TVentilObjekt*>(z->Abfluesse[k].Objekt)->Quelle == o);
        } else if (auto* v = Als<TVentilObjekt>(o)) {
            for (TSimuObjekt* ende : {v->Quelle, v->Ziel}) {
                if (auto* w = Als<TWolkeObjekt>(ende))
                    Pruefe(w->Ventil == v);
            }
            if (auto* q = Als<TZustandObjekt>(v->Quelle))
                Pruefe(Vorkommen(q->Abfluesse, q->AnzahlAbfluesse, v) == 1);
            if (auto* z2 = Als<TZustandObjekt>(v->Ziel))
                Pruefe(Vorkommen(z2->Zufluesse, z2->AnzahlZufluesse, v) == 1);
        } else if (auto* w = Als<TWolkeObjekt>(o)) {
            auto* ventil = static_cast<TVentilObjekt*>(w->Ventil);
            Pruefe(ventil->Quelle == o || ventil->Ziel == o);
        } else if (auto* a = Als<TWirkPfeilObjekt>(o)) {
            Pruefe(Vorkommen(a->Quelle->Ausgaenge, a->Quelle->AnzahlAusgaenge, a) == 1);
            Pruefe(Vorkommen(a->Ziel->Eingaenge, a->Ziel->AnzahlEingaenge, a) == 1);
        }
    }
}

} // namespace

// ---- TSimuObjekt: the 490-byte base record ----
//   0 Breite, 4 Hoehe (int32); 8 Name (length byte + 32); 41 Gleichung (length byte + 255);
// 297 Rahmen (4 x int32); 313 Definiert (byte); 314 AnzahlAusgaenge, 318 AnzahlEingaenge (int32);
// 322 Ausgaenge, 402 Eingaenge (10 x (reference slot, index)); 482 Position (2 x int32).

void TSimuObjekt::Store(TWriter& Writer, const tObjektListe& Liste)
{
    Writer.WriteRawInt32(Breite);
    Writer.WriteRawInt32(Hoehe);
    SchreibeKurzText(Writer, Name, MaxNamenLaenge);
    SchreibeKurzText(Writer, Gleichung, MaxGleichungLaenge);
    SchreibeRechteck(Writer, Rahmen);
    Writer.WriteRawByte(Definiert ? 1 : 0);
    Writer.WriteRawInt32(AnzahlAusgaenge);
    Writer.WriteRawInt32(AnzahlEingaenge);
    SchreibeVerbindungen(Writer, Ausgaenge, AnzahlAusgaenge, Liste);
    SchreibeVerbindungen(Writer, Eingaenge, AnzahlEingaenge, Liste);
    SchreibePunkt(Writer, Position);
}

void TSimuObjekt::Load(TReader& Reader)
{
    Breite = LiesKoordinate(Reader);
    Hoehe = LiesKoordinate(Reader);
    Name = LiesKurzText(Reader, MaxNamenLaenge);
    Gleichung = LiesKurzText(Reader, MaxGleichungLaenge);
    Rahmen = LiesRechteck(Reader);
    Definiert = Reader.ReadRawByte() != 0;
    AnzahlAusgaenge = LiesAnzahl(Reader, MaxEinAusgaenge);
    AnzahlEingaenge = LiesAnzahl(Reader, MaxEinAusgaenge);
    LiesVerbindungen(Reader, Ausgaenge);
    LiesVerbindungen(Reader, Eingaenge);
    Position = LiesPunkt(Reader);

    Art = -1;
    NeuerWert = 0;
    Wert = 0;
    VorigerWert = 0;
    Ausgewaehlt = false;
    Geloescht = false;
    HistorieAktiv = false;
    Historie.clear();
}

void TSimuObjekt::ErzeugeZeiger(const tObjektListe& Liste)
{
    LoeseAuf<TWirkPfeilObjekt>(Liste, Eingaenge, AnzahlEingaenge);
    LoeseAuf<TWirkPfeilObjekt>(Liste, Ausgaenge, AnzahlAusgaenge);
}

// ---- TZustandObjekt: base record + 88 bytes ----
// AnzahlZufluesse, AnzahlAbfluesse (int32); Abfluesse, Zufluesse (5 entries each): the counts
// stand inflows first, the arrays outflows first.

void TZustandObjekt::Store(TWriter& Writer, const tObjektListe& Liste)
{
    TSimuObjekt::Store(Writer, Liste);
    Writer.WriteRawInt32(AnzahlZufluesse);
    Writer.WriteRawInt32(AnzahlAbfluesse);
    SchreibeVerbindungen(Writer, Abfluesse, AnzahlAbfluesse, Liste);
    SchreibeVerbindungen(Writer, Zufluesse, AnzahlZufluesse, Liste);
}

void TZustandObjekt::Load(TReader& Reader)
{
    TSimuObjekt::Load(Reader);
    AnzahlZufluesse = LiesAnzahl(Reader, MaxFluesse);
    AnzahlAbfluesse = LiesAnzahl(Reader, MaxFluesse);
    LiesVerbindungen(Reader, Abfluesse);
    LiesVerbindungen(Reader, Zufluesse);
    Art = ArtZustand;
    Zuwachs = {};
}

void TZustandObjekt::ErzeugeZeiger(const tObjektListe& Liste)
{
    TSimuObjekt::ErzeugeZeiger(Liste);
    LoeseAuf<TVentilObjekt>(Liste, Zufluesse, AnzahlZufluesse);
    LoeseAuf<TVentilObjekt>(Liste, Abfluesse, AnzahlAbfluesse);
}

// ---- TVentilObjekt: base record + 8 bytes (QuelleIndex, ZielIndex) ----

void TVentilObjekt::Store(TWriter& Writer, const tObjektListe& Liste)
{
    QuelleIndex = Liste.IndexOf(Quelle);
    ZielIndex = Liste.IndexOf(Ziel);
    TSimuObjekt::Store(Writer, Liste);
    Writer.WriteRawInt32(QuelleIndex);
    Writer.WriteRawInt32(ZielIndex);
}

void TVentilObjekt::Load(TReader& Reader)
{
    TSimuObjekt::Load(Reader);
    QuelleIndex = Reader.ReadRawInt32();
    ZielIndex = Reader.ReadRawInt32();
    Quelle = nullptr;
    Ziel = nullptr;
    Art = ArtVentil;
    // The valve's size is fixed whatever the file says; the stem stands 16 pixels above the
    // centre of the box.
    Breite = 40;
    Hoehe = 30;
    VentilPunkt = platform::TPoint{Rahmen.Left + 20, Rahmen.Top - 1};
}

void TVentilObjekt::ErzeugeZeiger(const tObjektListe& Liste)
{
    TSimuObjekt::ErzeugeZeiger(Liste);
    Quelle = FlussEnde(Liste, QuelleIndex);
    Ziel = FlussEnde(Liste, ZielIndex);
}

// ---- TWolkeObjekt: base record + 4 bytes (VentilIndex) ----

void TWolkeObjekt::Store(TWriter& Writer, const tObjektListe& Liste)
{
    VentilIndex = Ventil ? Liste.IndexOf(Ventil) : -1;
    TSimuObjekt::Store(Writer, Liste);
    Writer.WriteRawInt32(VentilIndex);
}

void TWolkeObjekt::Load(TReader& Reader)
{
    TSimuObjekt::Load(Reader);
    VentilIndex = Reader.ReadRawInt32();
    Ventil = nullptr;
    Art = ArtWolke;
    Definiert = true;
}

void TWolkeObjekt::ErzeugeZeiger(const tObjektListe& Liste)
{
    TSimuObjekt::ErzeugeZeiger(Liste);
    Definiert = true;
    Ventil = ElementDerKlasse<TVentilObjekt>(Liste, VentilIndex);
}

// ---- TWirkPfeilObjekt: base record + 56 bytes ----
// QuelleIndex, ZielIndex (int32); Punkte P0..P5 (X, Y as int32).

void TWirkPfeilObjekt::Store(TWriter& Writer, const tObjektListe& Liste)
{
    QuelleIndex = Liste.IndexOf(Quelle);
    ZielIndex = Liste.IndexOf(Ziel);
    TSimuObjekt::Store(Writer, Liste);
    Writer.WriteRawInt32(QuelleIndex);
    Writer.WriteRawInt32(ZielIndex);
    for (const auto& p : Punkte)
        SchreibePunkt(Writer, p);
}

void TWirkPfeilObjekt::Load(TReader& Reader)
{
    TSimuObjekt::Load(Reader);
    QuelleIndex = Reader.ReadRawInt32();
    ZielIndex = Reader.ReadRawInt32();
    for (auto& p : Punkte)
        p = LiesPunkt(Reader);
    Quelle = nullptr;
    Ziel = nullptr;
    Art = ArtWirkpfeil;
}

void TWirkPfeilObjekt::ErzeugeZeiger(const tObjektListe& Liste)
{
    TSimuObjekt::ErzeugeZeiger(Liste);
    Definiert = true;
    Quelle = Modellvariable(Liste, QuelleIndex);
    Ziel = Modellvariable(Liste, ZielIndex);
}

// ---- TWertObjekt: base record + 33 bytes + table ----
// IstTabelle (byte); TabXMin, TabXMax, TabYMin, TabYMax (8-byte doubles); when IstTabelle: the
// point count k as an untagged int32, then k points, x and y each a tagged extended float.

void TWertObjekt::Store(TWriter& Writer, const tObjektListe& Liste)
{
    TSimuObjekt::Store(Writer, Liste);
    Writer.WriteRawByte(IstTabelle ? 1 : 0);
    Writer.WriteRawDouble(TabXMin);
    Writer.WriteRawDouble(TabXMax);
    Writer.WriteRawDouble(TabYMin);
    Writer.WriteRawDouble(TabYMax);
    if (!IstTabelle)
        return;
    Writer.WriteRawInt32(static_cast<std::int32_t>(Tabelle.size()));
    for (const auto& p : Tabelle) {
        Writer.WriteFloat(p.X);
        Writer.WriteFloat(p.Y);
    }
}

void TWertObjekt::Load(TReader& Reader)
{
    TSimuObjekt::Load(Reader);
    Art = ArtWert;
    IstTabelle = Reader.ReadRawByte() != 0;
    TabXMin = Reader.ReadRawDouble();
    TabXMax = Reader.ReadRawDouble();
    TabYMin = Reader.ReadRawDouble();
    TabYMax = Reader.ReadRawDouble();
    Tabelle.clear();
    if (!IstTabelle)
        return;
    const std::int32_t anzahl = Reader.ReadRawInt32();
    if (anzahl <= 0)
        return;
    constexpr std::size_t MinPunktGroesse = 2 * 2; // two tagged integers of one byte each
    if (static_cast<std::size_t>(anzahl) > Reader.Remaining() / MinPunktGroesse)
        Fehler("mehr Tabellenpunkte als die Datei enthält");
    Tabelle.reserve(static_cast<std::size_t>(anzahl));
    for (std::int32_t i = 0; i < anzahl; ++i) {
        TPunkt p;
        p.X = Reader.ReadFloat();
        p.Y = Reader.ReadFloat();
        Tabelle.push_back(p);
    }
}

// ---- the object list ----

void tObjektListe::Speichere(TWriter& Writer)
{
    struct Aufraeumen {
        std::unordered_map<const TSimuObjekt*, std::int32_t>& Index;
        ~Aufraeumen() { Index.clear(); }
    } aufraeumen{speicherIndex_};
    speicherIndex_.reserve(objekte_.size());
    for (std::size_t i = 0; i < objekte_.size(); ++i)
        speicherIndex_.emplace(objekte_[i].get(), static_cast<std::int32_t>(i));
    Writer.WriteInteger(Count());
    for (const auto& objekt : objekte_) {
        Writer.WriteString(objekt->KlassenName());
        objekt->Store(Writer, *this);
    }
}

// The objects are read into a list of their own: their indices count from 0 in file order, and
// on any error that list frees them, so this list is left exactly as it was.
void tObjektListe::Lade(TReader& Reader)
{
    tObjektListe neu(*canvas_, *messages_);
    const std::int32_t anzahl = Reader.ReadInteger();
    // Room for as many objects as the file can hold records for, so that the lists do not grow
    // step by step; a count the file cannot back reserves nothing beyond that.
    constexpr std::size_t MinDatensatz = 490;
    if (anzahl > 0) {
        const std::size_t platz = std::min(static_cast<std::size_t>(anzahl), Reader.Remaining() / MinDatensatz);
        neu.objekte_.reserve(platz);
        objekte_.reserve(objekte_.size() + platz);
    }
    for (std::int32_t i = 0; i < anzahl; ++i) {
        const std::string klasse = Reader.ReadString();
        std::unique_ptr<TSimuObjekt> objekt = ErzeugeModellObjekt(klasse);
        if (!objekt)
            Fehler("Klasse nicht registriert");
        objekt->Load(Reader);
        neu.Add(std::move(objekt));
    }
    for (const auto& objekt : neu.objekte_)
        objekt->ErzeugeZeiger(neu);
    PruefeVerbindungen(neu);

    const std::size_t erstes = objekte_.size();
    for (auto& objekt : neu.objekte_)
        Add(std::move(objekt));
    neu.objekte_.clear();
    // Where nothing is drawn (the tool, the batch runs), only what drawing leaves in the objects.
    const bool Zeichnen = !canvas_->DrawsNothing();
    if (!Zeichnen && gezeichnetes_ == TGezeichnetes::Weglassen)
        return;
    for (std::size_t i = erstes; i < objekte_.size(); ++i) {
        if (Zeichnen)
            objekte_[i]->Zeichne(*canvas_);
        else
            objekte_[i]->MerkeGezeichnetes();
    }
}

} // namespace vorlenz
