#pragma once
// Many runs of one job on all cores. The values of each run are a row of the assignment table. Each finished run goes to the consumer in the order of the numbers, one
// at a time, while the others compute: only the runs finished ahead of an unfinished one wait.

#include "batch/Engine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vorlenz::batch {

// The values of runs First, First + 1, ...: one row per run, one column per target in the job's
// order of targets. A table without columns still counts its runs.
struct AssignmentTable {
    std::uint64_t First = 0;
    std::uint64_t Runs = 0;
    std::size_t Columns = 0;
    std::vector<double> Values; // row by row
    const double* Row(std::uint64_t Run) const { return Values.data() + (Run - First) * Columns; }
};

class Consumer {
public:
    virtual ~Consumer() = default;
    // Called from a worker thread, never two at once, in the order of the run numbers.
    virtual void Deliver(const RunResult& Result) = 0;
};

struct RunOptions {
    unsigned Jobs = 0; // threads; 0: one per core
    // Asked between runs, from every thread: true leaves the runs not yet started undone.
    std::function<bool()> Stop;

    static RunOptions WithJobs(unsigned Jobs, std::function<bool()> Stop = {})
    {
        RunOptions O;
        O.Jobs = Jobs;
        O.Stop = std::move(Stop);
        return O;
    }
};

struct RunSummary {
    std::uint64_t Delivered = 0;
    std::uint64_t Failed = 0;
    bool Stopped = false;
};

// The number of threads RunOptions::Jobs asks for.
unsigned ThreadCount(unsigned Jobs);

// Runs every row of Table (the job must have passed CheckJob), run i seeded with RunSeed(Seed, i),
// and hands every result to Out.
RunSummary RunAll(const Job& J, const AssignmentTable& Table, std::uint64_t Seed, Consumer& Out,
                  const RunOptions& Options = {});

} // namespace vorlenz::batch
