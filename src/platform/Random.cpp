/*
 * Keeps one 64-bit Mersenne Twister, created and seeded from six random_device draws on first use,
 * which rnd(), seedFromClock() and seedForTesting() all share.
 */
#include "platform/Random.h"

#include <chrono>
#include <random>

namespace platform {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seq);
    }();
    return generator;
}
} // namespace

float rnd() {
    // 24 random bits give every float in [0, 1) on a 2^-24 grid, never 1.0.
    return static_cast<float>(engine()() >> 40) * (1.0f / 16777216.0f);
}

void seedFromClock() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::random_device device;
    // Current engine output is mixed in with the low and high 32 bits of the clock, so reseeding
    // keeps the state's earlier unpredictability.
    std::seed_seq seq{static_cast<unsigned>(engine()()), static_cast<unsigned>(ticks),
                      static_cast<unsigned>(ticks >> 32), device()};
    engine().seed(seq);
}

void seedForTesting(unsigned long long seed) {
    engine().seed(seed);
}

} // namespace platform
