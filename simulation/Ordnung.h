#pragma once
// Orders the model for a run: every value and flow behind the values and flows it uses.

#include <cstdint>

namespace vorlenz {

class tObjektListe;

// Number of exchanges after which the exchange walk asks whether the model really holds a cycle.
inline constexpr std::int64_t MaxTauscheOhnePruefung = 500;

// Rearranges the list in place (the new order stays and is the order in which the model is saved
// and listed):
// 1. stable sort by kind code: clouds, arrows, values, flows, stocks;
// 2. the exchange walk: a value or flow at position j whose inputs (the sources of its input
//    arrows, stocks excepted, since their values are known from the previous step) include one
//    standing after j is exchanged with the one of them at the highest position, and the walk
//    looks at position j again.
// Returns false when the values and flows contain a cycle of inputs; the list then stays partly
// reordered. A model without a cycle is always ordered. Past 500 exchanges the walk first checks
// for a cycle; in a very large model where the walk would take more than a budget proportional to
// the model's size, the rest is ordered topologically (the input that stands first goes first).
bool OrdneFuerSimulation(tObjektListe& Liste);

} // namespace vorlenz

namespace vorlenz {
// As above with an explicit exchange budget for the walk (for tests of the topological finish);
// the default is proportional to the number of values and flows, at least two million.
bool OrdneFuerSimulation(tObjektListe& Liste, std::int64_t Tauschbudget);
} // namespace vorlenz
