// The example models in examples/: built here through the model API, checked against the files
// in the repository, and run with vorlenz-cli against values computed independently (a plain
// integration loop and, where there is one, the closed-form solution).
//
// VORLENZ_UPDATE_EXAMPLES=1 writes the built models into examples/ instead of comparing them.

#include "tests/cli/CliLauf.h"
#include "tests/cli/run_csv.h"

#include "app/FileCommands.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/ObjectStream.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/NumerikSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace vorlenz;
using namespace vorlenz::testing;

namespace {

namespace fs = std::filesystem;

// Taken from the source tree, so the tests read and, in update mode, write the repository's own
// example files rather than copies in the build folder.
const fs::path BeispielDir = fs::path(VORLENZ_SOURCE_DIR) / "examples";

// A model laid out by hand: every object at the place where the editor shows it.
struct TModellBau {
    // Canvas and Meldungen must stay declared above Liste, which is constructed from references to
    // them.
    platform::testing::RecordingCanvas Canvas;
    platform::testing::ScriptedMessages Meldungen;
    tObjektListe Liste{Canvas, Meldungen};
    NumerikSettings Numerik;
    std::vector<std::string> Info; // UTF-8

    // Each helper builds the object, fills it and hands ownership to Liste through Add. The
    // returned raw pointer belongs to the list and stays valid as long as the builder lives.
    TZustandObjekt* Bestand(int x, int y, const std::string& Name, const std::string& Startwert)
    {
        auto o = std::make_unique<TZustandObjekt>();
        o->Init(platform::TPoint{x, y}, Name);
        // For a stock the equation field holds its start value.
        o->Gleichung = Startwert;
        o->Definiert = true;
        return Liste.Add(std::move(o));
    }
    TWertObjekt* Wert(int x, int y, const std::string& Name, const std::string& Gleichung)
    {
        auto o = std::make_unique<TWertObjekt>();
        o->Init(x, y, Name);
        o->Gleichung = Gleichung;
        o->Definiert = true;
        return Liste.Add(std::move(o));
    }
    TWolkeObjekt* Wolke(int x, int y)
    {
        auto o = std::make_unique<TWolkeObjekt>();
        o->Init(x, y);
        return Liste.Add(std::move(o));
    }
    // A flow between two ends; the valve stands in the middle of the pipe.
    TVentilObjekt* Fluss(TSimuObjekt* Von, TSimuObjekt* Nach, const std::string& Name, const std::string& Gleichung)
    {
        auto o = std::make_unique<TVentilObjekt>();
        if (!o->Init(0, 0, Name, Von, Nach))
            return nullptr;
        o->Gleichung = Gleichung;
        o->Definiert = true;
        TVentilObjekt* v = Liste.Add(std::move(o));
        // Clouds at either end are linked to the valve after Add, so they point at the object the
        // list owns. dynamic_cast leaves stocks untouched.
        for (TSimuObjekt* Ende : {Von, Nach})
            if (auto* w = dynamic_cast<TWolkeObjekt*>(Ende))
                w->SetVentil(v);
        return v;
    }
    // An influence arrow; (dx, dy) moves both control points to bend it away from other lines.
    TWirkPfeilObjekt* Pfeil(TSimuObjekt* Von, TSimuObjekt* Nach, int dx = 0, int dy = 0)
    {
        auto o = std::make_unique<TWirkPfeilObjekt>();
        if (!o->Init(Von, Nach))
            return nullptr;
        for (int i : {1, 3}) {
            o->Punkte[static_cast<std::size_t>(i)].X += dx;
            o->Punkte[static_cast<std::size_t>(i)].Y += dy;
        }
        return Liste.Add(std::move(o));
    }
    void Zeiten(double Start, double Ende, double Dt, bool Euler)
    {
        Numerik.Startzeit = Start;
        Numerik.Endzeit = Ende;
        Numerik.Zeitintervall = Dt;
        Numerik.Euler = Euler;
    }
    // Serialises through the same SchreibeModell used for model files, so the bytes can be
    // compared byte for byte with the files in examples/.
    std::vector<std::uint8_t> Bytes()
    {
        platform::TWriter w;
        SchreibeModell(w, Liste, Numerik, Info);
        return w.TakeBytes();
    }
};

// ---- independent integration ------------------------------------------------------------------

template <std::size_t N>
using TZustand = std::array<double, N>;

// One step for stocks x with net rates f(x): Euler-Cauchy, or classic Runge-Kutta.
template <std::size_t N>
TZustand<N> Schritt(bool Euler, double dt, const TZustand<N>& x, const std::function<TZustand<N>(const TZustand<N>&)>& f)
{
    TZustand<N> r{};
    if (Euler) {
        const auto v = f(x);
        for (std::size_t i = 0; i < N; ++i)
            r[i] = x[i] + dt * v[i];
        return r;
    }
    TZustand<N> k1{}, k2{}, k3{}, k4{}, y{};
    auto v = f(x);
    for (std::size_t i = 0; i < N; ++i)
        k1[i] = dt * v[i], y[i] = x[i] + k1[i] / 2;
    v = f(y);
    for (std::size_t i = 0; i < N; ++i)
        k2[i] = dt * v[i], y[i] = x[i] + k2[i] / 2;
    v = f(y);
    // k3 feeds the full-step point, not a half step, because k4 is evaluated at the end of the
    // interval.
    for (std::size_t i = 0; i < N; ++i)
        k3[i] = dt * v[i], y[i] = x[i] + k3[i];
    v = f(y);
    for (std::size_t i = 0; i < N; ++i)
        k4[i] = dt * v[i], r[i] = x[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6;
    return r;
}

// Expected CSV of the stocks (named in UTF-8) from start to end with n steps.
template <std::size_t N>
std::string Verlauf(const std::string& Kopf, TZustand<N> x, double dt, int Schritte, bool Euler,
                    const std::function<TZustand<N>(const TZustand<N>&)>& f)
{
    std::string s = "time," + Kopf + "\n";
    for (int i = 0; i <= Schritte; ++i) {
        char b[40];
        // Time is i·dt rather than a running sum. %.17g prints enough digits to round-trip a
        // double, and the 40-byte buffer holds a comma, 17 digits, a sign, a point and an
        // exponent.
        std::snprintf(b, sizeof b, "%.17g", i * dt);
        s += b;
        for (double w : x) {
            std::snprintf(b, sizeof b, ",%.17g", w);
            s += b;
        }
        s += "\n";
        x = Schritt<N>(Euler, dt, x, f);
    }
    return s;
}

// Piecewise linear through the points, constant outside them.
double Interpoliere(const std::vector<std::array<double, 2>>& p, double x)
{
    if (x <= p.front()[0])
        return p.front()[1];
    for (std::size_t i = 1; i < p.size(); ++i)
        if (x < p[i][0])
            return p[i - 1][1] + (x - p[i - 1][0]) * (p[i - 1][1] - p[i][1]) / (p[i - 1][0] - p[i][0]);
    return p.back()[1];
}

// ---- the examples ---------------------------------------------------------------------------------

// Contacts per day by the share of infected people: people meet fewer others when many are ill.
const std::vector<std::array<double, 2>> KontaktTabelle = {
    {0.00, 10.0}, {0.02, 9.0}, {0.04, 7.5}, {0.06, 6.0}, {0.08, 5.0}, {0.10, 4.2},
    {0.12, 3.6},  {0.14, 3.2}, {0.16, 3.0}, {0.18, 2.8}, {0.20, 2.7},
};

// Name is the file stem under examples/. Baue fills a builder, and Erwartet gives the expected CSV
// for Euler or Runge-Kutta.
struct TBeispiel {
    std::string Name;
    std::function<void(TModellBau&)> Baue;
    std::function<std::string(bool Euler)> Erwartet;
};

// The function-local static is built on the first call and shared by every test that follows.
const std::vector<TBeispiel>& Beispiele()
{
    static const std::vector<TBeispiel> Liste = {
        {"wachstum",
         [](TModellBau& M) {
             TWolkeObjekt* W1 = M.Wolke(100, 160);
             TZustandObjekt* P = M.Bestand(300, 160, "Population", "100");
             TWolkeObjekt* W2 = M.Wolke(500, 160);
             TWertObjekt* Gr = M.Wert(140, 280, "Geburtenrate", "0,03");
             TWertObjekt* Sr = M.Wert(460, 280, "Sterberate", "0,01");
             TVentilObjekt* G = M.Fluss(W1, P, "Geburten", "Population * Geburtenrate");
             // Model names are Latin-1 bytes such as \xE4, while the CSV header expected from the
             // run spells them in UTF-8.
             TVentilObjekt* S = M.Fluss(P, W2, "Sterbef\xE4lle", "Population * Sterberate");
             M.Pfeil(P, G, 0, 30);
             M.Pfeil(Gr, G);
             M.Pfeil(P, S, 0, 30);
             M.Pfeil(Sr, S);
             // 0 to 100 in steps of 0.5 is the 200 steps that the expected curve uses. The stored
             // method does not matter for the runs, because --method overrides it.
             M.Zeiten(0, 100, 0.5, false);
             M.Info = {
                 "Exponentielles Wachstum und exponentieller Zerfall",
                 "",
                 "Eine Population wächst durch Geburten und schrumpft durch Sterbefälle. Beide",
                 "Flüsse sind proportional zur Population: Geburten = Population * Geburtenrate,",
                 "Sterbefälle = Population * Sterberate.",
                 "",
                 "Die Population ändert sich also mit der Nettorate (Geburtenrate - Sterberate).",
                 "Mit den Startwerten (3 % Geburten, 1 % Sterbefälle pro Jahr) wächst sie",
                 "exponentiell: nach 100 Jahren auf 100 * e^2, also etwa 739 Tiere; sie verdoppelt",
                 "sich etwa alle 35 Jahre.",
                 "",
                 "Zum Ausprobieren: Setzen Sie die Sterberate über die Geburtenrate (z. B. 0,05),",
                 "dann zerfällt die Population exponentiell und halbiert sich in festen Abständen.",
                 "Vergleichen Sie Euler-Cauchy und Runge-Kutta bei großem Zeitintervall.",
             };
         },
         [](bool Euler) {
             // The net rate is births minus deaths, so the closed form is 100·e^(0.02t).
             return Verlauf<1>("Population", {100}, 0.5, 200, Euler,
                               [](const TZustand<1>& x) { return TZustand<1>{x[0] * 0.03 - x[0] * 0.01}; });
         }},
        {"raeuber_beute",
         [](TModellBau& M) {
             TWolkeObjekt* W1 = M.Wolke(100, 120);
             TZustandObjekt* H = M.Bestand(300, 120, "Hasen", "150");
             TWolkeObjekt* W2 = M.Wolke(500, 120);
             TWolkeObjekt* W3 = M.Wolke(100, 380);
             // The literal is split because \xFCchse would read c as a further hex digit of the
             // escape.
             TZustandObjekt* F = M.Bestand(300, 380, "F\xFC" "chse", "20");
             TWolkeObjekt* W4 = M.Wolke(500, 380);
             TWertObjekt* Gr = M.Wert(110, 210, "Geburtenrate", "0,1");
             TWertObjekt* Fr = M.Wert(490, 210, "Fressrate", "0,005");
             TWertObjekt* Ur = M.Wert(110, 470, "Umwandlungsrate", "0,002");
             TWertObjekt* Sr = M.Wert(490, 470, "Sterberate", "0,2");
             TVentilObjekt* G = M.Fluss(W1, H, "Geburten", "Hasen * Geburtenrate");
             TVentilObjekt* Ge = M.Fluss(H, W2, "Gefressen", "Fressrate * Hasen * F\xFC" "chse");
             TVentilObjekt* Z = M.Fluss(W3, F, "Zuwachs", "Umwandlungsrate * Hasen * F\xFC" "chse");
             TVentilObjekt* T = M.Fluss(F, W4, "Tod", "F\xFC" "chse * Sterberate");
             M.Pfeil(H, G, 0, 30);
             M.Pfeil(Gr, G);
             M.Pfeil(H, Ge, 0, 30);
             M.Pfeil(Fr, Ge);
             M.Pfeil(F, Ge, 30, 0);
             M.Pfeil(H, Z, -30, 0);
             M.Pfeil(F, Z, 0, 30);
             M.Pfeil(Ur, Z);
             M.Pfeil(F, T, 0, 30);
             M.Pfeil(Sr, T);
             // 0 to 200 in steps of 0.1 gives the 2000 steps below.
             M.Zeiten(0, 200, 0.1, false);
             M.Info = {
                 "Räuber-Beute-Modell (Hasen und Füchse)",
                 "",
                 "Hasen vermehren sich mit der Geburtenrate und werden von Füchsen gefressen;",
                 "die Zahl der Begegnungen ist proportional zu Hasen * Füchse. Füchse vermehren",
                 "sich umso stärker, je mehr Hasen sie finden (Umwandlungsrate), und sterben",
                 "mit der Sterberate.",
                 "",
                 "Beide Populationen schwingen gegeneinander versetzt um das Gleichgewicht",
                 "Hasen = Sterberate / Umwandlungsrate = 100 und Füchse = Geburtenrate / Fressrate = 20.",
                 "Das Maximum der Füchse folgt dem der Hasen mit Verzögerung.",
                 "",
                 "Zum Ausprobieren: Zeigen Sie Hasen gegen Füchse im Phasendiagramm. Mit",
                 "Runge-Kutta bleibt die Bahn geschlossen; mit Euler-Cauchy wächst sie bei",
                 "großem Zeitintervall spiralförmig nach außen.",
             };
         },
         [](bool Euler) {
             return Verlauf<2>("Hasen,Füchse", {150, 20}, 0.1, 2000, Euler, [](const TZustand<2>& x) {
                 const double H = x[0], F = x[1];
                 // The first entry is births minus eaten hares, and the second is fox growth minus
                 // fox deaths, matching the four flow equations.
                 return TZustand<2>{H * 0.1 - 0.005 * H * F, 0.002 * H * F - F * 0.2};
             });
         }},
        {"epidemie",
         [](TModellBau& M) {
             TZustandObjekt* S = M.Bestand(100, 140, "Anf\xE4llige", "990");
             TZustandObjekt* I = M.Bestand(330, 140, "Infizierte", "10");
             TZustandObjekt* R = M.Bestand(560, 140, "Genesene", "0");
             TWertObjekt* Risiko = M.Wert(140, 50, "Infektionsrisiko", "0,05");
             TWertObjekt* Kontakte = M.Wert(70, 250, "Kontakte", "Tabelle(Anteil)");
             TWertObjekt* Anteil = M.Wert(330, 260, "Anteil", "Infizierte / Einwohner");
             TWertObjekt* Einwohner = M.Wert(330, 380, "Einwohner", "1000");
             TWertObjekt* Dauer = M.Wert(560, 260, "Krankheitsdauer", "7");
             Kontakte->IstTabelle = true;
             Kontakte->TabXMin = 0;
             // The table's x range of 0 to 0.2 covers the same span as KontaktTabelle.
             Kontakte->TabXMax = 0.2;
             Kontakte->TabYMin = 0;
             Kontakte->TabYMax = 10;
             for (const auto& p : KontaktTabelle)
                 Kontakte->Tabelle.push_back(TPunkt{p[0], p[1]});
             TVentilObjekt* A = M.Fluss(S, I, "Ansteckung", "Kontakte * Infektionsrisiko * Anf\xE4llige * Anteil");
             TVentilObjekt* G = M.Fluss(I, R, "Genesung", "Infizierte / Krankheitsdauer");
             M.Pfeil(S, A, 0, 30);
             M.Pfeil(I, A, 0, 30);
             M.Pfeil(Risiko, A);
             M.Pfeil(Kontakte, A);
             M.Pfeil(Anteil, A, 10, 10);
             M.Pfeil(I, Anteil, 20, 0);
             M.Pfeil(Einwohner, Anteil);
             M.Pfeil(Anteil, Kontakte);
             M.Pfeil(I, G, 0, 30);
             M.Pfeil(Dauer, G);
             // 0 to 180 in steps of 0.25 gives the 720 steps below.
             M.Zeiten(0, 180, 0.25, false);
             M.Info = {
                 "Epidemie (SIR-Modell)",
                 "",
                 "Die Einwohner sind anfällig, infiziert oder genesen. Anfällige stecken sich bei",
                 "Kontakten mit Infizierten an: Ansteckung = Kontakte * Infektionsrisiko *",
                 "Anfällige * Anteil, wobei Anteil der Anteil der Infizierten an den Einwohnern",
                 "ist. Infizierte genesen im Mittel nach der Krankheitsdauer (7 Tage) und sind",
                 "danach immun.",
                 "",
                 "Kontakte ist eine Tabellenfunktion des Anteils: Je mehr Menschen krank sind,",
                 "desto vorsichtiger werden alle (10 Kontakte pro Tag ohne Kranke, unter 3 bei",
                 "20 % Kranken). Das flacht die Welle ab.",
                 "",
                 "Zum Ausprobieren: Öffnen Sie die Tabelle von Kontakte (Doppelklick) und setzen",
                 "Sie alle Werte auf 10, dann fehlt die Verhaltensänderung. Oder verkürzen Sie",
                 "die Krankheitsdauer, bis Kontakte * Infektionsrisiko * Krankheitsdauer unter 1",
                 "liegt: dann bricht keine Epidemie aus.",
             };
         },
         [](bool Euler) {
             return Verlauf<3>("Anfällige,Infizierte,Genesene", {990, 10, 0}, 0.25, 720, Euler,
                               [](const TZustand<3>& x) {
                                   // Einwohner is the constant 1000, so the share is Infizierte /
                                   // 1000.
                                   const double Anteil = x[1] / 1000;
                                   const double a = Interpoliere(KontaktTabelle, Anteil) * 0.05 * x[0] * Anteil;
                                   const double g = x[1] / 7;
                                   // The three rates sum to zero (−a + (a − g) + g), so the total
                                   // of 1000 stays fixed. The closed-run test checks exactly that.
                                   return TZustand<3>{-a, a - g, g};
                               });
         }},
    };
    return Liste;
}

class ExampleModels : public CliTest {
protected:
    // vorlenz-cli run on a model; standard output, and the exit code in *Code.
    std::string Lauf(const fs::path& Modell, const std::string& Methode, int* Code)
    {
        // --method sets the integration method for this run, regardless of the one stored in the
        // model.
        const TCliLauf l = Starte({"run", Modell.string(), "--method", Methode});
        *Code = l.Code;
        return l.Out;
    }
};

TEST_F(ExampleModels, FilesAreTheBuiltModels)
{
    // In update mode the file is written first and then still compared, which checks that what was
    // written reads back unchanged.
    const bool Schreiben = std::getenv("VORLENZ_UPDATE_EXAMPLES") != nullptr;
    for (const TBeispiel& B : Beispiele()) {
        TModellBau M;
        B.Baue(M);
        const std::vector<std::uint8_t> Bytes = M.Bytes();
        const fs::path Pfad = BeispielDir / (B.Name + ".vlz");
        if (Schreiben) {
            fs::create_directories(BeispielDir);
            // An empty string from SchreibeDateiSicher means the write succeeded.
            EXPECT_EQ(SchreibeDateiSicher(Pfad.string(), Bytes), "") << Pfad;
        }
        EXPECT_EQ(LiesText(Pfad), std::string(Bytes.begin(), Bytes.end())) << Pfad << " differs from its builder";
    }
}

TEST_F(ExampleModels, RunsAgreeWithAPlainLoop)
{
    for (const TBeispiel& B : Beispiele()) {
        const fs::path Pfad = BeispielDir / (B.Name + ".vlz");
        // Every example runs with both methods. The expected CSV is recomputed for each method,
        // because Euler and Runge-Kutta diverge.
        for (bool Euler : {true, false}) {
            int Code = -1;
            const std::string Ist = Lauf(Pfad, Euler ? "euler" : "rk4", &Code);
            // The tool's error output is appended to the failure message.
            EXPECT_EQ(Code, 0) << Pfad << LiesText(Dir / "err");
            // VergleicheCsv returns an empty string when the two tables agree.
            EXPECT_EQ(VergleicheCsv(Ist, B.Erwartet(Euler)), "") << Pfad << (Euler ? " euler" : " rk4");
        }
    }
}

// The last row of a run, by column name.
double Letzter(const TCsv& c, const std::string& Name)
{
    for (std::size_t i = 0; i < c.Namen.size(); ++i)
        if (c.Namen[i] == Name)
            return c.Zeilen.back().at(i + 1);
    ADD_FAILURE() << "no column " << Name;
    return NAN;
}

TEST_F(ExampleModels, RungeKuttaMeetsWhatTheModelsPromise)
{
    int Code = -1;
    // Growth: the closed form 100 * e^(0.02 t).
    TCsv c = TCsv::Lies(Lauf(BeispielDir / "wachstum.vlz", "rk4", &Code));
    ASSERT_FALSE(c.Zeilen.empty());
    // At dt = 0.5 Runge-Kutta reaches 100·e² ≈ 738.9 to within 1e-6.
    EXPECT_NEAR(Letzter(c, "Population"), 100 * std::exp(0.02 * 100), 1e-6);

    // Predator and prey: H and F stay on the orbit of the conserved quantity
    // V = c H - d ln H + b F - a ln F.
    auto V = [](double H, double F) { return 0.002 * H - 0.2 * std::log(H) + 0.005 * F - 0.1 * std::log(F); };
    c = TCsv::Lies(Lauf(BeispielDir / "raeuber_beute.vlz", "rk4", &Code));
    ASSERT_FALSE(c.Zeilen.empty());
    EXPECT_NEAR(V(Letzter(c, "Hasen"), Letzter(c, "Füchse")), V(150, 20), 1e-6);

    // Epidemic: nobody is lost, the wave is over, and some stayed healthy.
    c = TCsv::Lies(Lauf(BeispielDir / "epidemie.vlz", "rk4", &Code));
    ASSERT_FALSE(c.Zeilen.empty());
    const double S = Letzter(c, "Anfällige"), I = Letzter(c, "Infizierte"), R = Letzter(c, "Genesene");
    // The flows cancel, so the three stocks still add up to the 1000 inhabitants.
    EXPECT_NEAR(S + I + R, 1000, 1e-9);
    // After 180 days fewer than one person is still ill, yet more than 10 were never infected and
    // more than 500 recovered.
    EXPECT_LT(I, 1);
    EXPECT_GT(S, 10);
    EXPECT_GT(R, 500);
}

} // namespace
