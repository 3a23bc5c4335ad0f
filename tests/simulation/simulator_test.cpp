/*
 * Tests the simulator's run on small models built with TTestModell. Each test adds stocks
 * (Bestand), flows (Ventil), values (Wert) and arrows (Pfeil), sets the times with Zeiten, calls
 * Simulator.Simuliere, and then inspects the recording window Fenster and the captured dialogs in
 * Meldungen. Successful runs cover Euler and Runge-Kutta steps, time advancing by repeated
 * addition, the extremes handed to ExitWerte, progress callbacks and stop requests. Failing runs
 * check which single message appears and whether the windows were initialised. Ordering tests
 * check value chains and cycles, and rate tests compare direct rates with compiled rate texts bit
 * for bit.
 */
#include "tests/simulation/TestModell.h"

#include "simulation/Ordnung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace vorlenz;
using namespace vorlenz::testing;
using platform::TModalResult;
using platform::TMsgDlgType;

namespace {

// Stock Bestand, start 100, one outflow Abfluss = Bestand * 0,1.
struct Abbau : TTestModell {
    TZustandObjekt* B = Bestand("Bestand", "100");
    // The third argument is the stock a flow drains and the fourth the stock it fills; nullptr
    // leaves that side open, so Abfluss only drains Bestand.
    TVentilObjekt* A = Ventil("Abfluss", "Bestand * 0,1", B, nullptr);
    Abbau()
    {
        // The arrow makes Bestand an input of the flow's equation.
        Pfeil(B, A);
        // Watched objects become the window's columns in this order: Spalte(0) is Bestand,
        // Spalte(1) is Abfluss.
        Beobachte({B, A});
        // Start 0, end 3, dt 1, Euler: four time points, 0 to 3.
        Zeiten(0, 3, 1, true);
    }
};

// Returns the raw 64-bit pattern of a double as decimal text, so tests can demand bit-identical
// values where EXPECT_DOUBLE_EQ would accept a few ULPs of difference.
std::string Bits(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return std::to_string(u);
}

TEST(Simulator, EulerCauchyTakesOneStepPerTimePoint)
{
    Abbau M;
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(M.Fenster.Zeitpunkte, 4);
    EXPECT_EQ(M.Fenster.Zeiten, (std::vector<double>{0, 1, 2, 3}));
    const auto b = M.Fenster.Spalte(0);
    ASSERT_EQ(b.size(), 4u);
    // Each Euler step multiplies by 1 - 0.1 * dt = 0.9: 100, 90, 81, 72.9; the flow at t = 3 is
    // 0.1 * 72.9 = 7.29.
    EXPECT_DOUBLE_EQ(b[0], 100);
    EXPECT_DOUBLE_EQ(b[1], 90);
    EXPECT_DOUBLE_EQ(b[2], 81);
    EXPECT_DOUBLE_EQ(b[3], 72.9);
    EXPECT_DOUBLE_EQ(M.Fenster.Spalte(1)[3], 7.29);
    EXPECT_TRUE(M.Fenster.Beendet);
    // The minimum is 0 although every value is positive: the range handed to ExitWerte includes
    // zero, as the cases in ExtremesPassedToExitWerte also show.
    EXPECT_EQ(M.Fenster.Minimum, 0);
    EXPECT_EQ(M.Fenster.Maximum, 100);
    EXPECT_TRUE(M.Meldungen.Shown.empty());
    // After the run: the stock holds its value for the time after the last step, ZEIT that time.
    EXPECT_DOUBLE_EQ(M.B->Wert, 72.9 * 0.9);
    EXPECT_EQ(M.Parser.Zeit->Wert, 4);
}

TEST(Simulator, RungeKuttaShrinksByTheFourthOrderFactor)
{
    Abbau M;
    M.Numerik.Euler = false;
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(M.Fenster.Zeiten, (std::vector<double>{0, 1, 2, 3}));
    const auto b = M.Fenster.Spalte(0);
    ASSERT_EQ(b.size(), 4u);
    // For dB/dt = -0.1 * B and dt = 1 a fourth-order step multiplies by 1 - 0.1 + 0.005 -
    // 0.000166667 + 0.0000041667 = 0.9048375.
    EXPECT_DOUBLE_EQ(b[1], 90.48375);
    for (std::size_t i = 0; i < b.size(); ++i)
        EXPECT_NEAR(b[i], 100 * std::pow(0.9048375, static_cast<double>(i)), 1e-9) << i;
    // The flow shows the value of the step's first evaluation pass, not of a later stage.
    EXPECT_DOUBLE_EQ(M.Fenster.Spalte(1)[1], 9.048375);
}

TEST(Simulator, TimeAdvancesByRepeatedAddition)
{
    Abbau M;
    M.Zeiten(0, 100, 0.3, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    // 100 / 0.3 gives 333 steps plus the start point, 334 time points.
    EXPECT_EQ(M.Fenster.Zeitpunkte, 334);
    ASSERT_EQ(M.Fenster.Zeiten.size(), 334u);
    double t = 0;
    for (int i = 0; i < 333; ++i)
        t = t + 0.3;
    // The last time equals 0.3 added 333 times to 0, bit for bit, and differs from the product 333
    // * 0.3, so the loop accumulates dt rather than multiplying.
    EXPECT_EQ(Bits(M.Fenster.Zeiten.back()), Bits(t));
    EXPECT_NE(M.Fenster.Zeiten.back(), 333 * 0.3);
}

TEST(Simulator, EndBeforeStartMakesNoStep)
{
    Abbau M;
    M.Zeiten(10, 0, 1, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    // (0 - 10) / 1 + 1 = -9: the count is passed on unchecked, no step is taken, yet ExitWerte
    // still arrives with the all-zero default range 0 to 10.
    EXPECT_EQ(M.Fenster.Zeitpunkte, -9);
    EXPECT_TRUE(M.Fenster.Zeiten.empty());
    EXPECT_TRUE(M.Fenster.Beendet);
    EXPECT_EQ(M.Fenster.Minimum, 0);
    EXPECT_EQ(M.Fenster.Maximum, 10);
}

TEST(Simulator, ExtremesPassedToExitWerte)
{
    struct Fall {
        const char* A;
        const char* B;
        double Min, Max;
    };
    // Columns A, B, expected minimum, maximum. Negative numbers are written as 0-x. Zero always
    // lies in the range, an all-zero model gives 0 to 10, and magnitudes of 1E12 are clipped to
    // 1E10. In the last case A is -3 for ZEIT 0 and 1 and 4 afterwards, while B runs 0 to 3.
    const Fall Faelle[] = {
        {"0-3", "5", -3, 5},
        {"2", "5", 0, 5},
        {"0", "0", 0, 10},
        {"1E12", "1", 0, 1e10},
        {"0-1E12", "1", -1e10, 1},
        {"WENN(ZEIT<2;0-3;4)", "ZEIT", -3, 4},
    };
    for (bool Euler : {true, false}) {
        for (const Fall& f : Faelle) {
            TTestModell M;
            M.Wert("A", f.A);
            M.Wert("B", f.B);
            M.Zeiten(0, 3, 1, Euler);
            ASSERT_TRUE(M.Simulator.Simuliere()) << f.A;
            EXPECT_EQ(M.Fenster.Minimum, f.Min) << f.A << Euler;
            EXPECT_EQ(M.Fenster.Maximum, f.Max) << f.A << Euler;
        }
        // Stocks count with the values they hold at each time point: -2, -1, 0, 1, not the last 2.
        TTestModell M;
        TZustandObjekt* S = M.Bestand("S", "0-2");
        // 0,5 is one half in the decimal-comma syntax; both inflows together add 1 per step.
        M.Ventil("F", "0,5", nullptr, S);
        M.Ventil("G", "0,5", nullptr, S);
        M.Zeiten(0, 3, 1, Euler);
        ASSERT_TRUE(M.Simulator.Simuliere());
        EXPECT_EQ(M.Fenster.Minimum, -2) << Euler;
        EXPECT_EQ(M.Fenster.Maximum, 1) << Euler;
    }
}

TEST(Simulator, ValueSeesTheFlowOfThePreviousPass)
{
    TTestModell M;
    TZustandObjekt* S = M.Bestand("S", "0");
    TVentilObjekt* F = M.Ventil("F", "ZEIT + 1", nullptr, S);
    TWertObjekt* V = M.Wert("V", "F");
    M.Pfeil(F, V);
    M.Beobachte({V, F, S});
    M.Zeiten(0, 2, 1, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    // V lags F by one pass: at t = 0 it still reads 0, then 1 and 2. S sums the flows: 0, 0 + 1, 1
    // + 2 = 3.
    EXPECT_EQ(M.Fenster.Spalte(0), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(M.Fenster.Spalte(1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(M.Fenster.Spalte(2), (std::vector<double>{0, 1, 3}));
}

TEST(Simulator, OutputWindowsAreCalledInCreationOrder)
{
    Abbau M;
    std::vector<std::string> Log;
    TAufzeichnung Zweites;
    M.Fenster.Protokoll = Zweites.Protokoll = &Log;
    M.Fenster.Kennung = "1";
    Zweites.Kennung = "2";
    // A second window registered after Fenster; every phase calls the windows in registration
    // order.
    M.Ausgabe.Anmelden(Zweites);
    M.Zeiten(0, 1, 1, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    // Two time points give two Hole calls per window, between one Init and one Exit each.
    EXPECT_EQ(Log, (std::vector<std::string>{"1:Init", "2:Init", "1:Hole", "2:Hole", "1:Hole", "2:Hole",
                                             "1:Exit", "2:Exit"}));
    M.Ausgabe.Abmelden(M.Fenster);
    Log.clear();
    ASSERT_TRUE(M.Simulator.Simuliere());
    EXPECT_EQ(Log.front(), "2:Init");
    // After Fenster is unregistered only the second window is called: Init, two Hole, Exit.
    EXPECT_EQ(Log.size(), 4u);
}

TEST(Simulator, ProgressIsTheRoundedPercentageCappedAt100)
{
    struct Fall {
        double Ende;
        std::vector<int> Prozente;
    };
    // With end 3 there is one report per step: 1/3 -> 33, 2/3 -> 67, 3/3 -> 100. With end 0 the
    // single report is 100.
    const Fall Faelle[] = {
        {3, {33, 67, 100}},
        {8, {12, 25, 38, 50, 62, 75, 88, 100}}, // 12,5 -> 12 and 62,5 -> 62: halves to even
        {0, {100}},
    };
    for (const Fall& f : Faelle) {
        Abbau M;
        M.Zeiten(0, f.Ende, 1, true);
        std::vector<int> Gesehen;
        ASSERT_TRUE(M.Simulator.Simuliere([&](int p) { Gesehen.push_back(p); }));
        EXPECT_EQ(Gesehen, f.Prozente) << f.Ende;
    }
}

// ---- checks and messages ---------------------------------------------------------------------

TEST(Simulator, ChecksBeforeTheRun)
{
    {
        TTestModell M;
        // An empty list stops at the first check with an information dialog and only an OK button.
        EXPECT_FALSE(M.Simulator.Simuliere());
        ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
        EXPECT_EQ(M.Meldungen.Shown[0].Text, "Kein Modell vorhanden?");
        EXPECT_EQ(M.Meldungen.Shown[0].Type, TMsgDlgType::mtInformation);
        EXPECT_EQ(M.Meldungen.Shown[0].Buttons, platform::mbOK);
    }
    {
        Abbau M;
        // An undefined object makes the model incomplete; its name appears at the end of the
        // message, as Größe.
        M.Wert("Gr\xF6\xDF" "e", "1")->Definiert = false;
        EXPECT_FALSE(M.Simulator.Simuliere());
        ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
        EXPECT_EQ(M.Meldungen.Shown[0].Text,
                  "Simulation kann nicht gestartet werden!\f\rDas Modell ist nicht vollständig! : Größe");
        EXPECT_EQ(M.Meldungen.Shown[0].Type, TMsgDlgType::mtInformation);
        // The check fails before any window receives Init.
        EXPECT_EQ(M.Fenster.InitAufrufe, 0);
    }
}

TEST(Simulator, CompileErrorsNameTheObject)
{
    Abbau M;
    // "1 +" does not compile; the error message names the object.
    M.Wert("Kaputt", "1 +");
    EXPECT_FALSE(M.Simulator.Simuliere());
    ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
    EXPECT_EQ(M.Meldungen.Shown[0].Text,
              "Fataler Fehler beim Übersetzen der Eingabe im Objekt Kaputt.\r\n\r\n Überprüfen Sie Ihr Modell!");
    EXPECT_EQ(M.Meldungen.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(M.Fenster.InitAufrufe, 0);
}

TEST(Simulator, RateTextOfAFlowNamedLikeAFunctionDoesNotCompile)
{
    TTestModell M;
    TZustandObjekt* S = M.Bestand("S", "1");
    // The stock's rate text contains the flow name SIN, which the parser reads as a function and
    // then expects "("; both integrators fail the same way. The test reuses M, so messages are
    // cleared before each run.
    M.Ventil("SIN", "1", nullptr, S);
    for (bool Euler : {true, false}) {
        M.Meldungen.Shown.clear();
        M.Numerik.Euler = Euler;
        EXPECT_FALSE(M.Simulator.Simuliere());
        ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
        EXPECT_EQ(M.Meldungen.Shown[0].Text, "Fataler Fehler! \n\r\"(\" erwartet!");
    }
}

TEST(Simulator, RateTexts)
{
    TTestModell M;
    TZustandObjekt* B = M.Bestand("Bestand", "1");
    M.Ventil("Zufluss", "1", nullptr, B);
    M.Ventil("Abfluss", "1", B, nullptr);
    // With true the text is the Euler update, stock + dt * (inflows + 0 - outflows); with false it
    // is only the change. A stock without flows gets "0" as its change.
    EXPECT_EQ(RatenText(*B, true), "Bestand + dt * (Zufluss + 0 - Abfluss )");
    EXPECT_EQ(RatenText(*B, false), "Zufluss + 0 - Abfluss");
    TZustandObjekt* Leer = M.Bestand("Leer", "1");
    EXPECT_EQ(RatenText(*Leer, true), "Leer + dt * (0 )");
    EXPECT_EQ(RatenText(*Leer, false), "0");
}

TEST(Simulator, StartValueErrorIsReportedAndTheRunDoesNotStart)
{
    Abbau M;
    // LN of a negative number fails while the start values are computed, at time 0 and before
    // Init.
    M.B->Gleichung = "LN(0 - 1)";
    EXPECT_FALSE(M.Simulator.Simuliere());
    ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
    EXPECT_EQ(M.Meldungen.Shown[0].Text, "Zahl liegt außerhalb des erlaubten Bereichs!\n\rim Objekt Bestand bei Zeit = 0"
                                         "\n\r\n\rÜberprüfen Sie Ihr Modell.");
    EXPECT_EQ(M.Fenster.InitAufrufe, 0);
}

TEST(Simulator, StartValueSeesParameters)
{
    TTestModell M;
    TWertObjekt* P = M.Wert("P", "5");
    TZustandObjekt* S = M.Bestand("S", "P * 2");
    M.Pfeil(P, S);
    M.Beobachte({S});
    M.Zeiten(0, 0, 1, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    // The start value sees the parameter: 5 * 2 = 10. Start equals end, so there is one time
    // point.
    EXPECT_EQ(M.Fenster.Spalte(0), (std::vector<double>{10}));
}

TEST(Simulator, BadTimeSettingsEndTheRunWithAMessage)
{
    struct Fall {
        double Start, Ende, Dt;
        const char* Text;
    };
    // dt zero, negative or NaN is an interval error. Step counts of 1E13, 2147483647 (whose count
    // plus one exceeds int32), -1E13 and infinity are step-count errors.
    const Fall Faelle[] = {
        {0, 10, 0, SimulatorText::Zeitintervall},
        {0, 10, -1, SimulatorText::Zeitintervall},
        {0, 10, NAN, SimulatorText::Zeitintervall},
        {0, 1e10, 1e-3, SimulatorText::Schrittzahl},
        {0, 2147483647.0, 1, SimulatorText::Schrittzahl}, // n + 1 would not fit
        {1e10, 0, 1e-3, SimulatorText::Schrittzahl},
        {0, INFINITY, 1, SimulatorText::Schrittzahl},
    };
    for (const Fall& f : Faelle) {
        Abbau M;
        M.Zeiten(f.Start, f.Ende, f.Dt, true);
        EXPECT_FALSE(M.Simulator.Simuliere()) << f.Ende;
        ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
        EXPECT_EQ(M.Meldungen.Shown[0].Text, f.Text);
        EXPECT_EQ(M.Fenster.InitAufrufe, 0);
    }
}

// ---- evaluation errors and overflow ----------------------------------------------------------

TEST(Simulator, EvaluationErrorEndsTheRunAndEmptiesTheHistories)
{
    TTestModell M;
    TWertObjekt* X = M.Wert("X", "ZEIT");
    // ALTERWERT(X;2;7) is X from two steps back, and 7 while no such value exists.
    TWertObjekt* Y = M.Wert("Y", "ALTERWERT(X;2;7)");
    TWertObjekt* Z = M.Wert("Z", "1/(ZEIT-3)");
    M.Pfeil(X, Y);
    M.Beobachte({Y});
    M.Zeiten(0, 6, 1, true);
    // Z divides by zero at ZEIT 3, so the run fails after recording times 0 to 2 and never marks
    // the window finished.
    EXPECT_FALSE(M.Simulator.Simuliere());
    // The code's text, then where and when.
    ASSERT_EQ(M.Meldungen.Texts(), (std::vector<std::string>{"Division durch Null!\n\rim Objekt Z bei Zeit = 3\n\r\n\r"
                                                             "Überprüfen Sie Ihr Modell."}));
    EXPECT_EQ(M.Fenster.Zeiten, (std::vector<double>{0, 1, 2}));
    EXPECT_FALSE(M.Fenster.Beendet);
    EXPECT_TRUE(X->Historie.empty());
    EXPECT_FALSE(X->HistorieAktiv);

    // The next run starts with empty histories: Y is X's value of two steps ago.
    Z->Gleichung = "1";
    // A fresh record; the watched column is set again because Beobachte's setting went with the
    // old window.
    M.Fenster = TAufzeichnung{};
    M.Fenster.Spalten = {Y};
    ASSERT_TRUE(M.Simulator.Simuliere());
    // 7, 7, then X's values 0 to 4: nothing from the failed run remains in X's history.
    EXPECT_EQ(M.Fenster.Spalte(0), (std::vector<double>{7, 7, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(X->Historie.empty());
    EXPECT_FALSE(X->HistorieAktiv);
}

TEST(Simulator, NonFiniteValuesEndTheRunInOrder)
{
    const char* Gross = "1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E8"; // 1E308
    for (bool Euler : {true, false}) {
        // The rate overflows while every flow is finite.
        TTestModell M;
        TZustandObjekt* S = M.Bestand("S", Gross);
        // S starts at 1E308 and F = S flows into it, so S + dt * F is infinite although F is
        // finite.
        TVentilObjekt* F = M.Ventil("F", "S", nullptr, S);
        M.Pfeil(S, F);
        M.Zeiten(0, 5, 1, Euler);
        EXPECT_FALSE(M.Simulator.Simuliere());
        ASSERT_EQ(M.Meldungen.Shown.size(), 1u) << Euler;
        EXPECT_EQ(M.Meldungen.Shown[0].Type, TMsgDlgType::mtError);
        EXPECT_FALSE(M.Fenster.Beendet);
    }
    {
        TTestModell M;
        M.Wert("W", std::string(Gross) + "*10");
        M.Zeiten(0, 5, 1, true);
        EXPECT_FALSE(M.Simulator.Simuliere());
        ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
        // An infinite value fails on the first evaluation, after Init but before any time point is
        // recorded.
        EXPECT_EQ(M.Fenster.InitAufrufe, 1);
        EXPECT_TRUE(M.Fenster.Zeiten.empty());
    }
}

TEST(Simulator, RungeKuttaOverflowAsksWhetherToGoOn)
{
    // Every increment is 1E308; their weighted sum is too large for a double.
    for (TModalResult Antwort : {TModalResult::mrOk, TModalResult::mrCancel}) {
        TTestModell M;
        TZustandObjekt* S = M.Bestand("S", "0");
        M.Ventil("F", "1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E8", nullptr, S);
        M.Beobachte({S});
        // Two answers are queued, so the question can be asked more than once.
        M.Zeiten(0, 2, 1, false);
        M.Meldungen.Answer(Antwort);
        M.Meldungen.Answer(Antwort);
        const bool ok = M.Simulator.Simuliere();
        ASSERT_GE(M.Meldungen.Shown.size(), 1u);
        EXPECT_EQ(M.Meldungen.Shown[0].Text, SimulatorText::UeberlaufFrage);
        EXPECT_EQ(M.Meldungen.Shown[0].Type, TMsgDlgType::mtError);
        EXPECT_EQ(M.Meldungen.Shown[0].Buttons, platform::mbOKCancel);
        if (Antwort == TModalResult::mrOk) {
            EXPECT_TRUE(ok);
            // With OK the run ends normally, S stays 0 at every time point and three messages
            // appear in all.
            EXPECT_EQ(M.Fenster.Spalte(0), (std::vector<double>{0, 0, 0}));
            EXPECT_EQ(M.Meldungen.Shown.size(), 3u);
        } else {
            EXPECT_FALSE(ok);
            // With Cancel the run fails after the single question, and nothing is recorded.
            EXPECT_EQ(M.Meldungen.Shown.size(), 1u);
            EXPECT_TRUE(M.Fenster.Zeiten.empty());
            EXPECT_FALSE(M.Fenster.Beendet);
        }
    }
}

// ---- ordering ----------------------------------------------------------------------------------

// Values v1..vk, vi using v(i-1), added in reverse order.
void Kette(TTestModell& M, int k)
{
    // Index 0 stays unused. Creating vk first and v1 last lists each value before its input; since
    // vi = v(i-1) + 1 and v1 = 1, every vi holds i.
    std::vector<TWertObjekt*> v(static_cast<std::size_t>(k) + 1);
    for (int i = k; i >= 1; --i)
        v[i] = M.Wert("v" + std::to_string(i), i == 1 ? "1" : "v" + std::to_string(i - 1) + " + 1");
    for (int i = 2; i <= k; ++i)
        M.Pfeil(v[i - 1], v[i]);
}

TEST(Simulator, LongChainsRunAndAreOrderedByTheirInputs)
{
    for (int k : {32, 33, 200}) {
        TTestModell M;
        Kette(M, k);
        M.Zeiten(0, 1, 1, true);
        ASSERT_TRUE(M.Simulator.Simuliere()) << k;
        const auto Namen = M.Namen();
        for (int i = 1; i <= k; ++i)
            EXPECT_EQ(Namen[Namen.size() - k + i - 1], "v" + std::to_string(i));
        for (std::int32_t i = 0; i < M.Liste.Count(); ++i) {
            if (M.Liste.HoleObjekt(i)->Art != ArtWert)
                continue;
            // The value's name without its leading letter is its expected value, e.g. v33 holds
            // 33.
            EXPECT_EQ(M.Liste.HoleObjekt(i)->Wert, std::stod(M.Liste.HoleObjekt(i)->Name.substr(1)));
        }
    }
}

TEST(Simulator, RealCycleIsReportedAsCircular)
{
    TTestModell M;
    TWertObjekt* A = M.Wert("A", "B");
    TWertObjekt* B = M.Wert("B", "A");
    M.Pfeil(A, B);
    M.Pfeil(B, A);
    // A and B read each other with no stock between, so the run fails before Init with the
    // circular-reference message.
    EXPECT_FALSE(M.Simulator.Simuliere());
    ASSERT_EQ(M.Meldungen.Shown.size(), 1u);
    EXPECT_EQ(M.Meldungen.Shown[0].Text, "Simulation kann nicht gestartet werden!\f\rEs sind Zirkelbezüge vohanden!");
    EXPECT_EQ(M.Meldungen.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(M.Fenster.InitAufrufe, 0);
}

TEST(Simulator, LoopThroughAStockIsNoCycle)
{
    TTestModell M;
    TZustandObjekt* S = M.Bestand("S", "1");
    TWertObjekt* W = M.Wert("W", "S * 0,5");
    TVentilObjekt* F = M.Ventil("F", "W", nullptr, S);
    M.Pfeil(S, W);
    M.Pfeil(W, F);
    M.Beobachte({S});
    M.Zeiten(0, 2, 1, true);
    ASSERT_TRUE(M.Simulator.Simuliere());
    // S feeds W and W feeds F, which fills S, but the stock breaks the loop: 1, 1 + 0.5, 1.5 +
    // 0.75 = 2.25.
    EXPECT_EQ(M.Fenster.Spalte(0), (std::vector<double>{1, 1.5, 2.25}));
}

// ---- rates ---------------------------------------------------------------------------------------

TEST(Simulator, LongRateTextsCompileCompletely)
{
    // Five inflows and five outflows with 32-character names: the Euler rate text is longer than
    // 256 characters.
    TTestModell M;
    TZustandObjekt* S = M.Bestand("S", "0");
    double Erwartet = 0;
    for (int k = 0; k < 10; ++k) {
        // Each name is 31 copies of one letter plus the digit k, 32 characters.
        const std::string Name = std::string(31, static_cast<char>('A' + k)) + std::to_string(k);
        const bool Zu = k < 5;
        M.Ventil(Name, std::to_string(k + 1), Zu ? nullptr : S, Zu ? S : nullptr);
        // Inflows 1 to 5 add 15 and outflows 6 to 10 take 40, so S changes by -25 per step.
        Erwartet += Zu ? k + 1 : -(k + 1);
    }
    ASSERT_GT(RatenText(*S, true).size(), 256u);
    M.Beobachte({S});
    for (bool Euler : {true, false})
        for (bool Direkt : {true, false}) {
            M.Zeiten(0, 2, 1, Euler);
            M.Simulator.DirekteRaten = Direkt;
            M.Fenster = TAufzeichnung{};
            M.Fenster.Spalten = {S};
            ASSERT_TRUE(M.Simulator.Simuliere());
            // The rate is constant, so both integrators give 0, -25, -50 with either rate mode.
            EXPECT_EQ(M.Fenster.Spalte(0), (std::vector<double>{0, Erwartet, 2 * Erwartet}));
        }
}

// Runs the model with rates added directly and with rates evaluated from their texts; the watched
// values must agree bit for bit.
void VergleicheRaten(TTestModell& M)
{
    std::vector<std::vector<double>> Ergebnis[2];
    for (bool Euler : {true, false}) {
        for (int Direkt = 0; Direkt < 2; ++Direkt) {
            M.Numerik.Euler = Euler;
            M.Simulator.DirekteRaten = Direkt == 1;
            // Replacing the window would lose its columns, so they are copied and restored.
            const auto Spalten = M.Fenster.Spalten;
            M.Fenster = TAufzeichnung{};
            M.Fenster.Spalten = Spalten;
            ASSERT_TRUE(M.Simulator.Simuliere());
            // Index 0 holds the runs with rates from texts, index 1 those with direct rates.
            Ergebnis[Direkt] = M.Fenster.Zeilen;
        }
        ASSERT_EQ(Ergebnis[0].size(), Ergebnis[1].size());
        for (std::size_t i = 0; i < Ergebnis[0].size(); ++i)
            for (std::size_t k = 0; k < Ergebnis[0][i].size(); ++k)
                ASSERT_EQ(Bits(Ergebnis[0][i][k]), Bits(Ergebnis[1][i][k])) << "row " << i << " col " << k;
    }
}

TEST(Simulator, DirectRatesAgreeWithTheCompiledRateTexts)
{
    TTestModell M;
    TZustandObjekt* A = M.Bestand("A", "1");
    TZustandObjekt* B = M.Bestand("B", "0,1");
    TZustandObjekt* C = M.Bestand("c", "0-0,0");
    TVentilObjekt* F1 = M.Ventil("Fluss_1", "A * 0,37 + SIN(ZEIT)", A, B);
    // F4's equation refers to the stock named c as C.
    TVentilObjekt* F2 = M.Ventil("\xFC" "ber", "B / 3,3", B, C); // "über"
    TVentilObjekt* F3 = M.Ventil("pi", "99", nullptr, C); // the rate reads the constant PI
    TVentilObjekt* F4 = M.Ventil("F4", "0,1 * C - 0,3 * A", C, nullptr);
    TVentilObjekt* F5 = M.Ventil("F5", "1/3", nullptr, A);
    M.Pfeil(A, F1);
    M.Pfeil(B, F2);
    M.Pfeil(C, F4);
    M.Pfeil(A, F4);
    M.Beobachte({A, B, C, F1, F2, F3, F4, F5});
    M.Zeiten(0, 20, 0.1, true);
    VergleicheRaten(M);
    // The flow named like a constant is not a variable of its own: the rate uses PI.
    M.Numerik.Euler = true;
    ASSERT_TRUE(M.Simulator.Simuliere());
    // C's value at t = 0.1 is positive only if F3's inflow is taken as PI.
    EXPECT_GT(M.Fenster.Spalte(2)[1], 0);
}

TEST(Simulator, CheckCompilesWithoutRunning)
{
    Abbau M;
    // Pruefe only compiles: no Init and no message.
    EXPECT_TRUE(M.Simulator.Pruefe());
    EXPECT_EQ(M.Fenster.InitAufrufe, 0);
    EXPECT_TRUE(M.Meldungen.Shown.empty());
    M.A->Gleichung = "Bestand *";
    // A broken flow equation fails the check with one message.
    EXPECT_FALSE(M.Simulator.Pruefe());
    EXPECT_EQ(M.Meldungen.Shown.size(), 1u);
}

} // namespace

namespace vorlenz {
namespace {

// A run asked to stop ends between steps after what it computed, and the windows receive ExitWerte
// as at the end of a complete run; without the request it goes to its end.
TEST(Simulator, StopRequestEndsTheRunAfterTheStepsComputed)
{
    for (const bool euler : {true, false}) {
        Abbau M;
        M.Zeiten(0, 100000, 1, euler);
        int fragen = 0;
        EXPECT_TRUE(M.Simulator.Simuliere({}, [&] { return ++fragen == 3; })) << euler;
        // Three queries leave 3 * 64 recorded points, 0 to 191, so this run asks once every 64
        // steps and stops after the third query.
        EXPECT_EQ(M.Fenster.Zeiten.size(), 3u * 64u) << euler;
        EXPECT_EQ(M.Fenster.Zeiten.back(), 191.0) << euler;
        EXPECT_TRUE(M.Fenster.Beendet) << euler;

        Abbau N;
        N.Zeiten(0, 1000, 1, euler);
        EXPECT_TRUE(N.Simulator.Simuliere({}, [] { return false; }));
        // A stop function that never asks to stop lets all 1001 time points run.
        EXPECT_EQ(N.Fenster.Zeiten.size(), 1001u);
    }
}

} // namespace
} // namespace vorlenz
