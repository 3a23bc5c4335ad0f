/*
 * Turns a sweep's job into runs. CheckJob loads a throwaway copy of the model to test the job's
 * names. Engine::Impl loads its own copy, ties each target to a parser constant by rewriting the
 * target's equation, and registers a recorder that copies the kept values at every output step.
 * Run then sets the constants and the seed and lets the simulator fill the RunResult. RunMessages
 * answers the model's dialogs without showing them, so no run waits for a user, and FindExact, on
 * exact Windows-1252 names, is the lookup every step shares.
 */
#include "batch/Engine.h"

#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/NullCanvas.h"
#include "platform/ObjectStream.h"
#include "platform/Random.h"
#include "platform/Win1252.h"
#include "simulation/Ausgabe.h"
#include "simulation/Simulator.h"

#include <algorithm>

namespace vorlenz::batch {
namespace {

// Keeps the first message of a run as its reason; a question offering Cancel is answered with
// Cancel, so a run never goes on after an overflow.
class RunMessages : public platform::MessageService {
public:
    // Cancel wins over OK, and OK over No; Yes is given only when none of the other three is
    // offered.
    platform::TModalResult MessageDlg(const std::string& text, platform::TMsgDlgType,
                                      platform::TMsgDlgButtons buttons) override
    {
        Keep(text);
        if (buttons & platform::mbCancel)
            return platform::TModalResult::mrCancel;
        if (buttons & platform::mbOK)
            return platform::TModalResult::mrOk;
        return (buttons & platform::mbNo) ? platform::TModalResult::mrNo : platform::TModalResult::mrYes;
    }
    void SystemMessageBox(const std::string& text, const std::string&) override { Keep(text); }
    std::string First;

private:
    void Keep(const std::string& text)
    {
        if (First.empty())
            First = text;
    }
};

// Appends the kept objects' values of every step to the result.
class RowRecorder : public TAusgabeFenster {
public:
    std::vector<const TSimuObjekt*> Columns;
    RunResult* Out = nullptr;
    // n is the number of rows to come; a non-positive n reserves nothing, and rows still append.
    void InitWerte(std::int32_t n) override
    {
        if (n > 0) {
            Out->Times.reserve(static_cast<std::size_t>(n));
            Out->Values.reserve(static_cast<std::size_t>(n) * Columns.size());
        }
    }
    // Out must already point at the run's result, which Run sets before simulating; values append
    // in Kept order, one row per call.
    void HoleWerte(double Zeit) override
    {
        Out->Times.push_back(Zeit);
        for (const TSimuObjekt* O : Columns)
            Out->Values.push_back(O->Wert);
    }
    void ExitWerte(double, double) override {}
};

// Only objects with Art above 0 count, and names match exactly, case included; the first match in
// list order wins.
const TSimuObjekt* FindExact(const tObjektListe& Liste, const std::string& Name)
{
    for (std::int32_t i = 0; i < Liste.Count(); ++i) {
        const TSimuObjekt* O = Liste.HoleObjekt(i);
        if (O->Art > 0 && O->Name == Name)
            return O;
    }
    return nullptr;
}

bool IsParameter(const TSimuObjekt& O)
{
    // A parameter is a value object of ArtWert with no inputs that is not a table.
    const auto* W = dynamic_cast<const TWertObjekt*>(&O);
    return W && O.Art == ArtWert && O.AnzahlEingaenge == 0 && !W->IstTabelle;
}

void LoadObjects(const Job& J, tObjektListe& Liste)
{
    platform::TReader Reader(J.Objects.data(), J.Objects.size());
    Liste.Lade(Reader);
}

// A name for the constant that carries target k into the run, which no model variable has.
std::string ConstantName(const tObjektListe& Liste, std::size_t k)
{
    // Every object's name and the prefix are compared after GrossSchreiben. If any name starts
    // with the prefix, one more underscore goes in front and the test repeats. A model with
    // "_LAUFWERT_A" therefore gets "__LAUFWERT_0", "__LAUFWERT_1" and so on.
    std::string Prefix = "_LAUFWERT_";
    for (;;) {
        bool Taken = false;
        const std::string Gross = GrossSchreiben(Prefix);
        for (std::int32_t i = 0; i < Liste.Count() && !Taken; ++i)
            Taken = GrossSchreiben(Liste.HoleObjekt(i)->Name).rfind(Gross, 0) == 0;
        if (!Taken)
            return Prefix + std::to_string(k);
        Prefix = "_" + Prefix;
    }
}

} // namespace

std::vector<std::uint8_t> ObjectBytes(tObjektListe& Liste)
{
    platform::TWriter Writer;
    Liste.Speichere(Writer);
    return Writer.TakeBytes();
}

std::string FindVariable(const tObjektListe& Liste, const TOriginalnamen& Namen, const std::string& Utf8)
{
    std::string Name;
    // The typed name, converted to Windows-1252, is tried first; only when that fails, or no
    // object has it, does the table of original names decide.
    if (platform::Utf8ToWin1252(Utf8, Name) && FindExact(Liste, Name))
        return Name;
    for (const TOriginalname& N : Namen)
        if (N.Original == Utf8 && FindExact(Liste, N.Name))
            return N.Name;
    return {};
}

std::vector<std::string> DefaultKept(const tObjektListe& Liste)
{
    std::vector<std::string> Kept;
    // Pass 0 collects stocks, pass 1 flows and values, each in list order.
    for (int Pass = 0; Pass < 2; ++Pass)
        for (std::int32_t i = 0; i < Liste.Count(); ++i) {
            const TSimuObjekt* O = Liste.HoleObjekt(i);
            if (Pass == 0 ? O->Art == ArtZustand : (O->Art == ArtVentil || O->Art == ArtWert))
                Kept.push_back(O->Name);
        }
    return Kept;
}

std::string CheckJob(const Job& J)
{
    platform::NullCanvas Canvas;
    RunMessages Meldungen;
    // A list of its own, so the check loads and inspects a copy made from the job's bytes and
    // never touches the caller's model.
    tObjektListe Liste(Canvas, Meldungen);
    try {
        LoadObjects(J, Liste);
    } catch (const platform::EReadError&) {
        return "Das Modell kann nicht gelesen werden.";
    }
    for (std::size_t k = 0; k < J.Targets.size(); ++k) {
        const std::string& Name = J.Targets[k];
        const TSimuObjekt* O = FindExact(Liste, Name);
        const std::string Zitat = "\"" + platform::Win1252ToUtf8(Name) + "\"";
        if (!O)
            return "Im Modell gibt es keine Größe " + Zitat + ".";
        if (O->Art != ArtZustand && !IsParameter(*O))
            return Zitat + " ist weder ein Parameter (ein Wert ohne Eingänge) noch ein Bestand.";
        // Searches only the targets before k, so the second occurrence of a name is the one
        // reported.
        if (std::find(J.Targets.begin(), J.Targets.begin() + static_cast<std::ptrdiff_t>(k), Name) !=
            J.Targets.begin() + static_cast<std::ptrdiff_t>(k))
            return Zitat + " ist mehrfach angegeben.";
    }
    // Kept names only need to exist: any object with Art above 0 may be kept.
    for (const std::string& Name : J.Kept)
        if (!FindExact(Liste, Name))
            return "Im Modell gibt es keine Größe \"" + platform::Win1252ToUtf8(Name) + "\".";
    return {};
}

// Today every engine holds its own copy of the model: the simulator computes in the objects'
// own doubles, so threads cannot share them. The targets' equations name constants of the
// engine's parser, which each run sets before it starts.
class Engine::Impl {
public:
    explicit Impl(const Job& J)
    {
        LoadObjects(J, Liste);
        Numerik = J.Numerik;
        for (std::size_t k = 0; k < J.Targets.size(); ++k) {
            // The job has passed CheckJob, so O is found. The target's equation becomes the
            // constant's name, so the number SetzeKonstante sets is what the target takes.
            // Constants[k] stays matched to Targets[k].
            TSimuObjekt* O = const_cast<TSimuObjekt*>(FindExact(Liste, J.Targets[k]));
            const std::string Name = ConstantName(Liste, k);
            Parser.RegistriereKonstante(Name, 0.0);
            Constants.push_back(Parser.SucheBezeichner(GrossSchreiben(Name)));
            O->Gleichung = Name;
        }
        for (const std::string& Name : J.Kept)
            Recorder.Columns.push_back(FindExact(Liste, Name));
        Ausgabe.Anmelden(Recorder);
    }

