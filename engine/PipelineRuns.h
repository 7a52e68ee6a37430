// The pipeline over a run of samples. A note without modulation or filter stages (the
// usual case), or whose only such stages are the resonant low-pass with its envelope and the
// drive (the usual filtered note), takes the decisions of steps 1 to 4, of the idle
// modulators, of the filter stages and of the envelopes' steps once per run, then turns only
// what changes per sample; the rest (a start delay, a random start, "Noisy", a released note
// at 0, the fade after a cut of the envelope, any LFO, AM, high-pass or glide) goes one
// sample at a time through the per-sample pipeline, which stays the reference that the
// tests hold the run form to. Included by OscilatorPipeline.h. Audio thread: no
// allocation, no waiting.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "CutoffSegments.h"
#include "OscilatorPipeline.h"

namespace vornkv {

// Whether a modulated note's stages are those the filtered run form covers: the resonant
// low-pass with its running envelope, its resonance and key tracking fixed for the note
// (or no low-pass), the drive, and the vibrato (its pitch moves only every few hundred
// samples, where a run ends). Everything else of steps 6 to 24 must do nothing.
inline bool TSineOscilator::FilteredRunsFit() const noexcept {
  const TModulationState& m = Modulation;
  return (m.Lfos & ~modulation::Bit(kLfoVibrato)) == 0 && !m.ShapeModulators && !m.AM1BeforeFilters && !m.AM2BeforeFilters && !m.AM1AfterFilters &&
         !m.AM2AfterFilters && m.PhaseInversionPeriod == 0 && !m.SmoothLowPass && !(HPFValue > 0.0) &&
         !(PreviousNoteFrequency > 0.0f) && (!(PeakCutoff >= 0.01f) || Settings.LPFSpeed == 0.0f);
}

template <class Traits, bool kRectified>
inline void TSineOscilator::RunPipelineOver(float* sum, std::uint8_t* sounding, int frames) noexcept {
  const auto rectify = [](float x) { return kRectified ? std::fabs(x) : x; };
  const bool filtered = Modulation.Any;
  if (filtered && !FilteredRunsFit()) {
    for (int i = 0; i < frames; ++i) {
      sum[i] += rectify(RunStages<Traits, true>());
      sounding[i] |= static_cast<std::uint8_t>(Amplitude != 0.0f);
    }
    return;
  }
  for (int i = 0; i < frames;) {
    i += filtered ? RunSteady<Traits, kRectified, true>(sum + i, sounding + i, frames - i)
                  : RunSteady<Traits, kRectified, false>(sum + i, sounding + i, frames - i);
    if (i == frames) break;
    // Where the run form stops, one sample of the reference path.
    sum[i] += rectify(filtered ? RunStages<Traits, true>() : RunStages<Traits, false>());
    sounding[i] |= static_cast<std::uint8_t>(Amplitude != 0.0f);
    ++i;
  }
}

template <class Traits, bool kRectified, bool kFiltered>
inline int TSineOscilator::RunSteady(float* sum, std::uint8_t* sounding, int frames) noexcept {
  // Steps 1 to 4 of the pipeline, decided for the run: none of them may act.
  if (Traits::SilentWithoutTable(*this) || Disabled || CurrentFrequency == 0.0f || CountingDelays ||
      RandomStartCountdown >= 1 || (Released && Amplitude <= 0.0f))
    return 0;
  // "Noisy" may retune the note at any sample. A modulator with a rotation in a note that
  // never listens to it (an AM setting without its application) is rare enough to turn in
  // the per-sample path.
  if constexpr (Traits::kHasNoisy)
    if (Settings.Noisy != 0.0f) return 0;
  if (!IdleModulator(AM1) || !IdleModulator(AM2)) return 0;
  // The LPF envelope's step holds for the run too; a released sustain turns to the release
  // in its next sample, left to the per-sample path like the amplitude's.
  // The vibrato's pitch moves in the sample whose counter is a multiple of its interval:
  // the run ends before it, and the per-sample path moves it. Its table turns in the run.
  if constexpr (kFiltered) {
    if (Modulation.Lfos != 0) {
      if (Modulation.LfosWaiting) return 0;
      const auto interval = static_cast<std::uint32_t>(Modulation.VibratoInterval);
      const std::uint32_t into = SampleCounter % interval;
      if (into == 0 || SampleCounter > 0xFFFFFFFFu - interval) return 0;  // near the counter's wrap too
      if (frames > static_cast<int>(interval - into)) frames = static_cast<int>(interval - into);
    }
  }
  if constexpr (kFiltered)
    if (PeakCutoff >= 0.01f && (LPFStep > kLPFRelease || (LPFStep == kLPFSustain && Released) ||
        (LPFStep == kLPFRelease && AmplitudeStep != kStepRelease)))
      return 0;
  // The run keeps to the envelope's present step: it ends where the step changes.
  switch (AmplitudeStep) {
    case kStepAttack:
      if (LegatoEntry()) return 0;
      return RunSteadyWith<Traits, kRectified, kFiltered, kStepAttack>(sum, sounding, frames);
    case kStepAttack2: return RunSteadyWith<Traits, kRectified, kFiltered, kStepAttack2>(sum, sounding, frames);
    case kStepDecay: return RunSteadyWith<Traits, kRectified, kFiltered, kStepDecay>(sum, sounding, frames);
    case kStepSustainAttack:
      return RunSteadyWith<Traits, kRectified, kFiltered, kStepSustainAttack>(sum, sounding, frames);
    case kStepSustain:
      // Held, the level stays until the note off, which comes between runs; a released
      // sustain moves to the release in its next sample, left to the per-sample path.
      if (Released || !(std::fabs(Amplitude) <= 1.0f)) return 0;
      return RunSteadyWith<Traits, kRectified, kFiltered, kStepSustain>(sum, sounding, frames);
    case kStepRelease: return RunSteadyWith<Traits, kRectified, kFiltered, kStepRelease>(sum, sounding, frames);
    default: return 0;
  }
}

template <class Traits, bool kRectified, bool kFiltered, int kStep>
inline int TSineOscilator::RunSteadyWith(float* sum, std::uint8_t* sounding, int frames) noexcept {
  // The samples go to a buffer of the stack first: stores to `sum` and `sounding` could
  // alias this oscillator's members and would force their reload every sample.
  constexpr int kChunk = 256;
  float out[kChunk];
  std::uint8_t marks[kChunk];
  if (frames > kChunk) frames = kChunk;
  // An idle modulator turns to (0, 0) and stays there.
  AM1.X = AM1.Y = 0.0;
  AM2.X = AM2.Y = 0.0;
  constexpr bool kHeld = kStep == kStepSustain;
  const float level = EffectiveLevel;
  const float held = Amplitude;
  const auto segment = [this] {
    if constexpr (kHeld) {
      if (Settings.AM1To == 4.0f) AMStepRate = Settings.Sustain;
      return 0;
    } else {
      return AmplitudeSegment<kStep>();
    }
  }();
  std::uint8_t step = kStep;
  float amplitude = Amplitude;
  // The shift gate follows the envelope's step, which holds for the run; the amount moves
  // only at a zero crossing.
  const bool gate = ShiftGateOpen();
  bool shift = gate && (Traits::kShiftWithoutAmount || ShiftAmount > 0.0f);
  // The main phasor turns in double precision in registers (the per-sample pipeline turns
  // it in extended precision through memory); its x stays the float each turn yields.
  float mainX = Main.X;
  double mainY = Main.Y;
  const double cosine = Main.Cos;
  const double sine = Main.Sin;
  // The cycle state stays in registers for the run (the saws' waveform reads the ramp
  // from its member, set before it).
  double ramp = CycleRamp;
  const double rampStep = CycleRampStep;
  float previous = PreviousOutput;
  bool crossing = ZeroCrossing;
  // The filter stages, decided for the run: the drive and the resonance are fixed for the
  // note, the cutoff moves by its envelope's segment; the low-pass memory stays in registers.
  [[maybe_unused]] const double drive = Modulation.DriveGain;
  [[maybe_unused]] const bool lowPassOn = PeakCutoff >= 0.01f;  // below, the filters and their envelope rest
  [[maybe_unused]] const float resonance = ResonanceValue;
  [[maybe_unused]] const bool invert = Settings.InvertCutoff != 0.0f;
  [[maybe_unused]] const TCutoffSegment cutoffSegment = kFiltered ? CutoffSegmentOf(*this) : TCutoffSegment{};
  [[maybe_unused]] float cutoff = CutoffValue;
  [[maybe_unused]] float feedback = LPFFeedback;
  // The cutoff the coefficient f was computed from (NaN: not yet).
  [[maybe_unused]] float filterCutoff = std::numeric_limits<float>::quiet_NaN();
  [[maybe_unused]] float f = 0.0f;
  [[maybe_unused]] float last = 0.0f;  // the third stage's coefficient: f, but off 44.1 kHz with resonance
  [[maybe_unused]] bool cutoffStepEnds = false;
  [[maybe_unused]] TLowPassMemory lowPass = LowPass;
  // Off 44.1 kHz the low-pass runs with the coefficients and zeros that keep its 44.1 kHz
  // response (LowPassBend.h).
  [[maybe_unused]] const bool bend = RateRatio != 1.0;
  [[maybe_unused]] dsp::TLowPassAtRate atRate;
  [[maybe_unused]] const bool vibrato = kFiltered && Modulation.Lfos != 0;
  int i = 0;
  while (i < frames) {
    // 3., for the samples after the first: a release that reached 0 ends the run form.
    if constexpr (kStep == kStepRelease) {
      if (Released && amplitude <= 0.0f) break;
    }
    // 5.
    const double turnedX = static_cast<double>(mainX) * cosine - mainY * sine;
    mainY = mainY * cosine + static_cast<double>(mainX) * sine;
    mainX = static_cast<float>(turnedX);
    if (std::fabs(mainX) > 1.0f) mainX = mainX > 0.0f ? 0.998f : -0.998f;
    float x = mainX;
    // 7.
    crossing = x > 0.0f && previous < 0.0f;
    if (crossing) {
      ++CycleCounter;
      ramp = 1.0;
      MoveShift();
      shift = gate && (Traits::kShiftWithoutAmount || ShiftAmount > 0.0f);
    }
    CycleRamp = ramp;
    // 8 to 12.
    if constexpr (!Traits::kPreviousOutputIsWaveform) previous = x;
    if constexpr (requires { Traits::RunWaveform(*this, x); }) {
      Traits::RunWaveform(*this, x);
    } else {
      Traits::Waveform(*this, x);
    }
    if constexpr (Traits::kPreviousOutputIsWaveform) previous = x;
    Traits::WaveformAfterShaping(*this, x);
    if constexpr (Traits::kShiftReadsRampAfterDecrement) {
      ramp -= rampStep;
      if (shift) Traits::Shift(*this, x, ramp);
    } else {
      if (shift) Traits::Shift(*this, x, ramp);
      ramp -= rampStep;
    }
    // 21. (the sample counter is advanced for the run)
    if constexpr (Traits::kLimitAfterPortamento) x = dsp::LimitToUnit(x);
    if constexpr (kFiltered) {
      // 6. The vibrato's table (its value is read only where the pitch moves).
      if (vibrato) lfo::Advance(Lfos[kLfoVibrato], Modulation.VibratoLoopEnd);
      // 23.
      if (drive != 0.0) x = static_cast<float>(dsp::SoftSaturation(drive * static_cast<double>(x)));
    }
    if (kFiltered && lowPassOn) {
      // 24. The resonant low-pass (or its inverse), the level, and the limit.
      // The coefficient and its feedback change only with the cutoff (not at all in the
      // LPF sustain, nor where a slow step moves it by less than a float's step).
      if (cutoff != filterCutoff) {
        filterCutoff = cutoff;
        const float clamped = cutoff >= 1.0f ? 0.998f : cutoff;
        if (bend) {
          atRate = LowPassAtRate(clamped, resonance);
          f = atRate.C;
          feedback = atRate.Feedback;
          last = atRate.Last;
        } else {
          f = clamped;
          feedback = resonance + resonance / (1.0f - f);
          last = f;
        }
      }
      lowPass.B0 = lowPass.B0 + f * ((x - lowPass.B0) + (lowPass.B0 - lowPass.B1) * feedback);
      lowPass.B1 = lowPass.B1 + (lowPass.B0 - lowPass.B1) * f;
      lowPass.B2 = lowPass.B2 + (lowPass.B1 - lowPass.B2) * last;
      const float y = bend ? lowPass.Bent(atRate.Taps.T) : lowPass.B2;
      if (!invert) {
        x = y;
      } else {
        x = bend ? lowPass.Inverted(x, y, atRate.Eta, atRate.DelayFiltered) : x - y;
      }
      x = level * x;
      if (x > 1.0f) {
        x = 0.998f;
      } else if (x < -1.0f) {
        x = -0.998f;
      }
      // 25, the LPF envelope: the end of its release ends the note, opened to its peak by
      // a fade (the envelope's step turns to it).
      double v = cutoff;
      const TCutoffSegment::TNext next = cutoffSegment.Next(v);
      cutoffStepEnds = next != TCutoffSegment::kGoesOn;
      cutoff = static_cast<float>(v);
      if (cutoffStepEnds && cutoffSegment.Kind == TCutoffSegment::kRelease) {
        if (next == TCutoffSegment::kOpened && StartCutFade(amplitude)) {
          step = kStepCutFade;
        } else {
          cutoff = 0.01f;
          amplitude = 0.0f;
        }
      }
    }
    // 25.
    float a = held;
    if constexpr (!kHeld) {
      bool fading = false;
      if constexpr (kFiltered && kStep == kStepRelease) fading = step == kStepCutFade;  // begun by the LPF release
      a = amplitude = fading ? NextCutFadeLevel() : static_cast<float>(segment(amplitude, step));
      if (std::fabs(a) > 1.0f) {
        Amplitude = a;
        ReportGuard("ProcessADSR: amplitude ", a);
        Disabled = true;
      }
    }
    x = a * (x * level);
    // 26.
    if (!(std::fabs(x) <= 1.0f)) {
      if (std::isfinite(x)) {
        ReportGuard(Traits::kGuardMessage, x);
        Disabled = true;
      }
      x = 0.0f;
    }
    out[i] = kRectified ? std::fabs(x) : x;
    marks[i] = static_cast<std::uint8_t>(a != 0.0f);
    ++i;
    // A disabled oscillator returns 0 from the next sample on, the per-sample path's work;
    // a new envelope step starts a new run.
    if (Disabled) break;
    if constexpr (!kHeld) {
      if (step != kStep) break;
    }
    if constexpr (kFiltered) {
      if (cutoffStepEnds) break;
    }
  }
  if constexpr (kFiltered) {
    LowPass = lowPass;
    CutoffValue = cutoff;
    LPFFeedback = feedback;
    if (cutoffStepEnds && LPFStep < kLPFSustain) ++LPFStep;  // attack, attack 2, decay and sustain attack follow in order
  }
  Main.X = mainX;
  CycleRamp = ramp;
  PreviousOutput = previous;
  ZeroCrossing = crossing;
  SampleCounter += static_cast<std::uint32_t>(i);
  if constexpr (!kHeld) {
    Amplitude = amplitude;
    AmplitudeStep = step;
  }
  if (Disabled) Amplitude = 0.0f;  // a tripped guard silences it for good: the voice can finish
  Main.Y = mainY;
  for (int k = 0; k < i; ++k) {
    sum[k] += out[k];
    sounding[k] |= marks[k];
  }
  return i;
}

}  // namespace vornkv
