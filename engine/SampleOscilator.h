// TSampleOscilator: plays a table of samples. A table of at most 1604 values is one cycle
// played at the note's pitch; a longer one is a recording played at a speed proportional
// to the note's frequency (its pitch has a period of 401.85 values), looping from "Loop
// start" to its end, or into a loop wave, or ending in silence. The table is read with a
// four-value Catmull-Rom window right after the modulator shaping.
#pragma once

#include <cmath>
#include <cstdint>

#include "EngineMath.h"
#include "SampleTable.h"
#include "SineOscilator.h"

namespace vornkv {

class TSampleOscilator final : public TSineOscilator {
 public:
  // Longer tables are recordings.
  static constexpr std::int32_t kLongestCycle = 1604;
  // The period of a recording's pitch, in values.
  static constexpr double kRecordingCycle = 401.85;
  // Room for a force-cycle result: half a force-cycle wave (at most 3150 values among the
  // waveforms that can serve as one) and half of a reversed cycle.
  static constexpr std::int32_t kForceCycleCapacity = 3212;

  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  bool RecoverNonFiniteState() noexcept override;

  bool TableEmpty() const noexcept { return Table.Length <= 0; }
  // The waveform step: the table read with Catmull-Rom interpolation.
  VORNKV_PER_SAMPLE void ReadTable(float& x) noexcept;

  TSampleTable Table;
  // Reader state.
  float Window[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  double ReadPhase = 0.0;
  double ReadIncrement = 0.0;
  std::int32_t ReadIndex = 0;
  std::uint8_t LoopEntered = 0;

 protected:
  void PrepareTables(bool firstCall) noexcept override;

 private:
  // Read directly below this phase (the steps fit an int with room to spare).
  static constexpr double kDirectPhase = 1073741824.0;
  // The reader's steps one position at a time, with every end-of-table rule, from a phase
  // already advanced; then the beep check.
  void StepOneByOne() noexcept;
  VORNKV_PER_SAMPLE void BeepBeyondFullScale() noexcept;
  // The reader reached the end of the table: loop wave, loop part, silence or the next
  // "Reverse sample" 2 pass, and where reading goes on.
  void EndOfTable() noexcept;
  // Moves the reader on as that many steps would, reading no value.
  void SkipPassedPositions() noexcept;
  void SkipPositions(std::int64_t steps) noexcept;
  // Right after an end: the steps left once every whole repeat of the reading from here is
  // taken at once.
  std::int64_t SkipWholeRepeats(std::int64_t steps) noexcept;
  void ForceCycle() noexcept;
  std::int32_t LoopStart() const noexcept;
  double IncrementFor(double cycle) const noexcept;

  float forced_[kForceCycleCapacity];
  // Where the window may be read from the table's forward span: its entries at positions
  // from here to ReadIndex hold those positions' values. A change of table (its end, a
  // new preparation, a recovered window) moves it past what the window holds.
  std::int32_t directFrom_ = 1;
};

VORNKV_PER_SAMPLE void TSampleOscilator::ReadTable(float& x) noexcept {
  x = dsp::CatmullRom(Window[0], Window[1], Window[2], Window[3], static_cast<float>(ReadPhase));
  const double phase = ReadPhase + ReadIncrement;
  // Inside the table's forward span, away from its end and from a real sound's fade, the
  // window is simply the four positions ending where the phase lands: read them at once,
  // without a branch per position passed. Taking the whole steps off in one subtraction
  // is exact, as one at a time is (the phase stays far below 2^52).
  const float* values = nullptr;
  const std::int32_t end = Table.ForwardSpan(values);
  if (phase >= 0.0 && phase < kDirectPhase) {
    const auto steps = static_cast<std::int32_t>(phase);
    const std::int64_t to = static_cast<std::int64_t>(ReadIndex) + steps;
    if (to - 3 >= directFrom_ && to < end && (Settings.RealSound == 0.0f || to < Table.Length - 15)) {
      ReadPhase = phase - static_cast<double>(steps);
      ReadIndex = static_cast<std::int32_t>(to);
      const float* w = values + (to - 3);
      Window[0] = w[0];
      Window[1] = w[1];
      Window[2] = w[2];
      Window[3] = w[3];
      BeepBeyondFullScale();
      return;
    }
  }
  ReadPhase = phase;
  StepOneByOne();
}

VORNKV_PER_SAMPLE void TSampleOscilator::BeepBeyondFullScale() noexcept {
  // A value beyond full scale (a user sample can hold one) beeps; the notices thread
  // sounds it at most once per 50 ms.
  if (std::fabs(Window[0]) > 1.0f && Context != nullptr) Context->RequestSampleBeep();
}

}  // namespace vornkv
