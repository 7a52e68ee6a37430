// TWhiteNoiseOscilator's Process: the shared pipeline with the noise description.
#include "WhiteNoiseOscilator.h"

#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TWhiteNoiseOscilator::Process() noexcept { return RunPipeline<TWhiteNoiseTraits>(); }

}  // namespace vornkv
