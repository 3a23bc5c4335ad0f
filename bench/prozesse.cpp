// Whole processes: `vorlenz-cli run MODEL.vlz --method M --quiet` against the plain twin of the same
// model, bench_zwilling (bench/zwilling/, a program of libstdc++ and libm alone, built -O2). Both
// are started as child processes (posix_spawn, then wait4), so start-up, loading, ordering,
// compiling and writing the result count as much as the steps.
//
// The twin prints the stocks' values as the command-line tool prints its last row. The
// vorlenz-cli and bench_zwilling next to this program are used; the model files go to a temporary
// folder (or to the folder VORLENZ_BENCH_ORDNER names, where they are kept). Before timing, the
// results of both processes are compared once (the stocks' values, text for text).
//
// Peak memory: the command-line tool runs 1 000 000 steps of a model in which ALTERWERT reads the
// history of 100 stocks; the counter max_rss_mib is the child's peak resident size. The kernel
// counts the memory the child shared with this program until it started the tool as the child's
// too, so the figure is an upper bound (by this program's own few tens of MiB).
//
// For the shell (bench/prozesse.sh):
//   bench_prozesse --modell FAMILY N ENDE FILE
// writes the model file of a family (kette, raeuberbeute, verkettet, funktionen, gemischt) of N
// stocks from time 0 to ENDE.

#include "Modelle.h"

#include "app/FileCommands.h"
#include "platform/ObjectStream.h"
#include "simulation/Konsole.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

using namespace vorlenz;
namespace fs = std::filesystem;

