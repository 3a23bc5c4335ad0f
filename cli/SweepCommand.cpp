// vorlenz-cli sweep MODEL: many runs of a model with parameter values from a grid or from random
// draws, on all cores; the rows of every run on standard output as they come, the parameter
// values of every run in a second file.

#include "cli/Commands.h"

#include "app/FileCommands.h"
#include "batch/Engine.h"
#include "batch/Runner.h"
#include "batch/Sampling.h"
#include "platform/Win1252.h"
#include "simulation/CsvAusgabe.h"
#include "simulation/Konsole.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace vorlenz::cli {

// Defined with the run command. A given Methode sets Euler to (Methode == "euler"). An empty one
// keeps the loaded setting when FormatVon names an exchange format, and sets Euler to false
// otherwise.
bool LadeFuerLauf(const std::string& Pfad, const std::string& Methode, TKonsolenModell& M, std::ostream& err);

namespace {

int Sweep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand SweepBefehl{
    "sweep",
    "MODEL (--param NAME=LO:HI:N ... | --sample NAME=DIST(ARGS) ... --runs N) [--jobs J] [--vars A,B,...] "
    "[--seed S] [--method euler|rk4] [--table FILE]",
    "run the model once for every combination of the --param grids (N values from LO to HI each) or --runs "
    "times with values drawn by --sample (uniform(lo,hi), normal(mean,sd), triangular(lo,mode,hi)); a NAME is a "
    "parameter or, for its start value, a stock. Prints CSV rows run,time,<vars> as the runs finish, in run order; "
    "writes the parameter table run,<names> to --table FILE (default: MODEL's name with .parameter.csv in the "
    "current folder). --jobs: threads (default: all cores); --seed: makes random draws and the model's ZUFALL "
    "reproducible (the seed used is reported on standard error)",
    Sweep};

// Refuses empty text, a sign, trailing characters and values beyond 64 bits, because from_chars on
// an unsigned type accepts no minus sign.
bool ReadUnsigned(const std::string& Text, std::uint64_t& Value)
{
    const auto r = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return r.ec == std::errc() && r.ptr == Text.data() + Text.size() && !Text.empty();
}

// getline drops a final empty piece, so "A,B," gives two names. "A,,B" still yields an empty
// middle name, which goes to FindVariable.
std::vector<std::string> Teile(const std::string& Text)
{
    std::vector<std::string> r;
    std::stringstream s(Text);
    for (std::string Teil; std::getline(s, Teil, ',');)
        r.push_back(Teil);
    return r;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles inner quotes:
// a"b becomes "a""b".
std::string CsvFeld(const std::string& Text)
{
    if (Text.find_first_of(",\"\r\n") == std::string::npos)
        return Text;
    std::string r = "\"";
    for (char c : Text)
        r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + '"';
}

// Writes every run's rows as it arrives; a failed run's reason goes to the error stream.
class CsvRows : public batch::Consumer {
public:
    CsvRows(std::ostream& Out, std::ostream& Err) : Out_(Out), Err_(Err) {}
    // A failed run writes no rows, only its message on err.
    void Deliver(const batch::RunResult& R) override
    {
        if (!R.Ok) {
            Err_ << "Lauf " << R.Index << ": " << KonsolenText(R.Message) << '\n';
            return;
        }
        const std::string Lauf = std::to_string(R.Index);
        // Values are row-major, with Breite values per time step. With 3 times and 6 values Breite
        // is 2, and step 1 uses Values[2] and Values[3]. A run without times writes nothing.
        const std::size_t Breite = R.Times.empty() ? 0 : R.Values.size() / R.Times.size();
        std::string Zeile;
        for (std::size_t t = 0; t < R.Times.size(); ++t) {
            // Zeile is reused for every row so its storage is kept; each row is sent to Out_ as
            // one string.
            Zeile = Lauf;
            Zeile += ',';
            HaengeCsvZahlAn(Zeile, R.Times[t]);
            for (std::size_t k = 0; k < Breite; ++k) {
                Zeile += ',';
                HaengeCsvZahlAn(Zeile, R.Values[t * Breite + k]);
            }
            Zeile += '\n';
            Out_ << Zeile;
        }
    }

private:
    std::ostream& Out_;
    std::ostream& Err_;
};

// The shortest text that reads back as the same number: a grid's 0.05 stays 0.05.
std::string KuerzesteZahl(double Wert)
{
    // to_chars without a format gives the shortest round-trip form, and 64 bytes exceed any
    // double's length.
    char Puffer[64];
    const auto r = std::to_chars(Puffer, Puffer + sizeof Puffer, Wert);
    return std::string(Puffer, r.ptr);
}

// Wall-clock ticks XOR monotonic ticks, used only without --seed. The seed is printed later so the
// sweep can be repeated.
std::uint64_t SeedFromClock()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Sweep-specific messages share ExitUsage with plain usage errors.
int Fehler(std::ostream& err, const std::string& Text)
{
    err << "vorlenz-cli sweep: " << Text << '\n';
    return ExitUsage;
}

int Sweep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string Pfad, Methode, Vars, Tabelle;
    std::vector<batch::GridAxis> Gitter;
    std::vector<batch::RandomAxis> Zufall;
    std::uint64_t Laeufe = 0, Jobs = 0, Seed = 0;
    bool MitLaeufen = false, MitSeed = false;
    std::string Text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool HatWert = i + 1 < args.size();
        // Each --param or --sample adds one axis. A parse failure reports the parser's own text
        // from Text.
        if (a == "--param" && HatWert) {
            Gitter.emplace_back();
            if (!batch::ParseGridAxis(args[++i], Gitter.back(), Text))
                return Fehler(err, Text);
        } else if (a == "--sample" && HatWert) {
            Zufall.emplace_back();
            if (!batch::ParseRandomAxis(args[++i], Zufall.back(), Text))
                return Fehler(err, Text);
        } else if (a == "--runs" && HatWert) {
            MitLaeufen = true;
            if (!ReadUnsigned(args[++i], Laeufe))
                return UsageError(SweepBefehl, err);
        } else if (a == "--jobs" && HatWert) {
            // Jobs stays 0 when --jobs is omitted and is passed as 0 to WithJobs. An explicit 0 is
            // refused here.
            if (!ReadUnsigned(args[++i], Jobs) || Jobs < 1 || Jobs > 1024)
                return Fehler(err, "--jobs braucht eine Zahl von 1 bis 1024.");
        } else if (a == "--seed" && HatWert) {
            MitSeed = true;
            if (!ReadUnsigned(args[++i], Seed))
                return UsageError(SweepBefehl, err);
        } else if (a == "--vars" && HatWert) {
            Vars = args[++i];
        } else if (a == "--table" && HatWert) {
            Tabelle = args[++i];
        } else if (a == "--method" && HatWert) {
            Methode = args[++i];
            if (Methode != "euler" && Methode != "rk4")
                return UsageError(SweepBefehl, err);
        } else if (Pfad.empty() && !a.empty() && a[0] != '-') {
            Pfad = a;
        } else {
            return UsageError(SweepBefehl, err);
        }
    }
    // Exactly one kind of axis is allowed. --runs is required with --sample and forbidden with
    // --param.
    if (Pfad.empty() || (Gitter.empty() && Zufall.empty()))
        return UsageError(SweepBefehl, err);
    if (!Gitter.empty() && !Zufall.empty())
        return Fehler(err, "Entweder --param oder --sample angeben, nicht beides.");
    if (!Zufall.empty() && !MitLaeufen)
        return Fehler(err, "--sample braucht --runs N.");
    if (!Gitter.empty() && MitLaeufen)
        return Fehler(err, "--runs gilt nur mit --sample; die Zahl der Läufe eines Gitters folgt aus --param.");
    // Axes are checked together only after the whole command line was read, so a check sees every
    // axis.
    const std::string Pruefung = Gitter.empty() ? batch::CheckRandom(Zufall, Laeufe) : batch::CheckGrid(Gitter);
    if (!Pruefung.empty())
        return Fehler(err, Pruefung);
    if (!MitSeed)
        Seed = SeedFromClock();

