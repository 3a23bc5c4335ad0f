#pragma once
// The arithmetic of the equation language, written once. Every evaluator (the node-by-node walk,
// the instruction loop, the pass program, the built-in functions, the loops over groups of equal
// equations) computes an operation by calling its Rechne here, so all of them give the same bits.
//
// Besides the arithmetic, each operation says what the evaluators must check around it:
//   Bedingung / Erlaubt / Fehler / Fehlerergebnis: the operand whose value may make the operation
//       fail (evaluated and tested before the other one), the test, the error code recorded, and
//       the value the node-by-node walk then yields;
//   Ergebnis: whether finite operands always give a finite result (no overflow check needed);
//   Traegt: for each operand, whether a non-finite value there always makes the result non-finite,
//       so that the check of the result covers that operand as well.
// Rechne is a template so that the group loops can apply it to two doubles side by side; the
// operations are plain IEEE ones lane by lane.

#include "equations/Parser.h"

#include <cmath>
#include <cstdint>

namespace vorlenz::operation {

enum class TBedingung : std::uint8_t { Keine, Links, Rechts };
enum class TErgebnis : std::uint8_t { Endlich, Pruefen };
enum class TTraegt : std::uint8_t { Nein, Ja };

inline double Potenz(double Basis, double Exponent) { return std::exp(Exponent * std::log(Basis)); }

// The defaults: no precondition, finite operands give a finite result, and a non-finite operand
// is not passed on.
struct TGrund {
    static constexpr TBedingung Bedingung = TBedingung::Keine;
    static constexpr std::uint8_t Fehler = 0;
    static constexpr double Fehlerergebnis = Fehlerwert;
    static constexpr TErgebnis Ergebnis = TErgebnis::Endlich;
    static constexpr TTraegt TraegtLinks = TTraegt::Nein;
    static constexpr TTraegt TraegtRechts = TTraegt::Nein;
    static constexpr bool Erlaubt(double) { return true; }
};

// Loading a leaf.
struct Kopie : TGrund {
    static constexpr int Stellen = 1;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    template <class T> static T Rechne(T X) { return X; }
};

struct Plus : TGrund {
    static constexpr int Stellen = 2;
    static constexpr TErgebnis Ergebnis = TErgebnis::Pruefen;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    static constexpr TTraegt TraegtRechts = TTraegt::Ja;
    template <class T> static T Rechne(T L, T R) { return L + R; }
};

struct Minus : Plus {
    template <class T> static T Rechne(T L, T R) { return L - R; }
};

struct Mal : Plus {
    template <class T> static T Rechne(T L, T R) { return L * R; }
};

// x / inf is 0, so a divisor is not covered by the check of the quotient.
struct Durch : TGrund {
    static constexpr int Stellen = 2;
    static constexpr TBedingung Bedingung = TBedingung::Rechts;
    static constexpr std::uint8_t Fehler = RechenfehlerDivision;
    static constexpr double Fehlerergebnis = 1.0;
    static constexpr TErgebnis Ergebnis = TErgebnis::Pruefen;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    static constexpr bool Erlaubt(double Divisor) { return Divisor != 0.0; }
    template <class T> static T Rechne(T L, T R) { return L / R; }
};

struct Hoch : TGrund {
    static constexpr int Stellen = 2;
    static constexpr TBedingung Bedingung = TBedingung::Links;
    static constexpr std::uint8_t Fehler = RechenfehlerBereich;
    static constexpr TErgebnis Ergebnis = TErgebnis::Pruefen;
    static constexpr bool Erlaubt(double Basis) { return Basis > 0.0; }
    static double Rechne(double Basis, double Exponent) { return Potenz(Basis, Exponent); }
};

struct Negation : TGrund {
    static constexpr int Stellen = 1;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    template <class T> static T Rechne(T X) { return -X; }
};

struct Abs : TGrund {
    static constexpr int Stellen = 1;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    static double Rechne(double X) { return X >= 0.0 ? X : -X; }
};

struct Sign : TGrund {
    static constexpr int Stellen = 1;
    static double Rechne(double X) { return X > 0.0 ? 1.0 : (X < 0.0 ? -1.0 : 0.0); }
};

struct Int : TGrund {
    static constexpr int Stellen = 1;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    static double Rechne(double X) { return std::trunc(X); }
};

struct Quadrat : TGrund {
    static constexpr int Stellen = 1;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    static constexpr TErgebnis Ergebnis = TErgebnis::Pruefen;
    template <class T> static T Rechne(T X) { return X * X; }
};

struct Exp : TGrund {
    static constexpr int Stellen = 1;
    static constexpr TErgebnis Ergebnis = TErgebnis::Pruefen;
    static double Rechne(double X) { return std::exp(X); }
};

struct Ln : TGrund {
    static constexpr int Stellen = 1;
    static constexpr TTraegt TraegtLinks = TTraegt::Ja;
    static constexpr TBedingung Bedingung = TBedingung::Links;
    static constexpr std::uint8_t Fehler = RechenfehlerBereich;
    static constexpr bool Erlaubt(double X) { return X > 0.0; }
    static double Rechne(double X) { return std::log(X); }
};

struct Wurzel : Ln {
    static constexpr bool Erlaubt(double X) { return X >= 0.0; }
    static double Rechne(double X) { return std::sqrt(X); }
};

struct Max : TGrund {
    static constexpr int Stellen = 2;
    static double Rechne(double A, double B) { return B > A ? B : A; }
};

struct Min : TGrund {
    static constexpr int Stellen = 2;
    static double Rechne(double A, double B) { return A < B ? A : B; }
};

// SWITCH(a, b, c): a when c is 0, else b.
struct Switch : TGrund {
    static constexpr int Stellen = 3;
    static double Rechne(double A, double B, double C) { return C == 0.0 ? A : B; }
};

// CLIP(a, b, c, d): a when c >= d, else b.
struct Clip : TGrund {
    static constexpr int Stellen = 4;
    static double Rechne(double A, double B, double C, double D) { return C >= D ? A : B; }
};

// The operations by number, for the descriptions of the instructions.
#define VL_OPERATIONEN(X)                                                                          \
    X(Kopie) X(Plus) X(Minus) X(Mal) X(Durch) X(Hoch) X(Negation) X(Abs) X(Sign) X(Int)            \
    X(Quadrat) X(Exp) X(Ln) X(Wurzel) X(Max) X(Min) X(Switch) X(Clip)

enum class TArt : std::uint8_t {
    Keine,
#define VL_ART(Name) Name,
    VL_OPERATIONEN(VL_ART)
#undef VL_ART
};

// The operation of kind A as a type.
template <TArt A> struct TTyp;
#define VL_TYP(Name)                                                                               \
    template <> struct TTyp<TArt::Name> {                                                          \
        using T = Name;                                                                            \
    };
VL_OPERATIONEN(VL_TYP)
#undef VL_TYP
template <TArt A> using Von = typename TTyp<A>::T;

} // namespace vorlenz::operation
