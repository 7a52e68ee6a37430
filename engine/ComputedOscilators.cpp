// Process of the computed waveform classes: the shared pipeline with each class's traits.
#include "ComputedOscilators.h"

#include <cmath>

#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TTriangleOscilator::Process() noexcept { return RunPipeline<TTriangleTraits>(); }
void TTriangleOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TTriangleTraits>(sum, sounding, frames);
}

float TSquareOscilator::Process() noexcept { return RunPipeline<TSquareTraits>(); }
void TSquareOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TSquareTraits>(sum, sounding, frames);
}

float TSaw1Oscilator::Process() noexcept { return RunPipeline<TSaw1Traits>(); }
void TSaw1Oscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TSaw1Traits>(sum, sounding, frames);
}

float TSaw2Oscilator::Process() noexcept { return RunPipeline<TSaw2Traits>(); }
void TSaw2Oscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TSaw2Traits>(sum, sounding, frames);
}

float TAbsoluteSineOscilator::Process() noexcept {
  if (FirstCall()) {
    PreviousOutput = -1.0f;
    // Half the frequency, which SetFrequency tunes once more (interval, detune).
    const float current = CurrentFrequency;
    TSineOscilator::SetFrequency(current * 0.5f);
    // A modulation's frequency f is tuned by SetFrequency too: passing f × current / 2 /
    // base lands it where the halving put the note's own pitch.
    if (BaseFrequency > 0.0f) ModulationScale = 0.5 * static_cast<double>(current) / static_cast<double>(BaseFrequency);
  }
  return std::fabs(RunPipeline<TSineTraits>());
}

// The first sample's halving goes through Process; then the sine's runs, rectified.
void TAbsoluteSineOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  if (frames > 0 && FirstCall()) {
    sum[0] += TAbsoluteSineOscilator::Process();
    sounding[0] |= static_cast<std::uint8_t>(Amplitude != 0.0f);
    ++sum;
    ++sounding;
    --frames;
  }
  RunPipelineOver<TSineTraits, true>(sum, sounding, frames);
}

void TAbsoluteSineOscilator::SetFrequency(float frequency) noexcept {
  TSineOscilator::SetFrequency(FirstCall() ? frequency : static_cast<float>(static_cast<double>(frequency) * ModulationScale));
}

}  // namespace vornkv