    // The model is loaded only after the command line passed every check.
    TKonsolenModell M(err);
    if (!LadeFuerLauf(Pfad, Methode, M, err))
        return ExitModelError;

    batch::Job J;
    std::vector<std::string> Namen;
    for (const auto& A : Gitter)
        Namen.push_back(A.Name);
    for (const auto& A : Zufall)
        Namen.push_back(A.Name);
    // Only one kind of axis is present here, so Namen and Targets follow the command-line order of
    // the axes, which is also the column order of the parameter table.
    for (const std::string& Name : Namen) {
        // An empty result means the name matches no parameter or stock, either directly or through
        // the original names.
        const std::string Intern = batch::FindVariable(M.Liste, M.Originalnamen, Name);
        if (Intern.empty())
            return Fehler(err, "Im Modell gibt es keine Größe \"" + Name + "\".");
        J.Targets.push_back(Intern);
    }
    if (Vars.empty()) {
        J.Kept = batch::DefaultKept(M.Liste);
    } else {
        for (const std::string& Name : Teile(Vars)) {
            const std::string Intern = batch::FindVariable(M.Liste, M.Originalnamen, Name);
            if (Intern.empty())
                return Fehler(err, "Im Modell gibt es keine Größe \"" + Name + "\".");
            J.Kept.push_back(Intern);
        }
    }
    // The job carries the loaded objects as bytes plus the numerics. A non-empty text from
    // CheckJob stops the sweep before any run.
    J.Objects = batch::ObjectBytes(M.Liste);
    J.Numerik = M.Numerik;
    if (const std::string Problem = batch::CheckJob(J); !Problem.empty())
        return Fehler(err, Problem);

