#pragma once
// The built-in functions and constants of the equation language.

#include "equations/Operationen.h"
#include "equations/Parser.h"

namespace vorlenz {

// Registers the built-in set in its fixed order (each alias right after its main name), then
// PI and E. Called by the TParser constructor.
void RegistriereStandardfunktionen(TParser& P);

// The implementations, callable directly (tests). Adding a function takes its implementation and
// a row in the table of Standardfunktionen.cpp; one that is an operation of Operationen.h names it
// there and the compiler runs it inline. A failing function sets P.Rechenfehler and returns Fehlerwert.
namespace Standard {
double Sin(TParser& P, double X);
double Cos(TParser& P, double X);
double Tan(TParser& P, double X);
double ArcTan(TParser& P, double X);
double Sinh(TParser& P, double X);
double Cosh(TParser& P, double X);
double Tanh(TParser& P, double X);
double Ln(TParser& P, double X);
double Exp(TParser& P, double X);
double Sqr(TParser& P, double X);
double Sqrt(TParser& P, double X);
double Abs(TParser& P, double X);
double Sign(TParser& P, double X);
double Noise(TParser& P, double X);
double Int(TParser& P, double X);
double Max(TParser& P, double A, double B);
double Min(TParser& P, double A, double B);
double Ramp(TParser& P, double Steigung, double Start);
double Mod(TParser& P, double A, double B);
double Div(TParser& P, double A, double B);
double Pulse(TParser& P, double Hoehe, double Erster, double Periode);
double Switch(TParser& P, double A, double B, double C);
double Clip(TParser& P, double A, double B, double C, double D);
double Tabelle(TParser& P, const TPunktListe* Punkte, double X);
double AlterWert(TParser& P, const tRRListe* Historie, double Init, double Verzoegerung,
                 double Zeit, double Dt, double Startzeit);

// The operation a registered function symbol computes, which the compiler then runs inline;
// Keine for a function that is called.
operation::TArt Operation(const Bezeichner& S);
} // namespace Standard

} // namespace vorlenz
