// The LPF envelope taken one step at a time, for the run form of filtered notes: what a
// step computes each sample (its rate, its limits, which way it moves, where it ends) is
// decided once when a run enters the step, and the run ends with the step. A segment moves
// the cutoff by the very arithmetic of the per-sample envelope (FilterEnvelopes.h).
// Included by PipelineRuns.h.
#pragma once

#include <cstdint>
#include <limits>

#include "AmplitudeEnvelope.h"
#include "FilterEnvelopes.h"
#include "Oscilator.h"

namespace vornkv {

struct TCutoffSegment {
  enum TKind : std::uint8_t { kRamp, kHold, kRelease };
  TKind Kind = kRamp;
  // kRamp: limited to Bottom..Top first, then at or above Pivot it falls by Fall and ends at
  // or below EndBelow, under Pivot it rises by Rise and ends at or above EndAbove.
  double Top = std::numeric_limits<double>::infinity();
  double Bottom = -std::numeric_limits<double>::infinity();
  double Pivot = std::numeric_limits<double>::infinity();
  double Fall = 0.0;
  double Rise = 0.0;
  double EndBelow = -std::numeric_limits<double>::infinity();
  double EndAbove = std::numeric_limits<double>::infinity();
  // kHold: the cutoff is Top every sample. kRelease: v + v × Growth (Growth is the rate,
  // negated for a closing release), ending below 0.001 or at the peak (Top).
  double Growth = 0.0;

  // What a sample did to the step: it goes on, or ends. The release's end ends the note:
  // closed, at once (the caller sets the amplitude to 0); opened to the peak, kOpened, with
  // the cutoff held where it was (the caller fades the note out, or ends it at once as
  // closed where its level is already at the floor).
  enum TNext : std::uint8_t { kGoesOn = 0, kEnds, kOpened };

  // One sample from the cutoff v.
  TNext Next(double& v) const noexcept {
    switch (Kind) {
      case kHold: v = Top; return kGoesOn;
      case kRelease: {
        const double next = v + v * Growth;
        if (next <= 0.001 || next >= Top) {
          if (next >= Top) return kOpened;
          v = 0.01;
          return kEnds;
        }
        v = next;
        return kGoesOn;
      }
      default:
        if (v > Top) v = Top;
        if (v < Bottom) v = Bottom;
        if (v >= Pivot) {
          v -= Fall;
          return v <= EndBelow ? kEnds : kGoesOn;
        }
        v += Rise;
        return v >= EndAbove ? kEnds : kGoesOn;
    }
  }
};

// The segment of the LPF envelope's present step. Not for the attack of a gliding note
// (its legato entry) nor for a released sustain (it turns to the release): the run form
// leaves those samples to the per-sample envelope.
inline TCutoffSegment CutoffSegmentOf(const TOscilator& o) noexcept {
  const TOscilatorSettings& s = o.Settings;
  const double peak = o.PeakCutoff;
  TCutoffSegment g;
  switch (o.LPFStep) {
    case kLPFAttack: {
      double rate = s.LPFAttack == 1.0f ? 0.99999 : static_cast<double>(s.LPFAttack);
      rate = o.SenseRate(rate, s.LPFAttackSense);
      if (rate >= 1.0) rate = 0.998;
      g.Rise = rate;
      g.EndAbove = peak * 0.5;
      break;
    }
    case kLPFAttack2:
      g.Rise = o.SenseRate(s.LPFAttack2 == 1.0f ? 0.99999 : static_cast<double>(s.LPFAttack2), s.LPFAttackSense);
      g.EndAbove = peak;
      break;
    case kLPFDecay:
      g.Top = peak;
      g.Pivot = -std::numeric_limits<double>::infinity();
      g.Fall = o.SenseRate(s.LPFDecay, s.LPFDecaySense);
      g.EndBelow = o.LPFBreakPointLevel;
      break;
    case kLPFSustainAttack: {
      const double rate = o.SenseRate(s.LPFSustainAttack == 1.0f ? 0.9 : static_cast<double>(s.LPFSustainAttack),
                                      s.LPFSustainAttackSense);
      const double level = o.LPFSustainLevel;
      g.Top = peak;
      g.Bottom = 0.01;
      g.Pivot = g.EndBelow = g.EndAbove = level;
      g.Fall = g.Rise = rate;
      break;
    }
    case kLPFSustain:
      g.Kind = TCutoffSegment::kHold;
      g.Top = o.LPFSustainLevel;
      break;
    default: {
      const double rate = o.SenseRate(s.LPFRelease, s.LPFReleaseSense);
      g.Kind = TCutoffSegment::kRelease;
      // Release numbers that are multiples of 4 open the filter instead of closing it.
      g.Growth = dsp::IsMultipleOf4(o.LPFReleaseNumber) ? rate : -rate;
      g.Top = peak;
      break;
    }
  }
  return g;
}

}  // namespace vornkv
