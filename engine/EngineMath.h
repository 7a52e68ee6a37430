// Numeric helpers shared by the engine and the output stage: rounding with ties to even,
// semitone powers, the Catmull-Rom table interpolation and the soft saturation.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Per-sample functions that must be inlined into the pipeline whatever the compiler's
// size heuristics say.
#if defined(__GNUC__)
#define VORNKV_PER_SAMPLE [[gnu::always_inline]] inline
#else
#define VORNKV_PER_SAMPLE inline
#endif

namespace vornkv::dsp {

// One equal-tempered semitone as the engine knows it: an 80-bit literal, deliberately not
// the exact twelfth root of two. Every semitone power uses it.
inline constexpr long double kSemitone = 1.0594631L;
// The sample rate every per-sample quantity of a program was made for.
inline constexpr double kReferenceRate = 44100.0;

// x rounded to the nearest whole number, ties to the even neighbour, whatever rounding mode
// the host left the processor in.
inline double RoundHalfEven(double x) noexcept {
  const double down = std::floor(x);
  const double fraction = x - down;
  if (fraction > 0.5) return down + 1.0;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// round(x) as an int32, ties to even; values beyond its range (and NaN) are held at its
// ends so that no conversion is undefined. Cheap enough for the per-sample path.
inline std::int32_t RoundToInt(double x) noexcept {
  if (!(x > -2147483648.0)) return x != x ? 0 : INT32_MIN;
  if (!(x < 2147483647.0)) return INT32_MAX;
  std::int64_t down = static_cast<std::int64_t>(x);  // toward zero
  if (static_cast<double>(down) > x) --down;
  const double fraction = x - static_cast<double>(down);
  std::int64_t n = down;
  if (fraction > 0.5 || (fraction == 0.5 && (down & 1) != 0)) ++n;
  return static_cast<std::int32_t>(n > INT32_MAX ? INT32_MAX : n);
}

// Whether round(x) lies in low..high.
inline bool RoundsInto(double x, std::int32_t low, std::int32_t high) noexcept {
  const std::int32_t n = RoundToInt(x);
  return n >= low && n <= high;
}

// round(x) taken modulo 256, as a byte holds it (−1 becomes 255).
inline std::int32_t RoundToByte(double x) noexcept {
  const double n = RoundHalfEven(x);
  if (!(std::fabs(n) < 9.0e15)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint8_t>(static_cast<std::int64_t>(n) & 0xFF));
}

inline bool IsMultipleOf4(std::int32_t n) noexcept { return n % 4 == 0; }

// kSemitone raised to `semitones`, in extended precision.
inline long double SemitonePower(long double semitones) noexcept { return std::pow(kSemitone, semitones); }

// SemitonePower remembering its last argument: a note's detune, interval and vibrato or
// pitch-AD depth come back at every change of its frequency (one sample in a few hundred),
// and one extended-precision power costs about 1,900 cycles. The same argument gives the
// same value, bit for bit.
class TSemitonePowerCache {
 public:
  long double Of(long double semitones) noexcept {
    if (!(semitones == Argument)) {
      Argument = semitones;
      Value = SemitonePower(semitones);
    }
    return Value;
  }

 private:
  long double Argument = std::numeric_limits<long double>::quiet_NaN();
  long double Value = 1.0L;
};

// std::fmax(−1, std::fmin(1, x)) without the library's NaN handling on the per-sample path:
// the same result for every x, NaN (which becomes 1) and signed zeros included.
inline float LimitToUnit(float x) noexcept {
  if (!(x <= 1.0f)) return 1.0f;
  return x < -1.0f ? -1.0f : x;
}

// A table reader's phase counts the positions still to step over; only the last four reach
// its four-value window. From kSkipFromPhase on, a sample passes over positions whose
// values are never used, and the reader moves past them at once. kFarthestPhase (2^52) is
// beyond any note: up to there, stepping one at a time or all at once is exact.
inline constexpr double kSkipFromPhase = 5.0;
inline constexpr double kFarthestPhase = 4503599627370496.0;

// Catmull-Rom interpolation between y1 and y2 at fraction t.
inline float CatmullRom(float y0, float y1, float y2, float y3, float t) noexcept {
  const float c = (y2 - y0) * 0.5f;
  const float a = y1 - y2;
  const float b = c + a;
  const float e = b + a + (y3 - y1) * 0.5f;
  return ((e * t - (b + e)) * t + c) * t + y1;
}

// Rational soft clipper, output in −1..1.
inline double SoftSaturation(double u) noexcept {
  const double magnitude = std::fabs(u);
  const double d = 2.665590974740278 * u * u - 0.5469934844005947 * magnitude + 1.2617566758998824;
  return u * d / (1.0 + magnitude * d);
}

}  // namespace vornkv::dsp
