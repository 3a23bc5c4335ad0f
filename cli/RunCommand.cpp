// vorlenz-cli run MODEL.vlz: simulates a model and prints its values as CSV on standard output.

#include "cli/Commands.h"

#include "app/FileCommands.h"
#include "exchange/Import.h"
#include "platform/NumberText.h"
#include "platform/Win1252.h"
#include "simulation/CsvAusgabe.h"
#include "simulation/Konsole.h"
#include "simulation/Simulator.h"

#include <charconv>
#include <ostream>
#include <string_view>
#include <unordered_map>

namespace vorlenz::cli {

// Loads the model file into M; on failure the program's message goes to err.
bool LadeFuerKonsole(const std::string& Pfad, TKonsolenModell& M, std::ostream& err);
// The same for a run: the method given on the command line ("euler" or "rk4"), else the file's
// own, and Runge-Kutta for a model without settings of its own (one of another tool).
bool LadeFuerLauf(const std::string& Pfad, const std::string& Methode, TKonsolenModell& M, std::ostream& err);

bool LadeFuerKonsole(const std::string& Pfad, TKonsolenModell& M, std::ostream& err)
{
    const std::string Fehler = LadeBeliebigesModell(Pfad, M.Liste, M.Numerik, M.Info, M.Originalnamen);
    if (!Fehler.empty())
        err << Fehler << '\n';
    return Fehler.empty();
}

bool LadeFuerLauf(const std::string& Pfad, const std::string& Methode, TKonsolenModell& M, std::ostream& err)
{
    // A run draws nothing and hit-tests nothing.
    M.Liste.SetzeGezeichnetes(tObjektListe::TGezeichnetes::Weglassen);
    if (!LadeFuerKonsole(Pfad, M, err))
        return false;
    if (!Methode.empty())
        M.Numerik.Euler = Methode == "euler";
    else if (exchange::FormatVon(Pfad) == exchange::TFormat::Keines)
        M.Numerik.Euler = false;
    return true;
}

namespace {

// A number as given on the command line: "." or "," as decimal separator.
bool LiesZahl(const std::string& Text, double& Wert)
{
    const char* Ende = Text.data() + Text.size();
    const auto r = std::from_chars(Text.data(), Ende, Wert);
    if (r.ec == std::errc() && r.ptr == Ende)
        return true;
    return platform::TryStrToFloat(Text, Wert);
}

std::vector<std::string> Teile(const std::string& Text)
{
    std::vector<std::string> r;
    std::size_t Anfang = 0;
    for (;;) {
        const std::size_t Komma = Text.find(',', Anfang);
        r.push_back(Text.substr(Anfang, Komma - Anfang));
        if (Komma == std::string::npos)
            return r;
        Anfang = Komma + 1;
    }
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand RunBefehl{
    "run",
    "MODEL.vlz|.xmile|.stmx|.itmx|.mdl [--method euler|rk4] [--vars A,B,...] [--start T] [--end T] [--dt D] [--quiet] [--every K]",
    "simulate the model and print time and values as CSV (default method rk4, an imported model's own method; "
    "--quiet: only the last row; "
    "--every K: the first and every K-th row after it)",
    Run};

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string Pfad;
    std::string Methode;
    bool MitVars = false;
    std::string Vars;
    bool MitStart = false, MitEnde = false, MitDt = false, Leise = false;
    double Start = 0, Ende = 0, Dt = 0;
    long long Jede = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool HatWert = i + 1 < args.size();
        auto Zahl = [&](bool& Gesetzt, double& Wert) {
            Gesetzt = HatWert && LiesZahl(args[++i], Wert);
            return Gesetzt;
        };
        if (a == "--method" && HatWert) {
            Methode = args[++i];
            if (Methode != "euler" && Methode != "rk4")
                return UsageError(RunBefehl, err);
        } else if (a == "--vars" && HatWert) {
            MitVars = true;
            Vars = args[++i];
        } else if (a == "--start") {
            if (!Zahl(MitStart, Start))
                return UsageError(RunBefehl, err);
        } else if (a == "--end") {
            if (!Zahl(MitEnde, Ende))
                return UsageError(RunBefehl, err);
        } else if (a == "--dt") {
            if (!Zahl(MitDt, Dt))
                return UsageError(RunBefehl, err);
        } else if (a == "--quiet") {
            Leise = true;
        } else if (a == "--every" && HatWert) {
            const std::string& k = args[++i];
            const auto r = std::from_chars(k.data(), k.data() + k.size(), Jede);
            if (r.ec != std::errc() || r.ptr != k.data() + k.size() || Jede < 1)
                return UsageError(RunBefehl, err);
        } else if (Pfad.empty() && !a.empty() && a[0] != '-') {
            Pfad = a;
        } else {
            return UsageError(RunBefehl, err);
        }
    }
    if (Pfad.empty())
        return UsageError(RunBefehl, err);

