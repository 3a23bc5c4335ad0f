// Evaluating compiled equations.
//
// Every value an evaluation produces must be a finite double: a variable or constant that is not
// finite, and any operation or function whose result is not finite (overflow in +, -, *, /, ^,
// SQR, EXP, SINH, COSH, ...), ends the evaluation with the overflow code 1, so neither NaN nor an
// infinity can reach a stock.

#include "equations/Ausfuehrung.h"
#include "equations/CodeIntern.h"
#include "equations/Operationen.h"
#include "equations/Parser.h"

#include <cmath>
#include <limits>

namespace vorlenz {

using detail::TBefehl;
using detail::TKnoten;
using detail::TOp;
using detail::TProgramm;
using detail::Endlich;
using detail::Vergleiche;
using detail::Beschreibung;
namespace ausfuehrung = detail::ausfuehrung;

// Evaluates node by node with the language's rules after an error: once Rechenfehler is set,
// every node entered yields Fehlerwert without evaluating anything.
class TAuswerter {
public:
    TAuswerter(TParser& Parser, const std::vector<TKnoten>& K) : P(Parser), Knoten(K) {}

    double Wert(std::int32_t i)
    {
        if (P.Rechenfehler != 0)
            return Fehlerwert;
        const TKnoten& K = Knoten[i];
        switch (K.Art) {
        case ArtZahl: return K.Zahl;
        case ArtKonstante:
        case ArtVariable: return Pruefe(*K.Adresse);
        case ArtMinus: return Zweistellig<operation::Minus>(K);
        case ArtPlus: return Zweistellig<operation::Plus>(K);
        case ArtMal: return Zweistellig<operation::Mal>(K);
        case ArtDurch: return Zweistellig<operation::Durch>(K);
        case ArtHoch: return Zweistellig<operation::Hoch>(K);
        case ArtNegation: return operation::Negation::Rechne(Wert(K.Kind[0]));
        case ArtFunktion1: {
            const double A = Wert(K.Kind[0]);
            return Pruefe(K.Symbol->Funktion1(P, A));
        }
        case ArtFunktion2: {
            const double A = Wert(K.Kind[0]);
            const double B = Wert(K.Kind[1]);
            return Pruefe(K.Symbol->Funktion2(P, A, B));
        }
        case ArtFunktion3: {
            const double A = Wert(K.Kind[0]);
            const double B = Wert(K.Kind[1]);
            const double C = Wert(K.Kind[2]);
            return Pruefe(K.Symbol->Funktion3(P, A, B, C));
        }
        case ArtFunktion4: {
            const double A = Wert(K.Kind[0]);
            const double B = Wert(K.Kind[1]);
            const double C = Wert(K.Kind[2]);
            const double D = Wert(K.Kind[3]);
            return Pruefe(K.Symbol->Funktion4(P, A, B, C, D));
        }
        case ArtWenn: {
            const double L = Wert(K.Kind[0]);
            const double R = Wert(K.Kind[1]);
            if (K.Vergleich > 5) {
                P.Rechenfehler = RechenfehlerBereich;
                return Fehlerwert;
            }
            return Wert(Vergleiche(K.Vergleich, L, R) ? K.Kind[2] : K.Kind[3]);
        }
        case ArtTabelle: {
            const double X = Wert(K.Kind[0]);
            return Pruefe(K.Symbol->Tabelle(P, K.Punkte, X));
        }
        case ArtAlterWert: {
            const double Init = Wert(K.Kind[1]);
            const double Verzoegerung = Wert(K.Kind[0]);
            return Pruefe(K.Symbol->AlterWert(P, K.Historie, Init, Verzoegerung, P.Zeit->Wert,
                                              P.Dt->Wert, P.Startzeit()));
        }
        default: P.InternerFehler("Interner Fehler: 24");
        }
    }

private:
    // The operand an operation's precondition concerns is evaluated first; on failure the
    // operation records its error without evaluating the other one.
    template <class Op> double Zweistellig(const TKnoten& K)
    {
        using operation::TBedingung;
        if constexpr (Op::Bedingung == TBedingung::Keine) {
            const double L = Wert(K.Kind[0]);
            return Pruefe(Op::Rechne(L, Wert(K.Kind[1])));
        } else {
            constexpr int Zuerst = Op::Bedingung == TBedingung::Links ? 0 : 1;
            const double X = Wert(K.Kind[Zuerst]);
            if (!Op::Erlaubt(X)) {
                P.Rechenfehler = Op::Fehler;
                return Op::Fehlerergebnis;
            }
            const double Y = Wert(K.Kind[1 - Zuerst]);
            return Pruefe(Zuerst == 0 ? Op::Rechne(X, Y) : Op::Rechne(Y, X));
        }
    }

