#include "equations/Standardfunktionen.h"

#include "platform/Random.h"

#include <cmath>
#include <limits>

namespace vorlenz {

namespace {

double Scheitern(TParser& P, std::uint8_t Code)
{
    P.Rechenfehler = Code;
    return Fehlerwert;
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

double Ln(TParser& P, double X)
{
    if (!(X > 0.0))
        return Scheitern(P, RechenfehlerBereich);
    return std::log(X);
}

double Exp(TParser& P, double X)
{
    const double R = std::exp(X);
    if (!std::isfinite(R))
        return Scheitern(P, RechenfehlerUeberlauf);
    return R;
}

double Sqr(TParser&, double X) { return X * X; }

double Sqrt(TParser& P, double X)
{
    if (X < 0.0 || std::isnan(X))
        return Scheitern(P, RechenfehlerBereich);
    return std::sqrt(X);
}

double Abs(TParser&, double X) { return X >= 0.0 ? X : -X; }

double Sign(TParser&, double X)
{
    if (X > 0.0)
        return 1.0;
    if (X < 0.0)
        return -1.0;
    return 0.0;
}

double Noise(TParser& P, double X) { return P.Zufallsquelle().Next() * X; }

double Int(TParser&, double X) { return std::trunc(X); }

double Max(TParser&, double A, double B) { return B > A ? B : A; }
double Min(TParser&, double A, double B) { return A < B ? A : B; }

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

double Switch(TParser&, double A, double B, double C) { return C == 0.0 ? A : B; }
double Clip(TParser&, double A, double B, double C, double D) { return C >= D ? A : B; }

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

void RegistriereStandardfunktionen(TParser& P)
{
    using namespace Standard;
    P.RegistriereFunktion1("SIN", Sin);
    P.RegistriereFunktion1("COS", Cos);
    P.RegistriereFunktion1("TAN", Tan);
    P.RegistriereFunktion1("ARCTAN", ArcTan);
    P.RegistriereFunktion1("SINH", Sinh);
    P.RegistriereFunktion1("COSH", Cosh);
    P.RegistriereFunktion1("TANH", Tanh);
    P.RegistriereFunktion1("LN", Ln);
    P.RegistriereFunktion1("EXP", Exp);
    P.RegistriereFunktion1("SQR", Sqr);
    P.RegistriereFunktion1("QUADRAT", Sqr);
    P.RegistriereFunktion1("SQRT", Sqrt);
    P.RegistriereFunktion1("WURZEL", Sqrt);
    P.RegistriereFunktion1("ABS", Abs);
    P.RegistriereFunktion1("SIGN", Sign);
    P.RegistriereFunktion1("NOISE", Noise);
    P.RegistriereFunktion1("ZUFALL", Noise);
    P.RegistriereFunktion1("INT", Int);
    P.RegistriereFunktion2("MAX", Max);
    P.RegistriereFunktion2("MIN", Min);
    P.RegistriereFunktion2("RAMP", Ramp);
    P.RegistriereFunktion2("RAMPE", Ramp);
    P.RegistriereFunktion2("MOD", Mod);
    P.RegistriereFunktion2("DIV", Div);
    P.RegistriereFunktion3("PULSE", Pulse);
    P.RegistriereFunktion3("IMPULS", Pulse);
    P.RegistriereFunktion3("SWITCH", Switch);
    P.RegistriereFunktion3("FIFZE", Switch);
    P.RegistriereFunktion4("CLIP", Clip);
    P.RegistriereFunktion4("FIFGE", Clip);
    P.RegistriereWenn("WENN");
    P.RegistriereWenn("IF");
    P.RegistriereTabelle("XTBF", Tabelle);
    P.RegistriereTabelle("TABELLE", Tabelle);
    P.RegistriereAlterWert("ALTERWERT", AlterWert);
    P.RegistriereKonstante("PI", 3.141592653589793);
    P.RegistriereKonstante("E", std::exp(1.0));
}

} // namespace vorlenz
