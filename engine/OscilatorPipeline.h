// The per-sample pipeline of every sounding oscillator, in its fixed order of 27 steps.
// A class passes its description (OscilatorTraits.h); the stages themselves live with
// their subject (ModulationStages.h, FilterStages.h, NoisyStage.h).
// Audio thread (or whichever thread drives the voice): no allocation, no waiting.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "EngineMath.h"
#include "FilterStages.h"
#include "ModulationStages.h"
#include "NoisyStage.h"
#include "SineOscilator.h"

namespace vornkv {

// Cos and Sin both ±0, tested on their bits with the sign shifted out: one integer test in
// place of four floating-point compares on the path of every idle modulator.
VORNKV_PER_SAMPLE bool IdleModulator(const TPhasor& p) noexcept {
  return ((std::bit_cast<std::uint64_t>(p.Cos) | std::bit_cast<std::uint64_t>(p.Sin)) << 1) == 0;
}

VORNKV_PER_SAMPLE double TurnModulator(TPhasor& p) noexcept {
  if (IdleModulator(p)) {
    p.Y = 0.0;
    return 0.0;
  }
  const double x = static_cast<double>(static_cast<long double>(p.X) * p.Cos - static_cast<long double>(p.Y) * p.Sin);
  p.Y = static_cast<double>(static_cast<long double>(p.Y) * p.Cos + static_cast<long double>(p.X) * p.Sin);
  return x;
}

// `to` = v rounded to T. Where long double is the x87 format the rounding is the store
// itself: done by hand, the next sample's load reads that very store, where the compiler
// would copy the value through a register and a second store first, adding a store-to-load
// trip to the main phasor's sample-to-sample chain. The result is the same.
template <class T>
VORNKV_PER_SAMPLE void StoreRounded(T& to, long double v) noexcept {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  if constexpr (sizeof(T) == 4) {
    asm("fstps %0" : "=m"(to) : "t"(v) : "st");
  } else {
    asm("fstpl %0" : "=m"(to) : "t"(v) : "st");
  }
#else
  to = static_cast<T>(v);
#endif
}

VORNKV_PER_SAMPLE float TSineOscilator::TurnMain() noexcept {
  // The main phasor turns in extended precision; its x is kept as the float it yields.
  const long double mx = static_cast<long double>(Main.X) * Main.Cos - static_cast<long double>(Main.Y) * Main.Sin;
  const long double my = static_cast<long double>(Main.Y) * Main.Cos + static_cast<long double>(Main.X) * Main.Sin;
  StoreRounded(Main.Y, my);
  // Stored at once (step 8's store of the main x): the next turn reads the rounded value
  // straight from where the rounding put it.
  StoreRounded(Main.X, mx);
  if (std::fabs(Main.X) > 1.0f) Main.X = Main.X > 0.0f ? 0.998f : -0.998f;
  return Main.X;
}

VORNKV_PER_SAMPLE float TSineOscilator::TurnPhasors(double& r, double& s) noexcept {
  const float x = TurnMain();
  // The modulators keep full precision. One that was never given a rotation turns to
  // (0, 0) and stays there: skipping its arithmetic changes nothing.
  r = TurnModulator(AM1);
  s = TurnModulator(AM2);
  return x;
}

inline bool TSineOscilator::ShiftGateOpen() const noexcept {
  const float to = Settings.ShiftTo;
  if (to == 0.0f) return true;
  switch (AmplitudeStep) {
    case kStepAttack: return to == 1.0f;
    case kStepDecay: return to == 2.0f;
    case kStepSustainAttack: return to == 3.0f;
    case kStepSustain: return to == 4.0f;
    case kStepRelease:
    case kStepCutFade: return to == 5.0f;
    default: return false;
  }
}

template <class Traits>
inline float TSineOscilator::RunPipeline() noexcept {
  return Modulation.Any ? RunStages<Traits, true>() : RunStages<Traits, false>();
}

template <class Traits, bool kModulated>
inline float TSineOscilator::RunStages() noexcept {
  if (Traits::SilentWithoutTable(*this)) return 0.0f;
  // 1. Disabled by a guard, or silent for this note.
  if (Disabled || CurrentFrequency == 0.0f) return 0.0f;
  // 2. Waiting for the start delay, in samples of audio from the note's first one.
  // The same clock times the LFO delay (step 6).
  if (CountingDelays) {
    ++NoteClock;
    if (NoteClock <= DelaySamples) return 0.0f;
    CountingDelays = NoteClock <= Modulation.LfoDelaySamples;
  }
  // 3. Released and faded out.
  if (Released && Amplitude <= 0.0f) return 0.0f;
  // 4. Random start within the first cycle.
  if (RandomStartCountdown >= 1) {
    --RandomStartCountdown;
    return 0.0f;
  }
  // 5. Phasors: the sine x and the modulator values r (AM1) and s (AM2).
  double r = 0.0;
  double s = 0.0;
  float x = TurnPhasors(r, s);
  // 6. LFOs.
  TLfoValues lfo;
  if constexpr (kModulated) lfo = AdvanceLfos<Traits>();
  // 7. Upward zero crossing: a new cycle.
  ZeroCrossing = x > 0.0f && PreviousOutput < 0.0f;
  if (ZeroCrossing) {
    ++CycleCounter;
    CycleRamp = 1.0;
    MoveShift();
  }
  // 8. Store the phasors (the main x is stored as it turns) and the value for the next
  // crossing test.
  AM1.X = r;
  AM2.X = s;
  if constexpr (!Traits::kPreviousOutputIsWaveform) PreviousOutput = x;
  // 9. Waveform.
  Traits::Waveform(*this, x);
  if constexpr (Traits::kPreviousOutputIsWaveform) PreviousOutput = x;
  // 10. Modulator shaping, then the table readers.
  if constexpr (kModulated) ShapeModulators(r, s);
  Traits::WaveformAfterShaping(*this, x);
  // 11 and 12. Shift step under its gate, and the cycle ramp's fall (before or after it).
  const bool shift = ShiftGateOpen() && (Traits::kShiftWithoutAmount || ShiftAmount > 0.0f);
  if constexpr (Traits::kShiftReadsRampAfterDecrement) {
    CycleRamp -= CycleRampStep;
    if (shift) Traits::Shift(*this, x, CycleRamp);
  } else {
    if (shift) Traits::Shift(*this, x, CycleRamp);
    CycleRamp -= CycleRampStep;
  }
  if constexpr (kModulated) {
    // 13. Amplitude or ring modulation before the filters.
    ModulateBeforeFilters<Traits>(x, r, s);
    // 14. Phase inversion.
    if constexpr (Traits::kHasPhaseInversion) InvertPhase(x);
    // 15. Pitch AD.
    if constexpr (Traits::kHasPitchAD) ApplyPitchAD(lfo);
    // 16. High-pass.
    ApplyHighPass(x);
    // 17 and 18. The LFOs of the cutoff and the resonance.
    ApplyCutoffLfo(lfo);
    ApplyResonanceLfo(lfo);
    // 19. Tremolo.
    ApplyTremolo<Traits>(x, lfo);
    // 20. Vibrato.
    ApplyVibrato(lfo);
  }
  // 21. Sample counter and portamento.
  ++SampleCounter;
  if constexpr (kModulated && Traits::kArrival != TPortamentoArrival::None) ApplyPortamento<Traits>();
  if constexpr (Traits::kLimitAfterPortamento) x = dsp::LimitToUnit(x);
  // 22. Noisy pitch.
  if constexpr (Traits::kHasNoisy) ApplyNoisy();
  if constexpr (kModulated) {
    // 23. Drive.
    ApplyDrive(x);
    // 24. Filters, level and modulation after them, only with a cutoff.
    if (PeakCutoff >= 0.01f) {
      ApplyLowPassFilters(x);
      x = EffectiveLevel * x;
      ModulateAfterFilters(x, r, s);
      if (x > 1.0f) {
        x = 0.998f;
      } else if (x < -1.0f) {
        x = -0.998f;
      }
    }
  }
  // 25. Envelopes and level.
  const float a = AdvanceEnvelopes<kModulated>();
  x = a * (x * EffectiveLevel);
  // 26. Output guard: the sample that trips it is not let through (it would be a click far
  // above full scale). A non-finite sample comes from a poisoned state, which the voice
  // resets at the end of the block (RecoverNonFiniteState): it is silenced, not reported.
  if (!(std::fabs(x) <= 1.0f)) {
    if (std::isfinite(x)) {
      ReportGuard(Traits::kGuardMessage, x);
      Disabled = true;
      Amplitude = 0.0f;  // silent from now on, so the voice can finish and free its slot
    }
    x = 0.0f;
  }
  // 27.
  return x;
}

}  // namespace vornkv

#include "PipelineRuns.h"
