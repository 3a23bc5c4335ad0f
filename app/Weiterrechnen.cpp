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
    if (durch)
        Stand_ = modellstand;
    else
        Stand_.reset();
}

std::optional<double> LiesNeuesEnde(const std::string& text, double letzteZeit, std::string& meldung)
{
    double ende = 0;
    if (!platform::TryStrToFloat(text, ende) || !std::isfinite(ende)) {
        meldung = FehlerhafteEingabeText;
        return std::nullopt;
    }
    if (!(ende > letzteZeit)) {
        meldung = "Die neue Endzeit muss nach dem letzten berechneten Zeitpunkt (" + platform::FloatToStr(letzteZeit) +
                  ") liegen.";
        return std::nullopt;
    }
    return ende;
}

double VorschlagNeuesEnde(double startzeit, double letzteZeit)
{
    const double strecke = letzteZeit - startzeit;
    return letzteZeit + (strecke > 0 ? strecke : 1.0);
}

} // namespace vorlenz
