#pragma once
// The model objects: stocks, flows (valve on a pipe), values, clouds and influence arrows.
//
// Every object is created in an all-zero state and given its identity by the Init of its class
// (or filled by Load and completed by ErzeugeZeiger when read from a file). The object list owns
// the objects; all references between objects (connection entries, a flow's or arrow's ends, a
// cloud's flow) are plain non-owning pointers. Drawing goes to the canvas passed in; internal
// inconsistencies are reported through the message service passed in.
//
// Connection limits: 10 inputs and 10 outputs per object, 5 inflows and 5 outflows per stock (the
// file layout fixes them). A connection that does not fit is refused and recorded nowhere, so the
// model stays consistent: TVentilObjekt::Init and TWirkPfeilObjekt::Init return false and connect
// nothing; the editor then throws the new object away. PasstVerbindung answers beforehand.

#include "equations/Code.h"
#include "equations/Historie.h"
#include "equations/Tabelle.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Canvas;
class MessageService;
class TWriter;
class TReader;
} // namespace platform

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;
class TZustandObjekt;
class TVentilObjekt;
class TWertObjekt;
class TWolkeObjekt;
class TWirkPfeilObjekt;

// Kind codes (Art). Art > 0 marks the model variables: values, flows, stocks.
constexpr std::int32_t ArtWolke = -2;
constexpr std::int32_t ArtWirkpfeil = -1;
constexpr std::int32_t ArtWert = 4;
constexpr std::int32_t ArtVentil = 6;
constexpr std::int32_t ArtZustand = 8;

constexpr std::size_t MaxNamenLaenge = 32;
constexpr std::size_t MaxGleichungLaenge = 255;
constexpr std::int32_t MaxEinAusgaenge = 10; // inputs, outputs per object
constexpr std::int32_t MaxFluesse = 5;       // inflows, outflows per stock

// A connection entry: the referenced object and, as the file form of the reference, its index
// in the object list (refreshed when written, used when read, stale in between).
struct Verbindung {
    TSimuObjekt* Objekt = nullptr;
    std::int32_t Index = 0;
};

// Arrays of connection entries are 0-based here: entry k of the file is element k-1; only the
// first Anzahl... elements are in use, the rest may hold stale content.
using TVerbindungen10 = std::array<Verbindung, MaxEinAusgaenge>;
using TVerbindungen5 = std::array<Verbindung, MaxFluesse>;

class TSimuObjekt {
public:
    TSimuObjekt() = default;
    virtual ~TSimuObjekt();
    TSimuObjekt(const TSimuObjekt&) = delete;
    TSimuObjekt& operator=(const TSimuObjekt&) = delete;
    // Objects of every class come from the object memory (Objektspeicher.h).
    static void* operator new(std::size_t Groesse);
    static void operator delete(void* Objekt, std::size_t Groesse) noexcept;

    // ---- fields, in declaration order ----
    std::int32_t Art = 0;
    std::int32_t Breite = 0;
    std::int32_t Hoehe = 0;
    platform::TRect Rahmen;
    platform::TPoint Position;
    std::string Name;       // Windows-1252, at most 32 characters
    std::string Gleichung;  // Windows-1252, at most 255 characters
    // Run time, filled by the simulator.
    TCode Code;
    double NeuerWert = 0;
    double Wert = 0;
    double VorigerWert = 0;
    bool Ausgewaehlt = false;
    bool Definiert = false;
    bool Geloescht = false;
    bool HistorieAktiv = false;
    tRRListe Historie;
    std::int32_t AnzahlAusgaenge = 0;
    std::int32_t AnzahlEingaenge = 0;
    TVerbindungen10 Ausgaenge{}; // influence arrows that start here
    TVerbindungen10 Eingaenge{}; // influence arrows that end here

    // The registered class name ("TZustandObjekt", ...), written before the record in a file.
    virtual std::string_view KlassenName() const = 0;

