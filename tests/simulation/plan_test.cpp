// A plan run by states of its own: a run continued to a later end gives the bits of one longer
// run, a parameter or start value set by slot gives the bits of the model with that value, seeded
// random numbers repeat, and states of one plan in several threads give what they give one after
// another. Every pass strategy (groups, one program, object by object), both methods.

#include "TestModell.h"

#include "simulation/Laufzustand.h"
#include "simulation/Plan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vorlenz::testing {
namespace {

enum class TWeg { Gruppen, Programm, Einzeln };

struct TFall {
    TWeg Weg;
    bool Euler;
};

std::vector<TFall> AlleFaelle()
{
    std::vector<TFall> F;
    for (TWeg W : {TWeg::Gruppen, TWeg::Programm, TWeg::Einzeln})
        for (bool Euler : {true, false})
            F.push_back({W, Euler});
    return F;
}

std::string Name(const TFall& F)
{
    const char* W = F.Weg == TWeg::Gruppen ? "Gruppen" : F.Weg == TWeg::Programm ? "Programm" : "Einzeln";
    return std::string(W) + (F.Euler ? "/Euler" : "/RungeKutta");
}

// Populations that grow and meet a shared limit: every equation one operation, so the pass runs
// in groups; Programm adds an equation of two operations and a delay, which keep it one program.
struct TPopulationen {
    TTestModell M;
    TWertObjekt* Rate = nullptr;
    std::vector<TZustandObjekt*> Bestaende;
    std::vector<TWertObjekt*> Dichten;
    std::vector<const TSimuObjekt*> Spalten;

    TPopulationen(TWeg Weg, double K, int n = 6)
    {
        M.Simulator.GanzerDurchgang = Weg != TWeg::Einzeln;
        Rate = M.Wert("Rate", std::to_string(K).c_str());
        TWertObjekt* Grenze = M.Wert("Grenze", "0.002");
        for (int i = 1; i <= n; ++i) {
            const std::string s = std::to_string(i);
            TZustandObjekt* B = M.Bestand("B" + s, std::to_string(10 * i));
            TWertObjekt* Dichte = M.Wert("D" + s, "B" + s + " * Grenze");
            TVentilObjekt* Zu = M.Ventil("Zu" + s, "B" + s + " * Rate", nullptr, B);
            TVentilObjekt* Ab = M.Ventil("Ab" + s, "B" + s + " * D" + s, B, nullptr);
            M.Pfeil(Grenze, Dichte);
            M.Pfeil(B, Dichte);
            M.Pfeil(B, Zu);
            M.Pfeil(Rate, Zu);
            M.Pfeil(B, Ab);
            M.Pfeil(Dichte, Ab);
            Bestaende.push_back(B);
            Dichten.push_back(Dichte);
            Spalten.push_back(B);
            Spalten.push_back(Zu);
        }
        if (Weg != TWeg::Gruppen) {
            TWertObjekt* Spaet = M.Wert("Spaet", "ALTERWERT(B1;3;1) / 2 + B2");
            M.Pfeil(Bestaende[0], Spaet);
            M.Pfeil(Bestaende[1], Spaet);
            Spalten.push_back(Spaet);
        }
        M.Fenster.Spalten = Spalten;
    }
};

std::vector<std::vector<std::uint64_t>> Bits(const TAufzeichnung& F)
{
    std::vector<std::vector<std::uint64_t>> z;
    for (std::size_t k = 0; k < F.Zeilen.size(); ++k) {
        std::vector<std::uint64_t> Zeile{std::bit_cast<std::uint64_t>(F.Zeiten[k])};
        for (double w : F.Zeilen[k])
            Zeile.push_back(std::bit_cast<std::uint64_t>(w));
        z.push_back(Zeile);
    }
    return z;
}

class PlanFall : public ::testing::TestWithParam<TFall> {};

TEST_P(PlanFall, ContinuedRunGivesTheRowsOfOneLongerRun)
{
    const TFall F = GetParam();
    TPopulationen Ganz(F.Weg, 0.03);
    Ganz.M.Zeiten(0, 100, 0.5, F.Euler);
    ASSERT_TRUE(Ganz.M.Simulator.Simuliere());

    TPopulationen Teil(F.Weg, 0.03);
    Teil.M.Zeiten(0, 50, 0.5, F.Euler);
    Teil.M.Simulator.NachDemLauf = TLaufEnde::Behalten;
    ASSERT_TRUE(Teil.M.Simulator.Simuliere());
    EXPECT_EQ(Teil.M.Fenster.Zeilen.size(), 101u);
    ASSERT_TRUE(Teil.M.Simulator.Weiterrechne(80));
    ASSERT_TRUE(Teil.M.Simulator.Weiterrechne(100));
    EXPECT_EQ(Teil.M.Fenster.InitAufrufe, 1);
    EXPECT_EQ(Bits(Teil.M.Fenster), Bits(Ganz.M.Fenster));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Teil.M.Fenster.Maximum), std::bit_cast<std::uint64_t>(Ganz.M.Fenster.Maximum));
    for (std::size_t i = 0; i < Ganz.Bestaende.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Teil.Bestaende[i]->Wert), std::bit_cast<std::uint64_t>(Ganz.Bestaende[i]->Wert));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Teil.Bestaende[i]->VorigerWert),
                  std::bit_cast<std::uint64_t>(Ganz.Bestaende[i]->VorigerWert));
    }
    EXPECT_TRUE(Teil.M.Meldungen.Texts().empty());

    // An end before the last time point changes nothing; without a kept run there is nothing to
    // continue.
    const std::size_t Zeilen = Teil.M.Fenster.Zeilen.size();
    EXPECT_FALSE(Teil.M.Simulator.Weiterrechne(99));
    EXPECT_EQ(Teil.M.Fenster.Zeilen.size(), Zeilen);
    EXPECT_FALSE(Ganz.M.Simulator.Weiterrechne(120));
}

