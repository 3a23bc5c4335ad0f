#include "platform/Random.h"

#include <chrono>

namespace platform {

// SplitMix64: a 64-bit counter passed through a strong mixing function. Every seed, zero
// included, gives a full-period sequence.
RandomSource::RandomSource(std::uint64_t seed) : state_(seed) {}

RandomSource RandomSource::FromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch();
    const auto a = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    const auto b = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(tick).count());
    return RandomSource(a ^ (b * 0x9E3779B97F4A7C15ull));
}

void RandomSource::Seed(std::uint64_t seed) { state_ = seed; }

double RandomSource::Next()
{
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits as a fraction: exactly representable, at most 1 - 2^-53.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

} // namespace platform
