#pragma once
// The model families the speed of the simulator is measured on, each built as a model the program
// runs and written out by hand as plain loops over arrays, the way someone would code that one
// model in C++. Both do the same operations in the same order, so their results agree bit for bit
// (the benchmarks check that) and the time ratio compares like with like.
//
// Chain of N stocks S1..SN (S1 starts at 100, the others at 0). Each stock has an auxiliary
//   Ai = Si * (0,1 + 0,05 * SIN(ZEIT * i))
// and a flow Fi = Ai from Si to S(i+1), the last one into a cloud.
//
// Predator-prey: N/2 independent pairs j = 1..N/2 of stocks Beute_j (start 100) and Raeuber_j
// (start 20) with the auxiliaries
//   Begegnungen_j = Beute_j * Raeuber_j
//   Fressen_j     = 0,002 * Begegnungen_j
//   Kapazitaet_j  = 1 - Beute_j / 1000
// and the flows (clouds at the other end)
//   Geburten_j  = 0,1 * Beute_j * Kapazitaet_j   into Beute_j
//   Gefressen_j = Fressen_j                      out of Beute_j
//   Nachwuchs_j = 0,2 * Fressen_j                into Raeuber_j
//   Tod_j       = 0,05 * Raeuber_j               out of Raeuber_j
//
// Chained predator-prey: N/2 independent pairs j of stocks Beute_j (start 100) and Raeuber_j
// (start 20) whose equations chain two to four operations, so that no two of them share one
// simple shape and the pass runs as one program:
//   Enge_j        = 1 - Beute_j / 500 + Raeuber_j / 5000
//   Begegnungen_j = Beute_j * Raeuber_j / 100
//   Geburten_j    = 1,02 * Enge_j * Beute_j                         into Beute_j
//   Gefressen_j   = 0,02 * Begegnungen_j + 0,001 * Beute_j          out of Beute_j
//   Nachwuchs_j   = 0,05 * Begegnungen_j * (1 - Raeuber_j / 1000)   into Raeuber_j
//   Tod_j         = 0,03 * Raeuber_j                                out of Raeuber_j
//
// All run from time 0 with DT 0,1 to a given end time (100: 1001 time points).

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "simulation/NumerikSettings.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlenz::benchmodelle {

inline constexpr double Startzeit = 0;
inline constexpr double Dt = 0.1;

// Time steps the program makes from 0 to Ende: n, with n + 1 evaluation passes.
inline std::int64_t Schritte(double Ende) { return static_cast<std::int64_t>(std::nearbyint((Ende - Startzeit) / Dt)); }

namespace detail {

inline TZustandObjekt* Bestand(tObjektListe& L, int x, int y, const std::string& Name, const std::string& Start)
{
    auto s = std::make_unique<TZustandObjekt>();
    s->Init(platform::TPoint{x, y}, Name);
    s->Gleichung = Start;
    s->Definiert = true;
    return L.Add(std::move(s));
}

inline TWertObjekt* Wert(tObjektListe& L, int x, int y, const std::string& Name, const std::string& Gleichung)
{
    auto w = std::make_unique<TWertObjekt>();
    w->Init(x, y, Name);
    w->Gleichung = Gleichung;
    w->Definiert = true;
    return L.Add(std::move(w));
}

inline void Pfeil(tObjektListe& L, TSimuObjekt* Von, TSimuObjekt* Nach)
{
    auto p = std::make_unique<TWirkPfeilObjekt>();
    p->Init(Von, Nach);
    L.Add(std::move(p));
}

// A flow from Von to Nach; nullptr at either end stands for a new cloud there.
inline TVentilObjekt* Fluss(tObjektListe& L, int x, int y, const std::string& Name, const std::string& Gleichung,
                            TSimuObjekt* Von, TSimuObjekt* Nach)
{
    TWolkeObjekt* WolkeVon = nullptr;
    TWolkeObjekt* WolkeNach = nullptr;
    if (!Von) {
        auto w = std::make_unique<TWolkeObjekt>();
        w->Init(x - 60, y);
        Von = WolkeVon = L.Add(std::move(w));
    }
    if (!Nach) {
        auto w = std::make_unique<TWolkeObjekt>();
        w->Init(x + 60, y);
        Nach = WolkeNach = L.Add(std::move(w));
    }
    auto f = std::make_unique<TVentilObjekt>();
    f->Init(0, 0, Name, Von, Nach);
    f->Gleichung = Gleichung;
    f->Definiert = true;
    TVentilObjekt* F = L.Add(std::move(f));
    if (WolkeVon)
        WolkeVon->SetVentil(F);
    if (WolkeNach)
        WolkeNach->SetVentil(F);
    return F;
}

} // namespace detail

