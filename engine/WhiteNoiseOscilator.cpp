// TWhiteNoiseOscilator's Process: the shared pipeline with the noise description.
#include "WhiteNoiseOscilator.h"

#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TWhiteNoiseOscilator::Process() noexcept { return RunPipeline<TWhiteNoiseTraits>(); }

void TWhiteNoiseOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TWhiteNoiseTraits>(sum, sounding, frames);
}

}  // namespace vornkv
