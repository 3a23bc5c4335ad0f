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

    // Evaluates the objects in order and stores their results; stops at the first object whose
    // evaluation would record an error or produce a value that is not finite. Returns its index,
    // or Anzahl() when every object was stored. Clears the parser's Rechenfehler first.
    std::size_t Rechne(TParser& P);

private:
    std::vector<detail::TSchritt> Schritte_;
    std::vector<std::uint32_t> Anfang_; // first instruction of each object
    std::vector<double> Stapel_;
    bool Aufgeloest_ = false;           // handler addresses written into the instructions
};

} // namespace vorlenz