// ---- the models as the program runs them ------------------------------------------------------

inline void BaueKette(tObjektListe& L, NumerikSettings& Numerik, int n, bool Euler, double Ende = 100)
{
    using namespace detail;
    Numerik = NumerikSettings{Euler, Startzeit, Ende, Dt};
    std::vector<TZustandObjekt*> S;
    for (int i = 1; i <= n; ++i)
        S.push_back(Bestand(L, 40 * i, 100, "S" + std::to_string(i), i == 1 ? "100" : "0"));
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        TWertObjekt* A = Wert(L, 40 * i, 200, "A" + k, "S" + k + " * (0,1 + 0,05 * SIN(ZEIT * " + k + "))");
        TVentilObjekt* F = Fluss(L, 40 * i + 20, 100, "F" + k, "A" + k, S[i - 1], i < n ? S[i] : nullptr);
        Pfeil(L, S[i - 1], A);
        Pfeil(L, A, F);
    }
}

inline void BaueRaeuberBeute(tObjektListe& L, NumerikSettings& Numerik, int n, bool Euler, double Ende = 100)
{
    using namespace detail;
    Numerik = NumerikSettings{Euler, Startzeit, Ende, Dt};
    for (int j = 1; j <= n / 2; ++j) {
        const std::string k = "_" + std::to_string(j);
        const int y = 200 * j;
        TZustandObjekt* B = Bestand(L, 200, y, "Beute" + k, "100");
        TZustandObjekt* R = Bestand(L, 200, y + 100, "Raeuber" + k, "20");
        TWertObjekt* Beg = Wert(L, 300, y + 50, "Begegnungen" + k, "Beute" + k + " * Raeuber" + k);
        TWertObjekt* Fr = Wert(L, 400, y + 50, "Fressen" + k, "0,002 * Begegnungen" + k);
        TWertObjekt* Kap = Wert(L, 100, y + 50, "Kapazitaet" + k, "1 - Beute" + k + " / 1000");
        TVentilObjekt* Geb = Fluss(L, 100, y, "Geburten" + k, "0,1 * Beute" + k + " * Kapazitaet" + k, nullptr, B);
        TVentilObjekt* Gef = Fluss(L, 300, y, "Gefressen" + k, "Fressen" + k, B, nullptr);
        TVentilObjekt* Na = Fluss(L, 100, y + 100, "Nachwuchs" + k, "0,2 * Fressen" + k, nullptr, R);
        TVentilObjekt* Tod = Fluss(L, 300, y + 100, "Tod" + k, "0,05 * Raeuber" + k, R, nullptr);
        Pfeil(L, B, Beg);
        Pfeil(L, R, Beg);
        Pfeil(L, Beg, Fr);
        Pfeil(L, B, Kap);
        Pfeil(L, B, Geb);
        Pfeil(L, Kap, Geb);
        Pfeil(L, Fr, Gef);
        Pfeil(L, Fr, Na);
        Pfeil(L, R, Tod);
    }
}

