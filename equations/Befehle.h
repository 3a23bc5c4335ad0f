#pragma once
// The instruction set of compiled equations, written once. Each entry names an instruction and
// describes it: most as an operation of Operationen.h applied to operands taken from the
// accumulator, the stack, the instruction's numbers or the doubles at its addresses (possibly a
// second operation whose result is an operand of the first); the others (calls, comparisons and
// jumps) by their stack effect, their fields and a hand-written body. The instruction loop of a
// single equation (Auswerter.cpp), the program of a whole pass (Durchgang.cpp) and the machine
// code of a pass are all generated from this list, and the operation codes (TOp) are numbered in
// its order. An evaluator that includes it defines, before expanding VL_BEFEHLE:
//   B                 the current instruction (Op, Vergleich, Sprung, Zahl, Adresse, Symbol, Liste,
//                     Adresse2, Zahl2)
//   Acc, S, Sp, P     the accumulator (top of the stack), the stack below it, its height, the parser
//   VL_WEITER         go on with the next instruction
//   VL_PRUEFE_ACC     give up unless the accumulator is finite, else go on
//   VL_PRUEFE_AUFRUF  give up when the built-in just called recorded an error, else VL_PRUEFE_ACC
//   VL_ABBRUCH        give up: the equation is then evaluated node by node, which yields the
//                     language's exact outcome, errors included
//   VL_SPRINGE        go on at instruction B->Sprung
//   VL_RECHNE         the body generated from the description (the expansion of X names the
//                     instruction in a constant Dieser, its TOp or that one's code)
// Giving up is the only way an error leaves an instruction: the checks are exactly the points
// where the node-by-node evaluation would record one.

#include "equations/Operationen.h"

#include <cstdint>

namespace vorlenz::detail {

// Where an operand comes from. Stapel operands are taken from the stack in order, the last one
// right below the accumulator; Innen is the result of the instruction's inner operation.
enum class TQuelle : std::uint8_t { Keine, Acc, Stapel, Zahl, Zahl2, Zahl3, Wert, Wert2, Wert3, Innen };
// Where the result goes: the accumulator (after pushing it when Legt), or a pass's target, either
// as the whole program of an object (Allein) or as its last instruction (Schluss, stack emptied).
enum class TAblage : std::uint8_t { Acc, Allein, Schluss };
enum class TLegt : std::uint8_t { Nein, Ja };
enum class TSpringt : std::uint8_t { Nein, Ja };
enum class TRuft : std::uint8_t { Nein, Ja }; // calls a built-in, which may record an error or draw numbers

struct TBeschreibung {
    operation::TArt Art = operation::TArt::Keine; // Keine: a hand-written instruction
    TQuelle Q[4] = {TQuelle::Keine, TQuelle::Keine, TQuelle::Keine, TQuelle::Keine};
    operation::TArt InnenArt = operation::TArt::Keine;
    TQuelle InnenQ[2] = {TQuelle::Keine, TQuelle::Keine};
    TLegt Legt = TLegt::Nein;
    TAblage Ablage = TAblage::Acc;
    std::uint8_t EigenNimmt = 0;       // hand-written: values taken from the stack
    TSpringt Springt = TSpringt::Nein; // hand-written: jumps to Sprung (maybe)
    std::uint8_t EigenFelder = 0;      // hand-written: address fields read (bit 0: Adresse)
    TRuft Ruft = TRuft::Nein;          // hand-written: calls a built-in
    std::uint8_t Von = 0xFF;           // a pass's storing step: the instruction it completes
};

constexpr bool IstWert(TQuelle Q) { return Q == TQuelle::Wert || Q == TQuelle::Wert2 || Q == TQuelle::Wert3; }

// The description of instruction-by-operation: Art applied to the operands a, b, c, d.
constexpr TBeschreibung Rechnung(operation::TArt Art, TQuelle a, TQuelle b = TQuelle::Keine,
                                 TQuelle c = TQuelle::Keine, TQuelle d = TQuelle::Keine)
{
    TBeschreibung D;
    D.Art = Art;
    D.Q[0] = a;
    D.Q[1] = b;
    D.Q[2] = c;
    D.Q[3] = d;
    return D;
}
constexpr TBeschreibung Gelegt(TBeschreibung D)
{
    D.Legt = TLegt::Ja;
    return D;
}
constexpr TBeschreibung MitInnen(TBeschreibung D, operation::TArt Art, TQuelle a, TQuelle b)
{
    D.InnenArt = Art;
    D.InnenQ[0] = a;
    D.InnenQ[1] = b;
    return D;
}
constexpr TBeschreibung Eigen(std::uint8_t Nimmt, std::uint8_t Felder = 0, TSpringt Springt = TSpringt::Nein,
                               TRuft Ruft = TRuft::Nein)
{
    TBeschreibung D;
    D.Ruft = Ruft;
    D.EigenNimmt = Nimmt;
    D.EigenFelder = Felder;
    D.Springt = Springt;
    return D;
}

// How an instruction changes the stack: values taken, values added (the accumulator pushed).
constexpr int Nimmt(const TBeschreibung& D)
{
    if (D.Art == operation::TArt::Keine)
        return D.EigenNimmt;
    int n = 0;
    for (TQuelle Q : D.Q)
        n += Q == TQuelle::Stapel;
    return n;
}
constexpr int Legt(const TBeschreibung& D) { return D.Legt == TLegt::Ja && D.Ablage == TAblage::Acc ? 1 : 0; }

// Bit f set: the instruction reads the double at address field f (0 Adresse, 1 Adresse2,
// 2 Adresse3).
constexpr std::uint8_t Felder(const TBeschreibung& D)
{
    std::uint8_t F = D.EigenFelder;
    const auto Sieh = [&F](TQuelle Q) {
        if (Q == TQuelle::Wert)
            F |= 1;
        if (Q == TQuelle::Wert2)
            F |= 2;
        if (Q == TQuelle::Wert3)
            F |= 4;
    };
    for (TQuelle Q : D.Q)
        Sieh(Q);
    Sieh(D.InnenQ[0]);
    Sieh(D.InnenQ[1]);
    return F;
}

} // namespace vorlenz::detail

