// Process of the computed waveform classes: the shared pipeline with each class's traits.
#include "ComputedOscilators.h"

#include <cmath>

#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TTriangleOscilator::Process() noexcept { return RunPipeline<TTriangleTraits>(); }

float TSquareOscilator::Process() noexcept { return RunPipeline<TSquareTraits>(); }

float TSaw1Oscilator::Process() noexcept { return RunPipeline<TSaw1Traits>(); }

float TSaw2Oscilator::Process() noexcept { return RunPipeline<TSaw2Traits>(); }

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

void TAbsoluteSineOscilator::SetFrequency(float frequency) noexcept {
  TSineOscilator::SetFrequency(FirstCall() ? frequency : static_cast<float>(static_cast<double>(frequency) * ModulationScale));
}

}  // namespace vornkv
