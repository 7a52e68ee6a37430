// The computed classes' steps for the voices rendered side by side: RunPipelineOver taken
// one run at a time, each run that fits left whole to the oscillator lanes (LaneOscilator.h),
// filtered or not.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "ComputedOscilators.h"
#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

bool TSineOscilator::TakesOscilatorLanes() const noexcept {
  // The unfiltered run form is the same arithmetic at every rate (its rates are converted
  // when the note starts); the lanes' low-pass is the one of 44.1 kHz, where it needs no
  // mapping of its poles.
  if (!Modulation.Any) return true;
  return FilteredRunsFit() && PeakCutoff >= 0.01f;
}

bool TSineOscilator::CutoffHeld() const noexcept {
  const TCutoffSegment g = CutoffSegmentOf(*this);
  return g.Kind == TCutoffSegment::kHold && CutoffValue == static_cast<float>(g.Top);
}

TLaneWave TSineOscilator::LaneWaveOf(TLaneWave shape) const noexcept {
  if (!TakesOscilatorLanes()) return kLaneWaves;
  return Modulation.Any ? static_cast<TLaneWave>(shape + kLaneFiltered) : shape;
}

int TSineOscilator::FilteredLaneFrames(int frames) const noexcept {
  // The vibrato's pitch moves in the sample whose counter is a multiple of its interval: the
  // run ends before it. Its table turns after the run (EndLaneRunOf).
  if (Modulation.Lfos != 0) {
    if (Modulation.LfosWaiting) return 0;
    // The lanes step the table at most once a sample: its phase stays below 2.
    const TLfoState& vibrato = Lfos[kLfoVibrato];
    if (!(vibrato.Increment < 1.0 && vibrato.Phase < 1.0)) return 0;
    const auto interval = static_cast<std::uint32_t>(Modulation.VibratoInterval);
    const std::uint32_t into = SampleCounter % interval;
    if (into == 0 || SampleCounter > 0xFFFFFFFFu - interval) return 0;
    frames = std::min(frames, static_cast<int>(interval - into));
  }
  // The cutoff's release (which may end the note or fade it) and a released sustain (which
  // turns to it in its next sample) stay with the single form.
  if (LPFStep >= kLPFRelease || (LPFStep == kLPFSustain && Released)) return 0;
  // Away from 44.1 kHz the low-pass's stages and zeros follow the cutoff through their
  // mapping (LowPassBend.h): the lanes take only a held cutoff, whose mapping holds.
  if (RateRatio != 1.0 && !CutoffHeld()) return 0;
  return frames;
}

template <class Traits>
bool TSineOscilator::OscilatorLaneFits() const noexcept {
  // Where RunSteady would run the unfiltered form.
  if (Traits::SilentWithoutTable(*this) || Disabled || CurrentFrequency == 0.0f || CountingDelays ||
      RandomStartCountdown >= 1 || (Released && Amplitude <= 0.0f))
    return false;
  if constexpr (Traits::kHasNoisy)
    if (Settings.Noisy != 0.0f) return false;
  if (!IdleModulator(AM1) || !IdleModulator(AM2)) return false;
  // The lanes keep the shift's amount for the run: it must not move at the crossings; and
  // Saw 1's shifted window must keep −2 · ramp inside ±1.
  if (ShiftSpeedCopy > 0.0f) return false;
  if (std::is_same_v<Traits, TSaw1Traits> && ShiftFraction() > 0.5) return false;
  switch (AmplitudeStep) {
    case kStepAttack: return !LegatoEntry();
    case kStepAttack2:
    case kStepDecay:
    case kStepSustainAttack: return true;
    case kStepSustain: return !Released && std::fabs(Amplitude) <= 1.0f;
    case kStepRelease: {
      // A swelling release fades out through the per-sample envelope past its top.
      const std::int32_t r = ReleaseNumber;
      return Released && !(r < 60 && dsp::IsMultipleOf4(r));
    }
    default: return false;
  }
}

