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
    SetFrequency(CurrentFrequency * 0.5f);
  }
  return std::fabs(RunPipeline<TSineTraits>());
}

}  // namespace vornkv
