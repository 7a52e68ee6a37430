// TSinesOscilator: one cycle built by adding harmonics at note start, then played like a
// single-cycle sample. The cycle lives in the oscillator (at most kMaxHarmonicsLength
// values), so a note allocates nothing. The voice marks the cycle as due with one value of
// 0. Until synthesis and reader land, the oscillator is silent.
#pragma once

#include <cstdint>

#include "SineOscilator.h"

namespace vornkv {

class TSinesOscilator final : public TSineOscilator {
 public:
  // Cycles longer than this (fundamentals below sample rate / 1604) stay empty.
  static constexpr std::int32_t kMaxHarmonicsLength = 1604;

  float Process() noexcept override;

  bool TableEmpty() const noexcept { return HarmonicsLength <= 0; }
  // Marks the cycle as due for synthesis: one element of value 0.
  void MarkSynthesisDue() noexcept {
    Harmonics[0] = 0.0f;
    HarmonicsLength = 1;
  }
  // The waveform step: the cycle read with Catmull-Rom interpolation.
  void ReadTable(float& x) noexcept { x = 0.0f; }

  float Harmonics[kMaxHarmonicsLength] = {};
  std::int32_t HarmonicsLength = 0;
  // Reader state.
  float Window[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  double ReadPhase = 0.0;
  double ReadIncrement = 0.0;
  std::int32_t ReadIndex = 0;
};

}  // namespace vornkv