template <class Traits>
int TSineOscilator::OscilatorLaneStepOver(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step,
                                          TOscilatorLanes& lanes, int lane) noexcept {
  step.Deferred = false;
  const bool filtered = Modulation.Any;
  const auto oneSample = [&] {
    sum[0] += filtered ? RunStages<Traits, true>() : RunStages<Traits, false>();
    sounding[0] |= static_cast<std::uint8_t>(Amplitude != 0.0f);
    return 1;
  };
  if (step.AfterRun) {
    // Where a run stopped before the chunk's end, one sample of the reference path.
    step.AfterRun = false;
    return oneSample();
  }
  if (!TakesOscilatorLanes()) {
    RunPipelineOver<Traits>(sum, sounding, frames);
    return frames;
  }
  const int laneFrames = filtered ? FilteredLaneFrames(frames) : frames;
  if (laneFrames == 0 || !OscilatorLaneFits<Traits>()) {
    const int n = filtered ? RunSteady<Traits, false, true>(sum, sounding, frames) : RunSteady<Traits, false, false>(sum, sounding, frames);
    if (n == 0) return oneSample();
    step.AfterRun = n < frames;
    return n;
  }
  // What RunSteadyWith decides once for the run. An idle modulator turns to (0, 0).
  AM1.X = AM1.Y = 0.0;
  AM2.X = AM2.Y = 0.0;
  constexpr double kNever = std::numeric_limits<double>::quiet_NaN();
  const TOscilatorSettings& s = Settings;
  // The envelope's bounds in double, as the single form compares them.
  double rate = 0.0, target = 0.0, high = kNever, highStrict = kNever, low = kNever, clampAt = kNever, endLevel = 0.0;
  bool replace = false;
  step.Held = false;
  step.EndsNote = false;
  switch (AmplitudeStep) {
    case kStepAttack:
      rate = std::min(SenseRate(s.Attack, s.AttackSense), 1.0);
      if (s.AM1To == 1.0f) AMStepRate = static_cast<float>(rate);
      target = 1.0;
      high = 0.5;
      step.NextStep = kStepAttack2;
      break;
    case kStepAttack2:
      rate = SenseRate(s.Attack2, s.AttackSense);
      target = 1.0;
      highStrict = 0.98;
      clampAt = 1.0;
      step.NextStep = kStepDecay;
      break;
    case kStepDecay:
      rate = SenseRate(s.Decay, s.DecaySense);
      if (s.AM1To == 2.0f) AMStepRate = static_cast<float>(rate);
      low = std::max(0.001, static_cast<double>(s.BreakPoint));
      step.NextStep = kStepSustainAttack;
      break;
    case kStepSustainAttack: {
      rate = SenseRate(s.SustainAttack, s.SustainAttackSense);
      if (s.AM1To == 3.0f) AMStepRate = static_cast<float>(rate);
      const double sustain = s.Sustain;
      endLevel = sustain;
      step.NextStep = kStepSustain;
      if (static_cast<double>(Amplitude) > sustain) {
        target = sustain;
        low = std::max(0.001, sustain);
        replace = sustain != 0.0;
        if (sustain == 0.0) {
          step.NextStep = kStepRelease;
          step.EndsNote = true;
        }
      } else {
        target = 1.0;
        high = sustain;
        replace = true;
      }
      break;
    }
    case kStepSustain:
      if (s.AM1To == 4.0f) AMStepRate = s.Sustain;
      step.Held = true;
      step.NextStep = kStepSustain;
      break;
    default:  // the release, falling to 0 where it ends
      rate = s.Release;
      low = 0.001;
      high = 1.0;
      replace = true;
      step.NextStep = kStepRelease;
      break;
  }
  TOscilatorLanes& l = lanes;
  l.MainX[lane] = Main.X;
  l.MainY[lane] = Main.Y;
  l.Cos[lane] = Main.Cos;
  l.Sin[lane] = Main.Sin;
  l.Ramp[lane] = CycleRamp;
  l.RampStep[lane] = CycleRampStep;
  l.Previous[lane] = PreviousOutput;
  l.Crossing[lane] = ZeroCrossing ? -1 : 0;
  l.Crossings[lane] = 0;
  l.Gain[lane] = SquareGainInRuns;
  l.ShiftFraction[lane] = ShiftFraction();
  l.ShiftAmount[lane] = static_cast<double>(ShiftAmount);
  l.Shift[lane] = ShiftGateOpen() && (Traits::kShiftWithoutAmount || ShiftAmount > 0.0f) ? -1 : 0;
  l.Rate[lane] = rate;
  l.Target[lane] = target;
  // For a float level a: a ≥ h ⇔ a ≥ the least float ≥ h; a > h ⇔ a ≥ the least float
  // > h; a ≤ h ⇔ a ≤ the greatest float ≤ h. A NaN bound stays NaN.
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const auto atLeast = [](double h, bool strictly) {
    float f = static_cast<float>(h);
    if (strictly ? static_cast<double>(f) <= h : static_cast<double>(f) < h) f = std::nextafter(f, kInfinity);
    return f;
  };
  const auto atMost = [](double h) {
    float f = static_cast<float>(h);
    if (static_cast<double>(f) > h) f = std::nextafter(f, -kInfinity);
    return f;
  };
  l.High[lane] = std::isnan(highStrict) ? atLeast(high, false) : atLeast(highStrict, true);
  l.Low[lane] = atMost(low);
  l.ClampAt[lane] = atLeast(clampAt, false);
  l.EndLevel[lane] = static_cast<float>(endLevel);
  l.Held[lane] = step.Held ? -1 : 0;
  l.Replace[lane] = replace ? -1 : 0;
  l.Amplitude[lane] = Amplitude;
  l.Level[lane] = EffectiveLevel;
  l.Stopped[lane] = 0;
  l.Silent[lane] = 0;
  if (filtered) LoadFilterLane(lanes, lane);
  step.Deferred = true;
  return std::min(laneFrames, kLaneRing);
}

