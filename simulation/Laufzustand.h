#pragma once
// The state of one run of a plan (Plan.h): the values of every slot, the stocks' new values and
// Runge-Kutta increments, the time, the extremes, and the plan's passes bound to these values.
// Euler-Cauchy and Runge-Kutta are each one short loop over the plan.
//
// Use:
//   TLaufzustand Z(Plan, Parser, Meldungen);          // from the plan's start values
//   Z.SetzeParameter(Slot, 0.3); Z.SetzeSaat(17);     // optional, before the first step
//   Z.Rechne(Fenster);                                // the time points start .. end
//   Z.Weiterrechne(NeuesEnde, Fenster);               // further time points, as one longer run
//   Z.Wert(Slot);
//
// A state is used by one thread at a time; several states of one plan may run in several threads
// (see Plan.h for what they share and where they take turns).

#include "platform/Random.h"
#include "simulation/Ausgabe.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class MessageService;
}

namespace vorlenz {

class TPlan;
class TParser;
class TDurchgang;
class TGruppendurchgang;
class TMaschinendurchgang;
class THistorienRing;
struct TPlanInhalt;
struct TPlanRate;

// Progress in percent (0..100), reported before a step whenever it changes.
using TFortschritt = std::function<void(int prozent)>;
// Asked between steps, every few steps: true ends the run after the steps computed so far, and the
// output windows receive ExitWerte as at the end of a complete run.
using THalt = std::function<bool()>;

// Whether a run leaves its values in the model objects when it ends, as a run of the program does,
// or keeps them to itself (the object-by-object pass and the recovery after an error still
// evaluate on the objects, under the plan's lock).
enum class TObjektwerte : std::uint8_t { Zurueckschreiben, Eigen };

// How a run keeps the values of its last completed step for the windows that show only that
// step: none completed yet, a copy of every slot after every step, what is needed to work
// them out again when the run ends (the step's random numbers before its pass; its stocks and
// time the state keeps anyway), or, for a Runge-Kutta step that keeps the values of its start
// apart from the stages' (V_), those values left where they are: the next step keeps its own in
// a second array, and the two take turns.
enum class TLetzteZeile : std::uint8_t { Keine, Kopie, Nachrechnen, Wechsel };

// Which way holds for the last completed step: a step whose pass stopped at an error and went
// on object by object (after a question, say) is copied, since running it again could ask again.
class TLetzteZeilenFuehrung {
public:
    explicit TLetzteZeilenFuehrung(TLetzteZeile Weg) : Weg_(Weg) {}

    // A step begins with the random numbers as they stand.
    void VorDemDurchgang(const platform::RandomSource& Zufall)
    {
        Schritt_ = Weg_;
        ZufallImSchritt_ = Zufall;
    }
    // The step's pass left the slots for the objects.
    void Abweichung() { Schritt_ = TLetzteZeile::Kopie; }
    // The step completed: how its values are kept.
    TLetzteZeile Fertig()
    {
        Letzte_ = Schritt_;
        Zufall_ = ZufallImSchritt_;
        return Letzte_;
    }
    TLetzteZeile Letzte() const { return Letzte_; }
    // How the step under way would be kept if it completed now.
    TLetzteZeile Jetzt() const { return Schritt_; }
    // The random numbers before the last completed step's pass.
    const platform::RandomSource& Zufall() const { return Zufall_; }
    // How the run keeps the last completed step when no step deviates.
    TLetzteZeile Weg() const { return Weg_; }

private:
    TLetzteZeile Weg_;
    TLetzteZeile Schritt_ = TLetzteZeile::Kopie;
    TLetzteZeile Letzte_ = TLetzteZeile::Keine;
    platform::RandomSource ZufallImSchritt_{0};
    platform::RandomSource Zufall_{0};
};

class TLaufzustand {
public:
    // Auswertung evaluates the built-in functions (error code, random numbers, time for ALTERWERT):
    // the parser that compiled the plan for a run of the program, one of its own for a run in
    // another thread. Meldungen shows the run's errors. All must outlive the state.
    TLaufzustand(const TPlan& Plan, TParser& Auswertung, platform::MessageService& Meldungen,
                 TObjektwerte Objektwerte = TObjektwerte::Eigen);
    ~TLaufzustand();
    TLaufzustand(const TLaufzustand&) = delete;
    TLaufzustand& operator=(const TLaufzustand&) = delete;

