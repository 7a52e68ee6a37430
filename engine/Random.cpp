// The process-wide generator: one atomic 32-bit state.
#include "Random.h"

#include <atomic>
#include <chrono>

namespace vornkv {
namespace {

std::atomic<std::uint32_t> state{0x2545F491u};

std::uint64_t HighResolutionTicks() noexcept {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::atomic<TSeedClock> seedClock{&HighResolutionTicks};

std::uint32_t Next() noexcept {
  // Unsigned multiplication wraps modulo 2^32, which is the sequence's modulus; the load and the
  // store are separate steps, not one atomic update.
  const std::uint32_t next = state.load(std::memory_order_relaxed) * 134775813u + 1u;
  state.store(next, std::memory_order_relaxed);
  return next;
}

}  // namespace

std::int32_t Random(std::int32_t n) noexcept {
  // The state advances before the range test, so even a call with n of 0 or less moves the
  // sequence on.
  const std::uint32_t drawn = Next();
  if (n <= 0) return 0;
  // The high half of drawn × n lands in 0..n−1: drawn 2^31 with n 3 gives (3·2^31) >> 32 = 1.
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(drawn) * static_cast<std::uint32_t>(n)) >> 32);
}

// Dividing by 2^32 keeps the top draw at 1 − 2^−32, never 1.
double RandomReal() noexcept { return static_cast<double>(Next()) * (1.0 / 4294967296.0); }

void ReseedRandom() noexcept {
  const std::uint64_t ticks = seedClock.load(std::memory_order_relaxed)();
  // The two halves of the tick count are XORed, so both fast- and slow-changing bits reach the
  // 32-bit state.
  state.store(static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32), std::memory_order_relaxed);
}

void SetSeedClock(TSeedClock clock) noexcept {
  // Null falls back here, so ReseedRandom never calls through a null pointer.
  seedClock.store(clock != nullptr ? clock : &HighResolutionTicks, std::memory_order_relaxed);
}

void SeedRandom(std::uint32_t seed) noexcept { state.store(seed, std::memory_order_relaxed); }

}  // namespace vornkv
