// Programs were made at 44.1 kHz, and their per-sample quantities are worked out for that
// rate first; these carry them to the running rate (ratio = 44100 / rate) only where the
// rate differs, so 44.1 kHz stays exactly as it was. A one-pole factor keeps its time
// constant, a growth factor its growth per second, a linear step its change per second.
#pragma once

#include <cmath>

namespace vornkv::dsp {

// c of x += (target − x)·c, for 0 < c < 1.
inline double OnePoleAtRate(double c, double ratio) noexcept {
  if (ratio == 1.0 || !(c > 0.0 && c < 1.0)) return c;
  return -std::expm1(ratio * std::log1p(-c));
}

// c of x += x·c, for c > 0.
inline double GrowthAtRate(double c, double ratio) noexcept {
  if (ratio == 1.0 || !(c > 0.0)) return c;
  return std::expm1(ratio * std::log1p(c));
}

inline double StepAtRate(double c, double ratio) noexcept { return ratio == 1.0 ? c : c * ratio; }

}  // namespace vornkv::dsp
