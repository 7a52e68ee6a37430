// The run form's own cheaper steps held to the exact forms that the per-sample pipeline
// keeps (the voice-level comparison is ReferenceEquivalenceTest.cpp).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "EngineMath.h"
#include "TriangleShape.h"

namespace vornkv::test {
namespace {

// Over a dense grid of −1..1 and every float of the steepest stretch near ±1, the
// triangle's table stays within 1e-6 of asin(0.532 · tan x), its result odd and finite.
TEST(RunForm, TriangleShapeFollowsTheExactForm) {
  float worst = 0.0f;
  float worstAt = 0.0f;
  const auto check = [&](float x) {
    const float fast = TriangleShape(x);
    const float exact = static_cast<float>(ExactTriangleShape(x));
    const float d = std::fabs(fast - exact);
    if (!(d <= worst)) {
      worst = d;
      worstAt = x;
    }
    EXPECT_EQ(TriangleShape(-x), -fast);
  };
  constexpr int kGrid = 1 << 20;
  for (int i = -kGrid; i <= kGrid; ++i) check(static_cast<float>(i) / kGrid);
  for (float x = 0.999f; x <= 1.0f; x = std::nextafter(x, 2.0f)) check(x);
  check(std::nextafter(0.0f, 1.0f));
  EXPECT_LE(worst, 1e-6f) << "at x = " << worstAt;
}

// The saw's limit to ±1 gives what std::fmax(−1, std::fmin(1, x)) gives, bit for bit,
// NaN, infinities and signed zeros included.
TEST(RunForm, LimitToUnitIsTheLibrarysClamp) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (const float x : {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, std::nextafter(1.0f, 2.0f), -1.5f, 3.0f, kInf, -kInf,
                        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(dsp::LimitToUnit(x)), std::bit_cast<std::uint32_t>(std::fmax(-1.0f, std::fmin(1.0f, x))));
  }
}

}  // namespace
}  // namespace vornkv::test
