// Rounding as the whole plug-in does it: to the nearest whole number, ties to the even
// neighbour, whatever rounding mode the host left the processor in.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace vornkv {

inline double RoundHalfEven(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction > 0.5) return down + 1.0;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// The rounded value as an integer; nothing for a value that is not a number or whose
// rounding lies beyond ±2^31, so that no conversion can overflow.
inline std::optional<std::int64_t> RoundedWhole(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = RoundHalfEven(value);
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

// True when the value rounds to a whole number in first..last.
inline bool RoundsInto(double value, std::int64_t first, std::int64_t last) {
  const auto whole = RoundedWhole(value);
  return whole && *whole >= first && *whole <= last;
}

// The rounded value as an index below `count`, or nothing.
inline std::optional<std::size_t> RoundedIndex(double value, std::size_t count) {
  const auto whole = RoundedWhole(value);
  if (!whole || *whole < 0 || static_cast<std::uint64_t>(*whole) >= count) return std::nullopt;
  return static_cast<std::size_t>(*whole);
}

}  // namespace vornkv
