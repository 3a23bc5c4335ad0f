#include "simulation/NumerikSettings.h"

#include "platform/NumberText.h"
#include "platform/ObjectStream.h"

namespace vorlenz {

void NumerikSettings::Speichere(platform::TWriter& writer) const
{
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

bool UebernehmeEingaben(NumerikSettings& settings, bool euler, const std::string& startzeit,
                        const std::string& endzeit, const std::string& zeitintervall)
{
    settings.Euler = euler;
    if (!platform::TryStrToFloat(startzeit, settings.Startzeit))
        return false;
    if (!platform::TryStrToFloat(endzeit, settings.Endzeit))
        return false;
    return platform::TryStrToFloat(zeitintervall, settings.Zeitintervall);
}

} // namespace vorlenz