void TSineOscilator::LoadFilterLane(TOscilatorLanes& l, int lane) const noexcept {
  l.Drive[lane] = Modulation.DriveGain;
  l.Driven[lane] = Modulation.DriveGain != 0.0 ? -1 : 0;
  l.Invert[lane] = Settings.InvertCutoff != 0.0f ? -1 : 0;
  l.B0[lane] = LowPass.B0;
  l.B1[lane] = LowPass.B1;
  l.B2[lane] = LowPass.B2;
  l.Cutoff[lane] = CutoffValue;
  l.Feedback[lane] = LPFFeedback;
  l.Resonance[lane] = ResonanceValue;
  l.VibratoPhase[lane] = l.VibratoIncrement[lane] = 0.0;
  l.VibratoSteps[lane] = 0;
  if (Modulation.Lfos != 0) {
    l.VibratoPhase[lane] = Lfos[kLfoVibrato].Phase;
    l.VibratoIncrement[lane] = Lfos[kLfoVibrato].Increment;
  }
  const TCutoffSegment g = CutoffSegmentOf(*this);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (g.Kind == TCutoffSegment::kHold) {
    // The held sustain as a ramp limited to Top from both sides that never moves or ends.
    l.Top[lane] = l.Bottom[lane] = g.Top;
    l.Pivot[lane] = l.EndAbove[lane] = kInfinity;
    l.EndBelow[lane] = -kInfinity;
    l.Fall[lane] = l.Rise[lane] = 0.0;
    l.CutoffHeld[lane] = CutoffValue == static_cast<float>(g.Top) ? -1 : 0;
    l.Bent[lane] = 0;
    if (RateRatio != 1.0) {
      // Held (FilteredLaneFrames): its mapping is the one the single form computes in the
      // run's first sample.
      const dsp::TLowPassAtRate& atRate = LowPassAtRate(CutoffValue >= 1.0f ? 0.998f : CutoffValue, ResonanceValue);
      l.Bent[lane] = -1;
      l.F[lane] = atRate.C;
      l.Feedback[lane] = atRate.Feedback;
      l.Last[lane] = atRate.Last;
      for (int k = 0; k < 4; ++k) l.Taps[k][lane] = atRate.Taps.T[k];
      for (int k = 0; k < 3; ++k) l.Bend[k][lane] = LowPass.Bend[k];
      l.Eta[lane] = atRate.Eta;
      l.DelayFiltered[lane] = atRate.DelayFiltered ? -1 : 0;
      l.Delay[lane] = LowPass.Delay;
    }
  } else {
    l.Bent[lane] = 0;
    l.CutoffHeld[lane] = 0;
    l.Top[lane] = g.Top;
    l.Bottom[lane] = g.Bottom;
    l.Pivot[lane] = g.Pivot;
    l.Fall[lane] = g.Fall;
    l.Rise[lane] = g.Rise;
    l.EndBelow[lane] = g.EndBelow;
    l.EndAbove[lane] = g.EndAbove;
  }
}

