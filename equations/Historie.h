#pragma once
// History of a model variable for the delay function ALTERWERT: one entry per simulation step.

#include <vector>

namespace vorlenz {

// One remembered value of a variable.
struct tRR {
    double Wert = 0.0;
    void SetzeWert(double W) { Wert = W; }
};

// The caller (a model object) owns the list; the simulator appends one entry per step while the
// object's history flag is set, and clears the list after a run. Entry k holds the value at
// start time + k * DT.
using tRRListe = std::vector<tRR>;

} // namespace vorlenz
