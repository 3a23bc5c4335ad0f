#pragma once
// The model families the speed of the simulator is measured on, built as models the program runs.
// bench/zwilling/Zwillinge.h writes each one out as plain loops over arrays, the way someone would
// code that one model in C++ (the twins). Both do the same operations in the same order, so their
// results agree bit for bit (the benchmarks check that) and the time ratio compares like with like.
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
// Chain of function calls: N stocks X1..XN (start 10), each with the auxiliaries
//   W_i = MIN(MAX(X_i; 1); 500)
//   G_i = SQRT(W_i + ABS(COS(ZEIT / i)))
// and the flows
//   Zu_i = G_i * MAX(SIN(ZEIT * i / 7); 0)     from a cloud into X_i
//   F_i  = 0,1 * W_i * EXP(-0,01 * W_i)          from X_i to X(i+1), the last one into a cloud
//
// Mixed: N independent stocks L_i (start 20 + 10 * (i mod 7)), target Z_i = 60 + 10 * (i mod 5):
//   Alt_i        = ALTERWERT(L_i; 5; 50)
//   Nachfrage_i  = TABELLE(L_i), a table of six points (zwilling::TabelleX, TabelleY)
//   Bestellung_i = WENN(Alt_i < Z_i; 0,25 * (Z_i - Alt_i) + 1; 1)   from a cloud into L_i
//   Verkauf_i    = Nachfrage_i * WENN(L_i > 10; 1; 0,2)              from L_i into a cloud
//
// All run from time 0 with DT 0,1 to a given end time (100: 1001 time points).

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "simulation/NumerikSettings.h"
#include "zwilling/Zwillinge.h"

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

inline void BaueFunktionen(tObjektListe& L, NumerikSettings& Numerik, int n, bool Euler, double Ende = 100)
{
    using namespace detail;
    Numerik = NumerikSettings{Euler, Startzeit, Ende, Dt};
    std::vector<TZustandObjekt*> X;
    for (int i = 1; i <= n; ++i)
        X.push_back(Bestand(L, 120 * i, 100, "X" + std::to_string(i), "10"));
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        TZustandObjekt* S = X[static_cast<std::size_t>(i - 1)];
        TWertObjekt* W = Wert(L, 120 * i, 200, "W" + k, "MIN(MAX(X" + k + ";1);500)");
        TWertObjekt* G = Wert(L, 120 * i, 260, "G" + k, "SQRT(W" + k + " + ABS(COS(ZEIT / " + k + ")))");
        TVentilObjekt* Zu = Fluss(L, 120 * i - 20, 40, "Zu" + k, "G" + k + " * MAX(SIN(ZEIT * " + k + " / 7);0)",
                                  nullptr, S);
        TVentilObjekt* F = Fluss(L, 120 * i + 60, 100, "F" + k, "0,1 * W" + k + " * EXP(-0,01 * W" + k + ")", S,
                                 i < n ? X[static_cast<std::size_t>(i)] : nullptr);
        Pfeil(L, S, W);
        Pfeil(L, W, G);
        Pfeil(L, G, Zu);
        Pfeil(L, W, F);
    }
}

inline void BaueGemischt(tObjektListe& L, NumerikSettings& Numerik, int n, bool Euler, double Ende = 100)
{
    using namespace detail;
    Numerik = NumerikSettings{Euler, Startzeit, Ende, Dt};
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        const std::string Z = std::to_string(zwilling::Ziel(i));
        const int y = 200 * i;
        TZustandObjekt* S = Bestand(L, 200, y, "L" + k, std::to_string(zwilling::Anfang(i)));
        TWertObjekt* Alt = Wert(L, 100, y + 80, "Alt" + k, "ALTERWERT(L" + k + ";5;50)");
        TWertObjekt* Nachfrage = Wert(L, 300, y + 80, "Nachfrage" + k, "Tabelle(L" + k + ")");
        Nachfrage->IstTabelle = true;
        Nachfrage->TabXMin = zwilling::TabelleX[0];
        Nachfrage->TabXMax = zwilling::TabelleX[zwilling::TabellenPunkte - 1];
        Nachfrage->TabYMin = 0;
        Nachfrage->TabYMax = 10;
        for (int p = 0; p < zwilling::TabellenPunkte; ++p)
            Nachfrage->Tabelle.push_back(TPunkt{zwilling::TabelleX[p], zwilling::TabelleY[p]});
        TVentilObjekt* Bestellung = Fluss(L, 100, y, "Bestellung" + k,
                                          "WENN(Alt" + k + "<" + Z + ";0,25 * (" + Z + " - Alt" + k + ") + 1;1)",
                                          nullptr, S);
        TVentilObjekt* Verkauf =
            Fluss(L, 300, y, "Verkauf" + k, "Nachfrage" + k + " * WENN(L" + k + ">10;1;0,2)", S, nullptr);
        Pfeil(L, S, Alt);
        Pfeil(L, S, Nachfrage);
        Pfeil(L, Alt, Bestellung);
        Pfeil(L, Nachfrage, Verkauf);
        Pfeil(L, S, Verkauf);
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

} // namespace vorlenz::benchmodelle
