// Evaluation speed of compiled equations: a few typical model equations, one large generated
// expression, and hand-written C++ for the same formulas as the yardstick.

#include "equations/Parser.h"
#include "platform/Random.h"
#include "platform/Messages.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace vorlenz;

// The built-in set registers without messages; nothing here shows a box.
class KeineMeldungen : public platform::MessageService {
public:
    // Every dialog the parser may request is answered with mrOk, so a run continues without anyone
    // at the keyboard; system message boxes are discarded.
    platform::TModalResult MessageDlg(const std::string&, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        return platform::TModalResult::mrOk;
    }
    void SystemMessageBox(const std::string&, const std::string&) override {}
};

// The environment each benchmark compiles against: the parser plus named doubles declared by
// address, so a compiled code reads these fields at evaluation time. Bestand is the only variable
// declared with a flag and a history list; every other declaration passes null for both.
struct Modell {
    KeineMeldungen Meldungen;
    platform::RandomSource Zufall{1};
    TParser P{Meldungen, Zufall};
    double Bestand = 100, Zufluss = 3, Abfluss = 2, Kapazitaet = 500, Rate = 0.1;
    bool Merker = false;
    tRRListe Historie;
    TPunktListe Tabelle;
    // 64 values of 1.5, declared below as V0 to V63; only GrosserAusdruck and its hand-written
    // counterpart use them.
    std::vector<double> Werte = std::vector<double>(64, 1.5);

    Modell()
    {
        P.DeklariereVariable("Bestand", &Bestand, &Merker, &Historie);
        P.DeklariereVariable("Zufluss", &Zufluss, nullptr, nullptr);
        P.DeklariereVariable("Abfluss", &Abfluss, nullptr, nullptr);
        P.DeklariereVariable("Kapazitaet", &Kapazitaet, nullptr, nullptr);
        P.DeklariereVariable("Rate", &Rate, nullptr, nullptr);
        for (std::size_t i = 0; i < Werte.size(); ++i)
            P.DeklariereVariable("V" + std::to_string(i), &Werte[i], nullptr, nullptr);
        // Eleven points with x = 100 i and y = i squared, from (0, 0) to (1000, 100); Bestand
        // starts at 100, the point (100, 1).
        for (int i = 0; i <= 10; ++i)
            Tabelle.push_back(TPunkt{i * 100.0, i * i * 1.0});
        // A history of 100 entries with the values 0 to 99.
        for (int i = 0; i < 100; ++i)
            Historie.push_back(tRR{i * 1.0});
        // No benchmark changes this constant afterwards, so every evaluation sees 50.
        P.SetzeKonstante(P.Zeit, 50);
    }
};

void Auswerten(benchmark::State& State, const std::string& Text, bool MitTabelle = false)
{
    Modell M;
    // Compiling happens once, outside the timed loop, so only Berechne is measured; the point
    // table is handed over only for the Tabelle benchmark. An empty code means the text was
    // refused, and the benchmark is skipped.
    const TCode Code = M.P.Uebersetze(Text, MitTabelle ? &M.Tabelle : nullptr, 100000);
    if (Code.Leer()) {
        State.SkipWithError("does not compile");
        return;
    }
    for (auto _ : State) {
        M.Bestand += 1e-9; // a value the simulator would have written
        benchmark::DoNotOptimize(M.P.Berechne(Code));
    }
    // One item per evaluation, so the reported rate is evaluations per second.
    State.SetItemsProcessed(State.iterations());
}

std::string GrosserAusdruck()
{
    // 64 variables combined with all four operators and some parentheses, about 1000 characters.
    std::string Text;
    // The term is chosen by i % 3 and the joining sign by i % 4: i = 0 gives "(V0 * 0,5 + V0 /
    // 2)", i = 1 adds " + V1 * Rate", i = 2 adds " + MAX(V2;Rate)", and i = 4 joins with " - ".
    // Decimals use a comma and arguments a semicolon, as in the model language.
    for (int i = 0; i < 64; ++i) {
        const std::string V = "V" + std::to_string(i);
        if (i > 0)
            Text += (i % 4 == 0) ? " - " : " + ";
        if (i % 3 == 0)
            Text += "(" + V + " * 0,5 + " + V + " / 2)";
        else if (i % 3 == 1)
            Text += V + " * Rate";
        else
            Text += "MAX(" + V + ";Rate)";
    }
    return Text;
}

void BM_Fluss(benchmark::State& S) { Auswerten(S, "Bestand * Rate"); }
void BM_EulerRate(benchmark::State& S) { Auswerten(S, "Bestand + dt * (Zufluss + Zufluss + 0 - Abfluss )"); }
void BM_Logistisch(benchmark::State& S) { Auswerten(S, "Rate * Bestand * (1 - Bestand / Kapazitaet)"); }
void BM_Wenn(benchmark::State& S) { Auswerten(S, "WENN(Bestand>100;Bestand*0,05;Zufluss)"); }
void BM_Funktionen(benchmark::State& S) { Auswerten(S, "MAX(0;Kapazitaet - Bestand) / 3 + PULSE(5;10;20) + SIN(ZEIT)"); }
void BM_Tabelle(benchmark::State& S) { Auswerten(S, "Tabelle(Bestand)", true); }
void BM_AlterWert(benchmark::State& S) { Auswerten(S, "ALTERWERT(Bestand;3;0)"); }
void BM_GrosserAusdruck(benchmark::State& S) { Auswerten(S, GrosserAusdruck()); }