namespace {

constexpr int N = 1000;
constexpr double Ende = 1000; // 10000 time steps with DT 0,1

enum class TFamilie { Kette, RaeuberBeute, Verkettet, Funktionen, Gemischt };

constexpr TFamilie Familien[] = {TFamilie::Kette, TFamilie::RaeuberBeute, TFamilie::Verkettet, TFamilie::Funktionen,
                                 TFamilie::Gemischt};

const char* FamilienName(TFamilie F)
{
    switch (F) {
    case TFamilie::Kette: return "kette";
    case TFamilie::RaeuberBeute: return "raeuberbeute";
    case TFamilie::Verkettet: return "verkettet";
    case TFamilie::Funktionen: return "funktionen";
    case TFamilie::Gemischt: break;
    }
    return "gemischt";
}

void BaueFamilie(TFamilie F, tObjektListe& L, NumerikSettings& Numerik, int n, double EndeZeit)
{
    switch (F) {
    case TFamilie::Kette: benchmodelle::BaueKette(L, Numerik, n, false, EndeZeit); return;
    case TFamilie::RaeuberBeute: benchmodelle::BaueRaeuberBeute(L, Numerik, n, false, EndeZeit); return;
    case TFamilie::Verkettet: benchmodelle::BaueVerketteteRaeuberBeute(L, Numerik, n, false, EndeZeit); return;
    case TFamilie::Funktionen: benchmodelle::BaueFunktionen(L, Numerik, n, false, EndeZeit); return;
    case TFamilie::Gemischt: benchmodelle::BaueGemischt(L, Numerik, n, false, EndeZeit); return;
    }
}

fs::path Programmordner()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

const fs::path& Arbeitsordner()
{
    static const fs::path Ordner = [] {
        if (const char* Fest = std::getenv("VORLENZ_BENCH_ORDNER")) {
            fs::create_directories(Fest);
            return fs::path(Fest);
        }
        std::string Vorlage = (fs::temp_directory_path() / "vorlenz-prozesse-XXXXXX").string();
        if (!mkdtemp(Vorlage.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        return fs::path(Vorlage);
    }();
    return Ordner;
}

void SchreibeDatei(const fs::path& Pfad, tObjektListe& L, const NumerikSettings& Numerik)
{
    platform::TWriter W;
    SchreibeModell(W, L, Numerik, {});
    const std::string Fehler = SchreibeDateiSicher(Pfad.string(), W.Bytes());
    if (!Fehler.empty()) {
        std::cerr << Pfad << ": " << Fehler << '\n';
        std::exit(1);
    }
}

fs::path Modelldatei(TFamilie F)
{
    const fs::path Pfad = Arbeitsordner() / (std::string(FamilienName(F)) + ".vlz");
    if (!fs::exists(Pfad)) {
        std::ostringstream Meldungen;
        TKonsolenModell M(Meldungen);
        BaueFamilie(F, M.Liste, M.Numerik, N, Ende);
        SchreibeDatei(Pfad, M.Liste, M.Numerik);
    }
    return Pfad;
}

// 100 stocks S_i (start i) with an inflow 0,001 * S_i from a cloud and a value
// D_i = ALTERWERT(S_i; 5; 0) (delay 5); Euler from 0 to 100000 with DT 0,1.
fs::path AlterWertDatei()
{
    const fs::path Pfad = Arbeitsordner() / "alterwert.vlz";
    if (!fs::exists(Pfad)) {
        using namespace benchmodelle::detail;
        std::ostringstream Meldungen;
        TKonsolenModell M(Meldungen);
        M.Numerik = NumerikSettings{true, 0, 100000, 0.1};
        for (int i = 1; i <= 100; ++i) {
            const std::string k = std::to_string(i);
            TZustandObjekt* S = Bestand(M.Liste, 100, 100 * i, "S" + k, k);
            TVentilObjekt* F = Fluss(M.Liste, 40, 100 * i, "F" + k, "0,001 * S" + k, nullptr, S);
            TWertObjekt* D = Wert(M.Liste, 200, 100 * i + 50, "D" + k, "ALTERWERT(S" + k + ";5;0)");
            Pfeil(M.Liste, S, F);
            Pfeil(M.Liste, S, D);
        }
        SchreibeDatei(Pfad, M.Liste, M.Numerik);
    }
    return Pfad;
}

struct TErgebnis {
    int Status = -1;
    long MaxRssKiB = 0;
};

// Runs the program with its standard output going to `Ausgabe` and waits for it.
TErgebnis Starte(const std::vector<std::string>& Argumente, const fs::path& Ausgabe)
{
    std::vector<char*> argv;
    for (const std::string& a : Argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t Aktionen;
    posix_spawn_file_actions_init(&Aktionen);
    posix_spawn_file_actions_addopen(&Aktionen, 1, Ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    TErgebnis E;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &Aktionen, nullptr, argv.data(), environ) == 0) {
        int Status = 0;
        rusage Verbrauch{};
        if (wait4(pid, &Status, 0, &Verbrauch) == pid) {
            E.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
            E.MaxRssKiB = Verbrauch.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&Aktionen);
    return E;
}

// The model files end at Ende; a longer run gives the tool --end.
std::vector<std::string> CliAufruf(const fs::path& Modell, bool Euler, double EndeZeit = Ende)
{
    std::vector<std::string> a = {(Programmordner() / "vorlenz-cli").string(), "run", Modell.string(), "--method",
                                  Euler ? "euler" : "rk4", "--quiet"};
    if (EndeZeit != Ende)
        a.insert(a.end(), {"--end", std::to_string(EndeZeit)});
    return a;
}

std::vector<std::string> ZwillingAufruf(TFamilie F, bool Euler, double EndeZeit = Ende)
{
    return {(Programmordner() / "bench_zwilling").string(), FamilienName(F), std::to_string(N),
            std::to_string(EndeZeit), Euler ? "euler" : "rk4"};
}

std::string LetzteZeile(const fs::path& Datei)
{
    std::ifstream in(Datei);
    std::string Zeile, Letzte;
    while (std::getline(in, Zeile))
        if (!Zeile.empty())
            Letzte = Zeile;
    return Letzte;
}

// The first `Anzahl` fields after the time of a CSV row.
std::string Bestandsfelder(const std::string& Zeile, int Anzahl)
{
    std::size_t Anfang = Zeile.find(',');
    if (Anfang == std::string::npos)
        return {};
    std::size_t Ende = Anfang;
    for (int i = 0; i < Anzahl && Ende != std::string::npos; ++i)
        Ende = Zeile.find(',', Ende + 1);
    return Zeile.substr(Anfang + 1, Ende == std::string::npos ? std::string::npos : Ende - Anfang - 1);
}

// Whether both processes print the same stocks' values; checked once per case.
bool GleicheErgebnisse(TFamilie F, bool Euler, double EndeZeit, std::string& Meldung)
{
    const fs::path CliAus = Arbeitsordner() / "cli.csv";
    const fs::path ZwillingAus = Arbeitsordner() / "zwilling.csv";
    if (Starte(CliAufruf(Modelldatei(F), Euler, EndeZeit), CliAus).Status != 0) {
        Meldung = "vorlenz-cli ist gescheitert";
        return false;
    }
    if (Starte(ZwillingAufruf(F, Euler, EndeZeit), ZwillingAus).Status != 0) {
        Meldung = "bench_zwilling ist gescheitert";
        return false;
    }
    const std::string Cli = Bestandsfelder(LetzteZeile(CliAus), N);
    const std::string Zwilling = LetzteZeile(ZwillingAus);
    if (Cli.empty() || Cli != Zwilling) {
        Meldung = "verschiedene Endwerte: " + Cli.substr(0, 80) + " / " + Zwilling.substr(0, 80);
        return false;
    }
    return true;
}

enum class TProgramm { Cli, Zwilling };

void Prozess(benchmark::State& state, TFamilie F, bool Euler, TProgramm Programm, double EndeZeit = Ende)
{
    static std::set<std::tuple<TFamilie, bool, double>> Geprueft;
    if (!Geprueft.count({F, Euler, EndeZeit})) {
        std::string Meldung;
        if (!GleicheErgebnisse(F, Euler, EndeZeit, Meldung)) {
            state.SkipWithError(Meldung.c_str());
            return;
        }
        Geprueft.insert({F, Euler, EndeZeit});
    }
    const std::vector<std::string> Aufruf =
        Programm == TProgramm::Zwilling ? ZwillingAufruf(F, Euler, EndeZeit) : CliAufruf(Modelldatei(F), Euler, EndeZeit);
    for (auto _ : state) {
        if (Starte(Aufruf, "/dev/null").Status != 0) {
            state.SkipWithError("Prozess gescheitert");
            break;
        }
    }
}
// Start-up alone: the same command for one time point (reading, ordering, compiling, one row).
void Start(benchmark::State& state, TFamilie F)
{
    std::vector<std::string> Aufruf = CliAufruf(Modelldatei(F), false);
    Aufruf.insert(Aufruf.end(), {"--end", "0"});
    for (auto _ : state) {
        if (Starte(Aufruf, "/dev/null").Status != 0) {
            state.SkipWithError("Prozess gescheitert");
            break;
        }
    }
}
BENCHMARK_CAPTURE(Start, Kette_Cli, TFamilie::Kette)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Start, RaeuberBeute_Cli, TFamilie::RaeuberBeute)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten times the steps (100 000), where the tool's start-up counts for little.
BENCHMARK_CAPTURE(Prozess, raeuberbeute_RK4_Cli_100000, TFamilie::RaeuberBeute, false, TProgramm::Cli, 10 * Ende)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Prozess, raeuberbeute_RK4_Zwilling_100000, TFamilie::RaeuberBeute, false, TProgramm::Zwilling,
                  10 * Ende)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every family, both methods, the tool and the twin one after the other.
void RegistriereFamilien()
{
    for (const TFamilie F : Familien)
        for (const bool Euler : {false, true})
            for (const TProgramm P : {TProgramm::Cli, TProgramm::Zwilling}) {
                const std::string Name = std::string("Prozess/") + FamilienName(F) + (Euler ? "_Euler" : "_RK4") +
                                         (P == TProgramm::Cli ? "_Cli" : "_Zwilling");
                benchmark::RegisterBenchmark(Name.c_str(),
                                             [F, Euler, P](benchmark::State& state) { Prozess(state, F, Euler, P); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
}

void AlterWertSpeicher(benchmark::State& state)
{
    const std::vector<std::string> Aufruf = CliAufruf(AlterWertDatei(), true);
    long MaxRss = 0;
    for (auto _ : state) {
        const TErgebnis E = Starte(Aufruf, Arbeitsordner() / "alterwert.csv");
        if (E.Status != 0) {
            state.SkipWithError("vorlenz-cli ist gescheitert");
            break;
        }
        MaxRss = E.MaxRssKiB;
    }
    state.counters["max_rss_mib"] = static_cast<double>(MaxRss) / 1024.0;
}
BENCHMARK(AlterWertSpeicher)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);

// --modell FAMILY N ENDE DATEI: writes the model file, for measuring the tool and the twin as
// whole processes from the shell.
int SchreibeModellDatei(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const auto F = std::find_if(std::begin(Familien), std::end(Familien),
                                [&](TFamilie G) { return std::strcmp(FamilienName(G), argv[2]) == 0; });
    const int n = std::atoi(argv[3]);
    if (F == std::end(Familien) || n < 1) {
        std::cerr << "usage: bench_prozesse --modell kette|raeuberbeute|verkettet|funktionen|gemischt N ENDE DATEI\n";
        return 2;
    }
    std::ostringstream Meldungen;
    TKonsolenModell M(Meldungen);
    BaueFamilie(*F, M.Liste, M.Numerik, n, std::atof(argv[4]));
    SchreibeDatei(argv[5], M.Liste, M.Numerik);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--modell") == 0)
        return SchreibeModellDatei(argc, argv);
    RegistriereFamilien();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!std::getenv("VORLENZ_BENCH_ORDNER"))
        fs::remove_all(Arbeitsordner(), ec);
    return 0;
}
