/*
 * Builds the equations listing in four sections under headings: each stock's difference equation
 * followed by its start-value line, then flows, then parameters (values without inputs), then
 * intermediate values (values with inputs). Each section walks the list in order. Only lines built
 * by ObjektZeile point at their object.
 */
#include "simulation/Gleichungsliste.h"

#include "model/ObjektListe.h"

#include <algorithm>

namespace vorlenz {
namespace {

const std::string Einzug = "      ";

// A connection without an object adds an empty name, so the operator signs stay, e.g. "dt*(A+)".
std::string NameVon(const Verbindung& V) { return V.Objekt ? V.Objekt->Name : std::string(); }

} // namespace

std::string DifferenzenZeile(const TSimuObjekt& Bestand)
{
    std::string Zeile = Einzug + Bestand.Name + ".neu = " + Bestand.Name + ".alt + dt*(";
    // An object that is not a TZustandObjekt gets an empty sum, "dt*()".
    if (const auto* Z = dynamic_cast<const TZustandObjekt*>(&Bestand)) {
        // Clamping keeps the loops to at most MaxFluesse entries of each array, and a negative
        // count adds no terms.
        const std::int32_t zu = std::clamp(Z->AnzahlZufluesse, 0, MaxFluesse);
        const std::int32_t ab = std::clamp(Z->AnzahlAbfluesse, 0, MaxFluesse);
        // Inflows A and B and outflow C give "S.neu = S.alt + dt*(A+B-C)"; only the first inflow
        // has no sign.
        for (std::int32_t k = 0; k < zu; ++k) {
            if (k > 0)
                Zeile += '+';
            Zeile += NameVon(Z->Zufluesse[k]);
        }
        for (std::int32_t k = 0; k < ab; ++k)
            Zeile += '-' + NameVon(Z->Abfluesse[k]);
    }
    return Zeile + ')';
}

std::string ObjektZeile(const TSimuObjekt& Objekt)
{
    // The start-value line is indented further than the six spaces of the stock's difference
    // equation above it.
    if (Objekt.Art == ArtZustand)
        return "          Startwert " + Objekt.Name + " = " + Objekt.Gleichung;
    return Einzug + Objekt.Name + " = " + Objekt.Gleichung;
}

std::vector<TGleichungsZeile> ErstelleGleichungsliste(const tObjektListe& Liste)
{
    std::vector<TGleichungsZeile> Zeilen;
    // Appends the object line of each object the predicate accepts, in list order, with a pointer
    // to the object so the line can be rebuilt after editing.
    auto Alle = [&](auto&& Nimm) {
        for (std::int32_t i = 0; i < Liste.Count(); ++i) {
            TSimuObjekt* O = Liste.HoleObjekt(i);
            if (Nimm(*O))
                Zeilen.push_back({ObjektZeile(*O), O});
        }
    };

    Zeilen.push_back({" Zustandsgleichungen ", nullptr});
    for (std::int32_t i = 0; i < Liste.Count(); ++i) {
        TSimuObjekt* O = Liste.HoleObjekt(i);
        if (O->Art != ArtZustand)
            continue;
        Zeilen.push_back({DifferenzenZeile(*O), nullptr});
        Zeilen.push_back({ObjektZeile(*O), O});
    }
    Zeilen.push_back({"  ", nullptr});
    Zeilen.push_back({" Zustands\xE4nderungen ", nullptr}); // Windows-1252 "ä"
    Alle([](const TSimuObjekt& O) { return O.Art == ArtVentil; });
    Zeilen.push_back({" ", nullptr});
    Zeilen.push_back({" Parameter ", nullptr});
    Alle([](const TSimuObjekt& O) { return O.Art == ArtWert && O.AnzahlEingaenge == 0; });
    Zeilen.push_back({"  ", nullptr});
    Zeilen.push_back({" Zwischenwerte ", nullptr});
    Alle([](const TSimuObjekt& O) { return O.Art == ArtWert && O.AnzahlEingaenge > 0; });
    return Zeilen;
}

} // namespace vorlenz