TEST_P(PlanFall, ParameterAndStartValueSetBySlotGiveTheBitsOfTheEditedModel)
{
    const TFall F = GetParam();
    TPopulationen Geaendert(F.Weg, 0.045);
    Geaendert.Bestaende[2]->Gleichung = "17.25";
    Geaendert.M.Zeiten(0, 40, 0.25, F.Euler);
    ASSERT_TRUE(Geaendert.M.Simulator.Simuliere());

    TPopulationen Basis(F.Weg, 0.03);
    Basis.M.Zeiten(0, 40, 0.25, F.Euler);
    auto Plan = TPlan::Erstelle(Basis.M.Liste, Basis.M.Parser, Basis.M.Numerik, Basis.M.Meldungen, TRatenweg::Direkt,
                                F.Weg == TWeg::Einzeln ? TDurchgangsweg::Einzeln : TDurchgangsweg::Schnell);
    ASSERT_TRUE(Plan);
    TLaufzustand Z(*Plan, Basis.M.Parser, Basis.M.Meldungen);
    const std::size_t Rate = Plan->Slot(*Basis.Rate);
    const std::size_t B3 = Plan->Slot(*Basis.Bestaende[2]);
    ASSERT_TRUE(Plan->IstParameter(Rate));
    EXPECT_FALSE(Plan->IstParameter(B3));
    EXPECT_FALSE(Z.SetzeParameter(B3, 1.0));
    EXPECT_FALSE(Z.SetzeStartwert(Rate, 1.0));
    EXPECT_FALSE(Z.SetzeParameter(Rate, std::numeric_limits<double>::infinity()));
    ASSERT_TRUE(Z.SetzeParameter(Rate, 0.045));
    ASSERT_TRUE(Z.SetzeStartwert(B3, 17.25));
    ASSERT_TRUE(Z.Rechne({}));
    EXPECT_FALSE(Z.SetzeParameter(Rate, 0.03)); // after the first step
    for (std::size_t i = 0; i < Basis.Bestaende.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Z.Wert(Plan->Slot(*Basis.Bestaende[i]))),
                  std::bit_cast<std::uint64_t>(Geaendert.Bestaende[i]->Wert))
            << i;
    // A state of its own leaves the objects alone unless it evaluates on them.
    if (F.Weg != TWeg::Einzeln) {
        EXPECT_EQ(Basis.Bestaende[2]->Wert, 30.0);
    }
}