inline void BaueVerketteteRaeuberBeute(tObjektListe& L, NumerikSettings& Numerik, int n, bool Euler,
                                      double Ende = 100)
{
    using namespace detail;
    Numerik = NumerikSettings{Euler, Startzeit, Ende, Dt};
    for (int j = 1; j <= n / 2; ++j) {
        const std::string k = "_" + std::to_string(j);
        const int y = 200 * j;
        TZustandObjekt* B = Bestand(L, 200, y, "Beute" + k, "100");
        TZustandObjekt* R = Bestand(L, 200, y + 100, "Raeuber" + k, "20");
        TWertObjekt* Enge = Wert(L, 100, y + 50, "Enge" + k, "1 - Beute" + k + " / 500 + Raeuber" + k + " / 5000");
        TWertObjekt* Beg = Wert(L, 300, y + 50, "Begegnungen" + k, "Beute" + k + " * Raeuber" + k + " / 100");
        TVentilObjekt* Geb = Fluss(L, 100, y, "Geburten" + k, "1,02 * Enge" + k + " * Beute" + k, nullptr, B);
        TVentilObjekt* Gef =
            Fluss(L, 300, y, "Gefressen" + k, "0,02 * Begegnungen" + k + " + 0,001 * Beute" + k, B, nullptr);
        TVentilObjekt* Na = Fluss(L, 100, y + 100, "Nachwuchs" + k,
                                  "0,05 * Begegnungen" + k + " * (1 - Raeuber" + k + " / 1000)", nullptr, R);
        TVentilObjekt* Tod = Fluss(L, 300, y + 100, "Tod" + k, "0,03 * Raeuber" + k, R, nullptr);
        Pfeil(L, B, Enge);
        Pfeil(L, R, Enge);
        Pfeil(L, B, Beg);
        Pfeil(L, R, Beg);
        Pfeil(L, Enge, Geb);
        Pfeil(L, B, Geb);
        Pfeil(L, Beg, Gef);
        Pfeil(L, B, Gef);
        Pfeil(L, Beg, Na);
        Pfeil(L, R, Na);
        Pfeil(L, R, Tod);
    }
}

// Rows of chains as they are drawn, not run: 38 pixels between stocks, 60 between rows, each
// stock with a value below it, a flow to its right neighbour (the last one into a cloud) and two
// arrows; five objects per stock, all of them close together on the drawing area.
inline void BaueRaster(tObjektListe& L, int Zeilen, int Spalten)
{
    using namespace detail;
    for (int r = 0; r < Zeilen; ++r) {
        const int y = 20 + 60 * r;
        std::vector<TZustandObjekt*> S;
        for (int c = 0; c < Spalten; ++c)
            S.push_back(Bestand(L, 20 + 38 * c, y, "S" + std::to_string(r) + "_" + std::to_string(c), "1"));
        for (int c = 0; c < Spalten; ++c) {
            const std::string k = std::to_string(r) + "_" + std::to_string(c);
            TWertObjekt* A = Wert(L, 20 + 38 * c, y + 30, "A" + k, "S" + k + " * 0,1");
            TVentilObjekt* F = Fluss(L, 39 + 38 * c, y, "F" + k, "A" + k, S[static_cast<std::size_t>(c)],
                                     c + 1 < Spalten ? S[static_cast<std::size_t>(c + 1)] : nullptr);
            Pfeil(L, S[static_cast<std::size_t>(c)], A);
            Pfeil(L, A, F);
        }
    }
}

// ---- the same models written by hand ----------------------------------------------------------
// Each returns the stocks' final values (in the order of the model's stocks). The run makes
// Schritte(Ende) + 1 evaluation passes, as the program does; Runge-Kutta evaluates the
// auxiliaries and flows again at the three inner stages without advancing the time.

class KetteVonHand {
public:
    explicit KetteVonHand(int n) : n_(n), S(n), A(n), F(n), V(n), K1(n), K2(n), K3(n), K4(n) {}