    // Before the first step: the value of a parameter (TPlan::IstParameter) for every pass, or the
    // start value of a stock (TPlan::IstBestand). Start values computed from a parameter when the
    // plan was built stay as they were. False (nothing changed) for another slot, a value that is
    // not finite, or after the first step.
    bool SetzeParameter(std::size_t Slot, double Wert);
    bool SetzeStartwert(std::size_t Slot, double Wert);
    // Seeds the random numbers of this run (the evaluating parser's source). Without it the
    // source goes on from where it stands.
    void SetzeSaat(std::uint64_t Saat);

    // The time points from the start to the plan's end time. Output windows receive InitWerte,
    // HoleWerte per time point and, when the run went through, ExitWerte. True when the run went
    // through its last step, false when it stopped on an error (message shown). Once only.
    bool Rechne(const std::vector<TAusgabeFenster*>& Fenster, const TFortschritt& Fortschritt = {},
                const THalt& Halt = {});
    // After Rechne or Weiterrechne went through (true): the time points after the last one up to
    // NeuesEnde, with the same bits as one run up to NeuesEnde would give them. The windows receive
    // HoleWerte for each further time point (no InitWerte) and ExitWerte with the extremes of
    // the whole run. False when there is nothing to continue, NeuesEnde lies before the last time
    // point or gives too many steps (nothing happens then), or the run stops on an error.
    bool Weiterrechne(double NeuesEnde, const std::vector<TAusgabeFenster*>& Fenster,
                      const TFortschritt& Fortschritt = {}, const THalt& Halt = {});

    // Whether Weiterrechne may go on: the last Rechne or Weiterrechne went through.
    bool Fortsetzbar() const { return Fortsetzbar_; }
    // The value of a slot after the last step: values and flows at the last time point computed,
    // stocks already at the next one, Zeit(), from which a further step goes on (before the first
    // step: the start values). The rows of the time points come through the output windows.
    double Wert(std::size_t Slot) const;
    // The time the next step would compute.
    double Zeit() const { return Zeit_; }

    // A stock's rate as a sum of operands: from Anfang on in the state's list of operand
    // addresses, Zu inflows, then Ab outflows; the stock at position Stelle.
    struct TFlacheRate {
        std::uint32_t Anfang = 0;
        std::uint32_t Stelle = 0;
        std::uint8_t Zu = 0;
        std::uint8_t Ab = 0;
    };

private:
    struct TRate;
    class TSperre;
    bool Schritte(std::int64_t Von, std::int64_t Bis, const TFortschritt& Fortschritt, const THalt& Halt,
                  const std::vector<TAusgabeFenster*>& Fenster);
    bool Lauf(std::int64_t Bis, bool Anfang, const std::vector<TAusgabeFenster*>& Fenster,
              const TFortschritt& Fortschritt, const THalt& Halt);
    bool Schritt(const std::vector<TAusgabeFenster*>& Fenster, double Zeit, std::int64_t Zeitpunkt);
    // This time point's entries of the histories, and the step's row of the plan's ring: the
    // pass's results from Werte, the stocks' from Bestaende.
    void Historien(double Zeit, const double* Werte, const double* Bestaende);
    void Aufzeichnen(THistorienRing& Ring, double Zeit, const double* Werte, const double* Bestaende);
    void SchreibeZeile();
    // When an Euler-Cauchy step's new values take over: after what reads the slots, or at once
    // (asked for), which the step then says it did.
    enum class TUebernahme : std::uint8_t { Spaeter, Sofort, Erfolgt };
    bool EulerSchritt(TUebernahme& Uebernahme);
    bool RungeKuttaSchritt();
    // Which pass of a step: the first, at the step's start, or a later Runge-Kutta stage's.
    enum class TStufe : std::uint8_t { Anfang, Spaeter };
    bool Durchgang(TStufe Stufe = TStufe::Spaeter);
    std::size_t DurchgangAufSlots();
    void RechneLetzteZeile(bool Durch);
    bool NachAbbruch(std::size_t k);
    bool EinzelnAb(std::size_t k);
    bool Berechne(std::size_t i);
    bool Uebernimm(std::size_t i, double w);
    bool Raten(std::vector<double>& Ziel);
    bool Rate(const TRate& R, double& Ergebnis);
    void BaueDurchgang();
    void BaueMaschine();
    void SchreibeWerte();
    void LeseWerte();
    void SchreibeAlles();
    // The plan's lock, held while the state works on the model objects.
    void Sperre();
    void Entsperre();
    bool Meldung(const char* Text);
    const double* Umgeleitet(const double* A) const;

