// vorlenz-cli run, check and equations, run as the user runs them, and the golden corpus.

#include "tests/cli/CliLauf.h"
#include "tests/cli/run_csv.h"
#include "tests/simulation/TestModell.h"

#include "app/FileCommands.h"
#include "platform/ObjectStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace vorlenz;
using namespace vorlenz::testing;

namespace {

namespace fs = std::filesystem;

// Folder of models and their expected CSV files, which OwnModelsAgreeWithAPlainLoop can also
// rewrite.
const fs::path GoldenDir = fs::path(VORLENZ_TESTDATA_DIR) / "golden";

// What --quiet prints of a full output: its head and its last row.
std::string KopfUndLetzteZeile(const std::string& Csv)
{
    // Expects text that ends in a newline. Searching back from size - 2 skips that final newline
    // and finds the one before the last row. For "h\na\nb\n" this gives "h\n" + "b\n".
    return Csv.substr(0, Csv.find('\n') + 1) + Csv.substr(Csv.rfind('\n', Csv.size() - 2) + 1);
}

class CliRun : public CliTest {
protected:
    // Saves the model through the model file writer.
    std::string Speichere(TTestModell& M, const std::string& Name, const fs::path& Ordner)
    {
        // The model is serialised into an in-memory writer, and its bytes are then written to the
        // file.
        platform::TWriter w;
        SchreibeModell(w, M.Liste, M.Numerik, {});
        const std::string Pfad = (Ordner / Name).string();
        // An empty string from SchreibeDateiSicher means the file was written. Any other text
        // fails the test but still returns the path.
        EXPECT_EQ(SchreibeDateiSicher(Pfad, w.TakeBytes()), "");
        return Pfad;
    }
    // Saves into the test's own temporary folder.
    std::string Speichere(TTestModell& M, const std::string& Name) { return Speichere(M, Name, Dir); }
};

// ---- the golden corpus ----------------------------------------------------------------------------

TEST_F(CliRun, GoldenCorpusGivesTheExpectedRows)
{
    int Verglichen = 0;
    // Each .vlz in the corpus counts only if a sibling CSV exists for a method. For example,
    // zinsen.vlz is checked against zinsen.euler.csv and zinsen.rk4.csv.
    for (const auto& e : fs::directory_iterator(GoldenDir)) {
        if (e.path().extension() != ".vlz")
            continue;
        for (const std::string Methode : {"euler", "rk4"}) {
            fs::path Soll = e.path();
            Soll.replace_extension("." + Methode + ".csv");
            if (!fs::exists(Soll))
                continue;
            const TCliLauf l = Starte({"run", e.path().string(), "--method", Methode});
            EXPECT_EQ(l.Code, 0) << Soll << l.Err;
            // A successful run must print nothing on standard error, not even a warning.
            EXPECT_EQ(l.Err, "") << Soll;
            EXPECT_EQ(VergleicheCsv(l.Out, LiesText(Soll)), "") << Soll;
            ++Verglichen;
        }
    }
    // Ensures the loop actually compared something, so an empty or misplaced corpus cannot pass
    // silently.
    EXPECT_GE(Verglichen, 4);
}

TEST(CsvVergleich, ToleranceIsRelativeAndColumnsGoByName)
{
    const std::string Soll = "time,a,b\n0,1,0\n1,100,-2\n";
    // The columns are swapped but matched by name, so this agrees.
    EXPECT_EQ(VergleicheCsv("time,b,a\n0,0,1\n1,-2,100\n", Soll), "");
    // The extra column c is ignored. The difference of 5e-14 at 100 lies within the relative
    // 1e-12, which allows 1e-10.
    EXPECT_EQ(VergleicheCsv("time,a,b,c\n0,1,0,9\n1,100.00000000000005,-2,9\n", Soll), "");
    // The difference of about 1e-10 at 100 is expected to be rejected.
    EXPECT_NE(VergleicheCsv("time,a,b\n0,1,0\n1,100.0000000001,-2\n", Soll), "");
    // 0 agrees only with 0, so even 1e-300 differs.
    EXPECT_NE(VergleicheCsv("time,a,b\n0,1,1e-300\n1,100,-2\n", Soll), "");
    // The expected column b is missing from the actual output.
    EXPECT_NE(VergleicheCsv("time,a\n0,1\n1,100\n", Soll), "");
    // One row instead of two fails on the row count.
    EXPECT_NE(VergleicheCsv("time,a,b\n0,1,0\n", Soll), "");
}

// ---- own golden models: built in code, expected rows from a plain loop ---------------------------

struct EigenesModell {
    std::string Name;
    // Builds the model's objects, formulas and times into an empty test model.
    std::function<void(TTestModell&)> Baue;
    // Expected CSV for a method; written independently of the simulator.
    std::function<std::string(bool Euler)> Erwartet;
};

// With 17 significant digits, every double reads back unchanged through std::stod in
// VergleicheCsv.
std::string Zahl(double d)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", d);
    return b;
}

