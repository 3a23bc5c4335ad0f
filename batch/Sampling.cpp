/*
 * Builds the assignment tables of the two kinds of sweep from entries of the form Name=....
 * ParseGridAxis and ParseRandomAxis read the entries, CheckGrid and CheckRandom test them and
 * bound the number of runs, and GridTable or DrawTable fill one row per run. Grid rows walk every
 * combination of the axes' points. Random rows draw each cell from its own seeded stream, so a
 * value depends only on the seed, the axis and the run number.
 */
#include "batch/Sampling.h"

#include "platform/NumberText.h"
#include "platform/Random.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace vorlenz::batch {
namespace {

bool ReadNumber(const std::string& Text, double& Value, bool Comma)
{
    // The whole text must be one number for from_chars, which takes no spaces and no leading plus;
    // only with Comma does platform::TryStrToFloat get a second try. Infinite and NaN results fail
    // either way.
    const char* End = Text.data() + Text.size();
    const auto r = std::from_chars(Text.data(), End, Value);
    if (r.ec == std::errc() && r.ptr == End && !Text.empty())
        return std::isfinite(Value);
    return Comma && platform::TryStrToFloat(Text, Value) && std::isfinite(Value);
}

std::vector<std::string> Split(const std::string& Text, char Separator)
{
    std::vector<std::string> Parts;
    std::size_t Start = 0;
    for (;;) {
        // Empty parts are kept: "1::3" gives "1", "" and "3", and an empty text gives one empty
        // part, which ReadNumber rejects.
        const std::size_t At = Text.find(Separator, Start);
        Parts.push_back(Text.substr(Start, At - Start));
        if (At == std::string::npos)
            return Parts;
        Start = At + 1;
    }
}

// Splits "Name=rest"; false when there is no name or nothing after it.
bool SplitName(const std::string& Text, std::string& Name, std::string& Rest)
{
    // The first '=' splits: "Rate=0.1:0.5:5" gives Rate and "0.1:0.5:5", while "=5" and "Rate="
    // fail.
    const std::size_t Eq = Text.find('=');
    if (Eq == std::string::npos || Eq == 0 || Eq + 1 == Text.size())
        return false;
    Name = Text.substr(0, Eq);
    Rest = Text.substr(Eq + 1);
    return true;
}

std::string Quoted(const std::string& Name) { return "\"" + Name + "\""; }

// The axis's own stream of uniform numbers for one run.
platform::RandomSource AxisSource(std::uint64_t Seed, std::size_t Axis, std::uint64_t Run)
{
    // Drawn from another stream than the runs' own random numbers (RunSeed(Seed, Run)).
    return platform::RandomSource(RunSeed(RunSeed(~Seed, Axis), Run));
}

} // namespace

