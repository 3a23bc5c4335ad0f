#pragma once
// The delay calls of a compiled code, for a caller that wants to know how far back each history
// is read.

#include "equations/Code.h"
#include "equations/Historie.h"

#include <cstdint>
#include <vector>

namespace vorlenz {

// One ALTERWERT call: the history it reads and its delay, as far as the code shows it.
struct TVerzoegerung {
    enum class TArt : std::uint8_t {
        Zahl,    // a number in the text: Zahl
        Wert,    // a variable's value: the double at Adresse
        Ausdruck // anything else
    };
    const tRRListe* Historie = nullptr;
    TArt Art = TArt::Ausdruck;
    double Zahl = 0.0;
    const double* Adresse = nullptr;
};

// Appends the delay calls of C (none for an empty code) to Ziel.
void Verzoegerungen(const TCode& C, std::vector<TVerzoegerung>& Ziel);

} // namespace vorlenz