    const std::vector<double>& Rechne(bool Euler, double Ende = 100)
    {
        std::fill(S.begin(), S.end(), 0.0);
        S[0] = 100;
        const std::int64_t n = Schritte(Ende);
        double Zeit = Startzeit;
        for (std::int64_t Schritt = 0; Schritt <= n; ++Schritt) {
            Durchgang(Zeit);
            if (Euler) {
                for (int i = 0; i < n_; ++i)
                    S[i] = S[i] + Dt * Rate(i);
            } else {
                V = S;
                Stufe(K1);
                Zwischenstand(K1, 0.5, Zeit);
                Stufe(K2);
                Zwischenstand(K2, 0.5, Zeit);
                Stufe(K3);
                Zwischenstand(K3, 1.0, Zeit);
                Stufe(K4);
                for (int i = 0; i < n_; ++i)
                    S[i] = V[i] + (K1[i] + 2 * K2[i] + 2 * K3[i] + K4[i]) / 6;
            }
            Zeit = Zeit + Dt;
        }
        return S;
    }

private:
    void Durchgang(double Zeit)
    {
        for (int i = 0; i < n_; ++i)
            A[i] = S[i] * (0.1 + 0.05 * std::sin(Zeit * (i + 1)));
        for (int i = 0; i < n_; ++i)
            F[i] = A[i];
    }
    double Rate(int i) const { return i == 0 ? 0.0 - F[0] : (F[i - 1] + 0.0) - F[i]; }
    void Stufe(std::vector<double>& K)
    {
        for (int i = 0; i < n_; ++i)
            K[i] = Dt * Rate(i);
    }
    // Stages 2 and 3 start from half a step (k / 2), stage 4 from a whole one.
    void Zwischenstand(const std::vector<double>& K, double Anteil, double Zeit)
    {
        for (int i = 0; i < n_; ++i)
            S[i] = V[i] + (Anteil == 1.0 ? K[i] : K[i] / 2);
        Durchgang(Zeit);
    }

    int n_;
    std::vector<double> S, A, F, V, K1, K2, K3, K4;
};

class RaeuberBeuteVonHand {
public:
    explicit RaeuberBeuteVonHand(int n) : m_(n / 2), B(m_), R(m_), Beg(m_), Fr(m_), Kap(m_), Geb(m_), Gef(m_),
                                          Na(m_), Tod(m_), VB(m_), VR(m_), KB(4 * m_), KR(4 * m_), Ende_(2 * m_)
    {
    }

    // Final values Beute_1, Raeuber_1, Beute_2, ... (the model's stock order).
    const std::vector<double>& Rechne(bool Euler, double Ende = 100)
    {
        std::fill(B.begin(), B.end(), 100.0);
        std::fill(R.begin(), R.end(), 20.0);
        const std::int64_t n = Schritte(Ende);
        for (std::int64_t Schritt = 0; Schritt <= n; ++Schritt) {
            Durchgang();
            if (Euler) {
                for (int j = 0; j < m_; ++j) {
                    B[j] = B[j] + Dt * ((Geb[j] + 0.0) - Gef[j]);
                    R[j] = R[j] + Dt * ((Na[j] + 0.0) - Tod[j]);
                }
                continue;
            }
            VB = B;
            VR = R;
            for (int Stufe = 0; Stufe < 4; ++Stufe) {
                if (Stufe > 0) {
                    for (int j = 0; j < m_; ++j) {
                        const double kb = KB[4 * j + Stufe - 1];
                        const double kr = KR[4 * j + Stufe - 1];
                        B[j] = VB[j] + (Stufe < 3 ? kb / 2 : kb);
                        R[j] = VR[j] + (Stufe < 3 ? kr / 2 : kr);
                    }
                    Durchgang();
                }
                for (int j = 0; j < m_; ++j) {
                    KB[4 * j + Stufe] = Dt * ((Geb[j] + 0.0) - Gef[j]);
                    KR[4 * j + Stufe] = Dt * ((Na[j] + 0.0) - Tod[j]);
                }
            }
            for (int j = 0; j < m_; ++j) {
                const double* kb = &KB[4 * j];
                const double* kr = &KR[4 * j];
                B[j] = VB[j] + (kb[0] + 2 * kb[1] + 2 * kb[2] + kb[3]) / 6;
                R[j] = VR[j] + (kr[0] + 2 * kr[1] + 2 * kr[2] + kr[3]) / 6;
            }
        }
        for (int j = 0; j < m_; ++j) {
            Ende_[2 * j] = B[j];
            Ende_[2 * j + 1] = R[j];
        }
        return Ende_;
    }

private:
    void Durchgang()
    {
        for (int j = 0; j < m_; ++j) {
            Beg[j] = B[j] * R[j];
            Fr[j] = 0.002 * Beg[j];
            Kap[j] = 1 - B[j] / 1000;
            Geb[j] = 0.1 * B[j] * Kap[j];
            Gef[j] = Fr[j];
            Na[j] = 0.2 * Fr[j];
            Tod[j] = 0.05 * R[j];
        }
    }