    TKonsolenModell M(err);
    if (!LadeFuerLauf(Pfad, Methode, M, err))
        return ExitModelError;
    if (MitStart)
        M.Numerik.Startzeit = Start;
    if (MitEnde)
        M.Numerik.Endzeit = Ende;
    if (MitDt)
        M.Numerik.Zeitintervall = Dt;

    // The columns follow the model as loaded; the run reorders the list afterwards. The first
    // object of a name, and the first stock, flow or value, found by name where names are looked
    // up: an imported model has thousands of them.
    std::unordered_map<std::string_view, const TSimuObjekt*> Erstes, ErstesMitGleichung;
    if (MitVars || !M.Originalnamen.empty())
        for (std::int32_t i = 0; i < M.Liste.Count(); ++i) {
            const TSimuObjekt* O = M.Liste.HoleObjekt(i);
            Erstes.emplace(O->Name, O);
            if (O->Art > 0)
                ErstesMitGleichung.emplace(O->Name, O);
        }
    const auto Finde = [](const auto& Index, const std::string& Name) -> const TSimuObjekt* {
        const auto it = Index.find(Name);
        return it == Index.end() ? nullptr : it->second;
    };
    std::vector<const TSimuObjekt*> Spalten;
    if (MitVars) {
        for (const std::string& Name : Teile(Vars)) {
            std::string Gesucht;
            const TSimuObjekt* Gefunden = nullptr;
            if (platform::Utf8ToWin1252(Name, Gesucht))
                Gefunden = Finde(ErstesMitGleichung, Gesucht);
            for (const TOriginalname& N : M.Originalnamen)
                if (!Gefunden && N.Original == Name)
                    Gefunden = Finde(Erstes, N.Name);
            if (!Gefunden) {
                err << "vorlenz-cli run: no stock, flow or value named '" << Name << "'\n";
                return ExitUsage;
            }
            Spalten.push_back(Gefunden);
        }
    } else if (!M.Originalnamen.empty()) {
        // An imported model shows the source's variables, in the source's order.
        for (const TOriginalname& N : M.Originalnamen)
            if (const TSimuObjekt* O = Finde(ErstesMitGleichung, N.Name))
                Spalten.push_back(O);
    } else {
        Spalten = StandardSpalten(M.Liste);
    }

    TAusgabeListe Ausgabe;
    TCsvAusgabe Csv(out, Spalten, Jede, Leise);
    Ausgabe.Anmelden(Csv);
    TSimulator Simulator(M.Liste, M.Parser, M.Numerik, M.Meldungen, Ausgabe);
    Csv.SchreibeKopf(M.Originalnamen);
    const bool ok = Simulator.Simuliere();
    Csv.Abschluss();
    return ok ? ExitOk : ExitModelError;
}

const CliRegistration Registrierung{RunBefehl};

} // namespace
} // namespace vorlenz::cli
