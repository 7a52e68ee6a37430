// "Force cycle": rebuilds a short table once, at note start, from the table itself and a
// force-cycle wave F (the table itself when none is set). Used on a sample oscillator's
// single cycle and on the Sines oscillator's harmonics table. Writes into storage the
// oscillator owns, so nothing is allocated.
#pragma once

#include <cmath>
#include <cstdint>

namespace vornkv {

// Settings 1..100 act; others leave the table alone.
inline bool ForceCycleActs(std::int32_t setting) noexcept { return setting >= 1 && setting <= 100; }

// `source(i)` and `force(i)` give the values of the table (length n) and of F (length m).
// The result goes to out[0..capacity); returns its length (values beyond the capacity are
// dropped). out must not overlap either input.
//   99:     the result has the table's length: F's values >= 0 in order, then the table's
//           values < 0 in order, the rest 0.
//   100:    the result has the table's length: |F[i]| up to F's middle, −|F[i]| after it.
//   1..98:  m/2 values of F from its position (c·(m/2)) div 100, stepping by 3 when c + 1
//           is a multiple of 4 (else by 2) and wrapping to 0, negated when c is a multiple
//           of 4; then every value of the table at an even position, × 0.705.
template <class Source, class Force>
std::int32_t ApplyForceCycle(std::int32_t c, const Source& source, std::int32_t n, const Force& force, std::int32_t m,
                             float* out, std::int32_t capacity) noexcept {
  if (n < 0) n = 0;
  if (m < 0) m = 0;
  const std::int32_t h = m / 2;
  if (c == 99 || c == 100) {
    const std::int32_t length = n < capacity ? n : capacity;
    for (std::int32_t i = 0; i < length; ++i) out[i] = 0.0f;
    if (c == 99) {
      std::int32_t at = 0;
      for (std::int32_t i = 0; i < m && at < length; ++i)
        if (force(i) >= 0.0f) out[at++] = force(i);
      for (std::int32_t i = 0; i < n && at < length; ++i)
        if (source(i) < 0.0f) out[at++] = source(i);
    } else {
      for (std::int32_t i = 0; i < m && i < length; ++i) out[i] = i <= h ? std::fabs(force(i)) : -std::fabs(force(i));
    }
    return length;
  }
  std::int32_t length = 0;
  const std::int32_t step = (c + 1) % 4 == 0 ? 3 : 2;
  const bool negate = c % 4 == 0;
  std::int32_t at = static_cast<std::int32_t>((static_cast<std::int64_t>(c) * h) / 100);
  for (std::int32_t i = 0; i < h && length < capacity; ++i) {
    out[length++] = negate ? -force(at) : force(at);
    at += step;
    if (at >= m) at = 0;
  }
  for (std::int32_t i = 0; i < n && length < capacity; i += 2) out[length++] = static_cast<float>(static_cast<double>(source(i)) * 0.705);
  return length;
}

}  // namespace vornkv
