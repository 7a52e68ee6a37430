// The lane kernel for the baseline instruction set: 4 lanes of SSE2.
#include "LaneFilterKernel.h"

namespace vornkv::lanes {

void FilterSse2(TLaneRing& ring, int from, int to) noexcept { TLaneKernel<4>::Run(ring, from, to); }

}  // namespace vornkv::lanes
