#pragma once
// Running an instruction from its description in Befehle.h, shared by the instruction loop of
// one equation and the program of a pass. The checks follow from the operations' properties:
// values on the stack and numbers in the code are always finite; a double read at an address, and
// a result computed from one, may not be. Such an operand is tested on its own only where the
// operation does not pass a non-finite value on to its result; a result that may be non-finite is
// tested before it is kept.

#include "equations/CodeIntern.h"

#include <cstddef>

namespace vorlenz::detail::ausfuehrung {

using operation::TBedingung;
using operation::TErgebnis;
using operation::TTraegt;

constexpr bool Unsicher(TQuelle Q, bool InnenUnsicher)
{
    return IstWert(Q) || (Q == TQuelle::Innen && InnenUnsicher);
}

// Whether Op's result may be non-finite when operand 0 (U0) or 1 (U1) may be.
template <class Op>
constexpr bool ErgebnisUnsicher(bool U0, bool U1)
{
    return Op::Ergebnis == TErgebnis::Pruefen || (U0 && Op::TraegtLinks == TTraegt::Ja) ||
           (U1 && Op::TraegtRechts == TTraegt::Ja);
}

constexpr bool HatInnen(const TBeschreibung& D) { return D.InnenArt != operation::TArt::Keine; }

constexpr bool InnenUnsicher(const TBeschreibung& D)
{
    if (!HatInnen(D))
        return false;
    bool U = false;
    const bool U0 = IstWert(D.InnenQ[0]), U1 = IstWert(D.InnenQ[1]);
    switch (D.InnenArt) {
#define VL_FALL(Name)                                                                              \
    case operation::TArt::Name: U = ErgebnisUnsicher<operation::Name>(U0, U1); break;
        VL_OPERATIONEN(VL_FALL)
#undef VL_FALL
    default: break;
    }
    return U;
}

// The place of operand i among the operands taken from the stack.
constexpr int StapelStelle(const TBeschreibung& D, int i)
{
    int n = 0;
    for (int j = 0; j < i; ++j)
        n += D.Q[j] == TQuelle::Stapel;
    return n;
}

template <TQuelle Q, class TB>
[[gnu::always_inline]] inline double Blatt(const TB* B)
{
    if constexpr (Q == TQuelle::Zahl)
        return B->Zahl;
    else if constexpr (Q == TQuelle::Zahl2)
        return B->Zahl2;
    else if constexpr (Q == TQuelle::Zahl3)
        return B->Zahl3;
    else if constexpr (Q == TQuelle::Wert)
        return *B->Adresse;
    else if constexpr (Q == TQuelle::Wert2)
        return *B->Adresse2;
    else
        return *B->Adresse3;
}

template <TBeschreibung D, int i, class TB>
[[gnu::always_inline]] inline double Operand(const TB* B, double Acc, const double* S, std::size_t Sp, double Teil)
{
    constexpr TQuelle Q = D.Q[i];
    if constexpr (Q == TQuelle::Acc)
        return Acc;
    else if constexpr (Q == TQuelle::Stapel)
        return S[Sp - static_cast<std::size_t>(Nimmt(D) - StapelStelle(D, i))];
    else if constexpr (Q == TQuelle::Innen)
        return Teil;
    else
        return Blatt<Q>(B);
}

// Op applied to x, with the tests of the operands (U0, U1: may be non-finite) and of the
// precondition; false: give up.
template <class Op, bool U0, bool U1>
[[gnu::always_inline]] inline bool Wende(const double* x, double& R)
{
    if constexpr (U0 && Op::TraegtLinks == TTraegt::Nein)
        if (!Endlich(x[0]))
            return false;
    if constexpr (Op::Stellen >= 2 && U1 && Op::TraegtRechts == TTraegt::Nein)
        if (!Endlich(x[1]))
            return false;
    if constexpr (Op::Bedingung == TBedingung::Links)
        if (!Op::Erlaubt(x[0]))
            return false;
    if constexpr (Op::Bedingung == TBedingung::Rechts)
        if (!Op::Erlaubt(x[1]))
            return false;
    if constexpr (Op::Stellen == 1)
        R = Op::Rechne(x[0]);
    else if constexpr (Op::Stellen == 2)
        R = Op::Rechne(x[0], x[1]);
    else if constexpr (Op::Stellen == 3)
        R = Op::Rechne(x[0], x[1], x[2]);
    else
        R = Op::Rechne(x[0], x[1], x[2], x[3]);
    return true;
}

// The value of the instruction described by D, all tests passed; false: give up. Changes nothing.
template <TBeschreibung D, class TB>
[[gnu::always_inline]] inline bool Berechne(const TB* B, double Acc, const double* S, std::size_t Sp, double& R)
{
    using Op = operation::Von<D.Art>;
    constexpr bool UI = InnenUnsicher(D);
    double Teil = 0.0;
    if constexpr (HatInnen(D)) {
        using I = operation::Von<D.InnenArt>;
        const double y[2] = {Blatt<D.InnenQ[0]>(B), Blatt<D.InnenQ[1]>(B)};
        if (!Wende<I, IstWert(D.InnenQ[0]), IstWert(D.InnenQ[1])>(y, Teil))
            return false;
    }
    double x[4];
    x[0] = Operand<D, 0>(B, Acc, S, Sp, Teil);
    if constexpr (Op::Stellen >= 2)
        x[1] = Operand<D, 1>(B, Acc, S, Sp, Teil);
    if constexpr (Op::Stellen >= 3)
        x[2] = Operand<D, 2>(B, Acc, S, Sp, Teil);
    if constexpr (Op::Stellen >= 4)
        x[3] = Operand<D, 3>(B, Acc, S, Sp, Teil);
    constexpr bool U0 = Unsicher(D.Q[0], UI), U1 = Unsicher(D.Q[1], UI);
    if (!Wende<Op, U0, U1>(x, R))
        return false;
    if constexpr (ErgebnisUnsicher<Op>(U0, U1))
        if (!Endlich(R))
            return false;
    return true;
}

// Runs the instruction described by D: the accumulator and the stack, or the pass's target,
// take its value. False: give up (nothing changed).
template <TBeschreibung D, class TB>
[[gnu::always_inline]] inline bool Fuehre(const TB* B, double& Acc, double* S, std::size_t& Sp)
{
    double R;
    if (!Berechne<D>(B, Acc, S, Sp, R))
        return false;
    if constexpr (D.Ablage == TAblage::Acc) {
        Sp -= static_cast<std::size_t>(Nimmt(D));
        if constexpr (D.Legt == TLegt::Ja)
            S[Sp++] = Acc;
        Acc = R;
    } else {
        *B->Ziel = R;
        if constexpr (D.Ablage == TAblage::Schluss)
            Sp = 0;
    }
    return true;
}

// The value of a program made of this instruction alone (one that pushes onto an empty stack);
// false when the instruction is no such one or gives up.
template <TBeschreibung D, class TB>
[[gnu::always_inline]] inline bool Allein(const TB* B, double& R)
{
    if constexpr (Legt(D) == 1 && Nimmt(D) == 0 && D.Art != operation::TArt::Keine)
        return Berechne<D>(B, 0.0, nullptr, 0, R);
    else
        return false;
}

} // namespace vorlenz::detail::ausfuehrung
