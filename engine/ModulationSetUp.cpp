// The modulation parts of a note's set-up (first SetFrequency): modulation set-up, the
// shift start, the LFO increments and the modulator frequencies.
#include <cmath>
#include <numbers>

#include "EngineMath.h"
#include "NoteFrequencies.h"
#include "Random.h"
#include "SineOscilator.h"

namespace vornkv {
namespace {

// The waveform setting that marks an LFO reading a random table.
constexpr float kRandomTableSetting = 32767.0f;

// An LFO that fails its validity test is switched off for the note.
void SwitchOff(TLfoState& lfo, float& speed, float* depth) noexcept {
  lfo.Table.Clear();
  speed = 0.0f;
  if (depth != nullptr) *depth = 0.0f;
}

// Samples between two pitch updates of an LFO of depth `depth`: round(512 − 4 × depth).
std::int32_t UpdateInterval(float depth) noexcept {
  const std::int32_t n = dsp::RoundToInt(512.0 - 4.0 * static_cast<double>(depth));
  return n >= 1 ? n : 1;
}

}  // namespace

// Vibrato spread, cutoff and resonance limits, AM pulse shaping, LFO validity, the AM1
// amount start and the LFO depth starts; and what the per-sample stages decide once.
void TSineOscilator::SetUpModulation() noexcept {
  TOscilatorSettings& s = Settings;
  TModulationState& m = Modulation;

  // LFO validity: depth and speed both round into 1..100 (the resonance LFO needs a
  // resonance in 1..100 % and keeps it when switched off).
  if (!(dsp::RoundsInto(static_cast<double>(s.Resonance) * 100.0, 1, 100) && dsp::RoundsInto(s.QSpeed, 1, 100)))
    SwitchOff(Lfos[kLfoResonance], s.QSpeed, nullptr);
  if (!(dsp::RoundsInto(s.VCADepth, 1, 100) && dsp::RoundsInto(s.VCASpeed, 1, 100)))
    SwitchOff(Lfos[kLfoVCA], s.VCASpeed, &s.VCADepth);
  if (!(dsp::RoundsInto(s.VibratoDepth, 1, 100) && dsp::RoundsInto(s.VibratoSpeed, 1, 100)))
    SwitchOff(Lfos[kLfoVibrato], s.VibratoSpeed, &s.VibratoDepth);
  if (!(dsp::RoundsInto(s.PitchADDepth, 1, 100) && dsp::RoundsInto(s.PitchADSpeed, 1, 100)))
    SwitchOff(Lfos[kLfoPitchAD], s.PitchADSpeed, &s.PitchADDepth);
  if (!(s.LPFSpeed > 0.0f)) Lfos[kLfoCutoff].Table.Clear();
  m.Lfos = 0;
  for (int k = 0; k < kLfoCount; ++k)
    if (!Lfos[k].Table.Empty()) m.Lfos = static_cast<std::uint8_t>(m.Lfos | (1u << k));

  // Vibrato spread: the vibrato loops over a random 68..100 % of its table from a random
  // start, so that several oscillators' vibratos drift apart.
  TLfoState& vibrato = Lfos[kLfoVibrato];
  if (VibratoSpread && !vibrato.Table.Empty()) {
    const std::int32_t length = vibrato.Table.Length();
    m.VibratoLoopEnd = static_cast<std::int32_t>((100 - Random(33)) * static_cast<std::int64_t>(length) / 100);
    vibrato.Index = Random(m.VibratoLoopEnd);
  }
  m.VibratoInterval = SamplesAtRate(UpdateInterval(s.VibratoDepth));
  m.PitchADInterval = SamplesAtRate(UpdateInterval(s.PitchADDepth));
  m.PortamentoInterval = static_cast<std::uint32_t>(SamplesAtRate(512));

  if (s.Cutoff >= 1.0f) s.Cutoff = 0.998f;
  if (s.Resonance >= 1.0f) s.Resonance = 0.998f;

  ModulatorShape = static_cast<float>(static_cast<double>(s.AMModType) * 0.02 - 1.0);

  // The AM1 amount: rising from 0 when it is gated to a later envelope step.
  if (dsp::RoundToInt(s.AM1To) > 1) {
    AM1Amount = 0.0f;
    AM1Rising = true;
  } else {
    AM1Amount = s.AM1Level;
    AM1Rising = false;
  }
  if (s.AM1To != 0.0f) s.AM2 = 0.0f;
  m.AM1BeforeFilters = dsp::RoundToInt(s.ApplyAM1) == 0 && s.AM1 != 0.0f && s.AM1Level != 0.0f;
  m.AM2BeforeFilters = dsp::RoundToInt(s.ApplyAM2) == 0 && s.AM2 != 0.0f && s.AM2Level != 0.0f;
  m.AM1AfterFilters = s.AM1 > 0.0f && s.AM1Level > 0.0f && s.ApplyAM1 == 1.0f;
  m.AM2AfterFilters = s.AM2 > 0.0f && s.AM2Level > 0.0f && s.ApplyAM2 == 1.0f;
  // With both modulators silent or bipolar-only under the plain shaping nothing changes.
  const float shape = ModulatorShape;
  m.ShapeModulators = (s.AM1 != 0.0f || s.AM2 != 0.0f) && !((shape <= -1.0f || shape > 1.0f) && s.AM1 <= 0.0f && s.AM2 <= 0.0f);

  // Depth ramps: full depth at once without an LFO attack, from 0 with one.
  const bool attack = dsp::RoundsInto(s.LFOAttack, 1, 100);
  if (attack) {
    ResonanceRamp = VCARamp = VibratoRamp = CutoffRamp = 0.0;
    const double a = s.LFOAttack;
    // The vibrato's ramp grows at each of its pitch updates, the others every sample.
    m.VibratoRampStep = std::pow(a, 2.5) * 0.00005;
    m.VCARampStep = StepAtRate(m.VibratoRampStep);
    m.CutoffRampStep = m.ResonanceRampStep = StepAtRate(std::pow(a, 0.9375) * 0.00005);
  } else {
    const double resonance = static_cast<double>(s.Resonance) * 100.0;
    if (dsp::RoundsInto(resonance, 1, 100)) ResonanceRamp = resonance;
    if (dsp::RoundsInto(s.VCADepth, 1, 100)) VCARamp = s.VCADepth;
    if (dsp::RoundsInto(s.VibratoDepth, 1, 100)) VibratoRamp = s.VibratoDepth;
    if (s.Cutoff >= 0.01f) CutoffRamp = static_cast<double>(s.Cutoff) * 100.0;
  }

  // Phase inversion: 1 inverts every cycle, p > 1 one cycle in round(p) (the frequency is
  // multiplied by p in SetFrequency).
  if (s.PhaseInverted == 1.0f) {
    m.PhaseInversionPeriod = 1;
  } else if (s.PhaseInverted > 1.0f) {
    const std::int32_t p = dsp::RoundToInt(s.PhaseInverted);
    m.PhaseInversionPeriod = p >= 1 ? p : 1;
  }

  m.DriveGain = dsp::RoundsInto(s.Drive, 1, 100) ? static_cast<double>(s.Drive) * 0.125 : 0.0;
  m.SmoothLowPass = s.SmoothCutoff >= 0.01f || s.SmoothCutoffHigh != 0.0f;
}

// The shift amount starts at "Shift start", moving up; with an end not above the start it
// never moves.
void TSineOscilator::SetUpShift() noexcept {
  ShiftAmount = Settings.ShiftStart;
  ShiftUp = true;
  if (Settings.ShiftEnd <= Settings.ShiftStart) Settings.ShiftSpeed = 0.0f;
  ShiftSpeedCopy = Settings.ShiftSpeed;
}

// Table entries per sample at 44.1 kHz: 1.0594631^speed × 0.0741560107726359 / 75 (speed 1
// ≈ 0.0010475), a tenth of that for a random table.
void TSineOscilator::SetUpLfoIncrements() noexcept {
  const TOscilatorSettings& s = Settings;
  const auto set = [&](TLfoKind kind, float speed, float waveform) {
    TLfoState& lfo = Lfos[kind];
    if (lfo.Table.Empty()) return;
    double increment = static_cast<double>(dsp::SemitonePower(speed)) * 0.0741560107726359 / 75.0;
    if (waveform == kRandomTableSetting) increment /= 10.0;
    lfo.Increment = std::isfinite(increment) ? StepAtRate(increment) : 0.0;
  };
  set(kLfoVCA, s.VCASpeed, s.VCAWaveForm);
  set(kLfoVibrato, s.VibratoSpeed, s.VibratoWaveForm);
  set(kLfoCutoff, s.LPFSpeed, s.LPFWaveForm);
  set(kLfoResonance, s.QSpeed, s.QWaveForm);
  set(kLfoPitchAD, s.PitchADSpeed, s.PitchADWaveForm);
}

// Frequency step 12: AM1 and AM2 rotations (on the first call, then only while the
// modulators track the pitch). A modulator at the carrier's own frequency keeps its
// rotation; one that never differed from the carrier stays silent.
void TSineOscilator::SetModulatorFrequencies() noexcept {
  const float current = CurrentFrequency;
  const auto frequencyOf = [current](float am, float fixedNote) {
    float f = am > 0.0f ? current * am / 2.0f : (am < 0.0f ? current * am : current);
    if (fixedNote > 0.0f && am != 0.0f) {
      // A fixed modulator: the same tuning for every note.
      const double fixed = 2.0 * NoteFrequency(dsp::RoundToInt(fixedNote)) / static_cast<double>(am);
      f = std::trunc(am) == am ? static_cast<float>(fixed) : static_cast<float>(static_cast<double>(f) + fixed);
    }
    return f;
  };
  const auto turn = [this](TPhasor& phasor, float f) {
    if (f == CurrentFrequency) return;
    const double w = 2.0 * std::numbers::pi * static_cast<double>(f) / static_cast<double>(SampleRate);
    phasor.Cos = std::cos(w);
    phasor.Sin = std::sin(w);
  };
  AM1Frequency = frequencyOf(Settings.AM1, Settings.FixedAM1);
  AM2Frequency = frequencyOf(Settings.AM2, Settings.FixedAM2);
  turn(AM1, AM1Frequency);
  turn(AM2, AM2Frequency);
}

}  // namespace vornkv