    // ---- virtual operations ----
    // Base initialisation: Art -1, the 32 x 22 box centred on (X, Y), Name cut to 32 characters.
    virtual void Init(std::int32_t X, std::int32_t Y, const std::string& Name);
    virtual void Zeichne(platform::Canvas& C) = 0;
    // What Zeichne leaves behind in the object besides the picture, without drawing (an arrow's
    // curve); for a canvas that draws nothing.
    virtual void MerkeGezeichnetes() {}
    // Selection marks, drawn by inversion: a second call removes them.
    virtual void ZeichneMarkierung(platform::Canvas& C) = 0;
    // Erases symbol and name; leaves the pen mode pmNotXor.
    virtual void Radiere(platform::Canvas& C);
    // Marks this object and everything that depends on it deleted and erases them; the object
    // list frees the marked objects afterwards.
    virtual void Loesche(platform::Canvas& C, platform::MessageService& M);
    void SchreibeNamen(platform::Canvas& C);
    void LoescheNamen(platform::Canvas& C);
    void SetzeNamen(const std::string& NeuerName);
    void MarkiereNamen(platform::Canvas& C);
    bool istNamen(platform::Canvas& C, std::int32_t X, std::int32_t Y);
    platform::TRect getPositionNamen(platform::Canvas& C);
    // Moves the object and what hangs on it. Called by the object list for selected objects.
    virtual void Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas& C, platform::MessageService& M);
    void SetzeAuswahl() { Ausgewaehlt = true; }
    void LoescheAuswahl() { Ausgewaehlt = false; }
    // This object if (X, Y) lies in Rahmen (half-open), otherwise nullptr.
    TSimuObjekt* GetObjekt(std::int32_t X, std::int32_t Y);
    virtual bool istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y) = 0;
    platform::TRect GetPosition() const { return Rahmen; }
    // Only clouds move to an absolute place; for the other classes this does nothing.
    virtual void SetPosition(platform::Canvas& C, std::int32_t X, std::int32_t Y);

    // Input and output arrows. Verbinde... returns false (recording nothing) when all 10 entries
    // are in use; Loesche... shows "Interner Fehler" when the arrow is not there.
    bool VerbindeEingang(TSimuObjekt* Pfeil);
    bool VerbindeAusgang(TSimuObjekt* Pfeil);
    bool HatFreienEingang() const { return AnzahlEingaenge >= 0 && AnzahlEingaenge < MaxEinAusgaenge; }
    bool HatFreienAusgang() const { return AnzahlAusgaenge >= 0 && AnzahlAusgaenge < MaxEinAusgaenge; }
    void LoescheAusgang(TSimuObjekt* Pfeil, platform::MessageService& M);
    void LoescheEingang(TSimuObjekt* Pfeil, platform::MessageService& M);

    // Persistence (model file record). Store refreshes the file indices from the references
    // first, using the list's positions. Load reads the record of a new all-zero object and
    // puts the run-time state in place. ErzeugeZeiger turns the stored indices into references;
    // an index outside the list throws platform::EReadError.
    virtual void Store(platform::TWriter& Writer, const tObjektListe& Liste);
    virtual void Load(platform::TReader& Reader);
    virtual void ErzeugeZeiger(const tObjektListe& Liste);

    // The object's position in the list that holds it, -1 when it is in no list.
    std::int32_t ListenIndex() const;

protected:
    // The common part of Verschiebe: move the centre and the box, then the arrows at both ends.
    void VerschiebeSelbst(std::int32_t dX, std::int32_t dY);
    // Moves the end of every input arrow and the start of every output arrow.
    void VerschiebePfeile(std::int32_t dX, std::int32_t dY);
    // Box of Breite x Hoehe around Position.
    void SetzeRahmen();
    // Deletes every input and output arrow, erases the symbol and marks the object deleted.
    void LoescheGrundform(platform::Canvas& C, platform::MessageService& M);
    // Guards the cascade against reference cycles of a damaged file.
    bool LoeschenLaeuft = false;

private:
    friend class tObjektListe;
    const tObjektListe* Liste = nullptr; // set by the list while the object belongs to it
};

// Stock (level), 32 x 22 pixels.
class TZustandObjekt : public TSimuObjekt {
public:
    TCode StartCode; // compiled start value, set by the simulator
    std::array<double, 4> Zuwachs{}; // Runge-Kutta increments k1..k4 (element 0 is k1)
    std::int32_t AnzahlZufluesse = 0;
    std::int32_t AnzahlAbfluesse = 0;
    TVerbindungen5 Abfluesse{}; // flows that leave this stock
    TVerbindungen5 Zufluesse{}; // flows that enter this stock

    std::string_view KlassenName() const override { return "TZustandObjekt"; }
    using TSimuObjekt::Init;
    void Init(platform::TPoint P, const std::string& Name);
    void Zeichne(platform::Canvas& C) override;
    void ZeichneMarkierung(platform::Canvas& C) override;
    void Loesche(platform::Canvas& C, platform::MessageService& M) override;
    // Moves the flows that are not selected (and not between two selected stocks, see
    // TVentilObjekt::WirdVonListeVerschoben), then itself and its arrows' ends.
    void Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas& C, platform::MessageService& M) override;
    bool istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y) override;
    void Store(platform::TWriter& Writer, const tObjektListe& Liste) override;
    void Load(platform::TReader& Reader) override;
    void ErzeugeZeiger(const tObjektListe& Liste) override;

    // Flows. Verbinde... returns false (recording nothing) when all 5 entries are in use.
    bool VerbindeZufluss(TSimuObjekt* Ventil);
    bool VerbindeAbfluss(TSimuObjekt* Ventil);
    bool HatFreienZufluss() const { return AnzahlZufluesse >= 0 && AnzahlZufluesse < MaxFluesse; }
    bool HatFreienAbfluss() const { return AnzahlAbfluesse >= 0 && AnzahlAbfluesse < MaxFluesse; }
    void LoescheZuFluss(TSimuObjekt* Ventil, platform::MessageService& M);
    void LoescheAbfluss(TSimuObjekt* Ventil, platform::MessageService& M);
};

