// Evaluating compiled equations.
//
// Every value an evaluation produces must be a finite double: a variable or constant that is not
// finite, and any operation or function whose result is not finite (overflow in +, -, *, /, ^,
// SQR, EXP, SINH, COSH, ...), ends the evaluation with the overflow code 1, so neither NaN nor an
// infinity can reach a stock.

#include "equations/CodeIntern.h"
#include "equations/Parser.h"

#include <cmath>
#include <limits>

namespace vorlenz {

using detail::TBefehl;
using detail::TKnoten;
using detail::TOp;
using detail::TProgramm;
using detail::Endlich;
using detail::Potenz;
using detail::Vergleiche;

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
        case ArtMinus: {
            const double L = Wert(K.Kind[0]);
            return Pruefe(L - Wert(K.Kind[1]));
        }
        case ArtPlus: {
            const double L = Wert(K.Kind[0]);
            return Pruefe(L + Wert(K.Kind[1]));
        }
        case ArtMal: {
            const double L = Wert(K.Kind[0]);
            return Pruefe(L * Wert(K.Kind[1]));
        }
        case ArtDurch: {
            const double R = Wert(K.Kind[1]);
            if (R == 0.0) {
                P.Rechenfehler = RechenfehlerDivision;
                return 1.0;
            }
            return Pruefe(Wert(K.Kind[0]) / R);
        }
        case ArtHoch: {
            const double Basis = Wert(K.Kind[0]);
            if (!(Basis > 0.0)) {
                P.Rechenfehler = RechenfehlerBereich;
                return Fehlerwert;
            }
            return Pruefe(Potenz(Basis, Wert(K.Kind[1])));
        }
        case ArtNegation: return -Wert(K.Kind[0]);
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
        case TOp::LadeZahl:
            S[Sp++] = Acc;
            Acc = B->Zahl;
            break;
        case TOp::LadeWert:
            S[Sp++] = Acc;
            Acc = *B->Adresse;
            if (!Endlich(Acc))
                return false;
            break;
        case TOp::Plus: Acc = S[--Sp] + Acc; goto PruefeAcc;
        case TOp::Minus: Acc = S[--Sp] - Acc; goto PruefeAcc;
        case TOp::Mal: Acc = S[--Sp] * Acc; goto PruefeAcc;
        case TOp::Durch:
            if (Acc == 0.0)
                return false;
            Acc = S[--Sp] / Acc;
            goto PruefeAcc;
        case TOp::Hoch: {
            const double Basis = S[--Sp];
            if (!(Basis > 0.0))
                return false;
            Acc = Potenz(Basis, Acc);
            goto PruefeAcc;
        }
        case TOp::PlusZahl: Acc = Acc + B->Zahl; goto PruefeAcc;
        case TOp::MinusZahl: Acc = Acc - B->Zahl; goto PruefeAcc;
        case TOp::MalZahl: Acc = Acc * B->Zahl; goto PruefeAcc;
        case TOp::DurchZahl:
            if (B->Zahl == 0.0)
                return false;
            Acc = Acc / B->Zahl;
            goto PruefeAcc;
        case TOp::HochZahl:
            if (!(Acc > 0.0))
                return false;
            Acc = Potenz(Acc, B->Zahl);
            goto PruefeAcc;
        // A non-finite operand of +, - and * always gives a non-finite result, so the result
        // check covers the loaded value as well; for / it does not (x / inf is 0).
        case TOp::PlusWert: Acc = Acc + *B->Adresse; goto PruefeAcc;
        case TOp::MinusWert: Acc = Acc - *B->Adresse; goto PruefeAcc;
        case TOp::MalWert: Acc = Acc * *B->Adresse; goto PruefeAcc;
        case TOp::DurchWert: {
            const double R = *B->Adresse;
            if (R == 0.0 || !Endlich(R))
                return false;
            Acc = Acc / R;
            goto PruefeAcc;
        }
        case TOp::ZahlMinus: Acc = B->Zahl - Acc; goto PruefeAcc;
        case TOp::ZahlDurch:
            if (Acc == 0.0)
                return false;
            Acc = B->Zahl / Acc;
            goto PruefeAcc;
        case TOp::WertMinus: Acc = *B->Adresse - Acc; goto PruefeAcc;
        case TOp::WertDurch:
            if (Acc == 0.0)
                return false;
            Acc = *B->Adresse / Acc;
            goto PruefeAcc;
        case TOp::Negation: Acc = -Acc; break;
        case TOp::Abs: Acc = Acc >= 0.0 ? Acc : -Acc; break;
        case TOp::Sign: Acc = Acc > 0.0 ? 1.0 : (Acc < 0.0 ? -1.0 : 0.0); break;
        case TOp::Int: Acc = std::trunc(Acc); break;
        case TOp::Quadrat: Acc = Acc * Acc; goto PruefeAcc;
        case TOp::Exp: Acc = std::exp(Acc); goto PruefeAcc;
        case TOp::Ln:
            if (!(Acc > 0.0))
                return false;
            Acc = std::log(Acc);
            break;
        case TOp::Wurzel:
            if (Acc < 0.0)
                return false;
            Acc = std::sqrt(Acc);
            break;
        case TOp::Max: {
            const double A = S[--Sp];
            Acc = Acc > A ? Acc : A;
            break;
        }
        case TOp::Min: {
            const double A = S[--Sp];
            Acc = A < Acc ? A : Acc;
            break;
        }
        case TOp::Switch: {
            Sp -= 2;
            Acc = Acc == 0.0 ? S[Sp] : S[Sp + 1];
            break;
        }
        case TOp::Clip: {
            Sp -= 3;
            Acc = S[Sp + 2] >= Acc ? S[Sp] : S[Sp + 1];
            break;
        }
        case TOp::Aufruf1: Acc = B->Symbol->Funktion1(P, Acc); goto PruefeAufruf;
        case TOp::Aufruf2:
            Sp -= 1;
            Acc = B->Symbol->Funktion2(P, S[Sp], Acc);
            goto PruefeAufruf;
        case TOp::Aufruf3:
            Sp -= 2;
            Acc = B->Symbol->Funktion3(P, S[Sp], S[Sp + 1], Acc);
            goto PruefeAufruf;
        case TOp::Aufruf4:
            Sp -= 3;
            Acc = B->Symbol->Funktion4(P, S[Sp], S[Sp + 1], S[Sp + 2], Acc);
            goto PruefeAufruf;
        case TOp::Tabelle:
            Acc = B->Symbol->Tabelle(P, static_cast<const TPunktListe*>(B->Liste), Acc);
            goto PruefeAufruf;
        case TOp::AlterWert: {
            const double Init = S[--Sp];
            Acc = B->Symbol->AlterWert(P, static_cast<const tRRListe*>(B->Liste), Init, Acc,
                                       P.Zeit->Wert, P.Dt->Wert, P.Startzeit());
            goto PruefeAufruf;
        }
        case TOp::Vergleich: {
            const bool Gilt = Vergleiche(B->Vergleich, S[Sp - 1], Acc);
            Acc = S[Sp - 2];
            Sp -= 2;
            if (!Gilt) {
                B = Anfang + B->Sprung;
                continue;
            }
            break;
        }
        case TOp::VergleichZahl: {
            const bool Gilt = Vergleiche(B->Vergleich, Acc, B->Zahl);
            Acc = S[--Sp];
            if (!Gilt) {
                B = Anfang + B->Sprung;
                continue;
            }
            break;
        }
        case TOp::VergleichWert: {
            const double R = *B->Adresse;
            if (!Endlich(R))
                return false;
            const bool Gilt = Vergleiche(B->Vergleich, Acc, R);
            Acc = S[--Sp];
            if (!Gilt) {
                B = Anfang + B->Sprung;
                continue;
            }
            break;
        }
        case TOp::Sprung: B = Anfang + B->Sprung; continue;
        // A non-finite product or quotient makes the sum non-finite (the accumulator is finite),
        // so one check after the sum stands for both nodes. Separate statements keep the
        // compiler from contracting product and sum into one rounding.
        case TOp::PlusWertMalWert: {
            const double Teil = *B->Adresse * *B->Adresse2;
            Acc = Acc + Teil;
            goto PruefeAcc;
        }
        case TOp::MinusWertMalWert: {
            const double Teil = *B->Adresse * *B->Adresse2;
            Acc = Acc - Teil;
            goto PruefeAcc;
        }
        case TOp::PlusWertMalZahl: {
            const double Teil = *B->Adresse * B->Zahl2;
            Acc = Acc + Teil;
            goto PruefeAcc;
        }
        case TOp::MinusWertMalZahl: {
            const double Teil = *B->Adresse * B->Zahl2;
            Acc = Acc - Teil;
            goto PruefeAcc;
        }
        case TOp::PlusWertDurchWert:
        case TOp::MinusWertDurchWert: {
            const double R = *B->Adresse2;
            if (R == 0.0 || !Endlich(R))
                return false;
            const double Teil = *B->Adresse / R;
            Acc = B->Op == TOp::PlusWertDurchWert ? Acc + Teil : Acc - Teil;
            goto PruefeAcc;
        }
        case TOp::PlusWertDurchZahl:
        case TOp::MinusWertDurchZahl: {
            if (B->Zahl2 == 0.0)
                return false;
            const double Teil = *B->Adresse / B->Zahl2;
            Acc = B->Op == TOp::PlusWertDurchZahl ? Acc + Teil : Acc - Teil;
            goto PruefeAcc;
        }
        // Two leaves: a non-finite leaf makes the result of +, - and * non-finite, so only the
        // divisor needs its own check.
        case TOp::WertPlusWert: S[Sp++] = Acc; Acc = *B->Adresse + *B->Adresse2; goto PruefeAcc;
        case TOp::WertMinusWert: S[Sp++] = Acc; Acc = *B->Adresse - *B->Adresse2; goto PruefeAcc;
        case TOp::WertMalWert: S[Sp++] = Acc; Acc = *B->Adresse * *B->Adresse2; goto PruefeAcc;
        case TOp::WertDurchWert: {
            const double R = *B->Adresse2;
            if (R == 0.0 || !Endlich(R))
                return false;
            S[Sp++] = Acc;
            Acc = *B->Adresse / R;
            goto PruefeAcc;
        }
        case TOp::WertPlusZahl: S[Sp++] = Acc; Acc = *B->Adresse + B->Zahl2; goto PruefeAcc;
        case TOp::WertMinusZahl: S[Sp++] = Acc; Acc = *B->Adresse - B->Zahl2; goto PruefeAcc;
        case TOp::WertMalZahl: S[Sp++] = Acc; Acc = *B->Adresse * B->Zahl2; goto PruefeAcc;
        case TOp::WertDurchZahl:
            if (B->Zahl2 == 0.0)
                return false;
            S[Sp++] = Acc;
            Acc = *B->Adresse / B->Zahl2;
            goto PruefeAcc;
        case TOp::ZahlMinusWert: S[Sp++] = Acc; Acc = B->Zahl2 - *B->Adresse; goto PruefeAcc;
        case TOp::ZahlDurchWert: {
            const double R = *B->Adresse;
            if (R == 0.0 || !Endlich(R))
                return false;
            S[Sp++] = Acc;
            Acc = B->Zahl2 / R;
            goto PruefeAcc;
        }
        default:
            // The compiler only writes the operations above; telling the optimiser so drops
            // the range check of the dispatch.
            __builtin_unreachable();
        }
        ++B;
        continue;
    PruefeAufruf:
        if (P.Rechenfehler != 0)
            return false;
    PruefeAcc:
        if (!Endlich(Acc))
            return false;
        ++B;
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
        case TOp::LadeZahl: return B.Zahl;
        case TOp::LadeWert: Wert = *B.Adresse; break;
        case TOp::WertPlusWert: Wert = *B.Adresse + *B.Adresse2; break;
        case TOp::WertMinusWert: Wert = *B.Adresse - *B.Adresse2; break;
        case TOp::WertMalWert: Wert = *B.Adresse * *B.Adresse2; break;
        case TOp::WertPlusZahl: Wert = *B.Adresse + B.Zahl2; break;
        case TOp::WertMinusZahl: Wert = *B.Adresse - B.Zahl2; break;
        case TOp::WertMalZahl: Wert = *B.Adresse * B.Zahl2; break;
        default: return Programm(*this, Pr, Stapel_);
        }
        if (Endlich(Wert))
            return Wert;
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
