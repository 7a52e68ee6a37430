// The triangle's shape, asin(0.532 · tan x) for a sine value x in −1..1, read from a table
// with linear interpolation: a tangent and an arcsine per sample cost more than the rest
// of the oscillator. The table holds the function at 2048 steps over 0..1 (it is odd);
// between them the error stays below 1e-6 (the second derivative is at most 26, at x = 1),
// well inside the 1e-5 per sample that the run form is held to. The per-sample pipeline
// keeps the exact form as the reference.
#pragma once

#include <array>
#include <cmath>

namespace vornkv {

inline constexpr int kTriangleShapeSteps = 2048;
// Filled when the engine's library loads (TriangleShape.cpp), from the exact form.
extern const std::array<float, kTriangleShapeSteps + 1> kTriangleShapeTable;

inline double ExactTriangleShape(double x) noexcept { return std::asin(0.532 * std::tan(x)); }

// x must lie in −1..1 (the main phasor's x is held there).
inline float TriangleShape(float x) noexcept {
  const float u = std::fabs(x) * static_cast<float>(kTriangleShapeSteps);
  // Tested so that a NaN (a poisoned phasor, reset at the end of the block) reads the last
  // step and yields NaN, which the output guard silences, instead of an index out of range.
  const int i = u < static_cast<float>(kTriangleShapeSteps - 1) ? static_cast<int>(u) : kTriangleShapeSteps - 1;
  const float t = u - static_cast<float>(i);
  const float a = kTriangleShapeTable[static_cast<std::size_t>(i)];
  const float b = kTriangleShapeTable[static_cast<std::size_t>(i) + 1];
  return std::copysign(a + (b - a) * t, x);
}

}  // namespace vornkv
