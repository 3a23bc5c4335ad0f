#pragma once
// Points of a table function and the piecewise linear interpolation over them.

#include <vector>

namespace vorlenz {

// One point of a table function.
struct TPunkt {
    double X = 0.0;
    double Y = 0.0;
    void Setze(double NeuX, double NeuY) { X = NeuX; Y = NeuY; }
};

// A table-valued value object owns its list; compiled code refers to it without copying, so an
// evaluation always sees the points the object holds at that moment. A run's machine code may
// take a short table's points, and whether a long one's x ascend, as they are when the run
// starts, since nothing changes the model while a run lasts. The x values are expected to ascend
// (nothing enforces it; the machine code halves a table only where they do).
using TPunktListe = std::vector<TPunkt>;

// Piecewise linear interpolation, clamped to the first and last y value outside the table.
// An empty list yields 0; a zero denominator (last two points share x and x equals it) yields
// the last point's y. Never fails.
double TabellenWert(const TPunktListe& Punkte, double X);

} // namespace vorlenz
