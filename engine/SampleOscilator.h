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
  inline void ReadTable(float& x) noexcept;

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
};

inline void TSampleOscilator::ReadTable(float& x) noexcept {
  x = dsp::CatmullRom(Window[0], Window[1], Window[2], Window[3], static_cast<float>(ReadPhase));
  ReadPhase += ReadIncrement;
  // Only the last four positions a sample reaches fill the window: the others are passed
  // over in a few steps whatever the read rate, with the same result as one by one.
  if (ReadPhase >= dsp::kSkipFromPhase) SkipPassedPositions();
  while (ReadPhase >= 1.0) {
    if (++ReadIndex >= Table.Length) EndOfTable();
    ReadPhase -= 1.0;
    Window[0] = Window[1];
    Window[1] = Window[2];
    Window[2] = Window[3];
    float value = Table[ReadIndex];
    // "Real sound" fades the last 15 values of the cycle out.
    if (Settings.RealSound != 0.0f && ReadIndex >= Table.Length - 15)
      value = static_cast<float>(static_cast<double>(value) * ((Table.Length - ReadIndex) * 0.0666));
    Window[3] = value;
  }
  // A value beyond full scale (a user sample can hold one) beeps; the notices thread
  // sounds it at most once per 50 ms.
  if (std::fabs(Window[0]) > 1.0f && Context != nullptr) Context->RequestSampleBeep();
}

}  // namespace vornkv
