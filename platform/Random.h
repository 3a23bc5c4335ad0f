#pragma once
// Uniform pseudo-random numbers in [0, 1). The program seeds one generator from the clock at start;
// tests give a fixed seed.

#include <cstdint>

namespace platform {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed);
    static RandomSource FromClock();

    double Next(); // uniform in [0, 1)
    void Seed(std::uint64_t seed);

private:
    std::uint64_t state_;
};

} // namespace platform