    bool Run(const double* Values, std::uint64_t Seed, RunResult& Out)
    {
        // Values must hold at least one number per target, in the order of Targets.
        for (std::size_t k = 0; k < Constants.size(); ++k)
            Parser.SetzeKonstante(Constants[k], Values[k]);
        Zufall.Seed(Seed);
        // Cleared on every call because the engine is reused: a message or row of the previous run
        // must not show up in this one.
        Meldungen.First.clear();
        Out.Times.clear();
        Out.Values.clear();
        Recorder.Out = &Out;
        Out.Ok = Simulator.Simuliere();
        // A failed run that left no message still gets a reason.
        Out.Message = Out.Ok ? std::string() : (Meldungen.First.empty() ? "Lauf abgebrochen." : Meldungen.First);
        return Out.Ok;
    }

private:
    // Members are built in the order declared. Parser needs Meldungen and Zufall, and the
    // simulator needs the list, parser, settings and output list, so all of these must stay above
    // it.
    platform::NullCanvas Canvas;
    RunMessages Meldungen;
    platform::RandomSource Zufall{0};
    TParser Parser{Meldungen, Zufall};
    tObjektListe Liste{Canvas, Meldungen};
    NumerikSettings Numerik;
    TAusgabeListe Ausgabe;
    RowRecorder Recorder;
    TSimulator Simulator{Liste, Parser, Numerik, Meldungen, Ausgabe};
    std::vector<Bezeichner*> Constants;
};

// Impl's constructor may throw while loading the model; the runner's workers catch that.
Engine::Engine(const Job& J) : Impl_(std::make_unique<Impl>(J)) {}
Engine::~Engine() = default;

bool Engine::Run(const double* Values, std::uint64_t Seed, RunResult& Out) { return Impl_->Run(Values, Seed, Out); }

std::uint64_t RunSeed(std::uint64_t Seed, std::uint64_t Index)
{
    // SplitMix64's finaliser over the sweep's seed and the run's number: neighbouring runs get
    // unrelated streams.
    std::uint64_t z = Seed + 0x9E3779B97F4A7C15ull * (Index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace vorlenz::batch