// Flow (rate): a valve on the pipe from Quelle to Ziel (each a stock or a cloud).
class TVentilObjekt : public TSimuObjekt {
public:
    TSimuObjekt* Quelle = nullptr;
    TSimuObjekt* Ziel = nullptr;
    std::int32_t QuelleIndex = 0;
    std::int32_t ZielIndex = 0;
    platform::TPoint VentilPunkt; // where the valve stem stands on the pipe; Position is 16 below

    std::string_view KlassenName() const override { return "TVentilObjekt"; }
    // Whether a flow from Quelle to Ziel fits the stocks' flow entries.
    static bool PasstVerbindung(const TSimuObjekt& Quelle, const TSimuObjekt& Ziel);
    // A flow that is not selected itself between two selected stocks: the list moves it once
    // after the selection has moved, since each stock's move would otherwise take it along.
    bool WirdVonListeVerschoben() const;
    using TSimuObjekt::Init;
    // Flow from Quelle to Ziel; X and Y are not used, the valve is placed between the two ends.
    // Returns false, connecting nothing, when a stock at either end has no free flow entry.
    bool Init(std::int32_t X, std::int32_t Y, const std::string& Name, TSimuObjekt* Quelle, TSimuObjekt* Ziel);
    void Zeichne(platform::Canvas& C) override;
    void ZeichneMarkierung(platform::Canvas& C) override;
    void Loesche(platform::Canvas& C, platform::MessageService& M) override;
    void Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas& C, platform::MessageService& M) override;
    bool istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y) override;
    void Store(platform::TWriter& Writer, const tObjektListe& Liste) override;
    void Load(platform::TReader& Reader) override;
    void ErzeugeZeiger(const tObjektListe& Liste) override;
};

// Value: a parameter (no inputs) or an intermediate value; may hold a table function.
class TWertObjekt : public TSimuObjekt {
public:
    bool IstTabelle = false;
    double TabXMin = 0;
    double TabXMax = 0;
    double TabYMin = 0;
    double TabYMax = 0;
    TPunktListe Tabelle; // the table-function points; empty when there is no table

    std::string_view KlassenName() const override { return "TWertObjekt"; }
    void Init(std::int32_t X, std::int32_t Y, const std::string& Name) override;
    void Zeichne(platform::Canvas& C) override;
    void ZeichneMarkierung(platform::Canvas& C) override;
    // Erases the table function's "~" too.
    void Radiere(platform::Canvas& C) override;
    bool istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y) override;
    void Store(platform::TWriter& Writer, const tObjektListe& Liste) override;
    void Load(platform::TReader& Reader) override;

private:
    void SchreibeTilde(platform::Canvas& C, platform::TColor Farbe);
};

// Cloud: the free end of a flow. Never hit by a click; goes with its flow.
class TWolkeObjekt : public TSimuObjekt {
public:
    TSimuObjekt* Ventil = nullptr;
    std::int32_t VentilIndex = 0; // -1: none

    std::string_view KlassenName() const override { return "TWolkeObjekt"; }
    using TSimuObjekt::Init;
    // Cloud centred on (X, Y), named "YYY".
    void Init(std::int32_t X, std::int32_t Y);
    void SetVentil(TSimuObjekt* NeuesVentil);
    void Zeichne(platform::Canvas& C) override;
    void ZeichneMarkierung(platform::Canvas& C) override;
    void Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas& C, platform::MessageService& M) override;
    bool istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y) override;
    // Erases the cloud, moves it to the centre (X, Y) and draws it again.
    void SetPosition(platform::Canvas& C, std::int32_t X, std::int32_t Y) override;
    void Store(platform::TWriter& Writer, const tObjektListe& Liste) override;
    void Load(platform::TReader& Reader) override;
    void ErzeugeZeiger(const tObjektListe& Liste) override;
};

// Influence arrow: a degree-5 Bezier curve from the edge of Quelle to the edge of Ziel.
class TWirkPfeilObjekt : public TSimuObjekt {
public:
    using TPunkte = std::array<platform::TPoint, 6>;
    using TKurve = std::array<platform::TPoint, 21>;
    using TSpitze = std::array<platform::TPoint, 4>;

