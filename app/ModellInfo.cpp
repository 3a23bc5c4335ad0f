#include "app/ModellInfo.h"

#include "platform/ObjectStream.h"

#include <cmath>

namespace vorlenz {

void SpeichereModellInfo(const std::vector<std::string>& zeilen, platform::TWriter& writer)
{
    writer.WriteFloat(static_cast<double>(zeilen.size()));
    for (const auto& zeile : zeilen)
        writer.WriteUtf8String(zeile);
}

void LadeModellInfo(std::vector<std::string>& zeilen, platform::TReader& reader)
{
    zeilen.clear();
    try {
        const double anzahl = std::nearbyint(reader.ReadFloat());
        if (!(anzahl > 0))
            return;
        // Every line takes at least two bytes, so the rest of the file bounds the count; a
        // larger count ends at the file's end like any other damaged block.
        const double hoechstens = static_cast<double>(reader.Remaining() / 2 + 1);
        const auto n = static_cast<std::size_t>(anzahl < hoechstens ? anzahl : hoechstens);
        for (std::size_t i = 0; i < n; ++i)
            zeilen.push_back(reader.ReadUtf8String());
    } catch (const platform::EReadError&) {
        // The information block is optional: what was read stays, the rest is dropped silently.
    }
}

std::vector<std::string> ZeilenAusText(const std::string& utf8Text)
{
    std::vector<std::string> zeilen;
    std::string zeile;
    bool offen = false; // a line has begun that no line break has ended yet
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        const char c = utf8Text[i];
        if (c != '\r' && c != '\n') {
            zeile.push_back(c);
            offen = true;
            continue;
        }
        zeilen.push_back(zeile);
        zeile.clear();
        offen = false;
        if (c == '\r' && i + 1 < utf8Text.size() && utf8Text[i + 1] == '\n')
            ++i;
    }
    if (offen)
        zeilen.push_back(zeile);
    return zeilen;
}

std::string TextAusZeilen(const std::vector<std::string>& zeilen)
{
    std::string text;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        if (i > 0)
            text.push_back('\n');
        text += zeilen[i];
    }
    return text;
}

} // namespace vorlenz
