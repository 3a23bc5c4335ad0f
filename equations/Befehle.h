#pragma once
// The instruction set of compiled equations, written once. Each entry names an operation and says
// what it does; the instruction loop of a single equation (Auswerter.cpp) and the program of a
// whole pass (Durchgang.cpp) are both generated from this list, and the operation codes (TOp) are
// numbered in its order. An evaluator that includes it defines, before expanding VL_BEFEHLE:
//   B                 the current instruction (Op, Vergleich, Sprung, Zahl, Adresse, Symbol, Liste,
//                     Adresse2, Zahl2)
//   Acc, S, Sp, P     the accumulator (top of the stack), the stack below it, its height, the parser
//   VL_WEITER         go on with the next instruction
//   VL_PRUEFE_ACC     give up unless the accumulator is finite, else go on
//   VL_PRUEFE_AUFRUF  give up when the built-in just called recorded an error, else VL_PRUEFE_ACC
//   VL_ABBRUCH        give up: the equation is then evaluated node by node, which yields the
//                     language's exact outcome, errors included
//   VL_SPRINGE        go on at instruction B->Sprung
//   VL_IST(Name)      whether B is the operation Name
// Giving up is the only way an error leaves an instruction: the checks below are exactly the
// points where the node-by-node evaluation would record one.

