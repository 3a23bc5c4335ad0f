// Delays known before the run let the history go of what no delay can reach any more: the run
// computes the same bits as with a delay the run cannot know beforehand, which keeps every step,
// and holds only a window of the history.

#include "TestModell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vorlenz::testing {
namespace {

// Records, besides the values, how many entries the watched history holds.
class THistorienfenster : public TAufzeichnung {
public:
    const tRRListe* Historie = nullptr;
    std::size_t MeistGehalten = 0;
    void HoleWerte(double zeit) override
    {
        TAufzeichnung::HoleWerte(zeit);
        MeistGehalten = std::max(MeistGehalten, Historie->Gehalten());
    }
};

struct TFall {
    const char* Name;
    // Equations of Y and W, with D standing for each delay.
    const char* Y;
    const char* W;
    double Start, Ende, Dt;
    bool Fertig = true;
};

struct TErgebnis {
    bool Fertig = false;
    std::vector<std::string> Meldungen;
    std::vector<std::vector<std::uint64_t>> Zeilen;
    std::size_t MeistGehalten = 0;
};

std::string Setze(std::string Text, const std::string& Fuer)
{
    for (std::size_t p; (p = Text.find('D')) != std::string::npos;) {
        if (Fuer.empty()) {
            Text.erase(p, 1);
            continue;
        }
        const std::size_t Ende = Text.find(';', p);
        Text.replace(p, 1, Fuer + "(");
        Text.insert(Ende + Fuer.size(), ")");
    }
    return Text;
}

// Unbekannt: every delay as an expression, which the run cannot know beforehand.
TErgebnis Laufe(const TFall& F, bool Euler, bool Unbekannt)
{
    TTestModell M;
    THistorienfenster Fenster;
    M.Ausgabe.Abmelden(M.Fenster);
    M.Ausgabe.Anmelden(Fenster);
    const std::string Art = Unbekannt ? "0*ZEIT+" : "";
    TWertObjekt* K = M.Wert("K", "3");
    TWertObjekt* X = M.Wert("X", "ZEIT*ZEIT/100 + SIN(ZEIT)");
    TWertObjekt* Y = M.Wert("Y", Setze(F.Y, Art));
    TWertObjekt* W = M.Wert("W", Setze(F.W, Art));
    TZustandObjekt* S = M.Bestand("S", "1");
    TVentilObjekt* Z = M.Ventil("Z", "Y/10 - S/20 + W/100", nullptr, S);
    for (TSimuObjekt* Q : {static_cast<TSimuObjekt*>(K), static_cast<TSimuObjekt*>(X)}) {
        M.Pfeil(Q, Y);
        M.Pfeil(Q, W);
    }
    M.Pfeil(S, W);
    M.Pfeil(S, Y);
    M.Pfeil(Y, W);
    for (TSimuObjekt* Q : {static_cast<TSimuObjekt*>(Y), static_cast<TSimuObjekt*>(W), static_cast<TSimuObjekt*>(S)})
        M.Pfeil(Q, Z);
    Fenster.Spalten = {X, Y, W, S, Z};
    Fenster.Historie = &X->Historie;
    M.Zeiten(F.Start, F.Ende, F.Dt, Euler);

    TErgebnis E;
    E.Fertig = M.Simulator.Simuliere();
    E.Meldungen = M.Meldungen.Texts();
    for (const auto& Zeile : Fenster.Zeilen) {
        E.Zeilen.emplace_back();
        for (double w : Zeile)
            E.Zeilen.back().push_back(std::bit_cast<std::uint64_t>(w));
    }
    E.MeistGehalten = Fenster.MeistGehalten;
    return E;
}

TEST(Historie, KnownDelaysKeepAWindowAndComputeTheSameBits)
{
    const TFall Faelle[] = {
        {"a number", "ALTERWERT(X;D2,5;0)", "X", 0, 3000, 0.1},
        {"a parameter", "ALTERWERT(X;DK;1)", "ALTERWERT(X;D1;2)", 0, 3000, 0.1},
        {"a delay that is no multiple of DT, from a negative start", "ALTERWERT(X;D1;0)", "ALTERWERT(X;D0,7;5)",
         -50, 1950, 0.3},
        {"the longer delay only in a branch taken now and then",
         "WENN(SIN(ZEIT) > 0,9; ALTERWERT(X;D40;0); ALTERWERT(X;D0,2;0))", "X", 0, 3000, 0.1},
        {"several histories of different reach", "ALTERWERT(X;D30;0) + ALTERWERT(S;D0,5;1)",
         "ALTERWERT(Y;D3;2) - ALTERWERT(X;D0,1;0)", 0, 3000, 0.1},
        {"a delay shorter than DT fails at the first step", "ALTERWERT(X;D0,05;0)", "X", 0, 10, 0.1, false},
    };
    for (const TFall& F : Faelle) {
        for (bool Euler : {true, false}) {
            SCOPED_TRACE(std::string(F.Name) + (Euler ? " (Euler-Cauchy)" : " (Runge-Kutta)"));
            const TErgebnis Bekannt = Laufe(F, Euler, false);
            const TErgebnis Unbekannt = Laufe(F, Euler, true);
            EXPECT_EQ(Bekannt.Fertig, F.Fertig);
            EXPECT_EQ(Unbekannt.Fertig, F.Fertig);
            EXPECT_EQ(Bekannt.Meldungen, Unbekannt.Meldungen);
            EXPECT_EQ(Bekannt.Zeilen, Unbekannt.Zeilen);
            if (!F.Fertig)
                continue;
            // Every step kept without a known delay; with one, a window of the longest delay's
            // steps, rounded up to a power of two.
            EXPECT_EQ(Unbekannt.MeistGehalten, Unbekannt.Zeilen.size());
            EXPECT_LT(Bekannt.MeistGehalten, 4096u + 500u);
        }
    }
}

} // namespace
} // namespace vorlenz::testing
