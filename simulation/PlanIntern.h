#pragma once
// The contents of a TPlan, shared by the code that builds a plan (Plan.cpp) and the code that runs
// it (Laufzustand.cpp). Nothing here changes once the plan is built.

#include "equations/Durchgang.h"
#include "model/ObjektListe.h"
#include "simulation/Gruppendurchgang.h"

#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace platform {
class MessageService;
}

namespace vorlenz {

class TParser;

// A double a rate reads: a slot of the run, or (Slot == Kein) a double outside the run such as a
// constant.
struct TOperand {
    static constexpr std::uint32_t Kein = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t Slot = Kein;
    const double* Aussen = nullptr;
};

enum class TDurchgangsart : std::uint8_t { Einzeln, Programm, Gruppen };

// A stock's rate: the sum of the operands below, in the order and with the operations of its
// compiled rate text, or (Code) that text itself.
struct TPlanRate {
    TZustandObjekt* Bestand = nullptr;
    bool Code = true;
    TOperand Selbst; // Euler-Cauchy: the value named first
    std::array<TOperand, MaxFluesse> Zu{};
    std::array<TOperand, MaxFluesse> Ab{};
    int AnzahlZu = 0;
    int AnzahlAb = 0;
};

// A run of stocks at consecutive slots whose one inflow and one outflow each lie at slots a fixed
// step apart (up to 8; step 0: all at one slot, e.g. the slot holding +0 for a missing flow).
struct TStueck {
    std::uint32_t Bestand = 0; // stock position (slot minus the number of pass results)
    std::uint32_t Zu = 0;
    std::uint32_t Ab = 0;
    std::uint32_t Anzahl = 0;
    std::uint8_t SchrittZu = 0;
    std::uint8_t SchrittAb = 0;
};

// A variable whose history the delay function reads, and how far back: once every delay reading
// it is known (Begrenzt), the entries no delay can reach any more are let go.
// A limited history is a column of the plan's ring (its list knows which).
struct THistorie {
    TSimuObjekt* Objekt = nullptr;
    std::size_t Slot = 0;
    bool Begrenzt = false;
    double Reichweite = 0; // the longest delay
};

// A run of the plan's ring's columns, from column Erste on, whose delays all reach as far back;
// they keep their entries together, by the mark of column Erste.
struct TRingLauf {
    double Reichweite = 0;
    std::size_t Erste = 0;
};

struct TPlanInhalt {
    tObjektListe* Objekte = nullptr;
    TParser* Parser = nullptr; // the parser that compiled the codes
    bool Deklariert = false;   // the parser holds the run's variables

    bool Euler = false;
    double Startzeit = 0;
    double Dt = 1;
    std::int64_t Schritte = 0; // n: the run computes the time points 0 .. n
    double Endzeit = 0;

    std::vector<TSimuObjekt*> Variablen;   // stocks, flows and values in list order
    std::vector<TSimuObjekt*> Rechenfolge; // values, then flows, each in list order
    std::vector<TPlanRate> Raten;          // the stocks in list order

    // The slots 0 .. r-1 hold the objects of Rechenfolge (r of them), the slots r .. r+m-1 the
    // stocks of Raten (m of them), in an order of their own (Platz, Stelle); slot r+m holds +0.
    std::vector<TSimuObjekt*> Platz;   // the object of each slot
    std::vector<std::uint32_t> Stelle; // stock j of Raten is at slot r + Stelle[j]
    std::vector<std::uint32_t> Lage;   // the slot of object i (Rechenfolge, then Raten)
    std::unordered_map<const double*, std::uint32_t> SlotVonAdresse; // where an object's Wert is kept

    TDurchgangsart Durchgangsart = TDurchgangsart::Programm;
    bool Maschinencode = true; // a pass program is translated where it can be
    TGruppendurchgang Gruppen; // analysed, bound by each state to its own slots
    bool CodeRaten = false;    // some rate is evaluated from its text
    // When every rate is one inflow minus one outflow (either may be missing) read from slots:
    // the stocks in runs by position, for loops over pairs of doubles.
    std::vector<TStueck> Stuecke;
    std::vector<THistorie> Historien;
    // The entries of the limited histories, one row per step (null without such histories).
    std::unique_ptr<THistorienRing> Ring;
    std::vector<std::size_t> EigeneHistorien; // the histories (indices) not in the ring
    std::vector<std::size_t> RingSlots;       // by column: the slot it records
    std::vector<TRingLauf> RingLaeufe;  // the columns by reach
    // The value objects whose equation is a plain number, by their index in Rechenfolge: a run
    // may give them a value of its own.
    std::vector<std::uint8_t> Parameter;
    // Some object of the pass reads the result of one computed after it (a grouped pass never does).
    bool LiestVorigenDurchgang = true;

    // The values at the start of a run, by slot (W, V) and by stock position (N, K).
    std::vector<double> StartW, StartV, StartN;
    std::array<std::vector<double>, 4> StartK;
};

// The messages of a run's errors; false, for the caller to return. The text of the error code, and
// where and when it happened: " im Objekt Tod bei Zeit = 49,9" as a line of its own before the
// closing advice.
bool MeldeRechenfehler(platform::MessageService& M, const TParser& P, double Zeit, const TSimuObjekt& O);
bool MeldeUngueltigenWert(platform::MessageService& M, const TSimuObjekt& O);

// n, the number of steps from the start to the end time, rounded; false when it is out of range.
bool SchrittzahlBis(double Startzeit, double Dt, double Endzeit, std::int64_t& Schritte);

} // namespace vorlenz
