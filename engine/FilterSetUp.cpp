// The filter part of a note's set-up (first SetFrequency): key tracking, peak cutoff, the
// LPF envelope's start and its scaled sustain and break point.
#include "SineOscilator.h"

namespace vornkv {

void TSineOscilator::SetUpFilters() noexcept {}

}  // namespace vornkv
