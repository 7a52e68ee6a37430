// The oscillator lanes' kernels for processors with AVX2: 8 lanes. Built with -mavx2 and
// only called where the processor reports AVX2 (LaneDispatch.cpp).
#include "LaneOscilatorKernel.h"

namespace vornkv::lanes {

const TOscilatorKernel kOscilatorsAvx2[kLaneWaves] = {
    TOscilatorKernelOf<8, kLaneSine>::Run,
    TOscilatorKernelOf<8, kLaneTriangle>::Run,
    TOscilatorKernelOf<8, kLaneSquare>::Run,
    TOscilatorKernelOf<8, kLaneSaw1>::Run,
    TOscilatorKernelOf<8, kLaneSaw2>::Run,
    TOscilatorKernelOf<8, kLaneFilteredSine>::Run,
    TOscilatorKernelOf<8, kLaneFilteredTriangle>::Run,
    TOscilatorKernelOf<8, kLaneFilteredSquare>::Run,
    TOscilatorKernelOf<8, kLaneFilteredSaw1>::Run,
    TOscilatorKernelOf<8, kLaneFilteredSaw2>::Run,
};

}  // namespace vornkv::lanes
