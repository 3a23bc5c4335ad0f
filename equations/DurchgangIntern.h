#pragma once
// The instructions of a pass program (Durchgang.cpp), shared with the machine code translation
// of it (Maschinencode.cpp).

#include "equations/CodeIntern.h"

#include <cstdint>

namespace vorlenz {

namespace detail {

// The operations of TOp keep their numbers (TOp::Ende stores the accumulator); the fused ones
// follow.
enum class TZ : std::uint8_t {
    Speichere = static_cast<std::uint8_t>(TOp::Ende),
    Fertig,
    SZahl, SWert,
    SWertMalWert, SWertMalZahl, SWertPlusWert, SWertMinusWert, SWertPlusZahl, SWertMinusZahl,
    SWertDurchZahl, SWertDurchWert, SZahlMinusWert, SZahlDurchWert,
    SZahlMinusWertDurchZahl, SWertMalZahlMalWert,
    SMalWert, SMalZahl, SPlusWert, SPlusZahl, SMinusWert, SMinusZahl, SZahlMinus, SDurchZahl,
    Anzahl
};

struct TSchritt {
    const void* Marke = nullptr;  // handler address, written on the first run
    std::uint8_t Op = 0;          // a TOp or a TZ
    std::uint8_t Vergleich = 0;
    std::int32_t Sprung = 0;      // index in the whole program
    union {
        double Zahl;
        const double* Adresse;
        const Bezeichner* Symbol;
    };
    union {
        const void* Liste;
        const double* Adresse2;
        double Zahl2;
    };
    union {
        double Zahl3;
        const double* Adresse3;
    };
    double* Ziel = nullptr;
    TSchritt() : Zahl(0.0), Zahl2(0.0), Zahl3(0.0) {}
};

} // namespace detail

namespace detail {
constexpr std::uint8_t Code(TZ Z) { return static_cast<std::uint8_t>(Z); }
constexpr std::uint8_t Code(TOp O) { return static_cast<std::uint8_t>(O); }
} // namespace detail

} // namespace vorlenz
