// The lane kernel for processors with AVX2: 8 lanes. Built with -mavx2 and only called
// where the processor reports AVX2 (LaneDispatch.cpp).
#include "LaneFilterKernel.h"

namespace vornkv::lanes {

void FilterAvx2(TLaneRing& ring, int from, int to) noexcept { TLaneKernel<8>::Run(ring, from, to); }

}  // namespace vornkv::lanes
