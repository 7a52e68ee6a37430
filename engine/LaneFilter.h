// The resonant low-pass of several oscillators side by side, one per SIMD lane. A filtered
// run splits in two: the oscillator's own loop computes, sample by sample, what goes into
// the filter (the driven waveform, the coefficient and its feedback, the envelope's level),
// none of which depends on the filter's memory; the three poles and what follows them then
// turn here for 4 (SSE2) or 8 (AVX2) oscillators at once. Each lane does the arithmetic of
// the single-oscillator run form in the same order, so its samples are the same floats.
// The inputs wait in a ring of kLaneRing rows of one float per lane: a lane's run (at most
// 256 samples) starts at the ring's present row whenever the lane is refilled.
// Audio thread: no allocation, no waiting.
#pragma once

#include <cstdint>

namespace vornkv {

inline constexpr int kLaneRing = 256;
inline constexpr int kMaxLanes = 8;

// Where an oscillator's loop writes one run's filter inputs: column `Lane` of the ring,
// from row `Start` on (wrapping).
struct TLaneInputs {
  float* X = nullptr;         // the sample entering the low-pass
  float* F = nullptr;         // the coefficient
  float* Feedback = nullptr;  // its resonance feedback
  float* Level = nullptr;     // the amplitude envelope's level
  int Lanes = 4;
  int Lane = 0;
  int Start = 0;
};

struct TLowPassMemory;

// One step of an oscillator driven by the lanes (TOscilator::LaneStep).
struct TLaneStep {
  TLaneInputs Inputs;
  // In and out: a run left to the lanes ended before the chunk did; the next step is one
  // sample of the per-sample pipeline, after the lanes have turned that run.
  bool AfterRun = false;
  // Out: the frames returned are a run whose low-pass waits for the lanes, with these.
  bool Deferred = false;
  float OutputLevel = 0.0f;
  bool Invert = false;
  TLowPassMemory* Memory = nullptr;
  // For a run in the oscillator lanes (LaneOscilator.h): the envelope's step after the
  // run's one, whether that step's end releases the note (a sustain of 0), and whether the
  // run holds its level (the sustain).
  std::uint8_t NextStep = 0;
  bool EndsNote = false;
  bool Held = false;
};

// The ring and the lanes' state; rows of `Lanes` floats.
struct alignas(64) TLaneRing {
  float X[kLaneRing * kMaxLanes] = {};
  float F[kLaneRing * kMaxLanes] = {};
  float Feedback[kLaneRing * kMaxLanes] = {};
  float Level[kLaneRing * kMaxLanes] = {};
  float Out[kLaneRing * kMaxLanes] = {};
  // Per lane: the poles, the output level and whether the cutoff is inverted (all bits set).
  float B0[kMaxLanes] = {}, B1[kMaxLanes] = {}, B2[kMaxLanes] = {};
  float OutputLevel[kMaxLanes] = {};
  std::int32_t Invert[kMaxLanes] = {};
  int Lanes = 4;
};

namespace lanes {

// Turns every lane of `ring` over rows [from, to) (ring positions, to − from ≤ kLaneRing).
using TFilterKernel = void (*)(TLaneRing& ring, int from, int to) noexcept;

// The kernel of the widest instruction set the processor has (unless the baseline is
// forced), and its lane count.
TFilterKernel Kernel(int& lanes) noexcept;
// Tests run both paths: true keeps to SSE2 with 4 lanes.
void ForceBaseline(bool on) noexcept;
// Each instruction set's kernel (LaneFilterSse2.cpp, LaneFilterAvx2.cpp).
void FilterSse2(TLaneRing& ring, int from, int to) noexcept;
void FilterAvx2(TLaneRing& ring, int from, int to) noexcept;

}  // namespace lanes
}  // namespace vornkv
