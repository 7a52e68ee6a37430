// The Sines oscillator's cycle: which harmonics its harmonic string turns on (pattern mode
// or X/Y mode), and their sum over one cycle of the note. Runs at note start, on whichever
// thread starts the note (often the audio thread): it allocates nothing and keeps its
// per-harmonic state on the stack, and it turns the harmonics' phasors four at a time.
#pragma once

#include <cstdint>

namespace vornkv {

inline constexpr std::int32_t kLongestHarmonicsCycle = 1604;
// A cycle of at most 1604 values has a fundamental of at least rate/1604.5, so fewer than
// 402 harmonics lie below a quarter of the rate.
inline constexpr std::int32_t kMostHarmonics = 404;

// Which harmonics sound and how: by harmonic number k, +1 (amplitude 1/k), −1 (1/k in
// inverted phase, pattern digit 2) or 0 (off).
struct THarmonicPlan {
  std::int32_t Count = 0;  // harmonics 1..Count are summed
  std::int8_t Sign[kMostHarmonics + 1] = {};  // [0] unused
  double Gain = 0.0;
  std::int32_t Length = 0;       // values in the cycle; 0 when the string or pitch is unusable
};

// The plan for harmonic string `sinesString` at frequency f (Hz) and rate R.
THarmonicPlan PlanHarmonics(float sinesString, double frequency, double rate) noexcept;

// Writes the plan's cycle to out[0..plan.Length): value j is the sum of the harmonics after
// j + 1 turns, times the gain, held to ±0.998 beyond ±1. Returns plan.Length.
std::int32_t SynthesizeCycle(const THarmonicPlan& plan, double frequency, double rate, float* out) noexcept;

}  // namespace vornkv
