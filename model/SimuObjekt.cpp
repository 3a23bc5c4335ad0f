/*
 * Implements the model objects' set-up, the bookkeeping of their connections, the deletion cascade
 * and the creation of objects by class name. Connections live in fixed arrays with a separate
 * count: Verbinde appends at the count and Trenne removes by shifting the later entries down. Each
 * subclass Init calls the base Init first and then overrides kind, size and box. Loesche marks
 * objects deleted and erases them, following the connections recursively; freeing them is left to
 * the object list.
 */
#include "model/SimuObjekt.h"

#include "model/Objektspeicher.h"
#include "model/ObjektListe.h"
#include "model/Pixel.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

#include <algorithm>

namespace vorlenz {

namespace {

// Appends an entry when the count is below the limit.
template <std::size_t N>
bool Verbinde(std::array<Verbindung, N>& Eintraege, std::int32_t& Anzahl, TSimuObjekt* Objekt)
{
    // A negative count from a damaged file is refused, and so is a full array (Anzahl 10 with N
    // 10); the caller gets false and no entry is written.
    if (Anzahl < 0 || Anzahl >= static_cast<std::int32_t>(N))
        return false;
    // The list index is stored beside the pointer as the file form of the reference; it is -1 for
    // a null object or one in no list.
    Eintraege[static_cast<std::size_t>(Anzahl)] = Verbindung{Objekt, Objekt ? Objekt->ListenIndex() : -1};
    ++Anzahl;
    return true;
}

// Removes the last entry naming Objekt, moving the later ones down; false when there is none.
template <std::size_t N>
bool Trenne(std::array<Verbindung, N>& Eintraege, std::int32_t& Anzahl, const TSimuObjekt* Objekt)
{
    // Clamping to N keeps a count above N, read from a file, from walking past the array.
    const std::int32_t n = std::min<std::int32_t>(Anzahl, static_cast<std::int32_t>(N));
    std::int32_t gefunden = -1;
    // The scan goes to the end so that the last matching entry wins when an object appears more
    // than once.
    for (std::int32_t i = 0; i < n; ++i)
        if (Eintraege[static_cast<std::size_t>(i)].Objekt == Objekt)
            gefunden = i;
    if (gefunden < 0)
        return false;
    // Example: n 4 and a match at 1 move entries 2 and 3 to 1 and 2, and Anzahl becomes 3. Element
    // 3 keeps a stale copy, which is allowed outside the used range.
    for (std::int32_t i = gefunden; i + 1 < n; ++i)
        Eintraege[static_cast<std::size_t>(i)] = Eintraege[static_cast<std::size_t>(i) + 1];
    Anzahl = n - 1;
    return true;
}

} // namespace

TSimuObjekt::~TSimuObjekt() = default;

void TSimuObjekt::Init(std::int32_t X, std::int32_t Y, const std::string& NeuerName)
{
    // Every field is reset, so Init may be called on a used object. Subclasses set their own Art
    // and size after this call.
    Art = ArtWirkpfeil;
    SetzeNamen(NeuerName);
    Gleichung.clear();
    Definiert = false;
    Geloescht = false;
    Ausgewaehlt = false;
    HistorieAktiv = false;
    AnzahlAusgaenge = 0;
    AnzahlEingaenge = 0;
    Breite = 32;
    Hoehe = 22;
    NeuerWert = 0;
    Wert = 0;
    VorigerWert = 0;
    Historie.clear();
    Code.Loesche();
    Position = platform::TPoint{X, Y};
    // Rahmen depends on Position, Breite and Hoehe, so a subclass that changes the size must call
    // SetzeRahmen again.
    SetzeRahmen();
}

void TSimuObjekt::SetzeRahmen()
{
    // Example: Position (100, 50) with 32 x 22 gives (84, 39, 116, 61).
    Rahmen = pixel::Box(Position, Breite, Hoehe);
}

void TSimuObjekt::SetzeNamen(const std::string& NeuerName)
{
    // Only names longer than 32 bytes are cut; shorter ones are kept as given.
    Name = NeuerName.substr(0, MaxNamenLaenge);
}

std::int32_t TSimuObjekt::ListenIndex() const
{
    // Without a list there is no position, so the result is -1 and IndexOf is not asked.
    return Liste ? Liste->IndexOf(this) : -1;
}

TSimuObjekt* TSimuObjekt::GetObjekt(std::int32_t X, std::int32_t Y)
{
    // The box is the last one SetzeRahmen computed, so it is out of date until that is called
    // after a move.
    return platform::PtInRect(Rahmen, platform::TPoint{X, Y}) ? this : nullptr;
}

void TSimuObjekt::SetPosition(platform::Canvas&, std::int32_t, std::int32_t) {}

// ---- connections ------------------------------------------------------------------------------

bool TSimuObjekt::VerbindeEingang(TSimuObjekt* Pfeil)
{
    return Verbinde(Eingaenge, AnzahlEingaenge, Pfeil);
}

bool TSimuObjekt::VerbindeAusgang(TSimuObjekt* Pfeil)
{
    return Verbinde(Ausgaenge, AnzahlAusgaenge, Pfeil);
}

void TSimuObjekt::LoescheAusgang(TSimuObjekt* Pfeil, platform::MessageService& M)
{
    // A missing entry changes nothing and is only reported.
    if (!Trenne(Ausgaenge, AnzahlAusgaenge, Pfeil))
        M.SystemMessageBox("Interner Fehler", "SimuObjekt");
}

void TSimuObjekt::LoescheEingang(TSimuObjekt* Pfeil, platform::MessageService& M)
{
    if (!Trenne(Eingaenge, AnzahlEingaenge, Pfeil))
        M.SystemMessageBox("Interner Fehler", "SimuObjekt");
}

bool TZustandObjekt::VerbindeZufluss(TSimuObjekt* Ventil)
{
    return Verbinde(Zufluesse, AnzahlZufluesse, Ventil);
}

bool TZustandObjekt::VerbindeAbfluss(TSimuObjekt* Ventil)
{
    return Verbinde(Abfluesse, AnzahlAbfluesse, Ventil);
}

void TZustandObjekt::LoescheZuFluss(TSimuObjekt* Ventil, platform::MessageService& M)
{
    if (!Trenne(Zufluesse, AnzahlZufluesse, Ventil))
        M.SystemMessageBox("Interner Fehler", "ZustandObjekt");
}

void TZustandObjekt::LoescheAbfluss(TSimuObjekt* Ventil, platform::MessageService& M)
{
    if (!Trenne(Abfluesse, AnzahlAbfluesse, Ventil))
        M.SystemMessageBox("Interner Fehler", "ZustandObjekt");
}

// ---- Init of the subclasses -------------------------------------------------------------------

void TZustandObjekt::Init(platform::TPoint P, const std::string& NeuerName)
{
    TSimuObjekt::Init(P.X, P.Y, NeuerName);
    AnzahlZufluesse = 0;
    AnzahlAbfluesse = 0;
    // The Runge-Kutta increments of an earlier run are cleared.
    Zuwachs = {};
    Art = ArtZustand;
    StartCode.Loesche();
}

void TWertObjekt::Init(std::int32_t X, std::int32_t Y, const std::string& NeuerName)
{
    TSimuObjekt::Init(X, Y, NeuerName);
    Art = ArtWert;
    // Values are smaller than the base's 32 x 22, so the box is computed again here.
    Breite = 22;
    Hoehe = 22;
    SetzeRahmen();
    IstTabelle = false;
    TabXMin = 0;
    TabXMax = 10;
    TabYMin = 0;
    TabYMax = 10;
    Tabelle.clear();
}

void TWolkeObjekt::Init(std::int32_t X, std::int32_t Y)
{
    // A cloud has no equation, hence Definiert is true from the start.
    TSimuObjekt::Init(X, Y, "YYY");
    Breite = 18;
    Hoehe = 18;
    SetzeRahmen();
    Ventil = nullptr;
    VentilIndex = -1;
    Definiert = true;
    Art = ArtWolke;
}

void TWolkeObjekt::SetVentil(TSimuObjekt* NeuesVentil)
{
    Ventil = NeuesVentil;
    // The file index follows the pointer, and is -1 when there is no flow.
    VentilIndex = NeuesVentil ? NeuesVentil->ListenIndex() : -1;
}

bool TVentilObjekt::PasstVerbindung(const TSimuObjekt& Quelle, const TSimuObjekt& Ziel)
{
    // Only a stock at an end can refuse; a cloud or any other kind passes.
    if (auto* q = dynamic_cast<const TZustandObjekt*>(&Quelle); q && !q->HatFreienAbfluss())
        return false;
    if (auto* z = dynamic_cast<const TZustandObjekt*>(&Ziel); z && !z->HatFreienZufluss())
        return false;
    return true;
}

bool TVentilObjekt::Init(std::int32_t X, std::int32_t Y, const std::string& NeuerName, TSimuObjekt* NeueQuelle,
                         TSimuObjekt* NeuesZiel)
{
    // All checks come before anything is changed, so a refused flow leaves itself and both ends
    // untouched.
    if (!NeueQuelle || !NeuesZiel || !PasstVerbindung(*NeueQuelle, *NeuesZiel))
        return false;
    TSimuObjekt::Init(X, Y, NeuerName);
    Art = ArtVentil;
    Quelle = NeueQuelle;
    Ziel = NeuesZiel;
    // The result is not checked because PasstVerbindung has already found a free entry at each
    // stock end.
    if (auto* q = dynamic_cast<TZustandObjekt*>(Quelle))
        q->VerbindeAbfluss(this);
    if (auto* z = dynamic_cast<TZustandObjekt*>(Ziel))
        z->VerbindeZufluss(this);
    Breite = 40;
    Hoehe = 30;
    // The midpoint is summed in 64 bits: X 100 and 300 give 200, and two maximal int32 values
    // cannot overflow.
    VentilPunkt.X = pixel::Saettige((std::int64_t{Quelle->Position.X} + Ziel->Position.X) / 2);
    // With a cloud at one end, the valve takes that cloud's height instead of the midpoint.
    if (Quelle->Art == ArtWolke)
        VentilPunkt.Y = Quelle->Position.Y;
    else if (Ziel->Art == ArtWolke)
        VentilPunkt.Y = Ziel->Position.Y;
    else
        VentilPunkt.Y = pixel::Saettige((std::int64_t{Quelle->Position.Y} + Ziel->Position.Y) / 2);
    // Position lies 16 pixels below the stem point and saturates at the edge of the 32-bit range.
    Position = platform::TPoint{VentilPunkt.X, pixel::Plus(VentilPunkt.Y, 16)};
    SetzeRahmen();
    return true;
}

// ---- deletion cascade -------------------------------------------------------------------------

namespace {

// Deletes the objects of the entries in use. Works on a copy, because each deletion removes
// entries from the very array being walked.
template <std::size_t N>
void LoescheVerbundene(const std::array<Verbindung, N>& Eintraege, std::int32_t Anzahl, platform::Canvas& C,
                 platform::MessageService& M)
{
    // Without the copy, the shifting done by Trenne during each deletion would skip entries.
    const auto Kopie = Eintraege;
    // The count is clamped as in Trenne, so a damaged count cannot read past the array.
    const std::int32_t n = std::min<std::int32_t>(Anzahl, static_cast<std::int32_t>(N));
    for (std::int32_t i = 0; i < n; ++i)
        if (TSimuObjekt* o = Kopie[static_cast<std::size_t>(i)].Objekt)
            o->Loesche(C, M);
}

} // namespace

// Arrows are deleted before this object is erased and marked, and each of them detaches itself
// from this object's arrays.
void TSimuObjekt::LoescheGrundform(platform::Canvas& C, platform::MessageService& M)
{
    LoescheVerbundene(Eingaenge, AnzahlEingaenge, C, M);
    LoescheVerbundene(Ausgaenge, AnzahlAusgaenge, C, M);
    Radiere(C);
    Geloescht = true;
}

void TSimuObjekt::Loesche(platform::Canvas& C, platform::MessageService& M)
{
    // LoeschenLaeuft is set before the cascade, so a cycle that leads back to this object ends
    // here instead of recursing forever.
    if (Geloescht || LoeschenLaeuft)
        return;
    LoeschenLaeuft = true;
    LoescheGrundform(C, M);
}

void TZustandObjekt::Loesche(platform::Canvas& C, platform::MessageService& M)
{
    if (Geloescht || LoeschenLaeuft)
        return;
    LoeschenLaeuft = true;
    LoescheGrundform(C, M);
    // A stock's flows are deleted after its arrows. Each flow detaches itself from this stock's
    // flow arrays.
    LoescheVerbundene(Zufluesse, AnzahlZufluesse, C, M);
    LoescheVerbundene(Abfluesse, AnzahlAbfluesse, C, M);
    Geloescht = true;
}

void TVentilObjekt::Loesche(platform::Canvas& C, platform::MessageService& M)
{
    if (Geloescht || LoeschenLaeuft)
        return;
    LoeschenLaeuft = true;
    // A stock end only loses its outflow entry. A cloud end is deleted, since a cloud exists only
    // for its flow.
    if (auto* q = dynamic_cast<TZustandObjekt*>(Quelle))
        q->LoescheAbfluss(this, M);
    else if (auto* w = dynamic_cast<TWolkeObjekt*>(Quelle))
        w->Loesche(C, M);
    if (auto* z = dynamic_cast<TZustandObjekt*>(Ziel))
        z->LoescheZuFluss(this, M);
    else if (auto* w = dynamic_cast<TWolkeObjekt*>(Ziel))
        w->Loesche(C, M);
    // Only after both ends are handled are the valve's own arrows deleted and the valve erased and
    // marked.
    LoescheGrundform(C, M);
}

void TWirkPfeilObjekt::Loesche(platform::Canvas& C, platform::MessageService& M)
{
    if (Geloescht || LoeschenLaeuft)
        return;
    LoeschenLaeuft = true;
    // Both ends lose their entry for this arrow; a missing entry is reported as an internal error.
    if (Quelle)
        Quelle->LoescheAusgang(this, M);
    if (Ziel) {
        Ziel->LoescheEingang(this, M);
        // The target's equation no longer fits its inputs. Clouds and arrows have no equation
        // and stay complete.
        if (Ziel->Art > 0)
            Ziel->Definiert = false;
    }
    // An arrow can itself be the end of other arrows (the editor finds arrows under the mouse);
    // they cannot outlive it.
    LoescheVerbundene(Eingaenge, AnzahlEingaenge, C, M);
    LoescheVerbundene(Ausgaenge, AnzahlAusgaenge, C, M);
    Radiere(C);
    Geloescht = true;
}

// ---- class registry ---------------------------------------------------------------------------

void* TSimuObjekt::operator new(std::size_t Groesse) { return objektspeicher::Hole(Groesse); }

// Memory goes back to the object memory with the size that was requested for it.
void TSimuObjekt::operator delete(void* Objekt, std::size_t Groesse) noexcept { objektspeicher::Gib(Objekt, Groesse); }

// Names must match exactly. The abstract TSimuObjekt and unknown names give nullptr, which callers
// must check.
std::unique_ptr<TSimuObjekt> ErzeugeModellObjekt(std::string_view Klassenname)
{
    if (Klassenname == "TWertObjekt")
        return std::make_unique<TWertObjekt>();
    if (Klassenname == "TZustandObjekt")
        return std::make_unique<TZustandObjekt>();
    if (Klassenname == "TVentilObjekt")
        return std::make_unique<TVentilObjekt>();
    if (Klassenname == "TWirkPfeilObjekt")
        return std::make_unique<TWirkPfeilObjekt>();
    if (Klassenname == "TWolkeObjekt")
        return std::make_unique<TWolkeObjekt>();
    return nullptr;
}

} // namespace vorlenz
