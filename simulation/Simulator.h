#pragma once
// The simulator: turns the drawn model into difference equations and steps them from the start
// time to the end time with the time step DT, by Euler-Cauchy or fourth-order Runge-Kutta. After
// every step it hands the current time to every open output window, which reads the values it
// shows from the model objects' `Wert`. Every problem is reported through the message service.
// A run is a plan (Plan.h) walked by one state (Laufzustand.h); when asked to, the simulator keeps
// the last run that went through, so that it can go on to a later end time.

#include "simulation/Laufzustand.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class MessageService;
}

namespace vorlenz {

class tObjektListe;
class TParser;
class TAusgabeListe;
class TPlan;
struct NumerikSettings;

// Texts of the run's messages (UTF-8).
namespace SimulatorText {
inline constexpr const char* KeinModell = "Kein Modell vorhanden?";
inline constexpr const char* Unvollstaendig =
    "Simulation kann nicht gestartet werden!\f\rDas Modell ist nicht vollständig! : ";
inline constexpr const char* Zirkelbezug =
    "Simulation kann nicht gestartet werden!\f\rEs sind Zirkelbezüge vohanden!";
inline constexpr const char* UebersetzungAnfang = "Fataler Fehler beim Übersetzen der Eingabe im Objekt ";
inline constexpr const char* UebersetzungEnde = ".\r\n\r\n Überprüfen Sie Ihr Modell!";
inline constexpr const char* FatalerFehler = "Fataler Fehler! \n\r";
inline constexpr const char* UeberlaufFrage =
    "Überlauf: Bei der Berechnung sind zu große Werte entstanden!\n\rRechnung fortsetzen?";
inline constexpr const char* Zeitintervall =
    "Simulation kann nicht gestartet werden!\n\rDas Zeitintervall dt muss größer als 0 sein.";
inline constexpr const char* Schrittzahl =
    "Simulation kann nicht gestartet werden!\n\rDie Anzahl der Zeitschritte (Endzeit - Startzeit) / dt "
    "liegt außerhalb des zulässigen Bereichs.";
// Followed by the object's name and UngueltigerWertEnde.
inline constexpr const char* UngueltigerWertAnfang = "Überlauf im Objekt ";
inline constexpr const char* UngueltigerWertEnde =
    ": Bei der Berechnung ist ein zu großer oder ungültiger Wert entstanden!\n\r\n\rÜberprüfen Sie Ihr Modell.";
inline constexpr const char* KeinSpeicher =
    "Simulation abgebrochen: Nicht genügend Speicher für die Werte der Funktion AlterWert!";
} // namespace SimulatorText

// What becomes of a run that went through: let go (its ALTERWERT histories emptied, as after
// any run that did not), or kept until the next run or Vergiss, for Weiterrechne.
enum class TLaufEnde : std::uint8_t { Vergessen, Behalten };

class TSimulator {
public:
    // All references must outlive the simulator. The settings are read at the start of each run.
    TSimulator(tObjektListe& Objekte, TParser& Parser, const NumerikSettings& Numerik,
               platform::MessageService& Meldungen, TAusgabeListe& Ausgabe);
    ~TSimulator();
    TSimulator(const TSimulator&) = delete;
    TSimulator& operator=(const TSimulator&) = delete;

    // A complete run. Returns true when the run went through its last step (the output windows
    // then received ExitWerte), false when it did not start or ended by an error (the message
    // has been shown).
    bool Simuliere(const TFortschritt& Fortschritt = {}, const THalt& Halt = {});

    // Continues the last run kept (NachDemLauf Behalten, Simuliere or Weiterrechne returned true) from its
    // final state to the new, later end time: the output windows receive the further time points
    // as if the run had gone to that end at once (no InitWerte; ExitWerte with the extremes of
    // the whole run), with the same bits. False when there is no such run, the model lost an
    // object since, the end lies before the last time point, or the run stops on an error.
    bool Weiterrechne(double NeuesEnde, const TFortschritt& Fortschritt = {}, const THalt& Halt = {});
    // Lets go of the kept run (its ALTERWERT histories, too).
    void Vergiss();

    // The checks, the ordering, the compilation of every equation and rate and the start values,
    // without a step and without calling an output window. True when a run would start; the
    // message of the first problem has been shown otherwise.
    bool Pruefe();

    // Stocks whose rate text consists of plain names add the flows' values directly, in the order
    // and with the operations the compiled rate text would use, so the results are the same bit
    // for bit. Switched off, every rate is evaluated from its compiled text (for comparison).
    bool DirekteRaten = true;
    // Each evaluation pass runs as loops over groups of equations of one shape or as one program
    // over all values and flows; when that meets an error the rest of the pass is evaluated object
    // by object, so messages and results are the same bit for bit. Switched off, every object is
    // evaluated by its own call on the objects' doubles: the reference the faster passes are
    // compared with.
    bool GanzerDurchgang = true;
    // A pass run as one program is translated to machine code where that is available (the
    // environment variable VORLENZ_JIT=0 switches it off as well). Switched off, it is interpreted.
    bool Maschinencode = true;
    // The seed of the random numbers for the next runs; without one, they go on from where the
    // parser's source stands (the program seeds it from the clock when it starts).
    std::optional<std::uint64_t> Saat;
    TLaufEnde NachDemLauf = TLaufEnde::Vergessen;

private:
    std::unique_ptr<TPlan> Plan_;
    std::unique_ptr<TLaufzustand> Zustand_;

    tObjektListe& Objekte_;
    TParser& Parser_;
    const NumerikSettings& Numerik_;
    platform::MessageService& Meldungen_;
    TAusgabeListe& Ausgabe_;
};

// The rate text of a stock as it is compiled: for Euler-Cauchy "Bestand + dt * (Zu + 0 - Ab )",
// for Runge-Kutta "Zu + 0 - Ab".
class TZustandObjekt;
std::string RatenText(const TZustandObjekt& Bestand, bool Euler);

} // namespace vorlenz
