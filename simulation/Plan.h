#pragma once
// The plan of a run: everything a model turns into once, before the first step. Building it checks
// the model, orders it, compiles every equation and rate, computes the start values and lays the
// run out: every variable gets a slot in one array, the evaluation pass over values and flows gets
// a strategy (equations in groups of one shape, one program for the whole pass, or object by
// object as the reference the faster ones are compared with), every stock a rate, and the
// variables read by ALTERWERT a history.
//
// A plan does not change once built. The values of a run live in a TLaufzustand (Laufzustand.h),
// which walks the plan step by step; several states may run one plan:
//   - one after another, each from the plan's start values, e.g. with other parameter values;
//   - at the same time in several threads, each state with a parser of its own for the built-in
//     functions (their error code and random numbers) and a message service that may be called
//     from its thread. Where a run has to work on the model objects themselves (output windows,
//     the object-by-object pass, rates evaluated from their text, ALTERWERT histories, and the
//     recovery after an error), it holds the plan's lock while it does: such runs are safe but
//     take turns. Nebenlaeufig() tells whether the steps of a run without output windows need
//     the lock at all.
//
// The histories ALTERWERT reads are kept in the model objects: each run of such a plan starts them
// afresh, so only the state that ran last can go on with Weiterrechne.
//
// The plan refers to the model objects, their compiled codes and the parser that compiled them:
// none of them may change or go away while the plan is used. Destroying the plan empties the
// histories and removes the run's variables from the parser.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>

namespace platform {
class MessageService;
}

namespace vorlenz {

class tObjektListe;
class TParser;
class TSimuObjekt;
struct NumerikSettings;
struct TPlanInhalt;

// How a stock's rate is evaluated: from its flows' slots where its text is plain names (the same
// operations in the same order as the compiled text, so the same bits), or always from the text.
enum class TRatenweg : std::uint8_t { Direkt, Text };
// How the evaluation pass runs: by the fastest strategy that fits, or object by object (the
// reference).
enum class TDurchgangsweg : std::uint8_t { Schnell, Einzeln };
// Whether a pass run as one program is translated to machine code where that is available
// (Maschinencode.h), or interpreted.
enum class TMaschinencode : std::uint8_t { Ja, Nein };

class TPlan {
public:
    static constexpr std::size_t KeinSlot = std::numeric_limits<std::size_t>::max();

    // Builds the plan of the model as it stands and the settings say. nullptr when a run would
    // not start; the message of the first problem has been shown then.
    static std::unique_ptr<TPlan> Erstelle(tObjektListe& Objekte, TParser& Parser, const NumerikSettings& Numerik,
                                           platform::MessageService& Meldungen, TRatenweg Raten = TRatenweg::Direkt,
                                           TDurchgangsweg Durchgang = TDurchgangsweg::Schnell,
                                           TMaschinencode Maschinencode = TMaschinencode::Ja);
    ~TPlan();
    TPlan(const TPlan&) = delete;
    TPlan& operator=(const TPlan&) = delete;

    // The slots of the run's variables (stocks, flows, values) and the slot of one, or KeinSlot.
    std::size_t AnzahlSlots() const;
    std::size_t Slot(const TSimuObjekt& Objekt) const;
    // The object at a slot (Slot < AnzahlSlots()).
    const TSimuObjekt* Objekt(std::size_t Slot) const;
    // A value whose equation is a plain number: a run may set its value by slot.
    bool IstParameter(std::size_t Slot) const;
    // A stock: a run may set its start value by slot.
    bool IstBestand(std::size_t Slot) const;

    bool Euler() const;
    double Startzeit() const;
    double Dt() const;
    double Endzeit() const;
    // Whether runs without output windows step without taking the plan's lock (see above).
    bool Nebenlaeufig() const;

private:
    friend class TLaufzustand;
    explicit TPlan(std::unique_ptr<TPlanInhalt> Inhalt);
    std::unique_ptr<TPlanInhalt> I_;
    mutable std::mutex Sperre_;
    // The state whose run the ALTERWERT histories in the objects belong to (under the lock).
    mutable const void* HistorienVon_ = nullptr;
};

} // namespace vorlenz