template <class Traits>
void TSineOscilator::EndLaneRunOf(const TOscilatorLanes& l, int lane, int frames, const TLaneStep& step) noexcept {
  Main.X = l.MainX[lane];
  Main.Y = l.MainY[lane];
  CycleRamp = l.Ramp[lane];
  PreviousOutput = l.Previous[lane];
  ZeroCrossing = l.Crossing[lane] != 0;
  CycleCounter += static_cast<std::uint32_t>(l.Crossings[lane]);
  SampleCounter += static_cast<std::uint32_t>(frames);
  const std::int32_t stopped = l.Stopped[lane];
  if (!step.Held) {
    Amplitude = l.Amplitude[lane];
    if (stopped & kLaneStepEnds) {
      AmplitudeStep = step.NextStep;
      if (step.EndsNote) Released = true;  // a sustain of 0 ends the note by itself
    }
  }
  if (stopped & kLaneGuard) {
    if (std::fabs(Amplitude) > 1.0f) {
      ReportGuard("ProcessADSR: amplitude ", Amplitude);
      Disabled = true;
    }
    const float x = l.Tripped[lane];
    if (!(std::fabs(x) <= 1.0f) && std::isfinite(x)) {
      ReportGuard(Traits::kGuardMessage, x);
      Disabled = true;
    }
  }
  if (Modulation.Any) {
    LowPass.B0 = l.B0[lane];
    LowPass.B1 = l.B1[lane];
    LowPass.B2 = l.B2[lane];
    CutoffValue = l.Cutoff[lane];
    LPFFeedback = l.Feedback[lane];
    if (l.Bent[lane] != 0) {
      for (int k = 0; k < 3; ++k) LowPass.Bend[k] = l.Bend[k][lane];
      LowPass.Delay = l.Delay[lane];
    }
    // Attack, attack 2, decay and sustain attack follow in order.
    if ((stopped & kLaneCutoffEnds) && LPFStep < kLPFSustain) ++LPFStep;
    if (Modulation.Lfos != 0) {
      TLfoState& vibrato = Lfos[kLfoVibrato];
      vibrato.Phase = l.VibratoPhase[lane];
      for (std::int32_t k = 0; k < l.VibratoSteps[lane]; ++k) lfo::StepOnce(vibrato, vibrato.Table.Length(), Modulation.VibratoLoopEnd);
    }
  }
  if (Disabled) Amplitude = 0.0f;  // a tripped guard silences it for good: the voice can finish
}

int TSineOscilator::OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                                      int lane) noexcept {
  return OscilatorLaneStepOver<TSineTraits>(sum, sounding, frames, step, lanes, lane);
}
void TSineOscilator::EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept {
  EndLaneRunOf<TSineTraits>(lanes, lane, frames, step);
}
int TTriangleOscilator::OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                                          int lane) noexcept {
  return OscilatorLaneStepOver<TTriangleTraits>(sum, sounding, frames, step, lanes, lane);
}
void TTriangleOscilator::EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept {
  EndLaneRunOf<TTriangleTraits>(lanes, lane, frames, step);
}
int TSquareOscilator::OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                                        int lane) noexcept {
  return OscilatorLaneStepOver<TSquareTraits>(sum, sounding, frames, step, lanes, lane);
}
void TSquareOscilator::EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept {
  EndLaneRunOf<TSquareTraits>(lanes, lane, frames, step);
}
int TSaw1Oscilator::OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                                      int lane) noexcept {
  return OscilatorLaneStepOver<TSaw1Traits>(sum, sounding, frames, step, lanes, lane);
}
void TSaw1Oscilator::EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept {
  EndLaneRunOf<TSaw1Traits>(lanes, lane, frames, step);
}
int TSaw2Oscilator::OscilatorLaneStep(float* sum, std::uint8_t* sounding, int frames, TLaneStep& step, TOscilatorLanes& lanes,
                                      int lane) noexcept {
  return OscilatorLaneStepOver<TSaw2Traits>(sum, sounding, frames, step, lanes, lane);
}
void TSaw2Oscilator::EndLaneRun(const TOscilatorLanes& lanes, int lane, int frames, const TLaneStep& step) noexcept {
  EndLaneRunOf<TSaw2Traits>(lanes, lane, frames, step);
}

}  // namespace vornkv
