#pragma once
// One run of a model with given parameter values, start values and random seed, delivering the
// rows of the variables kept. Every worker thread owns one engine and runs it again and again;
// the engines of one sweep are built from one shared, read-only description of the model.

#include "model/Originalnamen.h"
#include "simulation/NumerikSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlenz {
class tObjektListe;
}

namespace vorlenz::batch {

// What a sweep runs: the model, which of its values each run sets and which it keeps. Names are
// Windows-1252, as the model holds them.
struct Job {
    // The model's object section; every engine loads its own copy from these bytes.
    std::vector<std::uint8_t> Objects;
    NumerikSettings Numerik;
    // Parameters (values without inputs, not tables) and stocks: a run gives each a number, the
    // parameter's value or the stock's start value.
    std::vector<std::string> Targets;
    // Stocks, flows and values whose rows a run delivers, in this order.
    std::vector<std::string> Kept;
};

// The object section of the model as a job needs it (the list is written, not changed).
std::vector<std::uint8_t> ObjectBytes(tObjektListe& Liste);

// The model's name for what a user typed (UTF-8): a variable's own name, or an imported model's
// original name. Empty when there is no such stock, flow or value.
std::string FindVariable(const tObjektListe& Liste, const TOriginalnamen& Namen, const std::string& Utf8);

// Every stock, then every flow and value, in list order: what a sweep keeps unless told.
std::vector<std::string> DefaultKept(const tObjektListe& Liste);

// Checks the job against the model: the first problem as a German sentence, empty when it runs.
std::string CheckJob(const Job& J);

// One run's outcome: the times and, for every time, the kept values (row by row).
struct RunResult {
    std::uint64_t Index = 0;
    bool Ok = false;
    std::string Message; // why it failed (UTF-8); empty for a run that completed
    std::vector<double> Times;
    std::vector<double> Values; // Times.size() x Kept.size()
};

class Engine {
public:
    // The job must have passed CheckJob; it must outlive the engine.
    explicit Engine(const Job& J);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs with Values[k] for Targets[k] and the random numbers of Seed into Out (Index is left
    // as it is). Returns Out.Ok.
    bool Run(const double* Values, std::uint64_t Seed, RunResult& Out);

private:
    class Impl;
    std::unique_ptr<Impl> Impl_;
};

// The seed of run Index of a sweep seeded with Seed: independent of how many threads run it.
std::uint64_t RunSeed(std::uint64_t Seed, std::uint64_t Index);

} // namespace vorlenz::batch