const char* DistributionName(Distribution Kind)
{
    switch (Kind) {
    case Distribution::Uniform: return "uniform";
    case Distribution::Normal: return "normal";
    case Distribution::Triangular: return "triangular";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

bool ParseGridAxis(const std::string& Text, GridAxis& Axis, std::string& Error)
{
    std::string Rest;
    const std::vector<std::string> Parts = SplitName(Text, Axis.Name, Rest) ? Split(Rest, ':') : std::vector<std::string>{};
    double Count = 0;
    // The bounds may use the TryStrToFloat form; the count must be a plain whole number from 1 to
    // 1e9.
    if (Parts.size() != 3 || !ReadNumber(Parts[0], Axis.Low, true) || !ReadNumber(Parts[1], Axis.High, true) ||
        !ReadNumber(Parts[2], Count, false) || Count < 1 || Count > 1e9 || Count != std::floor(Count)) {
        Error = "Falsche Angabe " + Quoted(Text) + ": erwartet wird Name=von:bis:Anzahl, z. B. Rate=0.1:0.5:5.";
        return false;
    }
    Axis.Count = static_cast<std::uint32_t>(Count);
    return true;
}

bool ParseRandomAxis(const std::string& Text, RandomAxis& Axis, std::string& Error)
{
    // The message is set up front so that each early return carries it; success clears it.
    Error = "Falsche Angabe " + Quoted(Text) +
            ": erwartet wird Name=uniform(von,bis), Name=normal(Mittel,Streuung) oder "
            "Name=triangular(von,Gipfel,bis), Zahlen mit Dezimalpunkt.";
    std::string Rest;
    if (!SplitName(Text, Axis.Name, Rest))
        return false;
    const std::size_t Open = Rest.find('(');
    if (Open == std::string::npos || Rest.back() != ')')
        return false;
    const std::string Kind = Rest.substr(0, Open);
    // The text between the brackets: "normal(0,1)" gives the kind "normal" and the arguments "0"
    // and "1".
    const std::vector<std::string> Args = Split(Rest.substr(Open + 1, Rest.size() - Open - 2), ',');
    std::size_t Wanted = 2;
    if (Kind == "uniform") {
        Axis.Kind = Distribution::Uniform;
    } else if (Kind == "normal") {
        Axis.Kind = Distribution::Normal;
    } else if (Kind == "triangular") {
        Axis.Kind = Distribution::Triangular;
        Wanted = 3;
    } else {
        return false;
    }
    // A, B and C take the arguments in order; uniform and normal set only A and B.
    double* const Slots[] = {&Axis.A, &Axis.B, &Axis.C};
    if (Args.size() != Wanted)
        return false;
    for (std::size_t k = 0; k < Wanted; ++k)
        if (!ReadNumber(Args[k], *Slots[k], false))
            return false;
    Error.clear();
    return true;
}

std::string CheckGrid(const std::vector<GridAxis>& Axes)
{
    if (Axes.empty())
        return "Kein Parameter angegeben.";
    std::uint64_t Runs = 1;
    for (const GridAxis& A : Axes) {
        if (!std::isfinite(A.Low) || !std::isfinite(A.High) || A.Count < 1)
            return "Ungültiger Bereich für " + Quoted(A.Name) + ".";
        // Tests Runs * Count against MaxRuns by division, so the product is never formed when it
        // would exceed the limit; counts 5 and 4 give 20 runs.
        if (Runs > MaxRuns / A.Count)
            return "Zu viele Läufe: höchstens " + std::to_string(MaxRuns) + ".";
        Runs *= A.Count;
    }
    return {};
}

std::string CheckRandom(const std::vector<RandomAxis>& Axes, std::uint64_t Runs)
{
    if (Axes.empty())
        return "Kein Parameter angegeben.";
    // Every run draws one value per axis, so runs times axes is bounded too; the message names the
    // largest run count these axes allow.
    if (Runs < 1 || Runs > MaxRuns || Runs * Axes.size() > MaxRuns)
        return "Die Zahl der Läufe muss zwischen 1 und " + std::to_string(MaxRuns / Axes.size()) + " liegen.";
    for (const RandomAxis& A : Axes) {
        const bool Finite = std::isfinite(A.A) && std::isfinite(A.B) && std::isfinite(A.C);
        bool Sound = Finite;
        switch (A.Kind) {
        case Distribution::Uniform: Sound = Sound && A.A <= A.B; break;
        // For normal, B is the spread, which may be 0.
        case Distribution::Normal: Sound = Sound && A.B >= 0; break;
        case Distribution::Triangular: Sound = Sound && A.A <= A.B && A.B <= A.C && A.A < A.C; break;
        }
        if (!Sound)
            return std::string("Ungültige Verteilung für ") + Quoted(A.Name) + ": " + DistributionName(A.Kind) +
                   (A.Kind == Distribution::Normal          ? " braucht eine Streuung von mindestens 0."
                    : A.Kind == Distribution::Triangular   ? " braucht von <= Gipfel <= bis und von < bis."
                                                            : " braucht von <= bis.");
    }
    return {};
}

double GridValue(const GridAxis& Axis, std::uint32_t k)
{
    // A single point, or the first of several, is Low.
    if (Axis.Count <= 1 || k == 0)
        return Axis.Low;
    // The last point is High itself, not Low plus a rounded span.
    if (k + 1 == Axis.Count)
        return Axis.High;
    // Low 0.1, High 0.5 and Count 5 give 0.1, 0.2, 0.3, 0.4 and 0.5; k = 2 gives 0.1 + 0.4 * 2 / 4
    // = 0.3.
    return Axis.Low + (Axis.High - Axis.Low) * static_cast<double>(k) / static_cast<double>(Axis.Count - 1);
}

AssignmentTable GridTable(const std::vector<GridAxis>& Axes)
{
    AssignmentTable T;
    T.Columns = Axes.size();
    // No axes give no runs rather than one.
    T.Runs = Axes.empty() ? 0 : 1;
    for (const GridAxis& A : Axes)
        T.Runs *= A.Count;
    T.Values.resize(static_cast<std::size_t>(T.Runs) * T.Columns);
    for (std::uint64_t Run = 0; Run < T.Runs; ++Run) {
        std::uint64_t Rest = Run;
        // The run number is taken as mixed-radix digits with the last axis fastest. Counts 2 and 3
        // give run 4 as points 1 and 1, and runs 0 to 5 as (0,0), (0,1), (0,2), (1,0), (1,1),
        // (1,2).
        for (std::size_t c = Axes.size(); c-- > 0;) {
            T.Values[Run * T.Columns + c] = GridValue(Axes[c], static_cast<std::uint32_t>(Rest % Axes[c].Count));
            Rest /= Axes[c].Count;
        }
    }
    return T;
}

double Draw(const RandomAxis& Axis, double u1, double u2)
{
    switch (Axis.Kind) {
    case Distribution::Uniform: return Axis.A + (Axis.B - Axis.A) * u1;
    case Distribution::Normal: {
        // Box-Muller; 1 - u1 lies in (0, 1], so the logarithm is finite.
        const double r = std::sqrt(-2.0 * std::log(1.0 - u1));
        // A is the mean and B the spread; only one of Box-Muller's two numbers is used.
        return Axis.A + Axis.B * r * std::cos(2.0 * std::numbers::pi * u2);
    }
    case Distribution::Triangular: {
        const double Span = Axis.C - Axis.A;
        // Left is the share of the area before the peak; below it the rising side is inverted,
        // above it the falling side, and CheckRandom's A < C keeps Span above 0. With A 0, B 1 and
        // C 4, Left is 0.25. Then u1 = 0.1 gives sqrt(0.4), about 0.63, and u1 = 0.5 gives 4 -
        // sqrt(6), about 1.55.
        const double Left = (Axis.B - Axis.A) / Span;
        if (u1 < Left)
            return Axis.A + std::sqrt(u1 * Span * (Axis.B - Axis.A));
        return Axis.C - std::sqrt((1.0 - u1) * Span * (Axis.C - Axis.B));
    }
    }
    // Reached only for a value outside the enumeration.
    return Axis.A;
}

AssignmentTable DrawTable(const std::vector<RandomAxis>& Axes, std::uint64_t Count, std::uint64_t Seed,
                          std::uint64_t First)
{
    AssignmentTable T;
    T.First = First;
    T.Runs = Count;
    T.Columns = Axes.size();
    T.Values.resize(static_cast<std::size_t>(Count) * T.Columns);
    for (std::uint64_t r = 0; r < Count; ++r)
        for (std::size_t c = 0; c < Axes.size(); ++c) {
            // Each cell gets its own source from the seed, the axis and the absolute run number,
            // with two draws even where one is used. So DrawTable with First 10 and Count 5
            // repeats rows 10 to 14 of a table started at 0.
            platform::RandomSource Source = AxisSource(Seed, c, First + r);
            const double u1 = Source.Next();
            const double u2 = Source.Next();
            T.Values[r * T.Columns + c] = Draw(Axes[c], u1, u2);
        }
    return T;
}

} // namespace vorlenz::batch