    const TPlan& Plan_;
    const TPlanInhalt& I_;
    TParser& P_;
    platform::MessageService& M_;
    TObjektwerte Objektwerte_;
    bool Gesperrt_ = false; // this state holds the plan's lock

    std::vector<TRate> Raten_;
    std::unique_ptr<TDurchgang> Durchgang_;        // the pass as one program on the slots
    std::unique_ptr<TGruppendurchgang> Gruppen_;   // the pass in groups, on the slots
    std::unique_ptr<TMaschinendurchgang> Maschine_; // the pass program in machine code
    std::vector<std::uint8_t> ParameterGesetzt_;   // by index in the pass, when a run sets some
    std::vector<double> ParameterWert_;

    std::vector<double> W_;                // Wert
    std::vector<double> V_;                // VorigerWert
    std::vector<double> V2_;               // the other V_ (TLetzteZeile::Wechsel, SofortUebernehmbar_)
    const double* LetzteWerte_ = nullptr;  // the last completed step's V_ (TLetzteZeile::Wechsel)
    std::vector<double> N_;                // NeuerWert of the stocks, by stock position
    std::array<std::vector<double>, 4> K_; // Zuwachs of the stocks, stage by stage
    std::vector<double> T_;                // a stage's rates or the new values, before they count
    std::vector<double> T2_;               // a Runge-Kutta step's new values, before they count
    double Zeit_ = 0;
    std::size_t AeltesterImRing_ = 0; // the first entry of the plan's ring a history still keeps
    std::int64_t Gerechnet_ = -1; // the last time point computed, counted from the start
    bool Begonnen_ = false;
    bool Fortsetzbar_ = false;
    double Minimum_ = 0;
    double Maximum_ = 0;
    bool Extreme_ = true;        // the extremes are taken (for the output windows)
    std::vector<double> Letzte_; // the slots after the last completed step, when kept
    std::vector<TAusgabeFenster*> Spaerlich_; // windows showing only every Abstand()-th time point
    double LetzteZeit_ = 0;
    TLetzteZeilenFuehrung Zeile_{TLetzteZeile::Kopie};
    bool NurBestaendeZurueck_ = false; // Runge-Kutta puts back only the stocks after a step
    bool StufenwerteStehen_ = false;   // ... and the pass's slots hold the last stage's results
    bool SofortUebernehmbar_ = false;  // see TUebernahme; V2_ then holds V_'s pass results
    bool RatenLesenNurErgebnisse_ = false; // the quick rates read no stock but their own
    std::vector<TFlacheRate> Flach_;       // without runs of stocks, every rate (see Raten)
    std::vector<const double*> FlachZeiger_;
};

} // namespace vorlenz
