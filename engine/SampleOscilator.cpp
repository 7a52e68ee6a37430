// TSampleOscilator's Process: the shared pipeline with the sample description.
#include "SampleOscilator.h"

#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TSampleOscilator::Process() noexcept { return RunPipeline<TSampleTraits>(); }

}  // namespace vornkv
