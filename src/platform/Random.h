#pragma once

namespace platform {

// The process-wide pseudo-random generator: uniform single-precision values in [0, 1).
// Seeded unpredictably when first used; seedFromClock() mixes the clock into the state
// instead of making the sequence predictable.
float rnd();
void seedFromClock();

// Tests only: restart from a known state, so a run can be repeated.
void seedForTesting(unsigned long long seed);

} // namespace platform