    int m_;
    std::vector<double> B, R, Beg, Fr, Kap, Geb, Gef, Na, Tod, VB, VR, KB, KR, Ende_;
};

// The chained predator-prey pairs as the simplest C++ for them: arrays, one loop per pass.
class VerketteteRaeuberBeuteVonHand {
public:
    explicit VerketteteRaeuberBeuteVonHand(int n) : m(n / 2), Ende_(2 * static_cast<std::size_t>(m)) {}

    // Final values Beute_1, Raeuber_1, Beute_2, ... (the model's stock order).
    const std::vector<double>& Rechne(bool Euler, double Ende = 100)
    {
        std::vector<double> B(m, 100.0), R(m, 20.0), Enge(m), Beg(m), Geb(m), Gef(m), Na(m), Tod(m);
        std::vector<double> VB(m), VR(m), KB[4], KR[4];
        for (int s = 0; s < 4; ++s) {
            KB[s].resize(m);
            KR[s].resize(m);
        }
        const auto Durchgang = [&] {
            for (int j = 0; j < m; ++j) {
                Enge[j] = 1 - B[j] / 500 + R[j] / 5000;
                Beg[j] = B[j] * R[j] / 100;
                Geb[j] = 1.02 * Enge[j] * B[j];
                Gef[j] = 0.02 * Beg[j] + 0.001 * B[j];
                Na[j] = 0.05 * Beg[j] * (1 - R[j] / 1000);
                Tod[j] = 0.03 * R[j];
            }
        };
        const std::int64_t n = Schritte(Ende);
        for (std::int64_t Schritt = 0; Schritt <= n; ++Schritt) {
            Durchgang();
            if (Euler) {
                for (int j = 0; j < m; ++j) {
                    B[j] = B[j] + Dt * ((Geb[j] + 0.0) - Gef[j]);
                    R[j] = R[j] + Dt * ((Na[j] + 0.0) - Tod[j]);
                }
                continue;
            }
            for (int j = 0; j < m; ++j) {
                VB[j] = B[j];
                VR[j] = R[j];
            }
            for (int s = 0; s < 4; ++s) {
                if (s > 0) {
                    for (int j = 0; j < m; ++j) {
                        B[j] = VB[j] + (s < 3 ? KB[s - 1][j] / 2 : KB[s - 1][j]);
                        R[j] = VR[j] + (s < 3 ? KR[s - 1][j] / 2 : KR[s - 1][j]);
                    }
                    Durchgang();
                }
                for (int j = 0; j < m; ++j) {
                    KB[s][j] = Dt * ((Geb[j] + 0.0) - Gef[j]);
                    KR[s][j] = Dt * ((Na[j] + 0.0) - Tod[j]);
                }
            }
            for (int j = 0; j < m; ++j) {
                B[j] = VB[j] + (KB[0][j] + 2 * KB[1][j] + 2 * KB[2][j] + KB[3][j]) / 6;
                R[j] = VR[j] + (KR[0][j] + 2 * KR[1][j] + 2 * KR[2][j] + KR[3][j]) / 6;
            }
        }
        for (int j = 0; j < m; ++j) {
            Ende_[2 * static_cast<std::size_t>(j)] = B[j];
            Ende_[2 * static_cast<std::size_t>(j) + 1] = R[j];
        }
        return Ende_;
    }

private:
    int m;
    std::vector<double> Ende_;
};

} // namespace vorlenz::benchmodelle
