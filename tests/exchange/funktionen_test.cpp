// Built-ins of the source tools, each in a one-line model, against closed forms or hand-computed
// values at chosen times.

#include "tests/exchange/ImportLauf.h"

#include <cmath>

namespace vorlenz::testing {
namespace {

// One built-in test: the equation of x, expected (time, value) pairs, a tolerance scaled by max(1,
// |value|), and further model lines inserted after x.
struct TFall {
    const char* Gleichung; // the text model's right-hand side of x
    std::vector<std::pair<double, double>> Soll; // (time, value)
    double Toleranz = 1e-9;
    const char* Weitere = ""; // further equations of the model
};

// The text model runs from 0 to 12 with step Dt and saves every step, so the check times land on
// saved rows.
std::string MdlModell(const TFall& f, const std::string& Dt)
{
    return std::string("{UTF-8}\nx = ") + f.Gleichung + "\n~ ~ |\n" + f.Weitere +
           "INITIAL TIME = 0 ~ ~ |\nFINAL TIME = 12 ~ ~ |\nTIME STEP = " + Dt +
           " ~ ~ |\nSAVEPER = TIME STEP ~ ~ |\n";
}

// A failing ASSERT inside this helper only returns from Pruefe, so one broken case does not stop
// the remaining cases.
void Pruefe(const TFall& f, const std::string& Modell, exchange::TFormat Format)
{
    SCOPED_TRACE(f.Gleichung);
    TImportLauf lauf;
    ASSERT_TRUE(lauf.Importiere(Modell, Format)) << lauf.Fehler;
    ASSERT_TRUE(lauf.Simulator.Simuliere()) << ::testing::PrintToString(lauf.Meldungen.Texts());
    // With the default 1e-9, an expected 512 allows an error of 5.12e-7, and an expected 0 still
    // allows 1e-9.
    for (const auto& [t, soll] : f.Soll)
        EXPECT_NEAR(lauf.Wert("x", t), soll, f.Toleranz * std::max(1.0, std::abs(soll))) << "time " << t;
}

const double Pi = 3.141592653589793;

// The step is 2^-7, so chosen times such as 4.5 are exact multiples of it.
TEST(MdlFunktionen, TranslateToTheSameValues)
{
    // The expected values fix the source's conventions. 2^3^2 being 512 makes power group to the
    // right, and -2^2 being -4 makes negation apply after power. INTEGER truncates toward zero, so
    // -2 + 2 = 0. MODULO(-7,3) is 2, giving 1·10 + 2 = 12. XIDZ(1,0,5) + ZIDZ(1,0) + XIDZ(6,3,5)
    // is 5 + 0 + 2 = 7.
    const std::vector<TFall> faelle = {
        {"2 + 3 * 4 - 10 / 4 / 5", {{0, 13.5}}},
        {"2 ^ 3 ^ 2", {{0, 512}}},
        {"(-2) ^ 2 + (-2) ^ 3", {{0, -4}}},
        {"-2 ^ 2", {{0, -4}}},
        {"4 ^ 0.5 + 8 ^ (1/3)", {{0, 4}}, 1e-12},
        {"1.5e3 + 2E-40 * 1e40", {{0, 1502}}, 1e-12},
        {"IF THEN ELSE(Time > 5 :AND: Time < 8, 1, 2)", {{5, 2}, {6, 1}, {8, 2}}},
        {"IF THEN ELSE(:NOT: (Time = 3) :OR: Time >= 10, 1, 0)", {{3, 0}, {4, 1}, {10, 1}}},
        {"IF THEN ELSE(Time <> 2, Time, -1)", {{2, -1}, {4, 4}}},
        {"MIN(3, Time) + MAX(2, 1) + ABS(-2)", {{1, 5}, {7, 7}}},
        {"EXP(1) + LN(EXP(2)) + LOG10(1000) + SQRT(16)", {{0, std::exp(1) + 9}}, 1e-12},
        {"SIN(PI / 2) + COS(0) + TAN(0) + ARCTAN(1)", {{0, 2 + Pi / 4}}, 1e-12},
        {"ARCSIN(1) + ARCSIN(-0.5) + ARCCOS(0)", {{0, Pi / 2 - Pi / 6 + Pi / 2}}, 1e-12},
        {"INTEGER(-2.7) + INTEGER(2.7)", {{0, 0}}},
        {"MODULO(7, 3) * 10 + MODULO(-7, 3)", {{0, 12}}, 1e-12},
        {"XIDZ(1, 0, 5) + ZIDZ(1, 0) + XIDZ(6, 3, 5)", {{0, 7}}},
        {"STEP(2, 3)", {{2, 0}, {3, 2}, {9, 2}}},
        {"RAMP(2, 3, 5)", {{3, 0}, {4, 2}, {5, 4}, {9, 4}}},
        {"PULSE(3, 2)", {{2, 0}, {3, 1}, {4.5, 1}, {5, 0}}},
        {"PULSE TRAIN(1, 1, 3, 8)", {{0.5, 0}, {1, 1}, {2, 0}, {4, 1}, {7, 1}, {10, 0}}},
        {"Time + TIME STEP * 0 + INITIAL TIME + FINAL TIME", {{3, 15}}},
        {"tab(Time)", {{0, 0}, {5, 50}, {12, 100}}, 1e-12, "tab([(0,0)-(10,100)],(0,0),(10,100)) ~ ~ |\n"},
        {"WITH LOOKUP(Time, ([(0,0)-(2,2)],(0,0),(1,2),(2,2)))", {{0.5, 1}, {1.5, 2}, {11, 2}}},
        {"SMOOTHI(10, 2, 0)", {{2, 10 * (1 - std::exp(-1))}, {8, 10 * (1 - std::exp(-4))}}, 5e-3},
        {"SMOOTH(y, 2)", {{0, 4}, {12, 4}}, 1e-9, "y = 4 ~ ~ |\n"},
        {"SMOOTH3I(10, 3, 0)", {{3, 10 * (1 - std::exp(-3) * (1 + 3 + 4.5))}}, 1e-2},
        {"DELAY1I(10, 2, 0)", {{2, 10 * (1 - std::exp(-1))}, {6, 10 * (1 - std::exp(-3))}}, 5e-3},
        {"DELAY3(y, 3)", {{0, 4}, {12, 4}}, 1e-9, "y = 4 ~ ~ |\n"},
        {"DELAYN(STEP(1, 1), 2, 2, 0)", {{1, 0}, {3, 1 - std::exp(-2) * 3}}, 1e-2},
        {"DELAY FIXED(Time, 2, -1)", {{1, -1}, {5, 3}, {12, 10}}},
        {"INITIAL(Time + 5) + ACTIVE INITIAL(Time, 100)", {{0, 5}, {6, 11}}},
        {"s", {{0, 100}, {6, 100}}, 1e-9, "s = INTEG(0, ACTIVE INITIAL(Time, 100)) ~ ~ |\n"},
        {"SAMPLE IF TRUE(Time = 3, Time, -1)", {{2, -1}, {3, 3}, {7, 3}}},
        {"TREND(y, 2, 0.5)", {{0, 0.5}}, 1e-9, "y = 4 ~ ~ |\n"},
        {"FORECAST(Time + 1, 1, 0.5)", {{0, 1}}},
    };
    for (const TFall& f : faelle)
        Pruefe(f, MdlModell(f, "0.0078125"), exchange::TFormat::Mdl);
}

// Gleichung goes into eqn as raw text, so a > in an equation must be written as &gt;, as the first
// case does.
std::string XmileModell(const TFall& f, const std::string& Dt)
{
    return std::string("<xmile version=\"1.0\" xmlns=\"http://docs.oasis-open.org/xmile/ns/XMILE/v1.0\">"
                       "<sim_specs><start>0</start><stop>12</stop><dt>") +
           Dt + "</dt></sim_specs><model><variables><aux name=\"x\"><eqn>" + f.Gleichung +
           "</eqn></aux>" + f.Weitere + "</variables></model></xmile>";
}

// With DT 0.25: PULSE(1,2) is 1/DT for the single step at time 2, so times DT gives 1 at 2 and 0
// at 2.25. STARTTIME + STOPTIME + DT is 0 + 12 + 0.25. The extrapolating graph through (0,0) and
// (1,2) gives -2 at TIME-1 = -1 and 8 at TIME-1 = 4.
TEST(XmileFunktionen, TranslateToTheSameValues)
{
    const std::vector<TFall> faelle = {
        {"IF TIME &gt; 5 AND NOT (TIME = 7) THEN 1 ELSE 2", {{5, 2}, {6, 1}, {7, 2}}},
        {"7 MOD 3 + INT(-2.5) + INT(2.5)", {{0, 0}}},
        {"PULSE(1, 2) * DT", {{1, 0}, {2, 1}, {2.25, 0}, {4, 0}}},
        {"PULSE(1, 2, 3) * DT", {{2, 1}, {3, 0}, {5, 1}, {8, 1}}},
        {"STARTTIME + STOPTIME + DT", {{0, 12.25}}},
        {"SMTH1(10, 2, 0)", {{2, 10 * (1 - std::pow(0.875, 8))}}, 1e-12}, // Euler: (1 - dt/T) per step
        {"DELAY(TIME, 2, -1)", {{1, -1}, {5, 3}}},
        {"g", {{0, 1}, {1.5, 2}, {2.5, 3}, {9, 3}}, 1e-9,
         "<aux name=\"g\"><eqn>TIME</eqn><gf type=\"discrete\"><xscale min=\"0\" max=\"2\"/>"
         "<ypts>1,2,3</ypts></gf></aux>"},
        {"g", {{0, -2}, {1, 0}, {5, 8}}, 1e-9,
         "<aux name=\"g\"><eqn>TIME-1</eqn><gf type=\"extrapolate\"><xpts>0,1</xpts><ypts>0,2</ypts></gf></aux>"},
    };
    for (const TFall& f : faelle)
        Pruefe(f, XmileModell(f, "0.25"), exchange::TFormat::Xmile);
}

} // namespace
} // namespace vorlenz::testing
