/*
 * Tracks whether the last run may go on, and turns the user's new end time into a checked value.
 * During a run TFortsetzung records each time point it receives through HoleWerte. NachLauf then
 * ties the permission to the model's state at that moment, so any later model change makes
 * Moeglich false.
 */
#include "app/Weiterrechnen.h"

#include "platform/NumberText.h"
#include "simulation/NumerikSettings.h"

#include <cmath>

namespace vorlenz {

void TFortsetzung::InitWerte(std::int32_t)
{
    // Until this run ends, there is nothing to go on with.
    Stand_.reset();
}

void TFortsetzung::NachLauf(bool durch, std::uint64_t modellstand)
{
    // A run ended by an error leaves nothing to go on with, even if an earlier run could have.
    if (durch)
        Stand_ = modellstand;
    else
        Stand_.reset();
}

std::optional<double> LiesNeuesEnde(const std::string& text, double letzteZeit, std::string& meldung)
{
    double ende = 0;
    // isfinite rejects an entry that parsed but is infinite or NaN, which the comparison below
    // could not order.
    if (!platform::TryStrToFloat(text, ende) || !std::isfinite(ende)) {
        meldung = FehlerhafteEingabeText;
        return std::nullopt;
    }
    if (!(ende > letzteZeit)) {
        meldung = "Die neue Endzeit muss nach dem letzten berechneten Zeitpunkt (" + ZeitpunktText(letzteZeit) +
                  ") liegen.";
        return std::nullopt;
    }
    return ende;
}

double VorschlagNeuesEnde(double startzeit, double letzteZeit)
{
    const double strecke = letzteZeit - startzeit;
    // A run from 0 to 200 proposes 400; a run that stayed at 5 proposes 6.
    return letzteZeit + (strecke > 0 ? strecke : 1.0);
}

std::string ZeitpunktText(double zeit)
{
    return platform::FloatToStrF(zeit, platform::TFloatFormat::ffGeneral, 12, 0);
}

std::string VorschlagText(double startzeit, double letzteZeit)
{
    const double vorschlag = VorschlagNeuesEnde(startzeit, letzteZeit);
    const std::string gerundet = ZeitpunktText(vorschlag);
    double gelesen = 0;
    // Falls back to all digits when rounding to 12 significant digits would bring the proposal
    // back to or below the last time point.
    if (platform::TryStrToFloat(gerundet, gelesen) && gelesen > letzteZeit)
        return gerundet;
    return platform::FloatToStr(vorschlag);
}

} // namespace vorlenz