// A window asking for every fourth time point receives exactly those rows of a window that takes
// them all, with either beside it or alone.
TEST_P(PlanFall, SparseWindowReceivesEveryKthRow)
{
    struct TJedeVierte : TAufzeichnung {
        std::int64_t Abstand() const override { return 4; }
    };
    const TFall F = GetParam();
    TPopulationen Alle(F.Weg, 0.03);
    Alle.M.Zeiten(0, 10, 0.25, F.Euler);
    ASSERT_TRUE(Alle.M.Simulator.Simuliere());
    for (bool Allein : {true, false}) {
        TPopulationen Teil(F.Weg, 0.03);
        Teil.M.Zeiten(0, 10, 0.25, F.Euler);
        if (Allein)
            Teil.M.Ausgabe.Abmelden(Teil.M.Fenster);
        TJedeVierte Vierte;
        Vierte.Spalten = Teil.Spalten;
        Teil.M.Ausgabe.Anmelden(Vierte);
        ASSERT_TRUE(Teil.M.Simulator.Simuliere());
        const auto Voll = Bits(Alle.M.Fenster);
        const auto Duenn = Bits(Vierte);
        ASSERT_EQ(Duenn.size(), (Voll.size() + 3) / 4);
        for (std::size_t k = 0; k < Duenn.size(); ++k)
            EXPECT_EQ(Duenn[k], Voll[4 * k]) << k;
    }
}

