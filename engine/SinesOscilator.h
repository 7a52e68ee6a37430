// TSinesOscilator: one cycle built by adding harmonics at note start (HarmonicSynthesis.h),
// then played like a single-cycle sample. The cycle lives in the oscillator (at most
// kMaxHarmonicsLength values, twice over for the force cycle), so a note allocates
// nothing. The voice marks the cycle as due with one value of 0.
#pragma once

#include <cstdint>

#include "EngineMath.h"
#include "SineOscilator.h"

namespace vornkv {

class TSinesOscilator final : public TSineOscilator {
 public:
  // Cycles longer than this (fundamentals below sample rate / 1604) stay empty.
  static constexpr std::int32_t kMaxHarmonicsLength = 1604;

  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  bool RecoverNonFiniteState() noexcept override;

  bool TableEmpty() const noexcept { return HarmonicsLength <= 0; }
  // Marks the cycle as due for synthesis: one element of value 0.
  void MarkSynthesisDue() noexcept {
    harmonics_ = buffers_[0];
    harmonics_[0] = 0.0f;
    HarmonicsLength = 1;
  }
  const float* Harmonics() const noexcept { return harmonics_; }
  // The waveform step: the cycle read with Catmull-Rom interpolation.
  inline void ReadTable(float& x) noexcept;

  std::int32_t HarmonicsLength = 0;
  // Reader state.
  float Window[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  double ReadPhase = 0.0;
  double ReadIncrement = 0.0;
  std::int32_t ReadIndex = 0;

 protected:
  void SynthesizeHarmonics() noexcept override;
  void PrepareTables(bool firstCall) noexcept override;

 private:
  void SkipPassedPositions() noexcept;

  // The cycle, and room for its force-cycle result.
  float buffers_[2][kMaxHarmonicsLength];
  float* harmonics_ = buffers_[0];
};

inline void TSinesOscilator::ReadTable(float& x) noexcept {
  x = dsp::CatmullRom(Window[0], Window[1], Window[2], Window[3], static_cast<float>(ReadPhase));
  ReadPhase += ReadIncrement;
  // Only the last four positions a sample reaches fill the window: the others are passed
  // over at once whatever the read rate, with the same result as one by one.
  if (ReadPhase >= dsp::kSkipFromPhase) SkipPassedPositions();
  while (ReadPhase >= 1.0) {
    if (++ReadIndex >= HarmonicsLength) ReadIndex = 0;
    ReadPhase -= 1.0;
    Window[0] = Window[1];
    Window[1] = Window[2];
    Window[2] = Window[3];
    Window[3] = harmonics_[ReadIndex];
  }
}

}  // namespace vornkv
