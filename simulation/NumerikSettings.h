#pragma once
// The numerical settings of a run: time range, time step and integration method. One instance
// lives in the application context; the simulator, the delay function and the time diagram read it,
// the numerical settings dialog edits it, and the model file carries the three times.

#include <string>

namespace platform {
class TWriter;
class TReader;
} // namespace platform

namespace vorlenz {

struct NumerikSettings {
    bool Euler = false;        // true: Euler-Cauchy; false: fourth-order Runge-Kutta
    double Startzeit = 0;      // time of the first step
    double Endzeit = 100;      // time up to which the run goes
    double Zeitintervall = 1;  // time step DT

    bool operator==(const NumerikSettings&) const = default;

    // Writes start time, end time and time step as tagged floats. The method is not part of the
    // model file.
    void Speichere(platform::TWriter& writer) const;

    // Reads the three times in file order. Each value is taken over as soon as it has been read,
    // so a read error (platform::EReadError, passed on) leaves the earlier ones new and the later
    // ones old. `Euler` is never touched.
    void Lade(platform::TReader& reader);
};

// Shown when a field of the numerical settings dialog does not read as a number.
inline constexpr const char* FehlerhafteEingabeText =
    "Fehlerhafte Eingabe! Dezimalen werden mit einem Komma getrennt.";

// The fields of the numerical settings dialog that hold numbers, in the dialog's order.
enum class TNumerikFeld { Keines, Startzeit, Endzeit, Zeitintervall };

// What the dialog's OK does, without the dialog: start time, end time and time step are read from
// their texts (decimal comma, see platform::TryStrToFloat). Only when all three read are they and
// the method (`euler`) taken over; otherwise `settings` stays as it was and the first field that
// does not read is returned.
TNumerikFeld UebernehmeEingaben(NumerikSettings& settings, bool euler, const std::string& startzeit,
                                const std::string& endzeit, const std::string& zeitintervall);

} // namespace vorlenz
