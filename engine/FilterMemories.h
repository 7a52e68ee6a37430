// The recursive state of each filter stage, one small record per stage, so that a stage can
// be cleared on its own (for example after a value that is not finite got into it).
#pragma once

namespace vornkv {

// The resonant low-pass: two resonant poles (B0, B1) and one more pole (B2).
struct TLowPassMemory {
  float B0 = 0.0f;
  float B1 = 0.0f;
  float B2 = 0.0f;
  void Clear() noexcept { *this = TLowPassMemory{}; }
};

// The second low-pass of "Smooth Cutoff": two poles.
struct TSmoothLowPassMemory {
  float S1 = 0.0f;
  float S2 = 0.0f;
  void Clear() noexcept { *this = TSmoothLowPassMemory{}; }
};

// The first-order high-pass keeps its previous input, negated.
struct THighPassMemory {
  double NegatedInput = 0.0;
  void Clear() noexcept { *this = THighPassMemory{}; }
};

}  // namespace vornkv
