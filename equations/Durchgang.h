#pragma once
// A whole evaluation pass as one program: the equations of several objects, evaluated in a fixed
// order, each result stored at its object's value. It runs the same operations in the same order
// as TParser::Berechne on each code in turn, without a call per object.
//
// Use:
//   TDurchgang D;
//   D.Baue({{&A.Code, &A.Wert}, {&B.Code, &B.Wert}, ...});
//   per pass: std::size_t k = D.Rechne(P);
//             if (k < D.Anzahl()) -> object k gave up before storing anything; finish it with
//             P.BerechneExakt(its code), which then gives exactly what P.Berechne gives (the
//             instructions run so far are the ones Berechne would have run before falling back to
//             the tree, calls of built-ins included), and evaluate the objects after it one by one.
// The objects before k hold their new values. The codes and the targets must outlive the
// program; the codes must not be recompiled while it is used.

#include "equations/Code.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vorlenz {

class TParser;

namespace detail {
struct TSchritt;
}

class TDurchgang {
public:
    TDurchgang();
    ~TDurchgang();
    TDurchgang(const TDurchgang&) = delete;
    TDurchgang& operator=(const TDurchgang&) = delete;

    // Where the program reads a double the codes read at a given address; empty: at that address.
    using TUmleitung = std::function<const double*(const double*)>;

    // The codes in evaluation order with the doubles their results go to. An empty code stores 0.
    // With Umleitung, every operand the codes read from an address is read from the address it
    // gives instead (a caller keeping the values of a run in an array of its own).
    void Baue(const std::vector<std::pair<const TCode*, double*>>& Objekte, const TUmleitung& Umleitung = {});

    std::size_t Anzahl() const { return Anfang_.size(); }

    // Object k stores Wert from now on; only for an object whose code is a plain number (or
    // empty). False, and nothing changed, for any other.
    bool SetzeZahl(std::size_t k, double Wert);

    // Evaluates the objects in order and stores their results; stops at the first object whose
    // evaluation would record an error or produce a value that is not finite. Returns its index,
    // or Anzahl() when every object was stored. Clears the parser's Rechenfehler first.
    std::size_t Rechne(TParser& P);

private:
    friend class TMaschinendurchgang;
    std::vector<detail::TSchritt> Schritte_;
    std::vector<std::uint32_t> Anfang_; // first instruction of each object
    std::vector<double> Stapel_;
    bool Aufgeloest_ = false;           // handler addresses written into the instructions
};

// An equation that a pass program computes in a single instruction, described for callers that
// evaluate many equations of one shape side by side. The result is, with a, b the doubles at A and
// B and z, z2 the numbers:
//   Zahl z | Wert a | WertMalWert a * b | WertPlusWert a + b | WertMinusWert a - b |
//   WertDurchWert a / b | WertMalZahl a * z | WertPlusZahl a + z | WertMinusZahl a - z |
//   WertDurchZahl a / z | ZahlMinusWert z - a | ZahlDurchWert z / a |
//   ZahlMinusWertDurchZahl z2 - (a / z) | WertMalZahlMalWert (a * z) * b,
// each operation rounded on its own. Wherever TDurchgang gives up on such an equation, this result
// is not finite or the divisor read at an address is not finite; everywhere else both store the
// same bits.
struct TEinfacheForm {
    enum class TArt : std::uint8_t {
        Zahl, Wert,
        WertMalWert, WertPlusWert, WertMinusWert, WertDurchWert,
        WertMalZahl, WertPlusZahl, WertMinusZahl, WertDurchZahl,
        ZahlMinusWert, ZahlDurchWert,
        ZahlMinusWertDurchZahl, WertMalZahlMalWert,
    };
    TArt Art = TArt::Zahl;
    const double* A = nullptr;
    const double* B = nullptr;
    double Zahl = 0.0;
    double Zahl2 = 0.0;
};

// The form of C, or false when its program is not a single such instruction.
bool EinfacheForm(const TCode& C, TEinfacheForm& F);

} // namespace vorlenz
