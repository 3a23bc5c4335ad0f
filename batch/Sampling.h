#pragma once
// The parameter values of a sweep: a grid (every combination of evenly spaced values) or random
// draws from uniform, normal or triangular distributions. A run's draws depend only on the
// sweep's seed and the run's number, so any share of the runs can be drawn where it is computed.

#include "batch/Runner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlenz::batch {

// Count values from Low to High, both included (Count 1: Low alone).
struct GridAxis {
    std::string Name; // UTF-8, as typed
    double Low = 0;
    double High = 0;
    std::uint32_t Count = 1;
};

enum class Distribution { Uniform, Normal, Triangular };

// Uniform(A = low, B = high), Normal(A = mean, B = standard deviation), Triangular(A = low,
// B = mode, C = high).
struct RandomAxis {
    std::string Name; // UTF-8, as typed
    Distribution Kind = Distribution::Uniform;
    double A = 0;
    double B = 0;
    double C = 0;
};

// More runs than this are refused; the table of a grid would not fit in memory anyway.
inline constexpr std::uint64_t MaxRuns = 100'000'000;

// "Name=lo:hi:n" (numbers with "." or ","). False with a German reason in Error.
bool ParseGridAxis(const std::string& Text, GridAxis& Axis, std::string& Error);
// "Name=uniform(lo,hi)", "Name=normal(mean,sd)", "Name=triangular(lo,mode,hi)" (numbers with ".").
bool ParseRandomAxis(const std::string& Text, RandomAxis& Axis, std::string& Error);

// The first problem of the axes as a German sentence; empty when they are sound.
std::string CheckGrid(const std::vector<GridAxis>& Axes);
std::string CheckRandom(const std::vector<RandomAxis>& Axes, std::uint64_t Runs);

// Every combination, the first axis changing slowest.
AssignmentTable GridTable(const std::vector<GridAxis>& Axes);
// The value of grid point k of an axis.
double GridValue(const GridAxis& Axis, std::uint32_t k);

// Runs First .. First + Count - 1 of a sweep drawn with Seed, the same values whatever First.
AssignmentTable DrawTable(const std::vector<RandomAxis>& Axes, std::uint64_t Count, std::uint64_t Seed,
                          std::uint64_t First = 0);
// One draw of an axis from uniform numbers u1, u2 in [0, 1).
double Draw(const RandomAxis& Axis, double u1, double u2);

const char* DistributionName(Distribution Kind);

} // namespace vorlenz::batch
