// TOscilator: construction, settings load, velocity, envelope time conversion, release.
#include "Oscilator.h"

#include <cmath>
#include <cstring>

namespace vornkv {
namespace {

struct TVelocityBounds {
  int Low;
  int High;
};

// Velocity bounds setting (rounded, modulo 256) → the MIDI velocities that sound.
TVelocityBounds VelocityBoundsOf(float setting) noexcept {
  const int b = dsp::RoundToByte(setting);
  if (b == 0) return {1, 127};
  if (b <= 5) return {1, 21 * b};
  static constexpr int kTop[] = {42, 63, 84, 105, 127};
  if (b <= 10) return {22, kTop[b - 6]};
  if (b <= 14) return {43, kTop[b - 11 + 1]};
  if (b <= 17) return {64, kTop[b - 15 + 2]};
  if (b <= 19) return {85, kTop[b - 18 + 3]};
  return {106, 127};
}

}  // namespace

std::optional<TVelocityFactor> VelocityFactor(float sense, double velocity) noexcept {
  const int n = dsp::RoundToByte(sense);
  double g;
  if (n >= 1 && n <= 6) {
    g = 10 - n;
  } else if (n >= 7 && n <= 11) {
    g = 2 - n;
  } else {
    return std::nullopt;
  }
  double f = 1.0 - (1.0 - velocity) * g / 10.0;
  if (sense == 6.0f) f = 0.902;
  if (g < 0.0) f -= 1.0;
  return TVelocityFactor{g, f};
}

TOscilator::TOscilator() noexcept {
  // The silent oscillator keeps every setting at zero.
  std::memset(static_cast<void*>(&Settings), 0, sizeof Settings);
}

void TOscilator::LoadSettings(const TOscilatorSettings& settings) noexcept {
  Settings = settings;
  TOscilatorSettings& s = Settings;
  if (s.Attack2 == 0.0f) s.Attack2 = s.Attack;
  if (s.LPFAttack2 == 0.0f) s.LPFAttack2 = s.LPFAttack;
  if (s.Sustain >= 1.0f) s.Sustain = 0.9999f;
  if (s.LPFSustain >= 1.0f) s.LPFSustain = 0.9999f;
  // Delay settings 1..99 wait their square in milliseconds; 100 and above are codes.
  s.Delay = s.Delay > 100.0f ? s.Delay + 9900.0f : s.Delay * s.Delay;
  ReleaseNumber = dsp::RoundToInt(static_cast<double>(s.Release) * 100.0);
  LPFReleaseNumber = dsp::RoundToInt(static_cast<double>(s.LPFRelease) * 100.0);
}

void TOscilator::ConvertEnvelopeTimes() noexcept {
  const double k = Settings.ADSRKeyTrack;
  const double exponentPerTime = -(8.0 + k / 2.0 - k * static_cast<double>(NoteNumber) / 127.0);
  for (float* time : {&Settings.Attack, &Settings.Attack2, &Settings.Decay, &Settings.SustainAttack,
                      &Settings.Release, &Settings.LPFAttack, &Settings.LPFAttack2, &Settings.LPFDecay,
                      &Settings.LPFSustainAttack, &Settings.LPFRelease})
    *time = static_cast<float>(std::pow(10.0, exponentPerTime * static_cast<double>(*time)));
  AM1ReleaseStep = StepAtRate(static_cast<double>(Settings.Release) * 125.0);
  if (RateRatio == 1.0) return;
  TOscilatorSettings& s = Settings;
  const auto onePole = [this](float& c) { c = static_cast<float>(OnePoleAtRate(c)); };
  // The LPF envelope's ramps are linear; 1 (no time) keeps its meaning of "at once".
  const auto linear = [this](float& c) {
    if (c < 1.0f) c = static_cast<float>(std::fmin(StepAtRate(c), 0.99999));
  };
  const auto growth = [this](float& c, bool grows) {
    c = static_cast<float>(grows ? GrowthAtRate(c) : OnePoleAtRate(c));
  };
  // A velocity sense scales the rate at 44.1 kHz: a sensed one-pole or growth rate waits
  // for the velocity (SenseEnvelopeRates). The linear ramps scale alike either way.
  sensedRatesWait_ = true;
  if (!SensesRate(s.AttackSense)) {
    onePole(s.Attack);
    onePole(s.Attack2);
  }
  if (!SensesRate(s.DecaySense)) onePole(s.Decay);
  if (!SensesRate(s.SustainAttackSense)) onePole(s.SustainAttack);
  for (float* c : {&s.LPFAttack, &s.LPFAttack2, &s.LPFDecay, &s.LPFSustainAttack}) linear(*c);
  // Release numbers 0, 4, … 56 swell the level; multiples of 4 open the LPF.
  growth(s.Release, ReleaseNumber < 60 && dsp::IsMultipleOf4(ReleaseNumber));
  if (!SensesRate(s.LPFReleaseSense)) growth(s.LPFRelease, dsp::IsMultipleOf4(LPFReleaseNumber));
}

bool TOscilator::SensesRate(float sense) noexcept {
  if (!(sense > 0.5f)) return false;
  const std::int32_t n = dsp::RoundToInt(sense);
  return n >= 1 && n <= 50;
}

void TOscilator::SenseEnvelopeRates() noexcept {
  // At 44.1 kHz the envelopes scale their rates by the velocity each sample, as they
  // always did.
  if (!sensedRatesWait_) return;
  sensedRatesWait_ = false;
  TOscilatorSettings& s = Settings;
  // The sense is applied to the 44.1 kHz rate, then the rate is carried to the running
  // one; a sense of 0 then leaves it as it is.
  const auto sense = [this](float& c, float setting, bool grows) {
    const double sensed = SenseRate(c, setting);
    c = static_cast<float>(grows ? GrowthAtRate(sensed) : OnePoleAtRate(sensed));
  };
  if (SensesRate(s.AttackSense)) {
    sense(s.Attack, s.AttackSense, false);
    sense(s.Attack2, s.AttackSense, false);
    s.AttackSense = 0.0f;
  }
  if (SensesRate(s.DecaySense)) {
    sense(s.Decay, s.DecaySense, false);
    s.DecaySense = 0.0f;
  }
  if (SensesRate(s.SustainAttackSense)) {
    sense(s.SustainAttack, s.SustainAttackSense, false);
    s.SustainAttackSense = 0.0f;
  }
  if (SensesRate(s.LPFReleaseSense)) {
    sense(s.LPFRelease, s.LPFReleaseSense, dsp::IsMultipleOf4(LPFReleaseNumber));
    s.LPFReleaseSense = 0.0f;
  }
}

std::int32_t TOscilator::SamplesAtRate(std::int32_t n) const noexcept {
  if (RateRatio == 1.0) return n;
  const std::int32_t m = dsp::RoundToInt(static_cast<double>(n) / RateRatio);
  return m >= 1 ? m : 1;
}

void TOscilator::SetVelocity(double velocity) noexcept {
  const TVelocityBounds bounds = VelocityBoundsOf(Settings.VelocityBounds);
  if (bounds.Low / 128.0 > velocity || velocity > bounds.High / 128.0) {
    CurrentFrequency = 0.0f;
    Settings.Level = 0.0f;
    return;
  }
  Velocity = velocity;
  SenseEnvelopeRates();

  const auto level = VelocityFactor(Settings.VelocitySense, velocity);
  EffectiveLevel = static_cast<float>(static_cast<double>(Settings.Level) * (level ? level->F : velocity));

  const auto pitch = VelocityFactor(Settings.PitchADSense, velocity);
  PitchADDepthAfterVelocity = static_cast<double>(Settings.PitchADDepth) * (pitch ? pitch->F : 1.0);

  if (PeakCutoff >= 0.01f) {
    const int n = dsp::RoundToInt(Settings.LPFVelocitySense);
    const auto cutoff = VelocityFactor(Settings.LPFVelocitySense, velocity);
    float peak = PeakCutoff;
    if (cutoff && n >= 1 && n <= 5) peak = static_cast<float>(static_cast<double>(PeakCutoff) + cutoff->F * cutoff->G / 30.0);
    if (cutoff && n >= 7 && n <= 11) peak = static_cast<float>(static_cast<double>(PeakCutoff) - cutoff->F * cutoff->G / 30.0);
    if (peak < 0.95f) PeakCutoff = peak;
  }
}

float TOscilator::ProcessADSR() noexcept { return AdvanceEnvelopes<true>(); }

void TOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  for (int i = 0; i < frames; ++i) {
    sum[i] += Process();
    sounding[i] |= static_cast<std::uint8_t>(Amplitude != 0.0f);
  }
}

void TOscilator::Release() noexcept {
  Released = true;
  if (AmplitudeStep != kStepCutFade) AmplitudeStep = kStepRelease;  // a note fading after a cut fades on
  HPFStep = 3;
}

void TOscilator::ReportGuard(const char* prefix, float value) noexcept {
  if (Context != nullptr) Context->ReportAmplitudeGuard(prefix, value);
}

}  // namespace vornkv
