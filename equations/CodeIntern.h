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

#include "equations/Befehle.h"
#include "equations/Parser.h"

#include <array>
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

using operation::Potenz;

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

// The operations of the instruction programs, numbered in the order of the list in Befehle.h; the
// end stores the result.
enum class TOp : std::uint8_t {
#define VL_NAME(Name, ...) Name,
    VL_BEFEHLE(VL_NAME)
#undef VL_NAME
    Ende,
};

// The description of each instruction; the end has none.
constexpr TBeschreibung BefehlsBeschreibung(TOp Op)
{
    switch (Op) {
#define VL_BESCHREIBUNG(Name, D, ...)                                                              \
    case TOp::Name: return D;
        VL_BEFEHLE(VL_BESCHREIBUNG)
#undef VL_BESCHREIBUNG
    default: return TBeschreibung{};
    }
}

// The same, looked up in a table made from it while compiling: compiling equations and building
// passes ask for descriptions step by step, and the switch above builds a whole one each time.
inline constexpr auto BefehlsBeschreibungen = [] {
    std::array<TBeschreibung, 256> T{}; // every value of a TOp's byte
    for (std::size_t Op = 0; Op < T.size(); ++Op)
        T[Op] = BefehlsBeschreibung(static_cast<TOp>(Op));
    return T;
}();
constexpr const TBeschreibung& Beschreibung(TOp Op) { return BefehlsBeschreibungen[static_cast<std::size_t>(Op)]; }

// The instruction that applies operation Art to the values on top of the stack, the last one in
// the accumulator; Ende when there is none.
constexpr TOp AufDemStapel(operation::TArt Art)
{
    for (std::uint8_t o = 0; o < static_cast<std::uint8_t>(TOp::Ende); ++o) {
        const TBeschreibung D = Beschreibung(static_cast<TOp>(o));
        if (Art == operation::TArt::Keine || D.Art != Art || D.Legt == TLegt::Ja ||
            D.InnenArt != operation::TArt::Keine)
            continue;
        bool Passt = true;
        int Letzte = 0;
        for (int i = 0; i < 4; ++i)
            if (D.Q[i] != TQuelle::Keine)
                Letzte = i;
        for (int i = 0; i <= Letzte; ++i)
            Passt = Passt && D.Q[i] == (i == Letzte ? TQuelle::Acc : TQuelle::Stapel);
        if (Passt)
            return static_cast<TOp>(o);
    }
    return TOp::Ende;
}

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