    double Pruefe(double X)
    {
        if (Endlich(X))
            return X;
        if (P.Rechenfehler == 0)
            P.Rechenfehler = RechenfehlerUeberlauf;
        return Fehlerwert;
    }

    TParser& P;
    const std::vector<TKnoten>& Knoten;
};

namespace {

// Runs the instruction program. The accumulator holds the top of the stack; loading a value
// first spills the accumulator into S. Returns false as soon as an instruction would record an
// evaluation error; the caller then evaluates the tree, which gives the exact outcome.
inline bool Schnell(TParser& P, const TProgramm& Pr, double* S, double& Ergebnis)
{
    const TBefehl* const Anfang = Pr.Befehle.data();
    const TBefehl* B = Anfang;
    double Acc = 0.0;
    std::size_t Sp = 0;
    for (;;) {
        switch (B->Op) {
        case TOp::Ende:
            Ergebnis = Acc;
            return true;
#define VL_WEITER                                                                                  \
    {                                                                                              \
        ++B;                                                                                       \
        continue;                                                                                  \
    }
#define VL_PRUEFE_ACC                                                                              \
    {                                                                                              \
        if (!Endlich(Acc))                                                                         \
            return false;                                                                          \
        VL_WEITER                                                                                  \
    }
#define VL_PRUEFE_AUFRUF                                                                           \
    {                                                                                              \
        if (P.Rechenfehler != 0)                                                                   \
            return false;                                                                          \
        VL_PRUEFE_ACC                                                                              \
    }
#define VL_ABBRUCH return false
#define VL_SPRINGE                                                                                 \
    {                                                                                              \
        B = Anfang + B->Sprung;                                                                    \
        continue;                                                                                  \
    }
#define VL_RECHNE                                                                                  \
    {                                                                                              \
        if (!ausfuehrung::Fuehre<Beschreibung(Dieser)>(B, Acc, S, Sp))                             \
            return false;                                                                          \
        VL_WEITER;                                                                                 \
    }
#define VL_FALL(Name, D, ...)                                                                      \
    case TOp::Name: {                                                                              \
        [[maybe_unused]] constexpr TOp Dieser = TOp::Name;                                         \
        __VA_ARGS__                                                                                \
    }
            VL_BEFEHLE(VL_FALL)
#undef VL_FALL
#undef VL_RECHNE
#undef VL_SPRINGE
#undef VL_ABBRUCH
#undef VL_PRUEFE_AUFRUF
#undef VL_PRUEFE_ACC
#undef VL_WEITER
        default:
            // The compiler only writes the operations above; telling the optimiser so drops
            // the range check of the dispatch.
            __builtin_unreachable();
        }
    }
}

constexpr std::size_t Stapelgroesse = 64;

// Runs a program: the instruction loop, and the tree when the loop gave up. Kept out of line so
// that Berechne itself stays small for the many one-instruction equations.
[[gnu::noinline]] double Programm(TParser& P, const TProgramm& Pr, std::vector<double>& Stapel)
{
    double Lokal[Stapelgroesse];
    double* S = Lokal;
    if (Pr.MaxStapel > Stapelgroesse) {
        if (Stapel.size() < Pr.MaxStapel)
            Stapel.resize(Pr.MaxStapel);
        S = Stapel.data();
    }
    double Ergebnis = 0.0;
    if (Schnell(P, Pr, S, Ergebnis))
        return Ergebnis;
    P.Rechenfehler = 0;
    return TAuswerter(P, Pr.Knoten).Wert(Pr.Wurzel);
}

} // namespace

double TParser::Berechne(const TCode& Code)
{
    Rechenfehler = 0;
    if (Code.Leer())
        return 0.0;
    const TProgramm& Pr = *Code.Programm;
    // Parameters, single inputs and single products: one instruction and the end.
    if (Pr.Befehle.size() == 2) {
        const TBefehl& B = Pr.Befehle[0];
        double Wert;
        switch (B.Op) {
#define VL_ALLEIN(Name, D, ...)                                                                    \
    case TOp::Name:                                                                                \
        if (ausfuehrung::Allein<D>(&B, Wert))                                                      \
            return Wert;                                                                           \
        break;
            VL_BEFEHLE(VL_ALLEIN)
#undef VL_ALLEIN
        default: break;
        }
    }
    return Programm(*this, Pr, Stapel_);
}

double TParser::BerechneExakt(const TCode& Code)
{
    Rechenfehler = 0;
    if (Code.Leer())
        return 0.0;
    return TAuswerter(*this, Code.Programm->Knoten).Wert(Code.Programm->Wurzel);
}

} // namespace vorlenz
