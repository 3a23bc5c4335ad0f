#include "editor/Namensregeln.h"

#include "model/SimuObjekt.h"

namespace vorlenz {

namespace {

bool IstNamensBuchstabe(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    // Ä Ö Ü ß ä ö ü in Windows-1252
    switch (c) {
    case 0xC4: case 0xD6: case 0xDC: case 0xDF: case 0xE4: case 0xF6: case 0xFC:
        return true;
    default:
        return false;
    }
}

bool IstNamensZeichen(unsigned char c)
{
    return IstNamensBuchstabe(c) || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

bool IstGueltigerName(std::string_view text)
{
    if (text.empty() || !IstNamensBuchstabe(static_cast<unsigned char>(text.front())))
        return false;
    for (char c : text)
        if (!IstNamensZeichen(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool ErsetzeNamen(std::string& gleichung, const std::string& alt, const std::string& neu)
{
    if (alt.empty())
        return false;
    const std::size_t p = gleichung.find(alt);
    if (p == std::string::npos)
        return false;
    std::string rest = gleichung;
    rest.erase(p, alt.size());
    if (rest.find(alt) != std::string::npos)
        return false;
    rest.insert(p, neu);
    if (rest.size() > MaxGleichungLaenge)
        rest.resize(MaxGleichungLaenge);
    gleichung = std::move(rest);
    return true;
}

bool ErsetzeNamen(TSimuObjekt& objekt, const std::string& alt, const std::string& neu)
{
    return ErsetzeNamen(objekt.Gleichung, alt, neu);
}

} // namespace vorlenz
