// The modulation stages of the pipeline: LFO advance, shift movement, modulator shaping,
// modulation before and after the filters, phase inversion, pitch AD, tremolo, vibrato and
// portamento. The class differences they need arrive through Traits (OscilatorTraits.h).
// What can be decided per note is decided at the note's set-up (ModulationSetUp.cpp), so a
// stage that is off costs one test.
#pragma once

#include <cmath>

#include "EngineMath.h"
#include "LfoEngine.h"
#include "SineOscilator.h"

namespace vornkv {

namespace modulation {

constexpr std::uint8_t Bit(TLfoKind kind) noexcept { return static_cast<std::uint8_t>(1u << kind); }

// A frequency bent from `base` by the LFO value v in −1..1: up to `ratio` × base for v = 1,
// down to base / ratio for v = −1.
inline float Bend(float base, double ratio, float value) noexcept {
  const double b = base;
  const double v = value;
  const double f = v >= 0.0 ? b + v * (ratio * b - b) : b + (b - b / ratio) * v;
  return static_cast<float>(f);
}

// A depth ramp grows by its step while it is below its target, and stops there.
inline void Grow(double& ramp, double step, double target) noexcept {
  if (ramp < target) ramp = std::fmin(ramp + step, target);
}

}  // namespace modulation

// Step 6: the value of every LFO for this sample (0 when off), advancing their positions;
// in the order cutoff, pitch AD, resonance, VCA, vibrato.
template <class Traits>
VORNKV_PER_SAMPLE TLfoValues TSineOscilator::AdvanceLfos() noexcept {
  using modulation::Bit;
  TLfoValues values;
  TModulationState& m = Modulation;
  if (m.Lfos == 0) return values;
  // The LFO delay holds all but the pitch AD.
  if (m.LfosWaiting && NoteClock > m.LfoDelaySamples) m.LfosWaiting = false;
  const bool running = !m.LfosWaiting;
  if (running && (m.Lfos & Bit(kLfoCutoff))) {
    values.Cutoff = lfo::Value(Lfos[kLfoCutoff]);
    lfo::Advance(Lfos[kLfoCutoff]);
    values.Active |= Bit(kLfoCutoff);
  }
  if ((m.Lfos & Bit(kLfoPitchAD)) && Settings.PitchADSpeed > 0.0f) {
    TLfoState& pitch = Lfos[kLfoPitchAD];
    values.PitchAD = lfo::Value(pitch);
    // A one-shot: at the table's end it stops and yields 0 from then on.
    if (!lfo::AdvanceOnce(pitch)) Settings.PitchADSpeed = 0.0f;
  }
  if (m.Lfos & Bit(kLfoPitchAD)) values.Active |= Bit(kLfoPitchAD);
  if (running && (m.Lfos & Bit(kLfoResonance))) {
    values.Resonance = lfo::Value(Lfos[kLfoResonance]);
    lfo::Advance(Lfos[kLfoResonance]);
    values.Active |= Bit(kLfoResonance);
  }
  if (running && (m.Lfos & Bit(kLfoVCA))) {
    values.VCA = lfo::Value(Lfos[kLfoVCA]);
    lfo::Advance(Lfos[kLfoVCA]);
    values.Active |= Bit(kLfoVCA);
  }
  if (running && (m.Lfos & Bit(kLfoVibrato))) {
    values.Vibrato = lfo::Value(Lfos[kLfoVibrato]);
    lfo::Advance(Lfos[kLfoVibrato], m.VibratoLoopEnd);
    values.Active |= Bit(kLfoVibrato);
  }
  return values;
}

// Step 7, at an upward zero crossing: the shift amount moves by 1 every "Shift speed" + 1
// cycles, turning at its ends. Gated by "Shift to" like the shift step itself.
inline void TSineOscilator::MoveShift() noexcept {
  if (!(ShiftSpeedCopy > 0.0f)) return;
  const float speed = ShiftGateOpen() ? ShiftSpeedCopy : 0.0f;
  Settings.ShiftSpeed = speed;
  if (!(speed > 0.0f)) return;
  ShiftCrossings += 1.0f;
  if (ShiftCrossings != speed + 1.0f) return;
  ShiftAmount += ShiftUp ? 1.0f : -1.0f;
  if (ShiftAmount == Settings.ShiftEnd || ShiftAmount == Settings.ShiftStart) ShiftUp = !ShiftUp;
  ShiftCrossings = 0.0f;
}

// Step 10: "AM Pulse mod" shaping of the modulator values, with m = AMModType × 0.02 − 1.
inline void TSineOscilator::ShapeModulators(double& r, double& s) noexcept {
  if (!Modulation.ShapeModulators) return;
  const double m = ModulatorShape;
  if (m <= -1.0 || m > 1.0) {
    // Rectified, for positive settings only.
    if (Settings.AM1 > 0.0f) r = std::fabs(r);
    if (Settings.AM2 > 0.0f) s = std::fabs(s);
  } else if (m > 0.0) {
    // Values near 0 are stretched to the full range.
    if (-m < r && r < m) r = std::fabs(r) / m;
    if (-m < s && s < m) s = std::fabs(s) / m;
  } else {
    // Squares: AM1 inverted, AM2 upright.
    const double edge = std::fabs(m);
    if (r < m) {
      r = 0.998;
    } else if (r > edge) {
      r = -0.998;
    }
    if (s < m) {
      s = -0.998;
    } else if (s > edge) {
      s = 0.998;
    }
  }
}

// Step 13: amplitude or ring modulation before the filters, gated by "AM1 to", and the AM1
// amount ramp driven by the rate the amplitude envelope published.
template <class Traits>
VORNKV_PER_SAMPLE void TSineOscilator::ModulateBeforeFilters(float& x, double r, double s) noexcept {
  if (!Modulation.AM1BeforeFilters) return;
  const TOscilatorSettings& st = Settings;
  const float to = st.AM1To;
  bool gate;
  switch (AmplitudeStep) {
    case kStepAttack:
    case kStepAttack2: gate = to == 0.0f || to == 1.0f; break;
    case kStepDecay: gate = to == 0.0f || (Traits::kDecayGateAtMost2 ? to <= 2.0f : to >= 2.0f); break;
    case kStepSustainAttack: gate = to == 0.0f || to == 3.0f; break;
    case kStepSustain: gate = to == 0.0f || to == 4.0f; break;
    case kStepRelease:
    case kStepCutFade: gate = to == 0.0f || to == 5.0f; break;
    default: gate = to == 0.0f; break;
  }
  if (!gate) return;
  const double in = x;
  const double amount = AM1Amount;
  const double modulated = in * r * amount / 100.0 + in * (100.0 - amount) / 100.0;
  if (Modulation.AM2BeforeFilters) {
    // AM2 acts on the first modulator.
    x = static_cast<float>((modulated + r * s * static_cast<double>(st.AM2Level) / 100.0) / 2.0);
    return;
  }
  x = static_cast<float>(modulated);

  // The AM1 amount ramp.
  const double q = AMStepRate;
  const double level = st.AM1Level;
  double i = amount;
  const auto rise = [&](double by) {
    i += by;
    if (i >= level) {
      i = level;
      AM1Rising = false;
    }
  };
  const auto fall = [&](double by) { i = std::fmax(0.0, i - by); };
  if (to == 1.0f) {
    fall(q * Traits::kAM1FallFactor);
  } else if (to == 2.0f) {
    AM1Rising ? rise(q * Traits::kAM1RiseFactor) : fall(q * 40.0);
  } else if (to == 3.0f) {
    AM1Rising ? rise(q * 600.0) : fall(q * 300.0);
  } else if (to == 4.0f) {
    // q is the sustain level here, not a rate: the steps are carried to the host's rate.
    AM1Rising ? rise(StepAtRate(q / 100.0)) : fall(StepAtRate(q / 600.0));
  } else if (to == 5.0f) {
    i = std::fmin(level, i + AM1ReleaseStep);
  }
  AM1Amount = static_cast<float>(i);
}

// Step 14: the whole note inverted ("Phase-inverted" 1), or one cycle in round(p).
VORNKV_PER_SAMPLE void TSineOscilator::InvertPhase(float& x) noexcept {
  const std::int32_t period = Modulation.PhaseInversionPeriod;
  if (period == 0) return;
  if (period == 1 || CycleCounter % static_cast<std::uint32_t>(period) == 0) x = -x;
}

// Step 15: the pitch AD bends the base frequency every round(512 − 4 × depth) samples;
// after its table ended the calls set the base frequency again. May call SetFrequency.
VORNKV_PER_SAMPLE void TSineOscilator::ApplyPitchAD(const TLfoValues& lfo) noexcept {
  if (!(lfo.Active & modulation::Bit(kLfoPitchAD)) || !(Settings.PitchADDepth > 0.0f)) return;
  if (SampleCounter % static_cast<std::uint32_t>(Modulation.PitchADInterval) != 0) return;
  const double ratio = static_cast<double>(PitchADPower.Of(PitchADDepthAfterVelocity / 8.3));
  SetFrequency(modulation::Bend(BaseFrequency, ratio, lfo.PitchAD));
}

// Step 19: tremolo, with D the VCA depth ramp in percent.
template <class Traits>
VORNKV_PER_SAMPLE void TSineOscilator::ApplyTremolo(float& x, const TLfoValues& lfo) noexcept {
  if (!(lfo.Active & modulation::Bit(kLfoVCA))) return;
  const double v = Traits::kRectifiedTremolo ? std::fabs(lfo.VCA) : lfo.VCA;
  const double d = VCARamp;
  const double in = x;
  x = static_cast<float>((100.0 - d) * in / 100.0 + d * (in * v) / 100.0);
  modulation::Grow(VCARamp, Modulation.VCARampStep, Settings.VCADepth);
}

// Step 20: vibrato every round(512 − 4 × depth) samples; its first update ends a
// portamento and the pitch AD. May call SetFrequency.
VORNKV_PER_SAMPLE void TSineOscilator::ApplyVibrato(const TLfoValues& lfo) noexcept {
  if (!(lfo.Active & modulation::Bit(kLfoVibrato))) return;
  if (SampleCounter % static_cast<std::uint32_t>(Modulation.VibratoInterval) != 0) return;
  if (Settings.PortamentoTime != 0.0f) Settings.PortamentoTime = 0.0f;
  if (Settings.PitchADDepth != 0.0f) Settings.PitchADDepth = 0.0f;
  const double ratio = static_cast<double>(VibratoPower.Of(VibratoRamp / 8.3));
  SetFrequency(modulation::Bend(BaseFrequency, ratio, lfo.Vibrato));
  modulation::Grow(VibratoRamp, Modulation.VibratoRampStep, Settings.VibratoDepth);
}

// Step 21, after the sample counter's increment: every 512 samples (at 44.1 kHz) the gliding frequency
// moves toward the note's by the portamento step; on arrival the glide ends.
template <class Traits>
VORNKV_PER_SAMPLE void TSineOscilator::ApplyPortamento() noexcept {
  const float glide = PreviousNoteFrequency;
  if (!(glide > 0.0f) || SampleCounter % Modulation.PortamentoInterval != 0 || !(Settings.PortamentoTime > 0.0f)) return;
  const float target = BaseFrequency;
  float p = glide;
  bool arrived;
  if (p <= target) {
    p += PortamentoStep;
    arrived = Traits::kArrival == TPortamentoArrival::AtOrPast ? p >= target : p > target;
  } else {
    p -= PortamentoStep;
    arrived = Traits::kArrival == TPortamentoArrival::AtOrPast ? p <= target : p < target;
  }
  PreviousNoteFrequency = arrived ? 0.0f : p;
  SetFrequency(arrived ? target : p);
}

// Step 24, after the filters and the level: multiplied by the (shaped) modulators.
VORNKV_PER_SAMPLE void TSineOscilator::ModulateAfterFilters(float& x, double r, double s) noexcept {
  if (Modulation.AM1AfterFilters) x = static_cast<float>(static_cast<double>(x) * r);
  if (Modulation.AM2AfterFilters) x = static_cast<float>(static_cast<double>(x) * s);
}

}  // namespace vornkv
