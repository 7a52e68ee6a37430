// The whole loop of a computed oscillator (sine, triangle, square, Saw 1, Saw 2) for several
// voices side by side, one per SIMD lane: the main phasor in double lanes, the zero crossing
// and the cycle ramp, the waveform and its shift as lane selects, for a filtered note the
// drive, the resonant low-pass and its cutoff's step, then the amplitude envelope's step,
// the level and the output guard. Each lane does the
// arithmetic of the single-oscillator run form (PipelineRuns.h) in the same order, so its
// samples are the same floats; what a run decides once (rates, thresholds, the shift's
// amount) is loaded per lane when the lane takes the run.
// Every envelope step but the held sustain moves by a = a + (target − a) · rate (a decay
// or a release toward 0, an attack toward 1, a sustain attack toward the sustain): the
// forms a − a·rate and a − (a − sustain)·rate are that one exactly, since negation is exact.
// A lane stops after the sample where its step (or its cutoff's) ends or a guard trips; the kernel then
// returns, and the oscillator ends the run as the single form would.
// Audio thread: no allocation, no waiting.
#pragma once

#include <cstdint>

#include "LaneRing.h"

namespace vornkv {

// Which loop a lane runs (one per kernel): a waveform alone, or a waveform through the
// drive and the resonant low-pass with its envelope.
enum TLaneWave : std::uint8_t {
  kLaneSine,
  kLaneTriangle,
  kLaneSquare,
  kLaneSaw1,
  kLaneSaw2,
  kLaneFilteredSine,
  kLaneFilteredTriangle,
  kLaneFilteredSquare,
  kLaneFilteredSaw1,
  kLaneFilteredSaw2,
  kLaneWaves
};
inline constexpr int kLaneFiltered = kLaneFilteredSine - kLaneSine;

// Why a lane stopped (TOscilatorLanes::Stopped).
enum : std::int32_t { kLaneStepEnds = 1, kLaneGuard = 2, kLaneCutoffEnds = 4 };

// The lanes' state, one entry per lane; the kernel loads it, turns it and stores it back.
struct alignas(64) TOscilatorLanes {
  // The main phasor and the cycle.
  double MainY[kMaxLanes] = {}, Cos[kMaxLanes] = {}, Sin[kMaxLanes] = {};
  double Ramp[kMaxLanes] = {}, RampStep[kMaxLanes] = {};
  float MainX[kMaxLanes] = {}, Previous[kMaxLanes] = {};
  std::int32_t Crossing[kMaxLanes] = {};   // all bits set: a crossing in the last sample
  std::int32_t Crossings[kMaxLanes] = {};  // counted since the lane took its run
  // The waveform: the square's gain, the shift's fraction g and amount, whether it shifts.
  double Gain[kMaxLanes] = {}, ShiftFraction[kMaxLanes] = {}, ShiftAmount[kMaxLanes] = {};
  std::int32_t Shift[kMaxLanes] = {};
  // The envelope's step: a ← a + (Target − a) · Rate unless Held; the step ends where
  // a ≥ High or a ≤ Low; there, a ≥ ClampAt becomes 0.998 (attack 2) and Replace puts
  // EndLevel in its place. The bounds are floats chosen so that comparing the float level
  // with them decides as the envelope's comparisons in double do (NaN: never).
  double Rate[kMaxLanes] = {}, Target[kMaxLanes] = {};
  float High[kMaxLanes] = {}, Low[kMaxLanes] = {}, ClampAt[kMaxLanes] = {}, EndLevel[kMaxLanes] = {};
  std::int32_t Held[kMaxLanes] = {}, Replace[kMaxLanes] = {};
  float Amplitude[kMaxLanes] = {}, Level[kMaxLanes] = {};
  // The filtered loops. The drive (where Driven): x ← SoftSaturation(Drive · x). The
  // low-pass's three poles, its coefficient (the cutoff) and its feedback (from the
  // resonance); Invert (all bits set) subtracts the low-pass from its input. The cutoff's step (CutoffSegments.h, a ramp or
  // the held sustain as a ramp that stays at Top): limited to Bottom..Top, at or above Pivot
  // it falls by Fall and ends at or below EndBelow, under it rises by Rise and ends at or
  // above EndAbove.
  double Drive[kMaxLanes] = {};
  std::int32_t Driven[kMaxLanes] = {}, Invert[kMaxLanes] = {};
  float B0[kMaxLanes] = {}, B1[kMaxLanes] = {}, B2[kMaxLanes] = {};
  float Cutoff[kMaxLanes] = {}, Feedback[kMaxLanes] = {};
  float Resonance[kMaxLanes] = {};
  double Top[kMaxLanes] = {}, Bottom[kMaxLanes] = {}, Pivot[kMaxLanes] = {}, Fall[kMaxLanes] = {}, Rise[kMaxLanes] = {};
  double EndBelow[kMaxLanes] = {}, EndAbove[kMaxLanes] = {};
  std::int32_t CutoffHeld[kMaxLanes] = {};  // all bits set: the cutoff is already on its held sustain
  // Off 44.1 kHz (Bent, all bits set; only with the cutoff held) the low-pass as that rate
  // has it (LowPassBend.h): the stages' F and Feedback, the third stage's Last, the zeros'
  // Taps and their memory Bend, and the inverted form's all-pass Eta, on the filtered path
  // where DelayFiltered, with its memory Delay.
  std::int32_t Bent[kMaxLanes] = {}, DelayFiltered[kMaxLanes] = {};
  float F[kMaxLanes] = {}, Last[kMaxLanes] = {}, Taps[4][kMaxLanes] = {}, Bend[3][kMaxLanes] = {};
  float Eta[kMaxLanes] = {}, Delay[kMaxLanes] = {};
  // The vibrato table's phase, advanced by an increment below 1 (0 without vibrato); each
  // time it reaches 1 it loses 1 and the table takes one step, counted in VibratoSteps (the
  // oscillator takes them after the run: its pitch moves only between runs).
  double VibratoPhase[kMaxLanes] = {}, VibratoIncrement[kMaxLanes] = {};
  std::int32_t VibratoSteps[kMaxLanes] = {};
  // Out: why each lane stopped (0: it did not), and the output that tripped the guard.
  std::int32_t Stopped[kMaxLanes] = {};
  // All bits set once the level was 0 in a sample since the lane took its run: where it
  // never was, every sample of the run marks the voice as sounding.
  std::int32_t Silent[kMaxLanes] = {};
  float Tripped[kMaxLanes] = {};
};

namespace lanes {

// Turns every lane over ring rows [from, to); writes each sample into ring.Out and the
// envelope's level into ring.Level. Returns the row after the first sample where a lane
// stopped (marked in Stopped), or `to`.
using TOscilatorKernel = int (*)(TLaneRing& ring, TOscilatorLanes& lanes, int from, int to) noexcept;

// The kernel of `wave` for the instruction set that Kernel(lanes) chose.
TOscilatorKernel OscilatorKernel(TLaneWave wave, int lanes) noexcept;
// Each instruction set's kernels, indexed by TLaneWave (LaneKernelsSse2.cpp, LaneKernelsAvx2.cpp).
extern const TOscilatorKernel kOscilatorsSse2[kLaneWaves];
extern const TOscilatorKernel kOscilatorsAvx2[kLaneWaves];

}  // namespace lanes
}  // namespace vornkv
