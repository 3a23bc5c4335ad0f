/*
 * Reduces the runs a sweep delivers to percentile bands. Deliver keeps each completed run whose
 * time points match the first kept run. Compute then sorts, for each time and variable, the runs'
 * values and reads every BandPercents entry from them with Percentile. All members except Failed()
 * take one mutex, so Compute and the counters can be read while worker threads deliver.
 */
#include "batch/Bands.h"

#include <algorithm>
#include <cmath>

namespace vorlenz::batch {

double Percentile(const std::vector<double>& Sorted, double p)
{
    if (Sorted.empty())
        return 0;
    // Rank lies on 0..n-1. For {1,2,3,4,5} and p = 2.5 it is 0.1, so Low 0 and High 1 give 1 + 1 *
    // 0.1 = 1.1. For p = 100 it lands exactly on the last value.
    const double Rank = p / 100.0 * static_cast<double>(Sorted.size() - 1);
    const auto Low = static_cast<std::size_t>(std::floor(Rank));
    const std::size_t High = std::min(Low + 1, Sorted.size() - 1);
    const double Share = Rank - static_cast<double>(Low);
    return Share == 0 ? Sorted[Low] : Sorted[Low] + (Sorted[High] - Sorted[Low]) * Share;
}

void BandCollector::Deliver(const RunResult& R)
{
    std::lock_guard Lock(Mutex_);
    if (!R.Ok) {
        if (Failed_++ == 0)
            FirstMessage_ = R.Message;
        return;
    }
    if (Runs_.empty()) {
        Times_ = R.Times;
        // Values per time point: 6 values over 3 times give 2 variables.
        Width_ = R.Times.empty() ? 0 : R.Values.size() / R.Times.size();
    }
    // A run with other time points is dropped and adds to neither Received nor Failed.
    if (R.Times != Times_)
        return;
    Runs_.push_back(R.Values);
}

std::string BandCollector::FirstMessage() const
{
    std::lock_guard Lock(Mutex_);
    return FirstMessage_;
}

std::size_t BandCollector::Received() const
{
    std::lock_guard Lock(Mutex_);
    return Runs_.size() + Failed_;
}

Bands BandCollector::Compute() const
{
    std::lock_guard Lock(Mutex_);
    Bands B;
    B.Times = Times_;
    B.Variables = Width_;
    B.Runs = Runs_.size();
    B.Values.reserve(Times_.size() * Width_ * BandPercents.size());
    std::vector<double> Column(Runs_.size());
    for (std::size_t t = 0; t < Times_.size(); ++t)
        for (std::size_t v = 0; v < Width_; ++v) {
            for (std::size_t r = 0; r < Runs_.size(); ++r)
                Column[r] = Runs_[r][t * Width_ + v];
            std::sort(Column.begin(), Column.end());
            for (const double p : BandPercents)
                B.Values.push_back(Percentile(Column, p));
        }
    return B;
}

} // namespace vorlenz::batch