// A non-finite operand of +, - and * always gives a non-finite result, so the result check covers
// a loaded value as well; for / it does not (x / inf is 0), so a divisor is checked on its own.
// Separate statements keep the compiler from contracting a product and a sum into one rounding.
#define VL_BEFEHLE(X)                                                                            \
    X(LadeZahl, S[Sp++] = Acc; Acc = B->Zahl; VL_WEITER;)                                          \
    X(LadeWert, S[Sp++] = Acc; Acc = *B->Adresse; VL_PRUEFE_ACC;)                                  \
    X(Plus, Acc = S[--Sp] + Acc; VL_PRUEFE_ACC;)                                                   \
    X(Minus, Acc = S[--Sp] - Acc; VL_PRUEFE_ACC;)                                                  \
    X(Mal, Acc = S[--Sp] * Acc; VL_PRUEFE_ACC;)                                                    \
    X(Durch, if (Acc == 0.0) VL_ABBRUCH; Acc = S[--Sp] / Acc; VL_PRUEFE_ACC;)                      \
    X(Hoch, {                                                                                      \
        const double Basis = S[--Sp];                                                              \
        if (!(Basis > 0.0))                                                                        \
            VL_ABBRUCH;                                                                            \
        Acc = Potenz(Basis, Acc);                                                                  \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(PlusZahl, Acc = Acc + B->Zahl; VL_PRUEFE_ACC;)                                               \
    X(MinusZahl, Acc = Acc - B->Zahl; VL_PRUEFE_ACC;)                                              \
    X(MalZahl, Acc = Acc * B->Zahl; VL_PRUEFE_ACC;)                                                \
    X(DurchZahl, if (B->Zahl == 0.0) VL_ABBRUCH; Acc = Acc / B->Zahl; VL_PRUEFE_ACC;)              \
    X(HochZahl, if (!(Acc > 0.0)) VL_ABBRUCH; Acc = Potenz(Acc, B->Zahl); VL_PRUEFE_ACC;)          \
    X(PlusWert, Acc = Acc + *B->Adresse; VL_PRUEFE_ACC;)                                           \
    X(MinusWert, Acc = Acc - *B->Adresse; VL_PRUEFE_ACC;)                                          \
    X(MalWert, Acc = Acc * *B->Adresse; VL_PRUEFE_ACC;)                                            \
    X(DurchWert, {                                                                                 \
        const double R = *B->Adresse;                                                              \
        if (R == 0.0 || !Endlich(R))                                                               \
            VL_ABBRUCH;                                                                            \
        Acc = Acc / R;                                                                             \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(ZahlMinus, Acc = B->Zahl - Acc; VL_PRUEFE_ACC;)                                              \
    X(ZahlDurch, if (Acc == 0.0) VL_ABBRUCH; Acc = B->Zahl / Acc; VL_PRUEFE_ACC;)                  \
    X(WertMinus, Acc = *B->Adresse - Acc; VL_PRUEFE_ACC;)                                          \
    X(WertDurch, if (Acc == 0.0) VL_ABBRUCH; Acc = *B->Adresse / Acc; VL_PRUEFE_ACC;)              \
    X(Negation, Acc = -Acc; VL_WEITER;)                                                            \
    X(Abs, Acc = Acc >= 0.0 ? Acc : -Acc; VL_WEITER;)                                              \
    X(Sign, Acc = Acc > 0.0 ? 1.0 : (Acc < 0.0 ? -1.0 : 0.0); VL_WEITER;)                          \
    X(Int, Acc = std::trunc(Acc); VL_WEITER;)                                                      \
    X(Quadrat, Acc = Acc * Acc; VL_PRUEFE_ACC;)                                                    \
    X(Exp, Acc = std::exp(Acc); VL_PRUEFE_ACC;)                                                    \
    X(Ln, if (!(Acc > 0.0)) VL_ABBRUCH; Acc = std::log(Acc); VL_WEITER;)                           \
    X(Wurzel, if (Acc < 0.0) VL_ABBRUCH; Acc = std::sqrt(Acc); VL_WEITER;)                         \
    X(Max, {                                                                                       \
        const double A = S[--Sp];                                                                  \
        Acc = Acc > A ? Acc : A;                                                                   \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    X(Min, {                                                                                       \
        const double A = S[--Sp];                                                                  \
        Acc = A < Acc ? A : Acc;                                                                   \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    X(Switch, Sp -= 2; Acc = Acc == 0.0 ? S[Sp] : S[Sp + 1]; VL_WEITER;)                           \
    X(Clip, Sp -= 3; Acc = S[Sp + 2] >= Acc ? S[Sp] : S[Sp + 1]; VL_WEITER;)                       \
    X(Aufruf1, Acc = B->Symbol->Funktion1(P, Acc); VL_PRUEFE_AUFRUF;)                              \
    X(Aufruf2, Sp -= 1; Acc = B->Symbol->Funktion2(P, S[Sp], Acc); VL_PRUEFE_AUFRUF;)              \
    X(Aufruf3, Sp -= 2; Acc = B->Symbol->Funktion3(P, S[Sp], S[Sp + 1], Acc); VL_PRUEFE_AUFRUF;)   \
    X(Aufruf4, Sp -= 3; Acc = B->Symbol->Funktion4(P, S[Sp], S[Sp + 1], S[Sp + 2], Acc);           \
      VL_PRUEFE_AUFRUF;)                                                                           \
    /* compare the value below the top with the top; jump to Sprung if false */                    \
    X(Vergleich, {                                                                                 \
        const bool Gilt = Vergleiche(B->Vergleich, S[Sp - 1], Acc);                                \
        Acc = S[Sp - 2];                                                                           \
        Sp -= 2;                                                                                   \
        if (!Gilt)                                                                                 \
            VL_SPRINGE;                                                                            \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    /* compare the top with a leaf; jump to Sprung if false */                                     \
    X(VergleichZahl, {                                                                             \
        const bool Gilt = Vergleiche(B->Vergleich, Acc, B->Zahl);                                  \
        Acc = S[--Sp];                                                                             \
        if (!Gilt)                                                                                 \
            VL_SPRINGE;                                                                            \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    X(VergleichWert, {                                                                             \
        const double R = *B->Adresse;                                                              \
        if (!Endlich(R))                                                                           \
            VL_ABBRUCH;                                                                            \
        const bool Gilt = Vergleiche(B->Vergleich, Acc, R);                                        \
        Acc = S[--Sp];                                                                             \
        if (!Gilt)                                                                                 \
            VL_SPRINGE;                                                                            \
        VL_WEITER;                                                                                 \
    })                                                                                             \
    X(Sprung, VL_SPRINGE;)                                                                         \
    X(Tabelle, Acc = B->Symbol->Tabelle(P, static_cast<const TPunktListe*>(B->Liste), Acc);        \
      VL_PRUEFE_AUFRUF;)                                                                           \
    X(AlterWert, {                                                                                 \
        const double Init = S[--Sp];                                                               \
        Acc = B->Symbol->AlterWert(P, static_cast<const tRRListe*>(B->Liste), Init, Acc,           \
                                   P.Zeit->Wert, P.Dt->Wert, P.Startzeit());                       \
        VL_PRUEFE_AUFRUF;                                                                          \
    })                                                                                             \
    /* two leaves in one instruction: push, acc = leaf op leaf */                                  \
    X(WertPlusWert, S[Sp++] = Acc; Acc = *B->Adresse + *B->Adresse2; VL_PRUEFE_ACC;)               \
    X(WertMinusWert, S[Sp++] = Acc; Acc = *B->Adresse - *B->Adresse2; VL_PRUEFE_ACC;)              \
    X(WertMalWert, S[Sp++] = Acc; Acc = *B->Adresse * *B->Adresse2; VL_PRUEFE_ACC;)                \
    X(WertDurchWert, {                                                                             \
        const double R = *B->Adresse2;                                                             \
        if (R == 0.0 || !Endlich(R))                                                               \
            VL_ABBRUCH;                                                                            \
        S[Sp++] = Acc;                                                                             \
        Acc = *B->Adresse / R;                                                                     \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(WertPlusZahl, S[Sp++] = Acc; Acc = *B->Adresse + B->Zahl2; VL_PRUEFE_ACC;)                   \
    X(WertMinusZahl, S[Sp++] = Acc; Acc = *B->Adresse - B->Zahl2; VL_PRUEFE_ACC;)                  \
    X(WertMalZahl, S[Sp++] = Acc; Acc = *B->Adresse * B->Zahl2; VL_PRUEFE_ACC;)                    \
    X(WertDurchZahl, {                                                                             \
        if (B->Zahl2 == 0.0)                                                                       \
            VL_ABBRUCH;                                                                            \
        S[Sp++] = Acc;                                                                             \
        Acc = *B->Adresse / B->Zahl2;                                                              \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(ZahlMinusWert, S[Sp++] = Acc; Acc = B->Zahl2 - *B->Adresse; VL_PRUEFE_ACC;)                  \
    X(ZahlDurchWert, {                                                                             \
        const double R = *B->Adresse;                                                              \
        if (R == 0.0 || !Endlich(R))                                                               \
            VL_ABBRUCH;                                                                            \
        S[Sp++] = Acc;                                                                             \
        Acc = B->Zahl2 / R;                                                                        \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    /* acc = acc + or - (leaf times or over leaf): a sum of products without a stack round trip */ \
    X(PlusWertMalWert, {                                                                           \
        const double Teil = *B->Adresse * *B->Adresse2;                                            \
        Acc = Acc + Teil;                                                                          \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(PlusWertDurchWert, VL_SUMME_MIT_QUOTIENT_AUS_WERTEN)                                         \
    X(PlusWertMalZahl, {                                                                           \
        const double Teil = *B->Adresse * B->Zahl2;                                                \
        Acc = Acc + Teil;                                                                          \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(PlusWertDurchZahl, VL_SUMME_MIT_QUOTIENT_DURCH_ZAHL)                                         \
    X(MinusWertMalWert, {                                                                          \
        const double Teil = *B->Adresse * *B->Adresse2;                                            \
        Acc = Acc - Teil;                                                                          \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(MinusWertDurchWert, VL_SUMME_MIT_QUOTIENT_AUS_WERTEN)                                        \
    X(MinusWertMalZahl, {                                                                          \
        const double Teil = *B->Adresse * B->Zahl2;                                                \
        Acc = Acc - Teil;                                                                          \
        VL_PRUEFE_ACC;                                                                             \
    })                                                                                             \
    X(MinusWertDurchZahl, VL_SUMME_MIT_QUOTIENT_DURCH_ZAHL)

#define VL_SUMME_MIT_QUOTIENT_AUS_WERTEN                                                           \
    {                                                                                              \
        const double R = *B->Adresse2;                                                             \
        if (R == 0.0 || !Endlich(R))                                                               \
            VL_ABBRUCH;                                                                            \
        const double Teil = *B->Adresse / R;                                                       \
        Acc = VL_IST(PlusWertDurchWert) ? Acc + Teil : Acc - Teil;                                 \
        VL_PRUEFE_ACC;                                                                             \
    }
#define VL_SUMME_MIT_QUOTIENT_DURCH_ZAHL                                                           \
    {                                                                                              \
        if (B->Zahl2 == 0.0)                                                                       \
            VL_ABBRUCH;                                                                            \
        const double Teil = *B->Adresse / B->Zahl2;                                                \
        Acc = VL_IST(PlusWertDurchZahl) ? Acc + Teil : Acc - Teil;                                 \
        VL_PRUEFE_ACC;                                                                             \
    }
