// Which lane kernel runs: AVX2 where the processor has it and the build carries it, else
// the SSE2 baseline that every binary may assume.
#include <atomic>

#include "LaneRing.h"
#include "LaneOscilator.h"

namespace vornkv::lanes {
namespace {

std::atomic<bool> forcedBaseline{false};

}  // namespace

void ForceBaseline(bool on) noexcept { forcedBaseline.store(on, std::memory_order_relaxed); }

int LaneCount() noexcept {
#if defined(VORNKV_LANES_AVX2)
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  if (!forcedBaseline.load(std::memory_order_relaxed) && hasAvx2) return 8;
#endif
  return 4;
}

TOscilatorKernel OscilatorKernel(TLaneWave wave, [[maybe_unused]] int lanes) noexcept {
#if defined(VORNKV_LANES_AVX2)
  if (lanes == 8) return kOscilatorsAvx2[wave];
#endif
  return kOscilatorsSse2[wave];
}

}  // namespace vornkv::lanes