    const batch::AssignmentTable Werte =
        Gitter.empty() ? batch::DrawTable(Zufall, Laeufe, Seed) : batch::GridTable(Gitter);

    // The parameter table first, whole or not at all, so that a sweep never leaves rows without
    // the values that made them.
    if (Tabelle.empty())
        Tabelle = std::filesystem::path(Pfad).stem().string() + ".parameter.csv";
    // Header columns use the names as typed on the command line, each quoted by CsvFeld when
    // needed.
    std::string Kopf = "run";
    for (const std::string& Name : Namen)
        Kopf += ',' + CsvFeld(Name);
    std::string Inhalt = Kopf + '\n';
    // One line per run: its index, then that run's value for each axis in Namen order.
    for (std::uint64_t r = 0; r < Werte.Runs; ++r) {
        Inhalt += std::to_string(r);
        for (std::size_t c = 0; c < Werte.Columns; ++c)
            Inhalt += ',' + KuerzesteZahl(Werte.Row(r)[c]);
        Inhalt += '\n';
    }
    // The whole table is written in one call before any run starts.
    if (const std::string Problem = SchreibeDateiSicher(Tabelle, {Inhalt.begin(), Inhalt.end()}); !Problem.empty()) {
        err << "vorlenz-cli sweep: " << KonsolenText(Problem) << '\n';
        return ExitModelError;
    }
    // Reported on err so that standard output holds only CSV rows.
    err << "vorlenz-cli sweep: " << Werte.Runs << " Läufe, --seed " << Seed << ", Parametertabelle in " << Tabelle
        << '\n';

    // Row columns are the kept variables under their display names, which TAnzeigeNamen takes from
    // the original names where there are any.
    Kopf = "run,time";
    const TAnzeigeNamen Anzeige(M.Originalnamen);
    for (const std::string& Name : J.Kept)
        Kopf += ',' + CsvFeld(Anzeige(Name));
    out << Kopf << '\n';
    CsvRows Zeilen(out, err);
    // Rows reach Zeilen through Deliver. The returned summary counts delivered and failed runs.
    const batch::RunSummary S = batch::RunAll(J, Werte, Seed, Zeilen, batch::RunOptions::WithJobs(static_cast<unsigned>(Jobs)));
    // Flushed before the failure summary so that every row is written out before the message.
    out.flush();
    // Any failed run turns the sweep into ExitModelError, even though the other runs' rows were
    // printed.
    if (S.Failed > 0) {
        err << "vorlenz-cli sweep: " << S.Failed << " von " << S.Delivered << " Läufen sind gescheitert.\n";
        return ExitModelError;
    }
    return ExitOk;
}

const CliRegistration Registrierung{SweepBefehl};

} // namespace
} // namespace vorlenz::cli
