#pragma once
// The simulator: turns the drawn model into difference equations and steps them from the start
// time to the end time with the time step DT, by Euler-Cauchy or fourth-order Runge-Kutta. After
// every step it hands the current time to every open output window, which reads the values it
// shows from the model objects' `Wert`. Every problem is reported through the message service.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class MessageService;
}

namespace vorlenz {

class tObjektListe;
class TParser;
class TAusgabeListe;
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

// Progress in percent (0..100), reported before a step whenever it changes.
using TFortschritt = std::function<void(int prozent)>;
// Asked between steps, every few steps: true ends the run after the steps computed so far, and the
// output windows receive ExitWerte as at the end of a complete run.
using THalt = std::function<bool()>;

class TSimulator {
public:
    // All references must outlive the simulator. The settings are read at the start of each run.
    TSimulator(tObjektListe& Objekte, TParser& Parser, const NumerikSettings& Numerik,
               platform::MessageService& Meldungen, TAusgabeListe& Ausgabe);

    // A complete run. Returns true when the run went through its last step (the output windows
    // then received ExitWerte), false when it did not start or ended by an error (the message
    // has been shown).
    bool Simuliere(const TFortschritt& Fortschritt = {}, const THalt& Halt = {});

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

private:
    class TLauf;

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
