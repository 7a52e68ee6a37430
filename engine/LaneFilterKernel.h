// The lane kernel's one source, compiled once per instruction set (LaneFilterSse2.cpp,
// LaneFilterAvx2.cpp) with the compiler's vector types, without fused multiply-adds
// (-ffp-contract=off): each lane keeps the single-oscillator run form's order and
// rounding. Only for those two files: everything here is internal to each of them, so
// that no function compiled for AVX2 can stand in for a baseline one.
#pragma once

#include "LaneFilter.h"

namespace vornkv {
namespace {

template <int kLanes>
struct TLaneKernel {
  typedef float TFloats __attribute__((vector_size(kLanes * 4)));
  typedef std::int32_t TInts __attribute__((vector_size(kLanes * 4)));

  static TFloats Load(const float* p) noexcept {
    TFloats v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  }
  static TInts LoadInts(const std::int32_t* p) noexcept {
    TInts v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  }
  static void Store(float* p, TFloats v) noexcept { __builtin_memcpy(p, &v, sizeof v); }
  static TFloats Splat(float x) noexcept { return TFloats{} + x; }

  static void Run(TLaneRing& ring, int from, int to) noexcept {
    TFloats b0 = Load(ring.B0), b1 = Load(ring.B1), b2 = Load(ring.B2);
    const TFloats level = Load(ring.OutputLevel);
    const TInts invert = LoadInts(ring.Invert);
    const TFloats one = Splat(1.0f), minusOne = Splat(-1.0f);
    const TFloats top = Splat(0.998f), bottom = Splat(-0.998f), zero = Splat(0.0f);
    for (int t = from; t < to; ++t) {
      const int row = (t & (kLaneRing - 1)) * kLanes;
      const TFloats x = Load(ring.X + row);
      const TFloats f = Load(ring.F + row);
      const TFloats feedback = Load(ring.Feedback + row);
      b0 = b0 + f * ((x - b0) + (b0 - b1) * feedback);
      b1 = b1 + (b0 - b1) * f;
      b2 = b2 + (b1 - b2) * f;
      TFloats y = invert ? x - b2 : b2;
      y = level * y;
      // Above 1 to 0.998, below −1 to −0.998; a NaN passes, as in the scalar form.
      y = y > one ? top : (y < minusOne ? bottom : y);
      y = Load(ring.Level + row) * (y * level);
      // With the output level at most 1 only a NaN can fail the limit: it becomes 0.
      y = (y <= one && y >= minusOne) ? y : zero;
      Store(ring.Out + row, y);
    }
    Store(ring.B0, b0);
    Store(ring.B1, b1);
    Store(ring.B2, b2);
  }
};

}  // namespace
}  // namespace vornkv
