#pragma once
// The spread of many runs over time: for every time point and kept variable the percentiles of
// the runs' values, as the sensitivity window draws them (median, 50 % and 95 % bands) and lists
// them. It keeps every value of every run: the caller asks for that by using it.

#include "batch/Runner.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace vorlenz::batch {

// 2.5 %, 25 %, 50 %, 75 %, 97.5 %.
inline constexpr std::array<double, 5> BandPercents = {2.5, 25, 50, 75, 97.5};

struct Bands {
    std::vector<double> Times;
    std::size_t Variables = 0;
    std::size_t Runs = 0; // runs that completed and went into the percentiles
    // [time][variable][percentile], row by row.
    std::vector<double> Values;
    double At(std::size_t Time, std::size_t Variable, std::size_t Percentile) const
    {
        return Values[(Time * Variables + Variable) * BandPercents.size() + Percentile];
    }
};

// The percentile p (0..100) of sorted values, interpolated linearly between the closest ranks.
double Percentile(const std::vector<double>& Sorted, double p);

// Collects the runs it is handed; runs that failed, or that have other time points than the
// first complete run (a stopped one has fewer), are counted but not kept.
class BandCollector : public Consumer {
public:
    void Deliver(const RunResult& R) override;
    Bands Compute() const;
    std::size_t Failed() const { return Failed_; }
    // The reason of the first failed run (UTF-8), empty when none failed.
    std::string FirstMessage() const;
    std::size_t Received() const;

private:
    mutable std::mutex Mutex_;
    std::vector<double> Times_;
    std::size_t Width_ = 0;
    std::vector<std::vector<double>> Runs_;
    std::size_t Failed_ = 0;
    std::string FirstMessage_;
};

} // namespace vorlenz::batch
