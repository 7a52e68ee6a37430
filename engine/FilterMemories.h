// The recursive state of each filter stage, one small record per stage, so that a stage can
// be cleared on its own (for example after a value that is not finite got into it).
#pragma once

namespace vornkv {

// The resonant low-pass: two resonant poles (B0, B1) and one more pole (B2), then, at rates
// other than 44.1 kHz, the last three B2 values for the zeros that restore its 44.1 kHz
// treble (LowPassBend.h).
struct TLowPassMemory {
  float B0 = 0.0f;
  float B1 = 0.0f;
  float B2 = 0.0f;
  float Bend[3] = {0.0f, 0.0f, 0.0f};
  void Clear() noexcept { *this = TLowPassMemory{}; }
  // B2 through the zeros with taps t; keeps B2 for the next sample.
  float Bent(const float (&t)[4]) noexcept {
    const float y = t[0] * B2 + t[1] * Bend[0] + t[2] * Bend[1] + t[3] * Bend[2];
    Bend[2] = Bend[1];
    Bend[1] = Bend[0];
    Bend[0] = B2;
    return y;
  }
  // The inverted form off 44.1 kHz: x − y with the path that lags less delayed by the
  // all-pass of coefficient eta.
  float Delay = 0.0f;
  float Inverted(float x, float y, float eta, bool delayFiltered) noexcept {
    float& delayed = delayFiltered ? y : x;
    const float out = eta * delayed + Delay;
    Delay = delayed - eta * out;
    delayed = out;
    return x - y;
  }
};

// The second low-pass of "Smooth Cutoff": two poles, and the last two S2 values as above.
struct TSmoothLowPassMemory {
  float S1 = 0.0f;
  float S2 = 0.0f;
  float Bend[2] = {0.0f, 0.0f};
  void Clear() noexcept { *this = TSmoothLowPassMemory{}; }
  float Bent(const float (&t)[4]) noexcept {
    const float y = t[0] * S2 + t[1] * Bend[0] + t[2] * Bend[1];
    Bend[1] = Bend[0];
    Bend[0] = S2;
    return y;
  }
};

// The first-order high-pass keeps its previous input, negated.
struct THighPassMemory {
  double NegatedInput = 0.0;
  void Clear() noexcept { *this = THighPassMemory{}; }
};

}  // namespace vornkv
