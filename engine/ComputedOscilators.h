// The computed waveforms besides the sine: triangle, square, the two saws and the absolute
// sine. Each overrides only Process; what makes them differ is in OscilatorTraits.h.
#pragma once

#include "SineOscilator.h"

namespace vornkv {

class TTriangleOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  TLaneWave LaneWave() const noexcept override { return LaneWaveOf(kLaneTriangle); }
  int OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                        int lane) noexcept override;
  void EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept override;
};

class TSquareOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  TLaneWave LaneWave() const noexcept override { return LaneWaveOf(kLaneSquare); }
  int OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                        int lane) noexcept override;
  void EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept override;
};

class TSaw1Oscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  TLaneWave LaneWave() const noexcept override { return LaneWaveOf(kLaneSaw1); }
  int OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                        int lane) noexcept override;
  void EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept override;
};

class TSaw2Oscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  TLaneWave LaneWave() const noexcept override { return LaneWaveOf(kLaneSaw2); }
  int OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                        int lane) noexcept override;
  void EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept override;
};

// A rectified sine at half the frequency: on its first sample it halves its own frequency
// (applying interval and detune to the half once more), then returns |sine pipeline|.
class TAbsoluteSineOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
  // Pitch changes of the modulations (vibrato, pitch AD, portamento, "Noisy") name the
  // note's pitch; they are scaled by the same factor as the note's own frequency, so that
  // a modulated absolute sine stays in its octave.
  void SetFrequency(float frequency) noexcept override;

 private:
  double ModulationScale = 1.0;  // set at the first processed sample
};

}  // namespace vornkv