#define VL_R(Art, ...) ::vorlenz::detail::Rechnung(::vorlenz::operation::TArt::Art, __VA_ARGS__)
#define VL_Q(Quelle) ::vorlenz::detail::TQuelle::Quelle
#define VL_GELEGT(D) ::vorlenz::detail::Gelegt(D)
#define VL_INNEN(D, Art, A, B)                                                                     \
    ::vorlenz::detail::MitInnen(D, ::vorlenz::operation::TArt::Art, VL_Q(A), VL_Q(B))
#define VL_EIGEN(...) ::vorlenz::detail::Eigen(__VA_ARGS__)
#define VL_SPRINGT ::vorlenz::detail::TSpringt::Ja
#define VL_RUFT(Nimmt) ::vorlenz::detail::Eigen(Nimmt, 0, ::vorlenz::detail::TSpringt::Nein, ::vorlenz::detail::TRuft::Ja)

// X(Name, description, body).
#define VL_BEFEHLE(X)                                                                              \
    X(LadeZahl, VL_GELEGT(VL_R(Kopie, VL_Q(Zahl))), VL_RECHNE)                           \
    X(LadeWert, VL_GELEGT(VL_R(Kopie, VL_Q(Wert))), VL_RECHNE)                           \
    X(Plus, VL_R(Plus, VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)                                  \
    X(Minus, VL_R(Minus, VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)                               \
    X(Mal, VL_R(Mal, VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)                                     \
    X(Durch, VL_R(Durch, VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)                               \
    X(Hoch, VL_R(Hoch, VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)                                  \
    X(PlusZahl, VL_R(Plus, VL_Q(Acc), VL_Q(Zahl)), VL_RECHNE)                            \
    X(MinusZahl, VL_R(Minus, VL_Q(Acc), VL_Q(Zahl)), VL_RECHNE)                         \
    X(MalZahl, VL_R(Mal, VL_Q(Acc), VL_Q(Zahl)), VL_RECHNE)                               \
    X(DurchZahl, VL_R(Durch, VL_Q(Acc), VL_Q(Zahl)), VL_RECHNE)                         \
    X(HochZahl, VL_R(Hoch, VL_Q(Acc), VL_Q(Zahl)), VL_RECHNE)                            \
    X(PlusWert, VL_R(Plus, VL_Q(Acc), VL_Q(Wert)), VL_RECHNE)                            \
    X(MinusWert, VL_R(Minus, VL_Q(Acc), VL_Q(Wert)), VL_RECHNE)                         \
    X(MalWert, VL_R(Mal, VL_Q(Acc), VL_Q(Wert)), VL_RECHNE)                               \
    X(DurchWert, VL_R(Durch, VL_Q(Acc), VL_Q(Wert)), VL_RECHNE)                         \
    X(ZahlMinus, VL_R(Minus, VL_Q(Zahl), VL_Q(Acc)), VL_RECHNE)                         \
    X(ZahlDurch, VL_R(Durch, VL_Q(Zahl), VL_Q(Acc)), VL_RECHNE)                         \
    X(WertMinus, VL_R(Minus, VL_Q(Wert), VL_Q(Acc)), VL_RECHNE)                         \
    X(WertDurch, VL_R(Durch, VL_Q(Wert), VL_Q(Acc)), VL_RECHNE)                         \
    X(Negation, VL_R(Negation, VL_Q(Acc)), VL_RECHNE)                                    \
    X(Abs, VL_R(Abs, VL_Q(Acc)), VL_RECHNE)                                                   \
    X(Sign, VL_R(Sign, VL_Q(Acc)), VL_RECHNE)                                                \
    X(Int, VL_R(Int, VL_Q(Acc)), VL_RECHNE)                                                   \
    X(Quadrat, VL_R(Quadrat, VL_Q(Acc)), VL_RECHNE)                                       \
    X(Exp, VL_R(Exp, VL_Q(Acc)), VL_RECHNE)                                                   \
    X(Ln, VL_R(Ln, VL_Q(Acc)), VL_RECHNE)                                                      \
    X(Wurzel, VL_R(Wurzel, VL_Q(Acc)), VL_RECHNE)                                          \
    X(Max, VL_R(Max, VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)                                     \
    X(Min, VL_R(Min, VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)                                     \
    X(Switch, VL_R(Switch, VL_Q(Stapel), VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)              \
    X(Clip, VL_R(Clip, VL_Q(Stapel), VL_Q(Stapel), VL_Q(Stapel), VL_Q(Acc)), VL_RECHNE)      \
    X(Aufruf1, VL_RUFT(0), Acc = B->Symbol->Funktion1(P, Acc); VL_PRUEFE_AUFRUF;)                 \
    X(Aufruf2, VL_RUFT(1), Sp -= 1; Acc = B->Symbol->Funktion2(P, S[Sp], Acc); VL_PRUEFE_AUFRUF;) \
    X(Aufruf3, VL_RUFT(2), Sp -= 2; Acc = B->Symbol->Funktion3(P, S[Sp], S[Sp + 1], Acc);         \
      VL_PRUEFE_AUFRUF;)                                                                           \
    X(Aufruf4, VL_RUFT(3), Sp -= 3; Acc = B->Symbol->Funktion4(P, S[Sp], S[Sp + 1], S[Sp + 2], Acc); \
      VL_PRUEFE_AUFRUF;)                                                                           \
    /* compare the value below the top with the top; jump to Sprung if false */                    \
    X(Vergleich, VL_EIGEN(2, 0, VL_SPRINGT), {                                                     \
        const bool Gilt = Vergleiche(B->Vergleich, S[Sp - 1], Acc);                                \
        Acc = S[Sp - 2];                                                                           \
        Sp -= 2;                                                                                   \
        if (!Gilt)                                                                                 \
            VL_SPRINGE;                                                                            \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    /* compare the top with a leaf; jump to Sprung if false */                                     \
    X(VergleichZahl, VL_EIGEN(1, 0, VL_SPRINGT), {                                                 \
        const bool Gilt = Vergleiche(B->Vergleich, Acc, B->Zahl);                                  \
        Acc = S[--Sp];                                                                             \
        if (!Gilt)                                                                                 \
            VL_SPRINGE;                                                                            \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    X(VergleichWert, VL_EIGEN(1, 1, VL_SPRINGT), {                                                 \
        const double R = *B->Adresse;                                                              \
        if (!Endlich(R))                                                                           \
            VL_ABBRUCH;                                                                            \
        const bool Gilt = Vergleiche(B->Vergleich, Acc, R);                                        \
        Acc = S[--Sp];                                                                             \
        if (!Gilt)                                                                                 \
            VL_SPRINGE;                                                                            \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    X(Sprung, VL_EIGEN(0, 0, VL_SPRINGT), VL_SPRINGE;)                                             \
    X(Tabelle, VL_RUFT(0), Acc = B->Symbol->Tabelle(P, static_cast<const TPunktListe*>(B->Liste), Acc); \
      VL_PRUEFE_AUFRUF;)                                                                           \
    X(AlterWert, VL_RUFT(1), {                                                                    \
        const double Init = S[--Sp];                                                               \
        Acc = B->Symbol->AlterWert(P, static_cast<const tRRListe*>(B->Liste), Init, Acc,           \
                                   P.Zeit->Wert, P.Dt->Wert, P.Startzeit());                       \
        VL_PRUEFE_AUFRUF;                                                                          \
    })                                                                                             \
    /* two leaves in one instruction: push, acc = leaf op leaf */                                  \
    X(WertPlusWert, VL_GELEGT(VL_R(Plus, VL_Q(Wert), VL_Q(Wert2))), VL_RECHNE)       \
    X(WertMinusWert, VL_GELEGT(VL_R(Minus, VL_Q(Wert), VL_Q(Wert2))), VL_RECHNE)    \
    X(WertMalWert, VL_GELEGT(VL_R(Mal, VL_Q(Wert), VL_Q(Wert2))), VL_RECHNE)          \
    X(WertDurchWert, VL_GELEGT(VL_R(Durch, VL_Q(Wert), VL_Q(Wert2))), VL_RECHNE)    \
    X(WertPlusZahl, VL_GELEGT(VL_R(Plus, VL_Q(Wert), VL_Q(Zahl2))), VL_RECHNE)       \
    X(WertMinusZahl, VL_GELEGT(VL_R(Minus, VL_Q(Wert), VL_Q(Zahl2))), VL_RECHNE)    \
    X(WertMalZahl, VL_GELEGT(VL_R(Mal, VL_Q(Wert), VL_Q(Zahl2))), VL_RECHNE)          \
    X(WertDurchZahl, VL_GELEGT(VL_R(Durch, VL_Q(Wert), VL_Q(Zahl2))), VL_RECHNE)    \
    X(ZahlMinusWert, VL_GELEGT(VL_R(Minus, VL_Q(Zahl2), VL_Q(Wert))), VL_RECHNE)    \
    X(ZahlDurchWert, VL_GELEGT(VL_R(Durch, VL_Q(Zahl2), VL_Q(Wert))), VL_RECHNE)    \
    /* acc = acc + or - (leaf times or over leaf): a sum of products without a stack round trip */ \
    X(PlusWertMalWert, VL_INNEN(VL_R(Plus, VL_Q(Acc), VL_Q(Innen)), Mal, Wert, Wert2),             \
      VL_RECHNE)                                                                  \
    X(PlusWertDurchWert, VL_INNEN(VL_R(Plus, VL_Q(Acc), VL_Q(Innen)), Durch, Wert, Wert2),         \
      VL_RECHNE)                                                                \
    X(PlusWertMalZahl, VL_INNEN(VL_R(Plus, VL_Q(Acc), VL_Q(Innen)), Mal, Wert, Zahl2),             \
      VL_RECHNE)                                                                  \
    X(PlusWertDurchZahl, VL_INNEN(VL_R(Plus, VL_Q(Acc), VL_Q(Innen)), Durch, Wert, Zahl2),         \
      VL_RECHNE)                                                                \
    X(MinusWertMalWert, VL_INNEN(VL_R(Minus, VL_Q(Acc), VL_Q(Innen)), Mal, Wert, Wert2),           \
      VL_RECHNE)                                                                 \
    X(MinusWertDurchWert, VL_INNEN(VL_R(Minus, VL_Q(Acc), VL_Q(Innen)), Durch, Wert, Wert2),       \
      VL_RECHNE)                                                               \
    X(MinusWertMalZahl, VL_INNEN(VL_R(Minus, VL_Q(Acc), VL_Q(Innen)), Mal, Wert, Zahl2),           \
      VL_RECHNE)                                                                 \
    X(MinusWertDurchZahl, VL_INNEN(VL_R(Minus, VL_Q(Acc), VL_Q(Innen)), Durch, Wert, Zahl2),       \
      VL_RECHNE)