    // ZeichnePfeil modes.
    static constexpr int PfeilZeichnen = 1;
    static constexpr int PfeilRadieren = 2;
    static constexpr int PfeilNeuZeichnen = 3;

    TSimuObjekt* Quelle = nullptr;
    TSimuObjekt* Ziel = nullptr;
    std::int32_t QuelleIndex = 0;
    std::int32_t ZielIndex = 0;
    TPunkte Punkte{};   // P0 start, P1 and P3 control points, P5 tip; P2, P4 unused
    // The curve as last drawn, for hit tests and to erase it (every drawing computes it anew; a
    // model holds thousands of arrows, so it is kept once).
    TKurve Kurve{};
    TSpitze Spitze{};   // arrowhead as last computed (closed polyline)

    std::string_view KlassenName() const override { return "TWirkPfeilObjekt"; }
    // Whether an arrow from Quelle to Ziel fits their output and input entries.
    static bool PasstVerbindung(const TSimuObjekt& Quelle, const TSimuObjekt& Ziel);
    using TSimuObjekt::Init;
    // Arrow named "Wirkpfeil" from Quelle to Ziel with its initial points. Returns false,
    // connecting nothing, when Quelle has no free output or Ziel no free input.
    bool Init(TSimuObjekt* Quelle, TSimuObjekt* Ziel);
    // The curve points of the control points P (P2 and P4 taken as P1 and P3).
    static TKurve BerechneKurve(const TPunkte& P);
    // The points Init gives an arrow between two centres: ends on the symbols' edges, control
    // points 30 pixels from them on the straight line.
    static TPunkte GeradePunkte(platform::TPoint QuellMitte, platform::TPoint ZielMitte);
    // The points the arrow is shown with: Punkte, except for an arrow whose ends coincide (one from
    // an object to itself, which only a file can hold now), which is a small loop over its object
    // instead of nothing.
    TPunkte AnzeigePunkte() const;
    // Draws (mode 1), erases (2) or redraws after a change of the points (3), by inversion.
    // Given the arrow's own Punkte, it draws them as AnzeigePunkte shows them. Leaves the pen mode
    // pmNotXor.
    void ZeichnePfeil(platform::Canvas& C, const TPunkte& P, int Modus);
    // What drawing the arrow (mode 1) remembers of it, without drawing: the curve for hit tests
    // and the curve and head to erase. For an arrow that a repaint leaves out because it lies
    // outside the part being drawn.
    void MerkeKurve();
    void MerkeGezeichnetes() override { MerkeKurve(); }
    // Takes the curve of an arrow with the same points that was drawn in its place, so that the
    // hit test and erasing work without drawing the same pixels twice, which would cancel out.
    void UebernimmKurve(const TWirkPfeilObjekt& Gezeichnet);
    void Zeichne(platform::Canvas& C) override;
    void ZeichneMarkierung(platform::Canvas& C) override;
    void Radiere(platform::Canvas& C) override;
    void Loesche(platform::Canvas& C, platform::MessageService& M) override;
    // An arrow moves only through its ends: this does nothing.
    void Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas& C, platform::MessageService& M) override;
    bool istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y) override;
    void Store(platform::TWriter& Writer, const tObjektListe& Liste) override;
    void Load(platform::TReader& Reader) override;
    void ErzeugeZeiger(const tObjektListe& Liste) override;

    void VerschiebeAnfang(std::int32_t dX, std::int32_t dY); // P0 and P1
    void VerschiebeEnde(std::int32_t dX, std::int32_t dY);   // P5 and P3
    bool IstAnfangspunkt(std::int32_t X, std::int32_t Y) const;
    bool IstEndPunkt(std::int32_t X, std::int32_t Y) const;
    bool IstBezierPunkt1(std::int32_t X, std::int32_t Y) const;
    bool IstBezierPunkt2(std::int32_t X, std::int32_t Y) const;
    // Moves a control point and turns the end point around its object's centre towards it.
    void VeraendereBezierPunkt1(platform::TPoint P);
    void VeraendereBezierPunkt2(platform::TPoint P);

private:
    void LassBiegen();
    void MerkeKurve(const TPunkte& P);
};

// The registered model classes, in registration order.
inline constexpr std::array<std::string_view, 6> ModellKlassen = {
    "TSimuObjekt", "TWertObjekt", "TZustandObjekt", "TVentilObjekt", "TWirkPfeilObjekt", "TWolkeObjekt"};

// A new all-zero object of the class registered under Klassenname; nullptr for a name that is
// not registered and for the abstract TSimuObjekt, which cannot stand in a model.
std::unique_ptr<TSimuObjekt> ErzeugeModellObjekt(std::string_view Klassenname);

} // namespace vorlenz
