// The harmonic string's two modes and the cycle's synthesis.
#include "HarmonicSynthesis.h"

#include <cmath>
#include <numbers>

#include "EngineMath.h"

namespace vornkv {
namespace {

// The string's decimal digits, most significant first; 0 digits when the value is not a
// whole number a float can print without an exponent (no mode accepts such a string).
struct TDigits {
  std::int32_t Count = 0;
  std::int32_t At[16] = {};
};

TDigits DigitsOf(float sinesString) noexcept {
  TDigits digits;
  const double value = sinesString;
  if (!(value >= 1.0 && value < 1e15) || value != std::floor(value)) return digits;
  std::int32_t reversed[16];
  for (auto n = static_cast<std::uint64_t>(value); n != 0; n /= 10) reversed[digits.Count++] = static_cast<std::int32_t>(n % 10);
  for (std::int32_t i = 0; i < digits.Count; ++i) digits.At[i] = reversed[digits.Count - 1 - i];
  return digits;
}

bool IsModeDigit(std::int32_t d) noexcept { return d == 8 || d == 9; }

// X/Y mode: runs of X harmonics on and Y off from harmonic `first`, the counts growing by
// their steps (added with mode 8, multiplied with 9) after every round, as 16-bit counts.
void PlanXY(const TDigits& s, double quarter, THarmonicPlan& plan) noexcept {
  std::uint16_t on = static_cast<std::uint16_t>(s.At[0]);
  std::uint16_t off = static_cast<std::uint16_t>(s.At[3]);
  const std::int64_t first = s.At[6];
  std::int64_t p = 0;
  const auto grow = [](std::uint16_t count, std::int32_t mode, std::int32_t step) {
    return static_cast<std::uint16_t>(mode == 9 ? count * step : count + step);
  };
  // Harmonics beyond the summed ones change nothing: the marking may stop there.
  while (static_cast<double>(first + p) <= quarter && first + p <= plan.Count) {
    if (on == 0 && off == 0) break;
    for (std::uint16_t i = 0; i < on && static_cast<double>(first + p) <= quarter && first + p <= plan.Count; ++i, ++p)
      if (first + p >= 1) plan.Sign[first + p] = 1;
    for (std::uint16_t i = 0; i < off && static_cast<double>(first + p) <= quarter && first + p <= plan.Count; ++i) ++p;
    on = grow(on, s.At[1], s.At[2]);
    off = grow(off, s.At[4], s.At[5]);
  }
  plan.Gain = 0.38;
}

// Pattern mode: the last digit less 2 is the pattern's period H; the other digits, aligned
// to its right end, are the states of its positions (0 off, 1 on, 2 on in inverted phase).
// H = 0 is the one pattern of eight positions that does not repeat.
void PlanPattern(const TDigits& s, double frequency, double quarter, THarmonicPlan& plan) noexcept {
  const std::int32_t period = s.At[s.Count - 1] - 2;
  const std::int32_t stateDigits = s.Count - 1;
  const std::int32_t lastDigitPosition = period == 0 ? 7 : period;
  const auto state = [&](std::int32_t k) {
    const std::int32_t position = period == 0 ? k : (k - 1) % period + 1;
    if (position > lastDigitPosition) return 0;
    const std::int32_t digit = stateDigits - 1 - (lastDigitPosition - position);
    return digit >= 0 ? s.At[digit] : 0;
  };
  if (period == 0 && plan.Count > 8) plan.Count = 8;
  for (std::int32_t k = 1; k <= plan.Count; ++k) {
    const std::int32_t st = state(k);
    if (st == 1 || st == 2) plan.Sign[k] = static_cast<std::int8_t>(st == 2 ? -1 : 1);
  }
  // Each harmonic in inverted phase below the period takes some gain away.
  std::int32_t inverted = 0;
  const std::int32_t below = period == 0 ? 8 : period;
  for (std::int32_t k = 1; k < below && dsp::RoundHalfEven(k * frequency) < quarter; ++k)
    if (state(k) == 2) ++inverted;
  plan.Gain = 0.52 - 0.09 * inverted;
}

}  // namespace

THarmonicPlan PlanHarmonics(float sinesString, double frequency, double rate) noexcept {
  THarmonicPlan plan;
  const TDigits s = DigitsOf(sinesString);
  const bool xy = s.Count == 7 && IsModeDigit(s.At[1]) && IsModeDigit(s.At[4]);
  const bool pattern = !xy && s.Count > 1 && s.At[s.Count - 1] >= 2;
  if (!xy && !pattern) return plan;
  if (!(frequency > 0.0) || !std::isfinite(frequency) || !(rate > 0.0)) return plan;
  const std::int32_t length = dsp::RoundToInt(rate / frequency);
  if (length > kLongestHarmonicsCycle || length < 1) return plan;
  // Harmonics below a quarter of the rate, and at most rate/125 of them.
  const double quarter = rate / 4.0;
  const std::int32_t limit = dsp::RoundToInt(rate / 125.0);
  std::int32_t count = 0;
  while (count < limit && count < kMostHarmonics && dsp::RoundHalfEven((count + 1) * frequency) < quarter) ++count;
  plan.Count = count;
  plan.Length = length;
  if (xy) {
    PlanXY(s, quarter, plan);
  } else {
    PlanPattern(s, frequency, quarter, plan);
  }
  return plan;
}

#if defined(__GNUC__)
using TLanes = double __attribute__((vector_size(32)));
#else
#error "the harmonic synthesis uses GCC vector extensions"
#endif

std::int32_t SynthesizeCycle(const THarmonicPlan& plan, double frequency, double rate, float* out) noexcept {
  // The sounding harmonics, four to a block: rotation (cos, sin) of k·f, phasor (x, y)
  // starting at (0, −1), amplitude. Unused lanes hold a phasor at rest.
  constexpr std::int32_t kBlocks = (kMostHarmonics + 3) / 4;
  TLanes x[kBlocks], y[kBlocks], c[kBlocks], s[kBlocks], a[kBlocks];
  std::int32_t lanes = 0;
  const long double w = 2.0L * std::numbers::pi_v<long double> * frequency / rate;
  const long double c1 = std::cos(w);
  const long double s1 = std::sin(w);
  long double ck = 1.0L;
  long double sk = 0.0L;
  for (std::int32_t k = 1; k <= plan.Count; ++k) {
    // The rotation of harmonic k from that of harmonic k − 1.
    const long double next = ck * c1 - sk * s1;
    sk = sk * c1 + ck * s1;
    ck = next;
    if (plan.Sign[k] == 0) continue;
    const std::int32_t b = lanes / 4;
    const std::int32_t l = lanes % 4;
    x[b][l] = 0.0;
    y[b][l] = -1.0;
    c[b][l] = static_cast<double>(ck);
    s[b][l] = static_cast<double>(sk);
    a[b][l] = 1.0 / (plan.Sign[k] * k);
    ++lanes;
  }
  const std::int32_t blocks = (lanes + 3) / 4;
  for (; lanes < blocks * 4; ++lanes) {
    const std::int32_t b = lanes / 4;
    const std::int32_t l = lanes % 4;
    x[b][l] = y[b][l] = s[b][l] = a[b][l] = 0.0;
    c[b][l] = 1.0;
  }
  const auto finish = [&plan](const TLanes& sum) {
    double v = ((sum[0] + sum[1]) + (sum[2] + sum[3])) * plan.Gain;
    if (std::fabs(v) > 1.0) v = v > 0.0 ? 0.998 : -0.998;
    return static_cast<float>(v);
  };
  // Two positions per pass over the blocks: each block's phasors turn twice while they
  // are in registers.
  for (std::int32_t j = 0; j < plan.Length; j += 2) {
    TLanes sum0 = {0.0, 0.0, 0.0, 0.0};
    TLanes sum1 = {0.0, 0.0, 0.0, 0.0};
    for (std::int32_t b = 0; b < blocks; ++b) {
      const TLanes x1 = x[b] * c[b] - y[b] * s[b];
      const TLanes y1 = y[b] * c[b] + x[b] * s[b];
      sum0 += x1 * a[b];
      const TLanes x2 = x1 * c[b] - y1 * s[b];
      const TLanes y2 = y1 * c[b] + x1 * s[b];
      sum1 += x2 * a[b];
      x[b] = x2;
      y[b] = y2;
    }
    out[j] = finish(sum0);
    if (j + 1 < plan.Length) out[j + 1] = finish(sum1);
  }
  return plan.Length;
}

}  // namespace vornkv
