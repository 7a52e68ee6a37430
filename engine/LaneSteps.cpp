// The computed classes' steps for the voices rendered side by side: RunPipelineOver taken
// one run at a time, a filtered run's low-pass left to the lanes (LaneFilter.h).
#include <cmath>

#include "ComputedOscilators.h"
#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

template <class Traits>
int TSineOscilator::LaneStepOver(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step) noexcept {
  step.Deferred = false;
  const bool filtered = Modulation.Any;
  if (step.AfterRun) {
    // Where a run stopped before the chunk's end, one sample of the reference path.
    step.AfterRun = false;
    sum[0] += filtered ? RunStages<Traits, true>() : RunStages<Traits, false>();
    sounding[0] |= static_cast<std::uint8_t>(Amplitude != 0.0f);
    return 1;
  }
  // The lanes take a filtered run with the low-pass on, whose level cannot trip the output
  // guard (which would stop the run inside the filter's part). The low-pass's arithmetic is
  // that of 44.1 kHz; at other rates the single-oscillator form renders.
  if (!filtered || !FilteredRunsFit() || !(PeakCutoff >= 0.01f) || !(std::fabs(EffectiveLevel) <= 1.0f) ||
      SampleRate != 44100.0f) {
    RunPipelineOver<Traits>(sum, sounding, frames);
    return frames;
  }
  const int n = RunSteady<Traits, false, true, true>(sum, sounding, frames, &step.Inputs);
  if (n == 0) {
    sum[0] += RunStages<Traits, true>();
    sounding[0] |= static_cast<std::uint8_t>(Amplitude != 0.0f);
    return 1;
  }
  step.Deferred = true;
  step.AfterRun = n < frames;
  step.OutputLevel = EffectiveLevel;
  step.Invert = Settings.InvertCutoff != 0.0f;
  step.Memory = &LowPass;
  return n;
}

int TTriangleOscilator::LaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step) noexcept {
  return LaneStepOver<TTriangleTraits>(sum, sounding, frames, step);
}
int TSquareOscilator::LaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step) noexcept {
  return LaneStepOver<TSquareTraits>(sum, sounding, frames, step);
}
int TSaw1Oscilator::LaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step) noexcept {
  return LaneStepOver<TSaw1Traits>(sum, sounding, frames, step);
}
int TSaw2Oscilator::LaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step) noexcept {
  return LaneStepOver<TSaw2Traits>(sum, sounding, frames, step);
}

}  // namespace vornkv
