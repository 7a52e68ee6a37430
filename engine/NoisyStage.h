// Step 22 of the pipeline: the "Noisy" pitch jitter. Settings 1..9 move the pitch at each
// upward zero crossing, 10..18 at every sample (with strength 1..9): to a random frequency
// within about ±strength quarter semitones of the note's own frequency F.
#pragma once

#include <cstdint>

#include "EngineMath.h"
#include "Random.h"
#include "SineOscilator.h"

namespace vornkv {

// A quarter of the engine's semitone.
inline const long double kQuarterSemitone = dsp::SemitonePower(0.25L);

inline void TSineOscilator::ApplyNoisy() noexcept {
  const float noisy = Settings.Noisy;
  if (noisy == 0.0f) return;
  std::int32_t strength = dsp::RoundToInt(noisy);
  if (strength >= 10 && strength <= 18) {
    strength -= 9;
  } else if (strength < 1 || strength > 9 || !ZeroCrossing) {
    return;
  }
  const float base = NoiseBaseFrequency;
  const long double low = base / kQuarterSemitone;
  const long double current = CurrentFrequency;
  // Outside a quarter semitone of F (an interval always is): back near F first.
  if (current <= low || current > base * kQuarterSemitone) SetFrequency(base + 1.0f + static_cast<float>(Random(3)));
  const std::int32_t width = dsp::RoundToInt(static_cast<double>(base - low));
  const std::int32_t a = Random(width);
  const std::int32_t b = Random(width);
  SetFrequency(base - static_cast<float>(strength * a) + static_cast<float>(strength * b));
}

}  // namespace vornkv
