// The batch runner against single runs of the simulator, its seeds, order, errors and stop, and
// the parameter values of grids and random draws.

#include "app/FileCommands.h"
#include "batch/Bands.h"
#include "batch/Engine.h"
#include "batch/Runner.h"
#include "batch/Sampling.h"
#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/NullCanvas.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/Ausgabe.h"
#include "simulation/Simulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace vorlenz::batch {
namespace {

// A model file loaded for a single run the ordinary way.
struct SingleModel {
    platform::NullCanvas Canvas;
    platform::testing::ScriptedMessages Meldungen;
    // Seed 0 makes any random draws of a single run repeatable.
    platform::RandomSource Zufall{0};
    // Declared after Meldungen and Zufall, which it takes by reference, so both are built before
    // it.
    TParser Parser{Meldungen, Zufall};
    tObjektListe Liste{Canvas, Meldungen};
    NumerikSettings Numerik;
    std::vector<std::string> Info;

    // Loads from the golden test data directory; EXPECT rather than ASSERT lets the test go on and
    // fail later on the empty model.
    explicit SingleModel(const std::string& File)
    {
        const std::string Pfad = std::string(VORLENZ_TESTDATA_DIR) + "/golden/" + File;
        EXPECT_EQ(LadeModellDatei(Pfad, Liste, Numerik, Info), TLadeFehler::Keiner) << Pfad;
    }
    // Matches only objects with Art > 0 and returns the first of that name, or nullptr when none
    // has it.
    TSimuObjekt* Find(const std::string& Name)
    {
        for (std::int32_t i = 0; i < Liste.Count(); ++i)
            if (Liste.HoleObjekt(i)->Art > 0 && Liste.HoleObjekt(i)->Name == Name)
                return Liste.HoleObjekt(i);
        return nullptr;
    }
    // Euler is set on the shared Numerik before it is copied into the Job, so the batch run uses
    // the chosen method.
    Job MakeJob(std::vector<std::string> Targets, bool Euler)
    {
        Numerik.Euler = Euler;
        return Job{ObjectBytes(Liste), Numerik, std::move(Targets), DefaultKept(Liste)};
    }
};

// Records the columns' values of every step, as the batch engine's rows are laid out.
class Rows : public TAusgabeFenster {
public:
    std::vector<const TSimuObjekt*> Columns;
    RunResult Result;
    void InitWerte(std::int32_t) override {}
    // Appends the time once and then one value per column, so Values holds step after step with
    // the columns in the order of Columns.
    void HoleWerte(double Zeit) override
    {
        Result.Times.push_back(Zeit);
        for (const TSimuObjekt* O : Columns)
            Result.Values.push_back(O->Wert);
    }
    void ExitWerte(double, double) override {}
};

// What the parser makes of a number text: the value a user gets by typing it into an equation.
double Typed(const std::string& Text)
{
    platform::testing::ScriptedMessages M;
    platform::RandomSource Z{0};
    TParser P{M, Z};
    const TCode C = P.Uebersetze(Text);
    return P.Berechne(C);
}

// Compares the bytes, which is stricter than ==: 0.0 and -0.0 differ. The size check comes first
// so memcmp never reads past the shorter vector.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

class Collect : public Consumer {
public:
    std::vector<RunResult> Results;
    void Deliver(const RunResult& R) override { Results.push_back(R); }
};

struct Case {
    const char* File;
    std::vector<std::pair<std::string, std::string>> Set; // name, number text
};

TEST(Batch, RunsAreBitIdenticalToSingleRunsWithTheSameValues)
{
    const std::vector<Case> Cases = {
        {"raeuber_beute.vlz", {{"Geburtsrate", "0,125"}, {"Sterberate", "0,3"}}},
        {"raeuber_beute.vlz", {{"Hasen", "37,5"}, {"Fuechse", "11"}}},
        {"bevoelkerung.vlz", {{"Bevoelkerung", "1234,5"}}},
        {"kette.vlz", {{"A", "64"}, {"C", "7,7"}}},
        {"lager.vlz", {{"Lager", "42,25"}}},
        {"zinsen.vlz", {{"Zinssatz", "0,07"}, {"Kapital", "250"}}},
    };
    for (const Case& C : Cases)
        for (const bool Euler : {true, false}) {
            SCOPED_TRACE(std::string(C.File) + (Euler ? " euler" : " rk4"));
            SingleModel Batch(C.File);
            std::vector<std::string> Targets;
            AssignmentTable T;
            // One run with one column per setting; Values is that single row in the order of
            // Targets.
            T.Runs = 1;
            T.Columns = C.Set.size();
            for (const auto& [Name, Text] : C.Set) {
                Targets.push_back(Name);
                T.Values.push_back(Typed(Text));
            }
            const Job J = Batch.MakeJob(Targets, Euler);
            // CheckJob returns an empty string for a job it accepts.
            ASSERT_EQ(CheckJob(J), "");
            Collect Out;
            RunAll(J, T, 7, Out, RunOptions::WithJobs(2));

            SingleModel Single(C.File);
            // The single run gets each value as equation text instead, which Typed turned into the
            // same double for the batch.
            for (const auto& [Name, Text] : C.Set)
                Single.Find(Name)->Gleichung = Text;
            Single.Numerik.Euler = Euler;
            Rows Window;
            // Columns follow J.Kept so each step's values line up with the batch result's layout.
            for (const std::string& Name : J.Kept)
                Window.Columns.push_back(Single.Find(Name));
            TAusgabeListe Ausgabe;
            Ausgabe.Anmelden(Window);
            TSimulator Sim(Single.Liste, Single.Parser, Single.Numerik, Single.Meldungen, Ausgabe);
            ASSERT_TRUE(Sim.Simuliere());

            ASSERT_EQ(Out.Results.size(), 1u);
            EXPECT_TRUE(Out.Results[0].Ok) << Out.Results[0].Message;
            EXPECT_TRUE(SameBits(Out.Results[0].Times, Window.Result.Times));
            EXPECT_TRUE(SameBits(Out.Results[0].Values, Window.Result.Values));
            // More than ten time steps, so the bitwise match covers a real trajectory and not a
            // trivial one.
            EXPECT_GT(Window.Result.Times.size(), 10u);
        }
}

// A grid over the predator-prey model: every thread count gives the same results in run order,
// and each run equals a fresh engine's run with its row.
TEST(Batch, ThreadCountChangesNeitherResultsNorOrder)
{
    SingleModel M("raeuber_beute.vlz");
    const Job J = M.MakeJob({"Geburtsrate", "Sterberate"}, false);
    // Five values of Geburtsrate times four of Sterberate give 5 × 4 = 20 runs.
    const AssignmentTable T = GridTable({{"Geburtsrate", 0.05, 0.15, 5}, {"Sterberate", 0.1, 0.3, 4}});
    ASSERT_EQ(T.Runs, 20u);
    Collect One, Three;
    RunAll(J, T, 1, One, RunOptions::WithJobs(1));
    const RunSummary S = RunAll(J, T, 1, Three, RunOptions::WithJobs(3));
    EXPECT_EQ(S.Delivered, 20u);
    EXPECT_EQ(S.Failed, 0u);
    ASSERT_EQ(Three.Results.size(), 20u);
    Engine Fresh(J);
    for (std::uint64_t i = 0; i < 20; ++i) {
        EXPECT_EQ(Three.Results[i].Index, i);
        EXPECT_TRUE(SameBits(One.Results[i].Values, Three.Results[i].Values));
        RunResult R;
        // Run i is rebuilt with RunSeed(1, i), the seed RunAll derives from base seed 1 and the
        // run index.
        Fresh.Run(T.Row(i), RunSeed(1, i), R);
        EXPECT_TRUE(SameBits(R.Values, Three.Results[i].Values)) << i;
    }
    // The first and last grid points differ, so matching results do not come from a grid that
    // changes nothing.
    EXPECT_FALSE(SameBits(Three.Results[0].Values, Three.Results[19].Values));
}

// Random numbers in the model: a run is reproduced by its seed, and runs differ from each other.
TEST(Batch, RunsAreSeededPerRunAndReproducible)
{
    SingleModel M("zinsen.vlz");
    M.Find("Zinssatz")->Gleichung = "ZUFALL(0,1)";
    const Job J = M.MakeJob({"Kapital"}, true);
    // Six identical rows setting Kapital to 100, so runs can differ only through their seeds.
    AssignmentTable T{0, 6, 1, std::vector<double>(6, 100.0)};
    Collect A, B, C;
    RunAll(J, T, 99, A, RunOptions::WithJobs(2));
    RunAll(J, T, 99, B, RunOptions::WithJobs(1));
    RunAll(J, T, 100, C, RunOptions::WithJobs(2));
    for (std::size_t i = 0; i < 6; ++i) {
        // The same base seed gives the same numbers with one or two jobs; base seed 100 gives
        // different ones.
        EXPECT_TRUE(SameBits(A.Results[i].Values, B.Results[i].Values));
        EXPECT_FALSE(SameBits(A.Results[i].Values, C.Results[i].Values));
    }
    EXPECT_FALSE(SameBits(A.Results[0].Values, A.Results[1].Values));

    // A single run with the run's seed gives the same numbers.
    SingleModel S("zinsen.vlz");
    S.Find("Zinssatz")->Gleichung = "ZUFALL(0,1)";
    S.Numerik.Euler = true;
    // Seeding with RunSeed(99, 3) reproduces what the batch run with index 3 drew.
    S.Zufall.Seed(RunSeed(99, 3));
    Rows Window;
    for (const std::string& Name : J.Kept)
        Window.Columns.push_back(S.Find(Name));
    TAusgabeListe Ausgabe;
    Ausgabe.Anmelden(Window);
    TSimulator Sim(S.Liste, S.Parser, S.Numerik, S.Meldungen, Ausgabe);
    ASSERT_TRUE(Sim.Simuliere());
    EXPECT_TRUE(SameBits(Window.Result.Values, A.Results[3].Values));
}

TEST(Batch, JobsNamingWhatARunCannotSetAreRefused)
{
    SingleModel M("bevoelkerung.vlz");
    const struct {
        std::vector<std::string> Targets;
        std::vector<std::string> Kept;
        const char* Expected;
    } Rows[] = {
        {{"Bevoelkerung"}, {"Wachstum"}, ""},
        {{"Gibtsnicht"}, {}, "Im Modell gibt es keine Größe \"Gibtsnicht\"."},
        {{"Wachstum"}, {}, "\"Wachstum\" ist weder ein Parameter (ein Wert ohne Eingänge) noch ein Bestand."},
        {{"Wachstumsrate"}, {}, "\"Wachstumsrate\" ist weder ein Parameter (ein Wert ohne Eingänge) noch ein Bestand."},
        {{"Bevoelkerung", "Bevoelkerung"}, {}, "\"Bevoelkerung\" ist mehrfach angegeben."},
        {{}, {"Fehlt"}, "Im Modell gibt es keine Größe \"Fehlt\"."},
    };
    for (const auto& R : Rows) {
        Job J = M.MakeJob(R.Targets, true);
        // Kept is replaced after MakeJob so that kept names are checked on their own.
        J.Kept = R.Kept;
        // A target must exist, be a parameter (a value without inputs) or a stock, and appear
        // once; a kept name must exist.
        EXPECT_EQ(CheckJob(J), R.Expected);
    }
}

// A run that overflows fails with the simulator's message; the others are not touched.
TEST(Batch, AFailingRunReportsItsMessageAndTheOthersGoOn)
{
    SingleModel M("zinsen.vlz");
    const Job J = M.MakeJob({"Zinssatz"}, true);
    // The middle value 1e300 makes that run overflow; runs 0 and 2 use the same value and must
    // match bitwise despite the failure between them.
    AssignmentTable T{0, 3, 1, {0.05, 1e300, 0.05}};
    Collect Out;
    const RunSummary S = RunAll(J, T, 1, Out, RunOptions::WithJobs(2));
    EXPECT_EQ(S.Failed, 1u);
    ASSERT_EQ(Out.Results.size(), 3u);
    EXPECT_TRUE(Out.Results[0].Ok);
    EXPECT_FALSE(Out.Results[1].Ok);
    EXPECT_NE(Out.Results[1].Message.find("Überlauf"), std::string::npos) << Out.Results[1].Message;
    EXPECT_TRUE(SameBits(Out.Results[0].Values, Out.Results[2].Values));
}

TEST(Batch, StopLeavesTheRunsNotStartedAndDeliversTheOthersInOrder)
{
    SingleModel M("zinsen.vlz");
    const Job J = M.MakeJob({"Zinssatz"}, true);
    const AssignmentTable T = GridTable({{"Zinssatz", 0, 0.1, 200}});
    Collect Out;
    std::atomic<int> Asked{0};
    // The stop callback answers true from its eleventh call on; with two jobs how many runs finish
    // varies, so only fewer than 200 and gap-free indices from 0 are checked.
    const RunSummary S = RunAll(J, T, 1, Out, RunOptions::WithJobs(2, [&] { return ++Asked > 10; }));
    EXPECT_TRUE(S.Stopped);
    EXPECT_EQ(S.Delivered, Out.Results.size());
    EXPECT_LT(Out.Results.size(), 200u);
    for (std::size_t i = 0; i < Out.Results.size(); ++i)
        EXPECT_EQ(Out.Results[i].Index, i);
}

TEST(Sampling, AxesAreReadFromTheirTexts)
{
    GridAxis G;
    std::string Error;
    // Low 0.1, high written with a decimal comma, and a count of 5.
    ASSERT_TRUE(ParseGridAxis("Rate=0.1:0,5:5", G, Error)) << Error;
    EXPECT_EQ(G.Name, "Rate");
    EXPECT_EQ(G.Low, 0.1);
    EXPECT_EQ(G.High, 0.5);
    EXPECT_EQ(G.Count, 5u);
    // Rejected: no '=', an empty name, two fields, a count of 0, a fractional count, a non-number
    // and an infinite bound.
    for (const char* Bad : {"Rate", "=1:2:3", "Rate=1:2", "Rate=1:2:0", "Rate=1:2:2.5", "Rate=a:2:3", "Rate=1:inf:3"})
        EXPECT_FALSE(ParseGridAxis(Bad, G, Error)) << Bad;

    RandomAxis R;
    // For triangular the middle argument, 2.5 here, is the one held in B.
    ASSERT_TRUE(ParseRandomAxis("K=triangular(1,2.5,4)", R, Error)) << Error;
    EXPECT_EQ(R.Kind, Distribution::Triangular);
    EXPECT_EQ(R.B, 2.5);
    // A non-ASCII name and exponent notation are accepted: -1e3 reads as -1000.
    ASSERT_TRUE(ParseRandomAxis("Ä=normal(-1e3,2)", R, Error));
    EXPECT_EQ(R.Name, "Ä");
    EXPECT_EQ(R.A, -1000.0);
    for (const char* Bad : {"K=uniform(1)", "K=normal(1,2,3)", "K=beta(1,2)", "K=uniform(1,2", "K=uniform(1,x)",
                            "K=triangular(1,2)", "uniform(1,2)"})
        EXPECT_FALSE(ParseRandomAxis(Bad, R, Error)) << Bad;

    // A uniform axis with from 2 above to 1 is refused with this message.
    EXPECT_EQ(CheckRandom({{"K", Distribution::Uniform, 2, 1, 0}}, 10),
              "Ungültige Verteilung für \"K\": uniform braucht von <= bis.");
    // Also refused: a normal with negative spread, a triangular whose middle 5 lies above its
    // upper 4, zero runs, and a grid of 100000 × 100000 combinations.
    EXPECT_NE(CheckRandom({{"K", Distribution::Normal, 0, -1, 0}}, 10), "");
    EXPECT_NE(CheckRandom({{"K", Distribution::Triangular, 0, 5, 4}}, 10), "");
    EXPECT_NE(CheckRandom({{"K", Distribution::Uniform, 0, 1, 0}}, 0), "");
    EXPECT_NE(CheckGrid({{"A", 0, 1, 100000}, {"B", 0, 1, 100000}}), "");
}

TEST(Sampling, GridsCoverEveryCombinationWithExactEnds)
{
    // 3 × 1 × 2 = 6 runs with the last axis varying fastest; A steps from 0.1 by 0.3 to exactly
    // 0.7, and B's single value is its low end 5.
    const AssignmentTable T = GridTable({{"A", 0.1, 0.7, 3}, {"B", 5, 5, 1}, {"C", -1, 1, 2}});
    ASSERT_EQ(T.Runs, 6u);
    const std::vector<double> Expected = {0.1, 5, -1, 0.1, 5, 1, 0.4, 5, -1, 0.4, 5, 1, 0.7, 5, -1, 0.7, 5, 1};
    EXPECT_EQ(T.Values, Expected);
}

// Draws keep to their distribution, and a share of the runs drawn on its own equals the same
// rows of the whole table.
TEST(Sampling, DrawsFollowTheirDistributionAndDoNotDependOnTheShare)
{
    const std::vector<RandomAxis> Axes = {{"U", Distribution::Uniform, 2, 4, 0},
                                          {"N", Distribution::Normal, 10, 2, 0},
                                          {"T", Distribution::Triangular, 0, 3, 4}};
    const std::uint64_t n = 20000;
    const AssignmentTable All = DrawTable(Axes, n, 5);
    double Sum[3] = {}, Squares[3] = {};
    for (std::uint64_t r = 0; r < n; ++r)
        for (int c = 0; c < 3; ++c) {
            const double v = All.Row(r)[c];
            Sum[c] += v;
            Squares[c] += v * v;
        }
    // Uniform mean (2+4)/2 = 3; triangular mean (0+3+4)/3 = 7/3.
    const double Mean[3] = {3, 10, 7.0 / 3.0};
    // Uniform spread is its width 2 over √12; triangular variance is (0²+3²+4²−0·3−0·4−3·4)/18 =
    // 13/18.
    const double Sd[3] = {2 / std::sqrt(12.0), 2, std::sqrt((0 + 9 + 16 - 0 - 0 - 12) / 18.0)};
    for (int c = 0; c < 3; ++c) {
        const double m = Sum[c] / n;
        EXPECT_NEAR(m, Mean[c], 0.05) << c;
        EXPECT_NEAR(std::sqrt(Squares[c] / n - m * m), Sd[c], 0.05) << c;
    }
    for (std::uint64_t r = 0; r < n; ++r) {
        ASSERT_GE(All.Row(r)[0], 2);
        ASSERT_LT(All.Row(r)[0], 4);
        ASSERT_GE(All.Row(r)[2], 0);
        ASSERT_LE(All.Row(r)[2], 4);
    }
    // Draws only runs 1000 to 1049 with the same seed; their rows must equal those rows of the
    // full table byte for byte, 50 rows of 3 values.
    const AssignmentTable Share = DrawTable(Axes, 50, 5, 1000);
    EXPECT_EQ(Share.First, 1000u);
    EXPECT_EQ(0, std::memcmp(Share.Row(1000), All.Row(1000), 50 * 3 * sizeof(double)));
    // A different base seed gives a different draw.
    EXPECT_NE(DrawTable(Axes, 1, 6).Values, DrawTable(Axes, 1, 5).Values);
}

TEST(Bands, PercentilesInterpolateBetweenRanks)
{
    const std::vector<double> Sorted = {1, 2, 3, 4, 5};
    // The rank is p/100 × (n−1) and values are interpolated between neighbours: 2.5% gives rank
    // 0.1, so 1 + 0.1 × (2 − 1) = 1.1, and 97.5% gives rank 3.9, so 4.9.
    const std::pair<double, double> Rows[] = {{0, 1}, {25, 2}, {50, 3}, {2.5, 1.1}, {97.5, 4.9}, {100, 5}};
    for (const auto& [p, Expected] : Rows)
        EXPECT_DOUBLE_EQ(Percentile(Sorted, p), Expected) << p;
    // A single value is every percentile.
    EXPECT_EQ(Percentile({7}, 97.5), 7);
}

// Five runs of two time points and one variable; a failed run is counted, not kept.
TEST(Bands, EachTimeAndVariableGetsThePercentilesOfTheRuns)
{
    BandCollector C;
    for (int r = 0; r < 5; ++r)
        C.Deliver(RunResult{static_cast<std::uint64_t>(r), true, "", {0, 1}, {double(r), double(10 - r)}});
    // The failed run raises Failed but adds no values, so Runs stays 5.
    C.Deliver(RunResult{5, false, "Überlauf", {}, {}});
    const Bands B = C.Compute();
    EXPECT_EQ(B.Runs, 5u);
    EXPECT_EQ(C.Failed(), 1u);
    EXPECT_EQ(B.Times, (std::vector<double>{0, 1}));
    // Indices are time, variable, percentile: index 2 gives medians 2 and 8, index 0 at time 1
    // gives 6 + 0.1 = 6.1, and index 4 at time 0 gives 3.9.
    EXPECT_EQ(B.At(0, 0, 2), 2);
    EXPECT_EQ(B.At(1, 0, 2), 8);
    EXPECT_DOUBLE_EQ(B.At(1, 0, 0), 6.1);
    EXPECT_DOUBLE_EQ(B.At(0, 0, 4), 3.9);
}

} // namespace
} // namespace vorlenz::batch
