// The oscillator lanes' kernels for the baseline instruction set: 4 lanes of SSE2.
#include "LaneOscilatorKernel.h"

namespace vornkv::lanes {

const TOscilatorKernel kOscilatorsSse2[kLaneWaves] = {
    TOscilatorKernelOf<4, kLaneSine>::Run,
    TOscilatorKernelOf<4, kLaneTriangle>::Run,
    TOscilatorKernelOf<4, kLaneSquare>::Run,
    TOscilatorKernelOf<4, kLaneSaw1>::Run,
    TOscilatorKernelOf<4, kLaneSaw2>::Run,
    TOscilatorKernelOf<4, kLaneFilteredSine>::Run,
    TOscilatorKernelOf<4, kLaneFilteredTriangle>::Run,
    TOscilatorKernelOf<4, kLaneFilteredSquare>::Run,
    TOscilatorKernelOf<4, kLaneFilteredSaw1>::Run,
    TOscilatorKernelOf<4, kLaneFilteredSaw2>::Run,
};

}  // namespace vornkv::lanes