// Joins the values with commas and ends the line, matching one CSV row of the run.
std::string Zeile(std::initializer_list<double> Werte)
{
    std::string z;
    for (double w : Werte)
        z += (z.empty() ? "" : ",") + Zahl(w);
    return z + "\n";
}

// One integration step for stocks x with rates f(x) (per time unit), as the run does it:
// Euler-Cauchy x + dt * rate, Runge-Kutta with the four stages at the step's own time.
template <std::size_t N>
std::array<double, N> Schritt(bool Euler, double dt, const std::array<double, N>& x,
                              const std::function<std::array<double, N>(const std::array<double, N>&)>& f)
{
    // The rate function f takes no time argument, so any time-dependent input must be captured by
    // the caller at the step's start.
    std::array<double, N> r{};
    if (Euler) {
        const auto v = f(x);
        for (std::size_t i = 0; i < N; ++i)
            r[i] = x[i] + dt * v[i];
        return r;
    }
    std::array<double, N> k1{}, k2{}, k3{}, k4{}, y{};
    auto v = f(x);
    for (std::size_t i = 0; i < N; ++i)
        k1[i] = dt * v[i], y[i] = x[i] + k1[i] / 2;
    v = f(y);
    for (std::size_t i = 0; i < N; ++i)
        k2[i] = dt * v[i], y[i] = x[i] + k2[i] / 2;
    v = f(y);
    // The third stage moves a full step, so the fourth stage is evaluated at the step's end.
    for (std::size_t i = 0; i < N; ++i)
        k3[i] = dt * v[i], y[i] = x[i] + k3[i];
    v = f(y);
    for (std::size_t i = 0; i < N; ++i)
        k4[i] = dt * v[i], r[i] = x[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6;
    return r;
}

const std::vector<EigenesModell>& EigeneModelle()
{
    // Built once, on the first call, and shared by every later call.
    static const std::vector<EigenesModell> Modelle = {
        {"zinsen",
         [](TTestModell& M) {
             // Ventil's third and fourth arguments are the stock drained and the stock filled, as
             // the expected rates show: Zinsen adds to Kapital, Verkauf takes from Lager.
             TZustandObjekt* K = M.Bestand("Kapital", "100");
             TWertObjekt* r = M.Wert("Zinssatz", "0,05");
             TVentilObjekt* Z = M.Ventil("Zinsen", "Kapital * Zinssatz", nullptr, K);
             M.Pfeil(K, Z);
             M.Pfeil(r, Z);
             // 0 to 20 in steps of 0.5, which gives 41 rows.
             M.Zeiten(0, 20, 0.5, false);
         },
         [](bool Euler) {
             // Column order does not matter, because VergleicheCsv matches columns by name.
             std::string s = "time,Kapital,Zinssatz,Zinsen\n";
             std::array<double, 1> K{100};
             double t = 0;
             // Each row is written before the step, so it shows the state at t and the flow
             // computed from it. The step after the last row is discarded. Time is summed step by
             // step and compared like any other column.
             for (int i = 0; i <= 40; ++i, t += 0.5) {
                 s += Zeile({t, K[0], 0.05, K[0] * 0.05});
                 K = Schritt<1>(Euler, 0.5, K, [](const auto& x) { return std::array<double, 1>{x[0] * 0.05}; });
             }
             return s;
         }},
        {"lager",
         [](TTestModell& M) {
             TZustandObjekt* L = M.Bestand("Lager", "50");
             // The literal is split so that the c after \xFC does not extend the hex escape. The
             // name is stored as the single byte 0xFC, while the expected head spells it as this
             // file does, so the run's header must print it in that spelling.
             TWertObjekt* Lu = M.Wert("L\xFC" "cke", "60 - Lager"); // "Lücke"
             TVentilObjekt* Lf = M.Ventil("Lieferung", "WENN(L\xFC" "cke>15;20;5)", nullptr, L);
             M.Ventil("Verkauf", "10 + 5 * SIN(ZEIT)", L, nullptr);
             M.Pfeil(L, Lu);
             M.Pfeil(Lu, Lf);
             // 0 to 30 in steps of 0.25, which gives 121 rows.
             M.Zeiten(0, 30, 0.25, false);
         },
         [](bool Euler) {
             std::string s = "time,Lager,Lücke,Lieferung,Verkauf\n";
             std::array<double, 1> L{50};
             double t = 0;
             auto Lieferung = [](double Lager) { return 60 - Lager > 15 ? 20.0 : 5.0; };
             for (int i = 0; i <= 120; ++i, t += 0.25) {
                 // Verkauf depends only on time. It is computed once at the step's start and
                 // captured, so all four Runge-Kutta stages use the same value.
                 const double v = 10 + 5 * std::sin(t);
                 s += Zeile({t, L[0], 60 - L[0], Lieferung(L[0]), v});
                 L = Schritt<1>(Euler, 0.25, L, [&](const auto& x) {
                     // Lieferung is re-evaluated at each stage's Lager, so it can switch between
                     // 20 and 5 within a step.
                     return std::array<double, 1>{Lieferung(x[0]) - v};
                 });
             }
             return s;
         }},
        {"kette",
         [](TTestModell& M) {
             TZustandObjekt* A = M.Bestand("A", "100");
             TZustandObjekt* B = M.Bestand("B", "0");
             TZustandObjekt* C = M.Bestand("C", "0");
             TVentilObjekt* F1 = M.Ventil("F1", "A * 0,3", A, B);
             TVentilObjekt* F2 = M.Ventil("F2", "B * 0,2", B, C);
             TVentilObjekt* F3 = M.Ventil("F3", "C * 0,1", C, nullptr);
             TWertObjekt* S = M.Wert("Summe", "A + B + C");
             M.Pfeil(A, F1);
             M.Pfeil(B, F2);
             M.Pfeil(C, F3);
             M.Pfeil(A, S);
             M.Pfeil(B, S);
             M.Pfeil(C, S);
             // 0 to 10 in steps of 0.1, which gives 101 rows. Material flows from A to B to C and
             // leaves through F3, so Summe falls only by F3.
             M.Zeiten(0, 10, 0.1, false);
         },
         [](bool Euler) {
             std::string s = "time,A,B,C,F1,F2,F3,Summe\n";
             std::array<double, 3> x{100, 0, 0};
             double t = 0;
             for (int i = 0; i <= 100; ++i, t += 0.1) {
                 s += Zeile({t, x[0], x[1], x[2], x[0] * 0.3, x[1] * 0.2, x[2] * 0.1, x[0] + x[1] + x[2]});
                 x = Schritt<3>(Euler, 0.1, x, [](const auto& y) {
                     return std::array<double, 3>{-(y[0] * 0.3), y[0] * 0.3 - y[1] * 0.2, y[1] * 0.2 - y[2] * 0.1};
                 });
             }
             return s;
         }},
    };
    return Modelle;
}

TEST_F(CliRun, OwnModelsAgreeWithAPlainLoop)
{
    // VORLENZ_UPDATE_GOLDEN=1 writes the models and their expected rows into the golden corpus.
    const bool Schreiben = std::getenv("VORLENZ_UPDATE_GOLDEN") != nullptr;
    for (const EigenesModell& E : EigeneModelle()) {
        TTestModell M;
        E.Baue(M);
        // When updating, the model file is written straight into the corpus, so
        // GoldenCorpusGivesTheExpectedRows picks it up.
        const std::string Pfad = Speichere(M, E.Name + ".vlz", Schreiben ? GoldenDir : Dir);
        for (bool Euler : {true, false}) {
            const std::string Soll = E.Erwartet(Euler);
            const std::string Methode = Euler ? "euler" : "rk4";
            const TCliLauf l = Starte({"run", Pfad, "--method", Methode});
            EXPECT_EQ(l.Code, 0) << E.Name << l.Err;
            EXPECT_EQ(VergleicheCsv(l.Out, Soll), "") << E.Name << ' ' << Methode;
            const fs::path Gespeichert = GoldenDir / (E.Name + "." + Methode + ".csv");
            if (Schreiben)
                std::ofstream(Gespeichert, std::ios::binary) << Soll;
            // Without the update this checks that the stored corpus still matches the plain loop.
            // With the update it reads back what was just written.
            EXPECT_EQ(VergleicheCsv(LiesText(Gespeichert), Soll), "") << Gespeichert;
        }
    }
}

// ---- run: options and failures --------------------------------------------------------------------

TEST_F(CliRun, OptionsChooseColumnsRowsAndTimes)
{
    const std::string Modell = (GoldenDir / "raeuber_beute.vlz").string();
    const std::string Alle = Starte({"run", Modell}).Out;
    const TCsv Voll = TCsv::Lies(Alle);
    // The corpus model is expected to give 201 rows, which the index checks below rely on.
    ASSERT_EQ(Voll.Zeilen.size(), 201u);

    TCliLauf l = Starte({"run", Modell, "--vars", "Tod,Hasen"});
    EXPECT_EQ(l.Code, 0);
    EXPECT_EQ(l.Out.substr(0, l.Out.find('\n')), "time,Tod,Hasen");
    // Here the full output serves as the actual CSV, so its extra columns are ignored and only Tod
    // and Hasen are compared.
    EXPECT_EQ(VergleicheCsv(Alle, l.Out), "");

    l = Starte({"run", Modell, "--quiet"});
    EXPECT_EQ(l.Out, KopfUndLetzteZeile(Alle));

    l = Starte({"run", Modell, "--every", "50"});
    const TCsv Jede = TCsv::Lies(l.Out);
    // --every 50 keeps rows 0, 50, 100, 150 and 200, which is 5 rows.
    ASSERT_EQ(Jede.Zeilen.size(), 5u);
    // Exact equality holds because the same run produces both outputs.
    EXPECT_EQ(Jede.Zeilen[1], Voll.Zeilen[50]);
    EXPECT_EQ(Jede.Zeilen[4], Voll.Zeilen[200]);

    l = Starte({"run", Modell, "--start", "10", "--end", "12", "--dt", "0.5", "--method", "euler"});
    const TCsv Kurz = TCsv::Lies(l.Out);
    // From 10 to 12 in steps of 0.5 gives 10, 10.5, 11, 11.5 and 12.
    ASSERT_EQ(Kurz.Zeilen.size(), 5u);
    EXPECT_EQ(Kurz.Zeilen[0][0], 10);
    EXPECT_EQ(Kurz.Zeilen[4][0], 12);
    // A decimal comma reads as well.
    EXPECT_EQ(TCsv::Lies(Starte({"run", Modell, "--dt", "0,5", "--end", "1"}).Out).Zeilen.size(), 3u);
}

TEST_F(CliRun, WrongCommandLinesGiveUsage)
{
    const std::string Modell = (GoldenDir / "worked_example.vlz").string();
    const std::vector<std::vector<std::string>> Faelle = {
        {"run"},
        {"run", Modell, "--method", "heun"},
        {"run", Modell, "--dt"},
        {"run", Modell, "--dt", "x"},
        {"run", Modell, "--every", "0"},
        {"run", Modell, "--bogus"},
        {"run", Modell, Modell},
        {"check"},
        {"equations", Modell, "x"},
    };
    for (const auto& f : Faelle) {
        const TCliLauf l = Starte(f);
        // Command-line errors exit with 2, unlike model errors, which exit with 1.
        EXPECT_EQ(l.Code, 2) << f.size();
        // rfind with position 0 tests whether the text starts with the usage line of that case's
        // command.
        EXPECT_EQ(l.Err.rfind("usage: vorlenz-cli " + f[0], 0), 0u) << l.Err;
    }
    // An unknown name in --vars is also a command-line error, and the message names it.
    const TCliLauf l = Starte({"run", Modell, "--vars", "a,nichtda"});
    EXPECT_EQ(l.Code, 2);
    EXPECT_NE(l.Err.find("nichtda"), std::string::npos);
}

TEST_F(CliRun, ModelErrorsGoToStandardErrorInGerman)
{
    // The exit code is not checked here, only the German text.
    EXPECT_EQ(Starte({"run", (Dir / "fehlt.vlz").string()}).Err, "Datei kann nicht geöffnet werden! Die Datei oder der Ordner existiert nicht.\n");
    std::ofstream(Dir / "kaputt.vlz") << "kein Modell";
    const TCliLauf k = Starte({"run", (Dir / "kaputt.vlz").string()});
    EXPECT_EQ(k.Code, 1);
    EXPECT_EQ(k.Err, "Unbekanntes Datenformat!\n");

    // A run stopped by an error prints the rows before it; quiet, the one row printed is the
    // last step completed before the error. Its standard error.
    const auto Abbruch = [&](const std::string& Pfad, std::size_t Zeilen, const std::string& Methode = "rk4") {
        const TCliLauf l = Starte({"run", Pfad, "--method", Methode});
        EXPECT_EQ(l.Code, 1);
        EXPECT_EQ(TCsv::Lies(l.Out).Zeilen.size(), Zeilen);
        const TCliLauf q = Starte({"run", Pfad, "--method", Methode, "--quiet"});
        EXPECT_EQ(q.Code, 1);
        EXPECT_EQ(q.Out, KopfUndLetzteZeile(l.Out));
        return l.Err;
    };
    // A division by zero at time 3, with a stock and a delay beside it.
    for (const std::string Methode : {"rk4", "euler"}) {
        TTestModell M;
        // The rows at times 0, 1 and 2 print, and evaluating X at time 3 divides by zero, hence 3
        // rows.
        M.Wert("X", "1/(ZEIT-3)");
        TZustandObjekt* S = M.Bestand("S", "2");
        M.Ventil("F", "ALTERWERT(S; 1; 0,5) + 0,25", nullptr, S);
        M.Zeiten(0, 10, 1, false);
        const std::string Pfad = Speichere(M, "fehler.vlz");
        EXPECT_EQ(Abbruch(Pfad, 3, Methode), "Division durch Null!\nim Objekt X bei Zeit = 3\n\nÜberprüfen Sie Ihr Modell.\n");
        // check still reports ok, because this division only arises while the model is run.
        const TCliLauf c = Starte({"check", Pfad});
        EXPECT_EQ(c.Code, 0);
        EXPECT_EQ(c.Out, "ok\n");
    }

    // One in the middle of a Runge-Kutta step (the second stage of the step at time 2 reads
    // S = 4.5): the row printed is the last step's start, not its stages.
    TTestModell Mitte;
    TZustandObjekt* S = Mitte.Bestand("S", "2");
    Mitte.Ventil("F", "1", nullptr, S);
    // Times 0 and 1 print. The step from time 2, where S = 4, has k1 = 1, so its second stage
    // reads S = 4 + 0.5 = 4.5 and Y divides by zero. The row of that step's start does not appear,
    // hence 2 rows under the default rk4.
    Mitte.Wert("Y", "1 / (S - 4,5)");
    Mitte.Zeiten(0, 10, 1, false);
    Abbruch(Speichere(Mitte, "fehler_mitte.vlz"), 2);
}

TEST_F(CliRun, OverflowQuestionIsAnsweredWithCancel)
{
    TTestModell M;
    TZustandObjekt* S = M.Bestand("S", "0");
    // Ten factors of 1E30 and one of 1E8 make 1E308, near the largest double. The test expects the
    // run to report an overflow before any data row.
    M.Ventil("F", "1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E30*1E8", nullptr, S);
    M.Zeiten(0, 3, 1, false);
    const TCliLauf l = Starte({"run", Speichere(M, "ueberlauf.vlz")});
    // The question "Rechnung fortsetzen?" is answered with cancel, so the run ends with code 1.
    EXPECT_EQ(l.Code, 1);
    EXPECT_EQ(l.Err, "Überlauf: Bei der Berechnung sind zu große Werte entstanden!\nRechnung fortsetzen?\n");
    EXPECT_EQ(TCsv::Lies(l.Out).Zeilen.size(), 0u);
}

TEST_F(CliRun, CheckReportsWhatWouldStopTheRun)
{
    {
        TTestModell M;
        TWertObjekt* A = M.Wert("A", "B");
        TWertObjekt* B = M.Wert("B", "A");
        // The arrows plus the mutual formulas make A and B depend on each other. check refuses
        // this and prints nothing on standard output.
        M.Pfeil(A, B);
        M.Pfeil(B, A);
        const TCliLauf l = Starte({"check", Speichere(M, "zirkel.vlz")});
        EXPECT_EQ(l.Code, 1);
        EXPECT_EQ(l.Err, "Simulation kann nicht gestartet werden!\nEs sind Zirkelbezüge vohanden!\n");
        EXPECT_EQ(l.Out, "");
    }
    {
        TTestModell M;
        // A formula that ends after an operator fails translation, and the message names the
        // object.
        M.Wert("A", "1 +");
        const TCliLauf l = Starte({"check", Speichere(M, "syntax.vlz")});
        EXPECT_EQ(l.Code, 1);
        EXPECT_EQ(l.Err, "Fataler Fehler beim Übersetzen der Eingabe im Objekt A.\n\n Überprüfen Sie Ihr Modell!\n");
    }
    EXPECT_EQ(Starte({"check", (GoldenDir / "bevoelkerung.vlz").string()}).Code, 0);
}

TEST_F(CliRun, EquationsListsTheModel)
{
    const TCliLauf l = Starte({"equations", (GoldenDir / "raeuber_beute.vlz").string()});
    EXPECT_EQ(l.Code, 0);
    // The listing groups the state equations, flows, parameters and intermediate values, and keeps
    // the decimal commas as entered.
    EXPECT_EQ(l.Out, " Zustandsgleichungen \n"
                     "      Hasen.neu = Hasen.alt + dt*(Geburten-Gefressen)\n"
                     "          Startwert Hasen = 40\n"
                     "      Fuechse.neu = Fuechse.alt + dt*(Zuwachs-Tod)\n"
                     "          Startwert Fuechse = 9\n"
                     "  \n"
                     " Zustandsänderungen \n"
                     "      Geburten = Hasen * Geburtsrate\n"
                     "      Gefressen = 0,01 * Hasen * Fuechse\n"
                     "      Zuwachs = 0,002 * Hasen * Fuechse\n"
                     "      Tod = Fuechse * Sterberate\n"
                     " \n"
                     " Parameter \n"
                     "      Geburtsrate = 0,1\n"
                     "      Sterberate = 0,2\n"
                     "  \n"
                     " Zwischenwerte \n");
}

} // namespace
