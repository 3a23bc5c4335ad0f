#pragma once
// A model as another tool describes it, before it becomes objects of this program: variables
// with their original names and equations, the time settings and, where given, the diagram's
// places.

#include "exchange/Ausdruck.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlenz::exchange {

struct TOrt {
    double X = 0;
    double Y = 0;
};

struct TQuellVariable {
    enum class TArt { Bestand, Fluss, Hilfsgroesse };
    TArt Art = TArt::Hilfsgroesse;
    std::string Name;              // as written in the source (UTF-8)
    std::string Gleichung;         // the source's text; for a stock its start value
    TAusdruckZeiger Ausdruck;      // Gleichung read
    TAusdruckZeiger Rate;          // text format: a stock's net rate (first argument of INTEG)
    std::vector<std::string> Zufluesse; // exchange format: a stock's flows, as written
    std::vector<std::string> Abfluesse;
    std::shared_ptr<TGrafik> Grafik; // a graphical function of Ausdruck (or, without it, a lookup)
    bool NichtNegativ = false;      // a flow that the source keeps at or above 0
    std::optional<TOrt> Ort;        // the symbol's centre in the source's diagram
    // Flows: the pipe's first and last point in the source's diagram.
    std::optional<TOrt> RohrAnfang;
    std::optional<TOrt> RohrEnde;
};

struct TQuellModell {
    TDialekt Dialekt = TDialekt::Xmile;
    std::string Titel;
    double Start = 0;
    double Stop = 100;
    double Dt = 1;
    bool RungeKutta = false;
    std::vector<TQuellVariable> Variablen;
    // Influence arrows drawn in the source (from, to), by name as written.
    std::vector<std::pair<std::string, std::string>> Pfeile;
};

} // namespace vorlenz::exchange
