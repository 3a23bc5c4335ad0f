#pragma once
// The benchmark families of bench/Modelle.h written as the simplest C++ a careful programmer would
// write for each one model: arrays, one loop per evaluation pass and one per integration stage,
// the built-ins as the plain C expressions or libm calls the program computes them with. Nothing
// here uses the project, so the whole-process twin (zwilling.cpp) needs libstdc++ and libm alone.
//
// Every function runs `Schritte` steps from time 0 with DT 0,1 and returns the stocks' values
// after them, in the model's stock order. Each step evaluates the auxiliaries and flows from the
// stocks (Runge-Kutta four times, all at the step's own time), then advances the stocks; the time
// grows by adding DT, as in the program. The operations are those of the equations, in their
// order, so the results agree with the program's bit for bit.

#include <cmath>
#include <cstdint>
#include <vector>

namespace vorlenz::zwilling {

inline constexpr double Dt = 0.1;

// Steps the program makes from time 0 to Ende.
inline std::int64_t Schritte(double Ende) { return static_cast<std::int64_t>(std::nearbyint(Ende / Dt)); }

enum class TVerfahren { Euler, RungeKutta };

// ---- chain of n stocks S1..Sn: F_i = S_i * (0,1 + 0,05 * SIN(ZEIT * i)) from S_i to S(i+1) ----

inline void KetteDurchgang(int n, double Zeit, const double* S, double* F)
{
    for (int i = 0; i < n; ++i)
        F[i] = S[i] * (0.1 + 0.05 * std::sin(Zeit * (i + 1)));
}

inline std::vector<double> Kette(int n, std::int64_t Schritte, TVerfahren Verfahren)
{
    std::vector<double> S(n, 0.0), F(n), V(n), K1(n), K2(n), K3(n);
    S[0] = 100;
    double Zeit = 0;
    for (std::int64_t s = 0; s < Schritte; ++s) {
        KetteDurchgang(n, Zeit, S.data(), F.data());
        if (Verfahren == TVerfahren::Euler) {
            S[0] = S[0] + Dt * (0 - F[0]);
            for (int i = 1; i < n; ++i)
                S[i] = S[i] + Dt * (F[i - 1] - F[i]);
        } else {
            for (int i = 0; i < n; ++i) {
                V[i] = S[i];
                K1[i] = Dt * ((i > 0 ? F[i - 1] : 0) - F[i]);
                S[i] = V[i] + K1[i] / 2;
            }
            KetteDurchgang(n, Zeit, S.data(), F.data());
            for (int i = 0; i < n; ++i) {
                K2[i] = Dt * ((i > 0 ? F[i - 1] : 0) - F[i]);
                S[i] = V[i] + K2[i] / 2;
            }
            KetteDurchgang(n, Zeit, S.data(), F.data());
            for (int i = 0; i < n; ++i) {
                K3[i] = Dt * ((i > 0 ? F[i - 1] : 0) - F[i]);
                S[i] = V[i] + K3[i];
            }
            KetteDurchgang(n, Zeit, S.data(), F.data());
            for (int i = 0; i < n; ++i) {
                const double K4 = Dt * ((i > 0 ? F[i - 1] : 0) - F[i]);
                S[i] = V[i] + (K1[i] + 2 * K2[i] + 2 * K3[i] + K4) / 6;
            }
        }
        Zeit = Zeit + Dt;
    }
    return S;
}

// ---- predator-prey pairs: the pass leaves every pair's two rates in RB and RR -------------------

// One-operation equations: Begegnungen = Beute * Raeuber, Fressen = 0,002 * Begegnungen,
// Kapazitaet = 1 - Beute / 1000; Beute += 0,1 * Beute * Kapazitaet - Fressen,
// Raeuber += 0,2 * Fressen - 0,05 * Raeuber.
inline void RaeuberBeuteDurchgang(int m, const double* B, const double* R, double* RB, double* RR)
{
    for (int j = 0; j < m; ++j) {
        const double Fressen = 0.002 * (B[j] * R[j]);
        RB[j] = 0.1 * B[j] * (1 - B[j] / 1000) - Fressen;
        RR[j] = 0.2 * Fressen - 0.05 * R[j];
    }
}

// Equations of two to four operations.
inline void VerkettetDurchgang(int m, const double* B, const double* R, double* RB, double* RR)
{
    for (int j = 0; j < m; ++j) {
        const double Enge = 1 - B[j] / 500 + R[j] / 5000;
        const double Begegnungen = B[j] * R[j] / 100;
        RB[j] = 1.02 * Enge * B[j] - (0.02 * Begegnungen + 0.001 * B[j]);
        RR[j] = 0.05 * Begegnungen * (1 - R[j] / 1000) - 0.03 * R[j];
    }
}

enum class TPaare { RaeuberBeute, Verkettet };

inline void PaareDurchgang(TPaare Familie, int m, const double* B, const double* R, double* RB, double* RR)
{
    if (Familie == TPaare::Verkettet)
        VerkettetDurchgang(m, B, R, RB, RR);
    else
        RaeuberBeuteDurchgang(m, B, R, RB, RR);
}

// n / 2 independent pairs Beute_j (start 100), Raeuber_j (start 20); final values Beute_1,
// Raeuber_1, Beute_2, ...
inline std::vector<double> Paare(TPaare Familie, int n, std::int64_t Schritte, TVerfahren Verfahren)
{
    const int m = n / 2;
    std::vector<double> B(m, 100.0), R(m, 20.0), RB(m), RR(m), VB(m), VR(m);
    std::vector<double> KB1(m), KB2(m), KB3(m), KR1(m), KR2(m), KR3(m);
    for (std::int64_t s = 0; s < Schritte; ++s) {
        PaareDurchgang(Familie, m, B.data(), R.data(), RB.data(), RR.data());
        if (Verfahren == TVerfahren::Euler) {
            for (int j = 0; j < m; ++j) {
                B[j] = B[j] + Dt * RB[j];
                R[j] = R[j] + Dt * RR[j];
            }
            continue;
        }
        for (int j = 0; j < m; ++j) {
            VB[j] = B[j];
            VR[j] = R[j];
            KB1[j] = Dt * RB[j];
            KR1[j] = Dt * RR[j];
            B[j] = VB[j] + KB1[j] / 2;
            R[j] = VR[j] + KR1[j] / 2;
        }
        PaareDurchgang(Familie, m, B.data(), R.data(), RB.data(), RR.data());
        for (int j = 0; j < m; ++j) {
            KB2[j] = Dt * RB[j];
            KR2[j] = Dt * RR[j];
            B[j] = VB[j] + KB2[j] / 2;
            R[j] = VR[j] + KR2[j] / 2;
        }
        PaareDurchgang(Familie, m, B.data(), R.data(), RB.data(), RR.data());
        for (int j = 0; j < m; ++j) {
            KB3[j] = Dt * RB[j];
            KR3[j] = Dt * RR[j];
            B[j] = VB[j] + KB3[j];
            R[j] = VR[j] + KR3[j];
        }
        PaareDurchgang(Familie, m, B.data(), R.data(), RB.data(), RR.data());
        for (int j = 0; j < m; ++j) {
            B[j] = VB[j] + (KB1[j] + 2 * KB2[j] + 2 * KB3[j] + Dt * RB[j]) / 6;
            R[j] = VR[j] + (KR1[j] + 2 * KR2[j] + 2 * KR3[j] + Dt * RR[j]) / 6;
        }
    }
    std::vector<double> Ende(2 * static_cast<std::size_t>(m));
    for (int j = 0; j < m; ++j) {
        Ende[2 * static_cast<std::size_t>(j)] = B[j];
        Ende[2 * static_cast<std::size_t>(j) + 1] = R[j];
    }
    return Ende;
}

// ---- chain of n stocks X1..Xn (start 10) whose equations nest built-in calls ------------------
//   W_i  = MIN(MAX(X_i; 1); 500)
//   G_i  = SQRT(W_i + ABS(COS(ZEIT / i)))
//   Zu_i = G_i * MAX(SIN(ZEIT * i / 7); 0)      from a cloud into X_i
//   F_i  = 0,1 * W_i * EXP(-0,01 * W_i)           from X_i to X(i+1), the last into a cloud
// MIN, MAX and ABS are written as the program defines them (std::min, std::max and std::fabs
// differ from them on signed zeros).

inline void FunktionenDurchgang(int n, double Zeit, const double* X, double* Zu, double* F)
{
    for (int i = 0; i < n; ++i) {
        const double k = i + 1;
        const double Unten = 1 > X[i] ? 1 : X[i];
        const double W = Unten < 500 ? Unten : 500;
        const double C = std::cos(Zeit / k);
        const double G = std::sqrt(W + (C >= 0 ? C : -C));
        const double Sin = std::sin(Zeit * k / 7);
        Zu[i] = G * (0 > Sin ? 0 : Sin);
        F[i] = 0.1 * W * std::exp(-0.01 * W);
    }
}

inline std::vector<double> Funktionen(int n, std::int64_t Schritte, TVerfahren Verfahren)
{
    std::vector<double> X(n, 10.0), Zu(n), F(n), V(n), K1(n), K2(n), K3(n);
    double Zeit = 0;
    for (std::int64_t s = 0; s < Schritte; ++s) {
        FunktionenDurchgang(n, Zeit, X.data(), Zu.data(), F.data());
        if (Verfahren == TVerfahren::Euler) {
            X[0] = X[0] + Dt * (Zu[0] - F[0]);
            for (int i = 1; i < n; ++i)
                X[i] = X[i] + Dt * (F[i - 1] + Zu[i] - F[i]);
        } else {
            for (int i = 0; i < n; ++i) {
                V[i] = X[i];
                K1[i] = Dt * ((i > 0 ? F[i - 1] + Zu[i] : Zu[i]) - F[i]);
                X[i] = V[i] + K1[i] / 2;
            }
            FunktionenDurchgang(n, Zeit, X.data(), Zu.data(), F.data());
            for (int i = 0; i < n; ++i) {
                K2[i] = Dt * ((i > 0 ? F[i - 1] + Zu[i] : Zu[i]) - F[i]);
                X[i] = V[i] + K2[i] / 2;
            }
            FunktionenDurchgang(n, Zeit, X.data(), Zu.data(), F.data());
            for (int i = 0; i < n; ++i) {
                K3[i] = Dt * ((i > 0 ? F[i - 1] + Zu[i] : Zu[i]) - F[i]);
                X[i] = V[i] + K3[i];
            }
            FunktionenDurchgang(n, Zeit, X.data(), Zu.data(), F.data());
            for (int i = 0; i < n; ++i) {
                const double K4 = Dt * ((i > 0 ? F[i - 1] + Zu[i] : Zu[i]) - F[i]);
                X[i] = V[i] + (K1[i] + 2 * K2[i] + 2 * K3[i] + K4) / 6;
            }
        }
        Zeit = Zeit + Dt;
    }
    return X;
}

// ---- n independent stocks L_i, ordered with a delay and sold by a table -----------------------
//   Alt_i        = ALTERWERT(L_i; 5; 50)
//   Nachfrage_i  = TABELLE(L_i) over the points below
//   Bestellung_i = WENN(Alt_i < Ziel_i; 0,25 * (Ziel_i - Alt_i) + 1; 1)   from a cloud into L_i
//   Verkauf_i    = Nachfrage_i * WENN(L_i > 10; 1; 0,2)                   from L_i into a cloud

inline constexpr int TabellenPunkte = 6;
inline constexpr double TabelleX[TabellenPunkte] = {0, 20, 40, 80, 120, 200};
inline constexpr double TabelleY[TabellenPunkte] = {1, 3, 4, 7, 8, 5};
inline constexpr double Verzoegerung = 5;
inline constexpr double AltAnfang = 50;

// Target level and start value of stock i (1-based).
inline int Ziel(int i) { return 60 + 10 * (i % 5); }
inline int Anfang(int i) { return 20 + 10 * (i % 7); }

// Alt: the delayed values of every stock, or nullptr before the delay is reached.
inline void GemischtDurchgang(int n, const double* L, const double* Alt, const double* ZielWert, double* Netto)
{
    for (int i = 0; i < n; ++i) {
        const double a = Alt ? Alt[i] : AltAnfang;
        const double x = L[i];
        // The table as the program reads it: the first point beyond x, the line through it and
        // the point before, the end values outside.
        int j = 0;
        while (j < TabellenPunkte && !(TabelleX[j] > x))
            ++j;
        if (j == TabellenPunkte)
            j = TabellenPunkte - 1;
        double Nachfrage;
        if (j == 0)
            Nachfrage = TabelleY[0];
        else if (x > TabelleX[TabellenPunkte - 1])
            Nachfrage = TabelleY[TabellenPunkte - 1];
        else
            Nachfrage = TabelleY[j - 1] +
                        (x - TabelleX[j - 1]) * (TabelleY[j - 1] - TabelleY[j]) / (TabelleX[j - 1] - TabelleX[j]);
        const double Bestellung = a < ZielWert[i] ? 0.25 * (ZielWert[i] - a) + 1 : 1;
        Netto[i] = Bestellung - Nachfrage * (x > 10 ? 1 : 0.2);
    }
}

inline std::vector<double> Gemischt(int n, std::int64_t Schritte, TVerfahren Verfahren)
{
    std::vector<double> L(n), Netto(n), ZielWert(n), V(n), K1(n), K2(n), K3(n);
    for (int i = 0; i < n; ++i) {
        L[i] = Anfang(i + 1);
        ZielWert[i] = Ziel(i + 1);
    }
    // The history of L at the start of every step, in a ring of a power of two entries, enough
    // for the delay and the rounding of its index.
    std::int64_t Ring = 1;
    while (Ring < static_cast<std::int64_t>(Verzoegerung / Dt) + 3)
        Ring *= 2;
    std::vector<double> Historie(static_cast<std::size_t>(Ring) * n);
    double Zeit = 0;
    for (std::int64_t s = 0; s < Schritte; ++s) {
        // The entry the delay reads, the same for every stock: the program's rule, (ZEIT - delay)
        // / DT rounded to the nearest entry and kept to the entries recorded (s of them).
        const double* Alt = nullptr;
        if (!(Zeit - Verzoegerung < 0) && s > 0) {
            const double k = std::nearbyint((Zeit - Verzoegerung) / Dt);
            const std::int64_t e = k <= 0 ? 0 : k >= s - 1 ? s - 1 : static_cast<std::int64_t>(k);
            Alt = &Historie[static_cast<std::size_t>(e & (Ring - 1)) * n];
        }
        // This step's entry goes where no read of this step looks.
        double* Neu = &Historie[static_cast<std::size_t>(s & (Ring - 1)) * n];
        GemischtDurchgang(n, L.data(), Alt, ZielWert.data(), Netto.data());
        if (Verfahren == TVerfahren::Euler) {
            for (int i = 0; i < n; ++i) {
                Neu[i] = L[i];
                L[i] = L[i] + Dt * Netto[i];
            }
        } else {
            for (int i = 0; i < n; ++i) {
                V[i] = Neu[i] = L[i];
                K1[i] = Dt * Netto[i];
                L[i] = V[i] + K1[i] / 2;
            }
            GemischtDurchgang(n, L.data(), Alt, ZielWert.data(), Netto.data());
            for (int i = 0; i < n; ++i) {
                K2[i] = Dt * Netto[i];
                L[i] = V[i] + K2[i] / 2;
            }
            GemischtDurchgang(n, L.data(), Alt, ZielWert.data(), Netto.data());
            for (int i = 0; i < n; ++i) {
                K3[i] = Dt * Netto[i];
                L[i] = V[i] + K3[i];
            }
            GemischtDurchgang(n, L.data(), Alt, ZielWert.data(), Netto.data());
            for (int i = 0; i < n; ++i)
                L[i] = V[i] + (K1[i] + 2 * K2[i] + 2 * K3[i] + Dt * Netto[i]) / 6;
        }
        Zeit = Zeit + Dt;
    }
    return L;
}

} // namespace vorlenz::zwilling
