// The envelopes' per-sample work: LPF and HPF envelopes (FilterEnvelopes.h), then the
// amplitude envelope with its steps attack, attack 2, decay, sustain attack, sustain and
// release, then the amplitude guard. Included by Oscilator.h.
#pragma once

#include <cmath>

#include "CutFade.h"
#include "EngineMath.h"
#include "FilterEnvelopes.h"
#include "Oscilator.h"

namespace vornkv {

VORNKV_PER_SAMPLE double TOscilator::SenseRate(double rate, float sense) const noexcept {
  // The usual sense of 0 (anything that rounds below 1, and NaN) skips the rounding.
  if (!(sense > 0.5f)) return rate;
  const std::int32_t n = dsp::RoundToInt(sense);
  if (n >= 1 && n <= 25) return rate * Velocity * static_cast<double>(sense);
  if (n >= 26 && n <= 50) return (1.0 - Velocity) * rate * (51.0 - static_cast<double>(sense));
  return rate;
}

VORNKV_PER_SAMPLE bool TOscilator::StartCutFade(float from) noexcept {
  if (!(static_cast<double>(from) > 0.001)) return false;
  CutFadeFrom = from;
  CutFadeLength = CutFadeLeft = dsp::CutFadeLength(static_cast<double>(SampleRate));
  AmplitudeStep = kStepCutFade;
  return true;
}

VORNKV_PER_SAMPLE float TOscilator::NextCutFadeLevel() noexcept {
  if (CutFadeLeft <= 0) return 0.0f;
  --CutFadeLeft;
  return static_cast<float>(static_cast<double>(CutFadeFrom) * dsp::CutFadeGain(CutFadeLeft, CutFadeLength));
}

// One sample of the amplitude envelope in step kStep, from the level a.
template <int kStep>
VORNKV_PER_SAMPLE double TOscilator::AmplitudeStepFrom(double a) noexcept {
  const TOscilatorSettings& s = Settings;
  if constexpr (kStep == kStepAttack) {
    // Legato: a gliding note joins the envelope where a held note would be.
    if (LegatoEntry()) {
      if (s.Sustain > 0.0f) {
        a = s.Sustain;
        AmplitudeStep = kStepSustain;
      } else if (s.SustainAttack < 1.0f) {
        a = 1.0 - static_cast<double>(s.SustainAttack);
        AmplitudeStep = kStepSustainAttack;
      } else if (s.Decay < 1.0f) {
        a = 1.0 - static_cast<double>(s.Decay);
        AmplitudeStep = kStepDecay;
      }
    }
    double rate = SenseRate(s.Attack, s.AttackSense);
    if (rate > 1.0) rate = 1.0;
    if (s.AM1To == 1.0f) AMStepRate = static_cast<float>(rate);
    a = static_cast<float>(a + (1.0 - a) * rate);
    if (a >= 0.5) AmplitudeStep = kStepAttack2;
  } else if constexpr (kStep == kStepAttack2) {
    const double rate = SenseRate(s.Attack2, s.AttackSense);
    a = static_cast<float>(a + (1.0 - a) * rate);
    if (a > 0.98) {
      if (a >= 1.0) a = 0.998f;
      AmplitudeStep = kStepDecay;
    }
  } else if constexpr (kStep == kStepDecay) {
    const double rate = SenseRate(s.Decay, s.DecaySense);
    a = static_cast<float>(a - a * rate);
    if (s.AM1To == 2.0f) AMStepRate = static_cast<float>(rate);
    if (a <= 0.001 || a <= static_cast<double>(s.BreakPoint)) AmplitudeStep = kStepSustainAttack;
  } else if constexpr (kStep == kStepSustainAttack) {
    const double rate = SenseRate(s.SustainAttack, s.SustainAttackSense);
    const double sustain = s.Sustain;
    if (s.AM1To == 3.0f) AMStepRate = static_cast<float>(rate);
    if (a > sustain) {
      a = static_cast<float>(a - (a - sustain) * rate);
      if (a <= 0.001 || a <= sustain) {
        if (sustain == 0.0) {
          Released = true;  // a sustain of 0 ends the note by itself
          AmplitudeStep = kStepRelease;
        } else {
          a = sustain;
          AmplitudeStep = kStepSustain;
        }
      }
    } else {
      a = static_cast<float>(a + (1.0 - a) * rate);
      if (a >= sustain) {
        a = sustain;
        AmplitudeStep = kStepSustain;
      }
    }
  } else if constexpr (kStep == kStepSustain) {
    if (s.AM1To == 4.0f) AMStepRate = s.Sustain;
    if (Released) AmplitudeStep = kStepRelease;
  } else if constexpr (kStep == kStepRelease) {
    const double rate = s.Release;
    const std::int32_t r = ReleaseNumber;
    if (r >= 60 || !dsp::IsMultipleOf4(r)) {
      a = static_cast<float>(a - a * rate);
    } else {
      // Release numbers 0, 4, … 56 swell to r/100 and stop there: the note fades out from
      // the level it had.
      const double swollen = static_cast<float>(a + a * rate);
      if (swollen > r / 100.0) {
        if (StartCutFade(static_cast<float>(a))) return NextCutFadeLevel();
        a = 0.0;
      } else {
        a = swollen;
      }
    }
    if (a <= 0.001 || a >= 1.0) a = 0.0;
  } else if constexpr (kStep == kStepCutFade) {
    a = NextCutFadeLevel();
  }
  return a;
}

VORNKV_PER_SAMPLE float TOscilator::AdvanceAmplitudeEnvelope() noexcept {
  double a = Amplitude;
  switch (AmplitudeStep) {
    case kStepAttack: a = AmplitudeStepFrom<kStepAttack>(a); break;
    case kStepAttack2: a = AmplitudeStepFrom<kStepAttack2>(a); break;
    case kStepDecay: a = AmplitudeStepFrom<kStepDecay>(a); break;
    case kStepSustainAttack: a = AmplitudeStepFrom<kStepSustainAttack>(a); break;
    case kStepSustain: a = AmplitudeStepFrom<kStepSustain>(a); break;
    case kStepRelease: a = AmplitudeStepFrom<kStepRelease>(a); break;
    case kStepCutFade: a = AmplitudeStepFrom<kStepCutFade>(a); break;
    default: break;
  }
  Amplitude = static_cast<float>(a);
  return Amplitude;
}

template <bool kFilterEnvelopes>
VORNKV_PER_SAMPLE float TOscilator::AdvanceEnvelopes() noexcept {
  if constexpr (kFilterEnvelopes) {
    AdvanceLPFEnvelope();
    AdvanceHPFEnvelope();
  }
  return GuardAmplitude(AdvanceAmplitudeEnvelope());
}

VORNKV_PER_SAMPLE float TOscilator::GuardAmplitude(float a) noexcept {
  if (std::fabs(a) > 1.0f) {
    ReportGuard("ProcessADSR: amplitude ", a);
    Disabled = true;
    Amplitude = 0.0f;  // silent from now on, so the voice can finish and free its slot
  }
  return a;
}

}  // namespace vornkv