// Hand-written counterparts: the floor an interpreter is measured against.
void BM_HandLogistisch(benchmark::State& State)
{
    Modell M;
    for (auto _ : State) {
        M.Bestand += 1e-9;
        benchmark::DoNotOptimize(M.Rate * M.Bestand * (1 - M.Bestand / M.Kapazitaet));
    }
    State.SetItemsProcessed(State.iterations());
}

void BM_HandGrosserAusdruck(benchmark::State& State)
{
    Modell M;
    for (auto _ : State) {
        M.Bestand += 1e-9;
        // Forces the values in M.Werte and M.Rate to be read again in each iteration, so the sum
        // cannot be folded into a constant outside the loop.
        benchmark::ClobberMemory();
        double S = 0;
        for (int i = 0; i < 64; ++i) {
            const double V = M.Werte[i];
            // The same choice of term and sign as GrosserAusdruck, term by term, with MAX written
            // as a comparison.
            const double T = i % 3 == 0 ? V * 0.5 + V / 2 : (i % 3 == 1 ? V * M.Rate : (M.Rate > V ? M.Rate : V));
            S = i == 0 ? T : (i % 4 == 0 ? S - T : S + T);
        }
        benchmark::DoNotOptimize(S);
    }
    State.SetItemsProcessed(State.iterations());
}

void BM_Uebersetzen(benchmark::State& State)
{
    Modell M;
    for (auto _ : State)
        benchmark::DoNotOptimize(M.P.Uebersetze("Rate * Bestand * (1 - Bestand / Kapazitaet)"));
    State.SetItemsProcessed(State.iterations());
}

// Compiling the texts of one predator-prey pair (the equations of its nine variables and its two
// rate texts) among 1000 pairs' declared names, as a simulation run does for every pair: into a
// new code each time, and into codes that hold the previous run's programs.
struct RaeuberBeuteTexte {
    KeineMeldungen Meldungen;
    platform::RandomSource Zufall{1};
    TParser P{Meldungen, Zufall};
    // One slot per declared name: variable n of pair i lies at index 9 i + n, so Beute517 (i =
    // 516, n = 0) is at 4644.
    std::vector<double> Werte = std::vector<double>(9000, 1.0);
    std::vector<std::string> Texte;

    RaeuberBeuteTexte()
    {
        static const char* Namen[] = {"Beute", "Raeuber", "Begegnungen", "Fressen", "Kapazitaet",
                                      "Geburten", "Gefressen", "Nachwuchs", "Tod"};
        for (int i = 0; i < 1000; ++i)
            for (int n = 0; n < 9; ++n)
                P.DeklariereVariable(Namen[n] + std::to_string(i + 1), &Werte[static_cast<std::size_t>(9 * i + n)],
                                     nullptr, nullptr);
        // The texts name only variables of pair 517, while the names of all 1000 pairs are
        // declared.
        const std::string k = "517";
        Texte = {"100", "20", "Beute" + k + " * Raeuber" + k, "0,002 * Begegnungen" + k,
                 "1 - Beute" + k + " / 1000", "0,1 * Beute" + k + " * Kapazitaet" + k, "Fressen" + k,
                 "0,2 * Fressen" + k, "0,05 * Raeuber" + k, "Geburten" + k + " + 0 - Gefressen" + k,
                 "Nachwuchs" + k + " + 0 - Tod" + k};
    }
};

void BM_UebersetzenRaeuberBeute(benchmark::State& State)
{
    RaeuberBeuteTexte M;
    for (auto _ : State)
        for (const std::string& Text : M.Texte)
            benchmark::DoNotOptimize(M.P.Uebersetze(Text));
    // One item per text compiled, eleven per iteration.
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(M.Texte.size()));
}

void BM_UebersetzenRaeuberBeuteAnOrt(benchmark::State& State)
{
    RaeuberBeuteTexte M;
    // These codes live across iterations, so from the second pass on each call compiles into a
    // code that already holds the same text's program from the pass before.
    std::vector<TCode> Codes(M.Texte.size());
    for (auto _ : State)
        for (std::size_t i = 0; i < M.Texte.size(); ++i) {
            M.P.Uebersetze(Codes[i], M.Texte[i]);
            benchmark::DoNotOptimize(Codes[i]);
        }
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(M.Texte.size()));
}

BENCHMARK(BM_Fluss);
BENCHMARK(BM_EulerRate);
BENCHMARK(BM_Logistisch);
BENCHMARK(BM_HandLogistisch);
BENCHMARK(BM_Wenn);
BENCHMARK(BM_Funktionen);
BENCHMARK(BM_Tabelle);
BENCHMARK(BM_AlterWert);
BENCHMARK(BM_GrosserAusdruck);
BENCHMARK(BM_HandGrosserAusdruck);
BENCHMARK(BM_Uebersetzen);
BENCHMARK(BM_UebersetzenRaeuberBeute);
BENCHMARK(BM_UebersetzenRaeuberBeuteAnOrt);

} // namespace

// Every benchmark in this file is registered above and run by the standard benchmark main.
BENCHMARK_MAIN();
