// TSinesOscilator's Process: the shared pipeline with the harmonics description.
#include "SinesOscilator.h"

#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TSinesOscilator::Process() noexcept { return RunPipeline<TSinesTraits>(); }

}  // namespace vornkv
