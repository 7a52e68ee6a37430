// The engine's one process-wide pseudo-random generator: a 32-bit linear congruential
// sequence (state × 134775813 + 1) shared by every voice, reseeded from the clock whenever
// a sounding oscillator is built. Safe to call from any thread; concurrent draws may share
// a value, which a noise source does not mind.
#pragma once

#include <cstdint>

namespace vornkv {

// An integer in 0..n−1 (0 when n is 0 or less).
std::int32_t Random(std::int32_t n) noexcept;
// A value in [0, 1).
double RandomReal() noexcept;
// Restarts the sequence from the seed clock (by default the high-resolution clock).
void ReseedRandom() noexcept;
// The clock that ReseedRandom reads; null restores the high-resolution clock. Tests give a
// fixed clock so that noise and jitter repeat from run to run.
using TSeedClock = std::uint64_t (*)() noexcept;
void SetSeedClock(TSeedClock clock) noexcept;
// Restarts the sequence from a fixed state (tests).
void SeedRandom(std::uint32_t state) noexcept;

}  // namespace vornkv
