// The fade that ends a cut sound: a raised cosine over 5 ms of audio, which leaves the
// level without a kink and meets 0 flat. The voice list fades the voices it cuts with it;
// an oscillator fades with it where its own envelope cuts the note.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornkv::dsp {

inline constexpr double kCutFadeSeconds = 0.005;

// The fade's length in samples at `rate`.
inline int CutFadeLength(double rate) noexcept { return std::max(1, static_cast<int>(kCutFadeSeconds * rate)); }

// The gain of a fade sample with `left` samples of `length` after it: just under 1 first,
// exactly 0 last.
inline double CutFadeGain(int left, int length) noexcept {
  const double step = std::numbers::pi / static_cast<double>(length);
  return 0.5 - 0.5 * std::cos(step * static_cast<double>(left));
}

}  // namespace vornkv::dsp
