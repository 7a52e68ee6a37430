// What the voices rendered side by side (VoiceLanes.h) share with the oscillator lanes
// (LaneOscilator.h): the ring of output rows, one float per lane, that the kernels fill and
// the voices take their samples from; the step an oscillator takes for them; and which
// instruction set the kernels use. A lane's run (at most 256 samples) starts at the ring's
// present row whenever the lane is refilled.
// Audio thread: no allocation, no waiting.
#pragma once

#include <cstdint>

namespace vornkv {

inline constexpr int kLaneRing = 256;
inline constexpr int kMaxLanes = 8;

// One step of an oscillator driven by the lanes (TOscilator::OscilatorLaneStep).
struct TLaneStep {
  // In and out: a run left to the lanes ended before the chunk did; the next step is one
  // sample of the per-sample pipeline, after the lanes have turned that run.
  bool AfterRun = false;
  // Out: the frames returned are a run loaded into a lane, not yet rendered.
  bool Deferred = false;
  // The envelope's step after the run's one, whether that step's end releases the note (a
  // sustain of 0), and whether the run holds its level (the sustain).
  std::uint8_t NextStep = 0;
  bool EndsNote = false;
  bool Held = false;
};

// The kernels' output: rows of `Lanes` floats, the samples and the envelope's levels.
struct alignas(64) TLaneRing {
  float Level[kLaneRing * kMaxLanes] = {};
  float Out[kLaneRing * kMaxLanes] = {};
  int Lanes = 4;
};

namespace lanes {

// How many lanes the kernels of the widest instruction set the processor has take (unless
// the baseline is forced): 8 with AVX2, 4 with SSE2.
int LaneCount() noexcept;
// Tests run both paths: true keeps to SSE2 with 4 lanes.
void ForceBaseline(bool on) noexcept;

}  // namespace lanes
}  // namespace vornkv