// A window that keeps only the last step receives the row a window of every step received last,
// when the run goes through and when an error stops it; beside the groups' one-operation
// equations, random numbers drawn in the pass and a delayed value (whose history a run without
// windows of every step takes from the step's start).
TEST_P(PlanFall, LastStepWindowReceivesTheLastCompletedRow)
{
    struct TNurLetzter : TAufzeichnung {
        bool NurLetzterSchritt() const override { return true; }
    };
    const TFall F = GetParam();
    for (const char* Nenner : {"ZEIT + 1", "ZEIT - 6"}) {
        SCOPED_TRACE(Nenner);
        const auto Baue = [&](TPopulationen& P) {
            P.M.Zeiten(0, 10, 0.25, F.Euler);
            P.M.Simulator.Saat = 7;
            TWertObjekt* Y = P.M.Wert("Y", Nenner);
            TWertObjekt* X = P.M.Wert("X", "1 / Y");
            P.M.Pfeil(Y, X);
            P.Spalten.push_back(X);
            if (F.Weg != TWeg::Gruppen) {
                P.Spalten.push_back(P.M.Ventil("Rauschen", "ZUFALL(0.01)", nullptr, P.Bestaende[0]));
                TWertObjekt* Verzoegert = P.M.Wert("Verzoegert", "ALTERWERT(D1; 1; 0)");
                P.M.Pfeil(P.Dichten[0], Verzoegert);
                P.Spalten.push_back(Verzoegert);
            }
            P.M.Fenster.Spalten = P.Spalten;
        };
        TPopulationen Alle(F.Weg, 0.03);
        Baue(Alle);
        const bool Durch = Alle.M.Simulator.Simuliere();
        EXPECT_EQ(Durch, Nenner[5] == '+');
        ASSERT_FALSE(Alle.M.Fenster.Zeilen.empty());

        TPopulationen Letzter(F.Weg, 0.03);
        Baue(Letzter);
        Letzter.M.Ausgabe.Abmelden(Letzter.M.Fenster);
        TNurLetzter N;
        N.Spalten = Letzter.Spalten;
        Letzter.M.Ausgabe.Anmelden(N);
        EXPECT_EQ(Letzter.M.Simulator.Simuliere(), Durch);
        ASSERT_EQ(N.Zeilen.size(), 1u);
        EXPECT_EQ(Bits(N)[0], Bits(Alle.M.Fenster).back());
        EXPECT_EQ(Letzter.M.Meldungen.Texts(), Alle.M.Meldungen.Texts());
        // The objects are left as the stop left them.
        for (std::size_t i = 0; i < Alle.Spalten.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(Letzter.Spalten[i]->Wert),
                      std::bit_cast<std::uint64_t>(Alle.Spalten[i]->Wert))
                << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Plan, PlanFall, ::testing::ValuesIn(AlleFaelle()),
                         [](const ::testing::TestParamInfo<TFall>& I) {
                             std::string n = Name(I.param);
                             for (char& c : n)
                                 if (c == '/')
                                     c = '_';
                             return n;
                         });

// States of one plan in four threads, each with its own parser, random numbers and parameter,
// give the bits each gives alone; a plan whose runs work on the objects takes turns and still
// does.
TEST(Plan, StatesInSeveralThreadsGiveTheirOwnResults)
{
    for (int Variante = 0; Variante < 3; ++Variante) {
        // In groups; one program drawing random numbers; one program with a delay.
        const TWeg Weg = Variante == 2 ? TWeg::Programm : TWeg::Gruppen;
        TPopulationen Basis(Weg, 0.03, 40);
        if (Variante == 1) {
            ASSERT_TRUE(Basis.M.Ventil("Rauschen", "ZUFALL(0.01)", nullptr, Basis.Bestaende[0]));
        }
        Basis.M.Zeiten(0, 200, 0.5, Variante != 1);
        auto Plan = TPlan::Erstelle(Basis.M.Liste, Basis.M.Parser, Basis.M.Numerik, Basis.M.Meldungen);
        ASSERT_TRUE(Plan);
        EXPECT_EQ(Plan->Nebenlaeufig(), Variante != 2);
        const std::size_t Rate = Plan->Slot(*Basis.Rate);

        constexpr int n = 4;
        struct TFaden {
            platform::testing::ScriptedMessages Meldungen;
            platform::RandomSource Zufall{0};
            std::unique_ptr<TParser> Parser = std::make_unique<TParser>(Meldungen, Zufall);
            std::vector<std::uint64_t> Ergebnis;
            bool Durch = false;
        };
        const auto Laufe = [&](TFaden& T, int k) {
            TLaufzustand Z(*Plan, *T.Parser, T.Meldungen);
            Z.SetzeSaat(static_cast<std::uint64_t>(k + 1));
            Z.SetzeParameter(Rate, 0.01 * (k + 1));
            T.Durch = Z.Rechne({});
            for (std::size_t s = 0; s < Plan->AnzahlSlots(); ++s)
                T.Ergebnis.push_back(std::bit_cast<std::uint64_t>(Z.Wert(s)));
        };
        std::vector<TFaden> Allein(n), Zugleich(n);
        for (int k = 0; k < n; ++k)
            Laufe(Allein[k], k);
        std::vector<std::thread> Faeden;
        for (int k = 0; k < n; ++k)
            Faeden.emplace_back([&, k] { Laufe(Zugleich[k], k); });
        for (std::thread& t : Faeden)
            t.join();
        for (int k = 0; k < n; ++k) {
            EXPECT_TRUE(Allein[k].Durch);
            EXPECT_TRUE(Zugleich[k].Durch);
            EXPECT_TRUE(Zugleich[k].Ergebnis == Allein[k].Ergebnis) << "variant " << Variante << ", state " << k;
            if (k > 0) {
                EXPECT_NE(Allein[k].Ergebnis, Allein[0].Ergebnis);
            }
        }
    }
}

TEST(Plan, SeededRunsRepeatTheirRandomNumbers)
{
    const auto Lauf = [](std::uint64_t Saat) {
        TTestModell M;
        TZustandObjekt* B = M.Bestand("B", "0");
        TVentilObjekt* Zu = M.Ventil("Zu", "ZUFALL(1)", nullptr, B);
        M.Beobachte({B, Zu});
        M.Zeiten(0, 20, 1, true);
        M.Simulator.Saat = Saat;
        EXPECT_TRUE(M.Simulator.Simuliere());
        return Bits(M.Fenster);
    };
    EXPECT_EQ(Lauf(7), Lauf(7));
    EXPECT_NE(Lauf(7), Lauf(8));
}

} // namespace
} // namespace vorlenz::testing
