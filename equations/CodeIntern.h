#pragma once
// Layout of a compiled equation, private to the equation engine.
//
// A TProgramm holds the same equation twice:
// - `Knoten`, the expression tree in a flat array (children by index). Evaluating it node by node
//   gives the language's exact behaviour after an evaluation error (every node entered after the
//   error yields the error value without evaluating anything).
// - `Befehle`, an accumulator/stack program derived from the tree for the ordinary case. It runs
//   without per-node error bookkeeping; the first instruction that would set an error abandons
//   it and the tree is evaluated instead. Both give bit-identical results when no error occurs.

#include "equations/Parser.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vorlenz::detail {

// Shared by the tree walk, the instruction loop and the pass program, which must agree bit for bit.
// Finite: neither an infinity nor NaN.
inline bool Endlich(double X) { return std::fabs(X) <= std::numeric_limits<double>::max(); }

inline bool Vergleiche(std::uint8_t Code, double L, double R)
{
    switch (Code) {
    case 0: return L == R;
    case 1: return L > R;
    case 2: return L < R;
    case 3: return L >= R;
    case 4: return L <= R;
    default: return L != R;
    }
}

inline double Potenz(double Basis, double Exponent) { return std::exp(Exponent * std::log(Basis)); }

struct TKnoten {
    std::uint8_t Art = 0;          // node kind (the symbol kinds of Parser.h)
    std::uint8_t Vergleich = 0;    // Art 15: comparison code 0..5
    std::int32_t Kind[5] = {-1, -1, -1, -1, -1};
    double Zahl = 0.0;             // Art 18
    const double* Adresse = nullptr; // Art 17 and 19: where the value lives
    const Bezeichner* Symbol = nullptr; // Art 11..16, 21: the built-in called
    const TPunktListe* Punkte = nullptr; // Art 16
    const tRRListe* Historie = nullptr;  // Art 21
};

enum class TOp : std::uint8_t {
    LadeZahl, LadeWert,                   // push a number / the double at an address
    Plus, Minus, Mal, Durch, Hoch,        // acc = pop op acc
    PlusZahl, MinusZahl, MalZahl, DurchZahl, HochZahl,   // acc = acc op number
    PlusWert, MinusWert, MalWert, DurchWert,             // acc = acc op *address
    ZahlMinus, ZahlDurch, WertMinus, WertDurch,          // acc = leaf op acc
    Negation,
    Abs, Sign, Int, Quadrat, Exp, Ln, Wurzel, Max, Min, Switch, Clip,
    Aufruf1, Aufruf2, Aufruf3, Aufruf4,
    Vergleich,                            // compare pop with acc; jump to Sprung if false
    VergleichZahl, VergleichWert,         // compare acc with a leaf; jump to Sprung if false
    Sprung,
    Tabelle, AlterWert,
    // a binary operation on two leaves in one instruction: push, acc = leaf op leaf
    WertPlusWert, WertMinusWert, WertMalWert, WertDurchWert,
    WertPlusZahl, WertMinusZahl, WertMalZahl, WertDurchZahl,
    ZahlMinusWert, ZahlDurchWert,
    // acc = acc +/- (leaf *// leaf): a sum of products without a stack round trip
    PlusWertMalWert, PlusWertDurchWert, PlusWertMalZahl, PlusWertDurchZahl,
    MinusWertMalWert, MinusWertDurchWert, MinusWertMalZahl, MinusWertDurchZahl,
    Ende,
};

struct TBefehl {
    TOp Op = TOp::LadeZahl;
    std::uint8_t Vergleich = 0;
    std::int32_t Sprung = 0;
    union {
        double Zahl;
        const double* Adresse;
        const Bezeichner* Symbol;
    };
    union {
        const void* Liste;                // point list or history list
        const double* Adresse2;           // second leaf of the two-leaf operations
        double Zahl2;
    };
    TBefehl() : Zahl(0.0), Zahl2(0.0) {}
};

struct TProgramm {
    std::vector<TKnoten> Knoten;
    std::int32_t Wurzel = -1;
    std::vector<TBefehl> Befehle;
    std::uint32_t MaxStapel = 0;          // slots the instruction program needs
};

} // namespace vorlenz::detail
