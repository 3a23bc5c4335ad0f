/*
 * Writes and reads the run's start time, end time and time step in one fixed order, and checks the
 * dialog's three texts before taking them over together with the method.
 */
#include "simulation/NumerikSettings.h"

#include "platform/NumberText.h"
#include "platform/ObjectStream.h"

namespace vorlenz {

void NumerikSettings::Speichere(platform::TWriter& writer) const
{
    // The order here must match the order in which Lade reads the values back.
    writer.WriteFloat(Startzeit);
    writer.WriteFloat(Endzeit);
    writer.WriteFloat(Zeitintervall);
}

void NumerikSettings::Lade(platform::TReader& reader)
{
    Startzeit = reader.ReadFloat();
    Endzeit = reader.ReadFloat();
    Zeitintervall = reader.ReadFloat();
}

TNumerikFeld UebernehmeEingaben(NumerikSettings& settings, bool euler, const std::string& startzeit,
                                const std::string& endzeit, const std::string& zeitintervall)
{
    // Each text is parsed into this copy, and the copy is assigned back whole only at the end.
    NumerikSettings neu = settings;
    neu.Euler = euler;
    if (!platform::TryStrToFloat(startzeit, neu.Startzeit))
        return TNumerikFeld::Startzeit;
    if (!platform::TryStrToFloat(endzeit, neu.Endzeit))
        return TNumerikFeld::Endzeit;
    if (!platform::TryStrToFloat(zeitintervall, neu.Zeitintervall))
        return TNumerikFeld::Zeitintervall;
    settings = neu;
    return TNumerikFeld::Keines;
}

} // namespace vorlenz
