#include "equations/Standardfunktionen.h"

#include "equations/Operationen.h"
#include "platform/Random.h"

#include <cmath>
#include <type_traits>
#include <limits>

namespace vorlenz {

namespace {

double Scheitern(TParser& P, std::uint8_t Code)
{
    P.Rechenfehler = Code;
    return Fehlerwert;
}

// A built-in that is one of the language's operations: its precondition, its arithmetic, and
// the overflow check of a result that may overflow.
template <class Op, class... A> double Eingebaut(TParser& P, A... X)
{
    static_assert(sizeof...(A) == Op::Stellen);
    const double x[] = {X...};
    if constexpr (Op::Bedingung == operation::TBedingung::Links)
        if (!Op::Erlaubt(x[0]))
            return Scheitern(P, Op::Fehler);
    if constexpr (Op::Bedingung == operation::TBedingung::Rechts)
        if (!Op::Erlaubt(x[1]))
            return Scheitern(P, Op::Fehler);
    const double R = Op::Rechne(X...);
    if constexpr (Op::Ergebnis == operation::TErgebnis::Pruefen)
        if (!std::isfinite(R))
            return Scheitern(P, RechenfehlerUeberlauf);
    return R;
}

// Sine and cosine give 0 from 2^63 on, where the argument has lost every fractional digit.
constexpr double Winkelgrenze = 9223372036854775808.0;

} // namespace

namespace Standard {

double Sin(TParser&, double X) { return std::fabs(X) >= Winkelgrenze ? 0.0 : std::sin(X); }
double Cos(TParser&, double X) { return std::fabs(X) >= Winkelgrenze ? 0.0 : std::cos(X); }

double Tan(TParser& P, double X)
{
    const double C = std::cos(X);
    if (C == 0.0)
        return Scheitern(P, RechenfehlerDivision);
    return std::sin(X) / C;
}

double ArcTan(TParser&, double X) { return std::atan(X); }

// SINH, COSH and TANH keep their textbook formulas; beyond about |x| = 709.78 the terms are no
// longer finite and the evaluation ends with the overflow code (the compiled code checks every
// function result).
double Sinh(TParser&, double X) { return (std::exp(X) - std::exp(-X)) / 2.0; }
double Cosh(TParser&, double X) { return (std::exp(X) + std::exp(-X)) / 2.0; }
double Tanh(TParser& P, double X) { return Sinh(P, X) / Cosh(P, X); }

double Ln(TParser& P, double X) { return Eingebaut<operation::Ln>(P, X); }
double Exp(TParser& P, double X) { return Eingebaut<operation::Exp>(P, X); }
double Sqr(TParser& P, double X) { return Eingebaut<operation::Quadrat>(P, X); }
double Sqrt(TParser& P, double X) { return Eingebaut<operation::Wurzel>(P, X); }
double Abs(TParser& P, double X) { return Eingebaut<operation::Abs>(P, X); }
double Sign(TParser& P, double X) { return Eingebaut<operation::Sign>(P, X); }

double Noise(TParser& P, double X) { return P.Zufallsquelle().Next() * X; }

double Int(TParser& P, double X) { return Eingebaut<operation::Int>(P, X); }

double Max(TParser& P, double A, double B) { return Eingebaut<operation::Max>(P, A, B); }
double Min(TParser& P, double A, double B) { return Eingebaut<operation::Min>(P, A, B); }

double Ramp(TParser& P, double Steigung, double Start)
{
    const double Zeit = P.Zeit->Wert;
    return Zeit > Start ? (Zeit - Start) * Steigung : 0.0;
}

double Mod(TParser& P, double A, double B)
{
    const double IA = std::trunc(A);
    const double IB = std::trunc(B);
    if (IB == 0.0)
        return Scheitern(P, RechenfehlerDivision);
    const double Q = IA / IB;
    return std::nearbyint((Q - std::trunc(Q)) * IB); // ties to even in the default rounding mode
}

double Div(TParser& P, double A, double B)
{
    const double IA = std::trunc(A);
    const double IB = std::trunc(B);
    if (IB == 0.0)
        return Scheitern(P, RechenfehlerDivision);
    return std::trunc(IA / IB);
}

double Pulse(TParser& P, double Hoehe, double Erster, double Periode)
{
    const double Zeit = P.Zeit->Wert;
    const double Dt = P.Dt->Wert;
    if (Erster - Dt >= Zeit)
        return 0.0;
    // The pulse counter is a 32-bit integer; a period of 0 or a quotient beyond that range has no
    // meaningful pulse number, so it counts as an overflow.
    const double Quotient = std::trunc((Zeit - Erster) / Periode);
    if (!(std::fabs(Quotient) <= 2147483647.0))
        return Scheitern(P, RechenfehlerUeberlauf);
    return Zeit - Dt / 2.0 < Erster + Quotient * Periode ? Hoehe : 0.0;
}

double Switch(TParser& P, double A, double B, double C) { return Eingebaut<operation::Switch>(P, A, B, C); }
double Clip(TParser& P, double A, double B, double C, double D)
{
    return Eingebaut<operation::Clip>(P, A, B, C, D);
}

double Tabelle(TParser&, const TPunktListe* Punkte, double X)
{
    return Punkte == nullptr ? 0.0 : TabellenWert(*Punkte, X);
}

double AlterWert(TParser& P, const tRRListe* Historie, double Init, double Verzoegerung,
                 double Zeit, double Dt, double Startzeit)
{
    if (Verzoegerung < Dt)
        return Scheitern(P, RechenfehlerAlterWert);
    if (Zeit - Verzoegerung < Startzeit)
        return Init;
    // Never read outside the list: a step that has not been recorded (the history was not
    // extended, or DT makes the index meaningless) reads the nearest recorded value, and an
    // empty history reads as the initial value.
    if (Historie == nullptr || Historie->empty())
        return Init;
    const double K = std::nearbyint((Zeit - Verzoegerung - Startzeit) / Dt);
    if (std::isnan(K))
        return Init;
    if (K <= 0.0)
        return Historie->front().Wert;
    if (K >= static_cast<double>(Historie->size() - 1))
        return Historie->back().Wert;
    return (*Historie)[static_cast<std::size_t>(K)].Wert;
}

} // namespace Standard

namespace {

// A built-in function: its name, its implementation (one of the four) and, for one the compiler
// runs inline, the operation it is.
struct TEingebaut {
    std::string_view Name;
    TFunktion1 F1 = nullptr;
    TFunktion2 F2 = nullptr;
    TFunktion3 F3 = nullptr;
    TFunktion4 F4 = nullptr;
    operation::TArt Art = operation::TArt::Keine;

