#pragma once
// "Weiterrechnen": the last run goes on from its final state to a later end time, appending to the
// open output windows. Possible after a run that went through or was stopped, as long as the model
// has not changed since; the new end must lie after the last time point the run reached.

#include "simulation/Ausgabe.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorlenz {

// Follows the runs: it takes part in every run as an output window that needs only the last step,
// and so learns the last time point a run reached, and it remembers whether that run may go on.
class TFortsetzung : public TAusgabeFenster {
public:
    void InitWerte(std::int32_t anzahlZeitpunkte) override;
    void HoleWerte(double zeit) override { LetzteZeit_ = zeit; }
    void ExitWerte(double, double) override {}
    bool NurLetzterSchritt() const override { return true; }

    // After a run or a continuation: whether it went through or was stopped (true) or ended by an
    // error, and the model's state at that moment (AppContext::Modellstand).
    void NachLauf(bool durch, std::uint64_t modellstand);
    // Whether a run can go on while the model is at `modellstand`.
    bool Moeglich(std::uint64_t modellstand) const { return Stand_ && *Stand_ == modellstand; }
    void Vergiss() { Stand_.reset(); }
    // The last time point the run reached.
    double LetzteZeit() const { return LetzteZeit_; }

private:
    std::optional<std::uint64_t> Stand_;
    double LetzteZeit_ = 0;
};

// The new end time as the user typed it (decimal comma): a number later than `letzteZeit`.
// Otherwise none, and `meldung` tells why.
std::optional<double> LiesNeuesEnde(const std::string& text, double letzteZeit, std::string& meldung);

// What the dialog proposes: as far again as the run went from `startzeit` to `letzteZeit`, or one
// time unit when it did not move.
double VorschlagNeuesEnde(double startzeit, double letzteZeit);
// The proposal as the field shows it, without the last digits that adding up the time steps
// leaves behind (400 rather than 399,999999999986), as long as it stays after `letzteZeit`.
std::string VorschlagText(double startzeit, double letzteZeit);
// A time point as the dialog and its messages name it, rounded in the same way.
std::string ZeitpunktText(double zeit);

} // namespace vorlenz
