#include "editor/Namensregeln.h"

#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <vector>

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

class KeineMeldungen : public platform::MessageService {
public:
    platform::TModalResult MessageDlg(const std::string&, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        return platform::TModalResult::mrOk;
    }
    void SystemMessageBox(const std::string&, const std::string&) override {}
};

// The names the parser registers before any variable is declared, upper-cased as it reads them;
// taken from a parser so that the list cannot drift from the language.
const std::vector<std::string>& EingebauteNamen()
{
    static const std::vector<std::string> namen = [] {
        KeineMeldungen meldungen;
        platform::RandomSource zufall{0};
        const TParser parser{meldungen, zufall};
        std::vector<std::string> n;
        for (const auto& b : parser.Bezeichnerliste())
            n.push_back(GrossSchreiben(b->Name));
        return n;
    }();
    return namen;
}

} // namespace

bool GleicherBezeichner(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && GrossSchreiben(a) == GrossSchreiben(b);
}

bool IstEingebauterName(std::string_view name)
{
    const std::vector<std::string>& namen = EingebauteNamen();
    return std::find(namen.begin(), namen.end(), GrossSchreiben(name)) != namen.end();
}

bool NameBelegt(const tObjektListe& liste, std::string_view name)
{
    for (std::int32_t i = 0; i < liste.Count(); ++i)
        if (GleicherBezeichner(liste.HoleObjekt(i)->Name, name))
            return true;
    return false;
}

TNamensBefund PruefeNeuenNamen(const TSimuObjekt& objekt, const std::string& name, const tObjektListe& liste)
{
    if (!IstGueltigerName(name))
        return TNamensBefund::Fehlerhaft;
    // A name kept as it is was accepted once; a model read from a file may hold names that the
    // rules below refuse today, and those stay.
    if (name == objekt.Name)
        return TNamensBefund::Gueltig;
    if (NameBelegt(liste, name))
        return TNamensBefund::Vergeben;
    if (IstEingebauterName(name))
        return TNamensBefund::Eingebaut;
    return TNamensBefund::Gueltig;
}

std::string TextEingebauterName(const std::string& name)
{
    return "Der Name \"" + platform::Win1252ToUtf8(name) +
           "\" gehört zur Gleichungssprache (Konstante oder Funktion).\n\r"
           "Ein Objekt dieses Namens wäre in Gleichungen nicht erreichbar.";
}

std::string TextNamensBefund(TNamensBefund befund, const std::string& name)
{
    switch (befund) {
    case TNamensBefund::Fehlerhaft: return TextFehlerhafterName;
    case TNamensBefund::Vergeben: return TextNameVergeben;
    case TNamensBefund::Eingebaut: return TextEingebauterName(name);
    case TNamensBefund::Gueltig: break;
    }
    return {};
}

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
    // An equation cut to fit would no longer be the one that was accepted.
    if (rest.size() + neu.size() > MaxGleichungLaenge)
        return false;
    rest.insert(p, neu);
    gleichung = std::move(rest);
    return true;
}

bool ErsetzeNamen(TSimuObjekt& objekt, const std::string& alt, const std::string& neu)
{
    return ErsetzeNamen(objekt.Gleichung, alt, neu);
}

} // namespace vorlenz