    template <class F>
    constexpr TEingebaut(std::string_view N, F Funktion, operation::TArt A = operation::TArt::Keine) : Name(N), Art(A)
    {
        if constexpr (std::is_same_v<F, TFunktion1>)
            F1 = Funktion;
        else if constexpr (std::is_same_v<F, TFunktion2>)
            F2 = Funktion;
        else if constexpr (std::is_same_v<F, TFunktion3>)
            F3 = Funktion;
        else
            F4 = Funktion;
    }
};

using operation::TArt;
using namespace Standard;

// The functions in their fixed order, each alias right after its main name.
constexpr TEingebaut Funktionen[] = {
    {"SIN", Sin},
    {"COS", Cos},
    {"TAN", Tan},
    {"ARCTAN", ArcTan},
    {"SINH", Sinh},
    {"COSH", Cosh},
    {"TANH", Tanh},
    {"LN", Ln, TArt::Ln},
    {"EXP", Exp, TArt::Exp},
    {"SQR", Sqr, TArt::Quadrat},
    {"QUADRAT", Sqr, TArt::Quadrat},
    {"SQRT", Sqrt, TArt::Wurzel},
    {"WURZEL", Sqrt, TArt::Wurzel},
    {"ABS", Abs, TArt::Abs},
    {"SIGN", Sign, TArt::Sign},
    {"NOISE", Noise},
    {"ZUFALL", Noise},
    {"INT", Int, TArt::Int},
    {"MAX", Max, TArt::Max},
    {"MIN", Min, TArt::Min},
    {"RAMP", Ramp},
    {"RAMPE", Ramp},
    {"MOD", Mod},
    {"DIV", Div},
    {"PULSE", Pulse},
    {"IMPULS", Pulse},
    {"SWITCH", Switch, TArt::Switch},
    {"FIFZE", Switch, TArt::Switch},
    {"CLIP", Clip, TArt::Clip},
    {"FIFGE", Clip, TArt::Clip},
};

} // namespace

namespace Standard {

operation::TArt Operation(const Bezeichner& S)
{
    for (const TEingebaut& E : Funktionen)
        if ((E.F1 && E.F1 == S.Funktion1) || (E.F2 && E.F2 == S.Funktion2) || (E.F3 && E.F3 == S.Funktion3) ||
            (E.F4 && E.F4 == S.Funktion4))
            return E.Art;
    return operation::TArt::Keine;
}

} // namespace Standard

void RegistriereStandardfunktionen(TParser& P)
{
    for (const TEingebaut& E : Funktionen) {
        if (E.F1)
            P.RegistriereFunktion1(E.Name, E.F1);
        else if (E.F2)
            P.RegistriereFunktion2(E.Name, E.F2);
        else if (E.F3)
            P.RegistriereFunktion3(E.Name, E.F3);
        else
            P.RegistriereFunktion4(E.Name, E.F4);
    }
    P.RegistriereWenn("WENN");
    P.RegistriereWenn("IF");
    P.RegistriereTabelle("XTBF", Standard::Tabelle);
    P.RegistriereTabelle("TABELLE", Standard::Tabelle);
    P.RegistriereAlterWert("ALTERWERT", Standard::AlterWert);
    P.RegistriereKonstante("PI", 3.141592653589793);
    P.RegistriereKonstante("E", std::exp(1.0));
}

} // namespace vorlenz
