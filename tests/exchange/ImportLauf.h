#pragma once
// Imports a model from text and runs it, recording every variable of the source by its original name.

#include "exchange/Import.h"
#include "tests/simulation/TestModell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace vorlenz::testing {

inline std::string LiesDatei(const std::string& Pfad)
{
    std::ifstream in(Pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TImportLauf : TTestModell {
    exchange::TImport Import;
    std::string Fehler;
    std::map<std::string, std::size_t> Spalte; // original name -> column

    bool Importiere(std::string_view Text, exchange::TFormat Format)
    {
        if (!exchange::ImportiereText(Text, Format, Liste, Numerik, Import, Fehler))
            return false;
        for (const TOriginalname& n : Import.Namen)
            for (std::int32_t i = 0; i < Liste.Count(); ++i)
                if (Liste.HoleObjekt(i)->Name == n.Name && Liste.HoleObjekt(i)->Art > 0) {
                    Spalte[n.Original] = Fenster.Spalten.size();
                    Fenster.Spalten.push_back(Liste.HoleObjekt(i));
                }
        return true;
    }
    // The value of a source variable at the first recorded time not before Zeit - DT/2.
    double Wert(const std::string& Original, double Zeit) const
    {
        for (std::size_t z = 0; z < Fenster.Zeiten.size(); ++z)
            if (Fenster.Zeiten[z] > Zeit - Numerik.Zeitintervall / 2)
                return Fenster.Zeilen[z].at(Spalte.at(Original));
        ADD_FAILURE() << "no row at time " << Zeit;
        return 0;
    }
};

} // namespace vorlenz::testing
