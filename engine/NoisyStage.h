// Step 22 of the pipeline: the "Noisy" pitch jitter, which may call SetFrequency once per
// cycle or once per sample. Leaves the pitch alone until its formula lands here.
#pragma once

#include "SineOscilator.h"

namespace vornkv {

inline void TSineOscilator::ApplyNoisy() noexcept {}

}  // namespace vornkv
