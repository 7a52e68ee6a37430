// TSampleOscilator: plays a table of samples (a single cycle at the note's pitch, or a
// recording at a speed proportional to it). Its table reader runs right after the
// modulator shaping; until the reader lands it yields silence.
#pragma once

#include <cstdint>

#include "SineOscilator.h"

namespace vornkv {

class TSampleOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;

  bool TableEmpty() const noexcept { return SampleTable.Empty(); }
  // The waveform step: the table read with Catmull-Rom interpolation.
  void ReadTable(float& x) noexcept { x = 0.0f; }

  // Reader state.
  float Window[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  double ReadPhase = 0.0;
  double ReadIncrement = 0.0;
  std::int32_t ReadIndex = 0;
  std::uint8_t LoopEntered = 0;
};

}  // namespace vornkv
