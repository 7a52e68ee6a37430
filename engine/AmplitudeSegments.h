// The amplitude envelope taken one step at a time, for the run form: what a step computes
// each sample (its rate, its sustain, which way it moves) is decided once when a run
// enters the step, and the run ends with the step. Each segment returns the next level
// from the last one by the very arithmetic of the per-sample envelope
// (AmplitudeEnvelope.h), and names the step it moves on to. Included by Oscilator.h.
#pragma once

#include <cstdint>

#include "AmplitudeEnvelope.h"
#include "Oscilator.h"

namespace vornkv {

// Whether the attack's legato entry acts in this sample (a gliding note joins the envelope
// where a held note would be); a run leaves that sample to the per-sample envelope.
inline bool TOscilator::LegatoEntry() const noexcept {
  const float glideFrom = PreviousNoteFrequency;
  return glideFrom > 0.0f && glideFrom != BaseFrequency &&
         dsp::IsMultipleOf4(dsp::RoundToInt(static_cast<double>(Settings.Sustain) * 100.0));
}

template <int kStep>
VORNKV_PER_SAMPLE auto TOscilator::AmplitudeSegment() noexcept {
  const TOscilatorSettings& s = Settings;
  if constexpr (kStep == kStepAttack) {
    double rate = SenseRate(s.Attack, s.AttackSense);
    if (rate > 1.0) rate = 1.0;
    if (s.AM1To == 1.0f) AMStepRate = static_cast<float>(rate);
    return [rate](double a, std::uint8_t& step) noexcept {
      a = static_cast<float>(a + (1.0 - a) * rate);
      if (a >= 0.5) step = kStepAttack2;
      return a;
    };
  } else if constexpr (kStep == kStepAttack2) {
    const double rate = SenseRate(s.Attack2, s.AttackSense);
    return [rate](double a, std::uint8_t& step) noexcept {
      a = static_cast<float>(a + (1.0 - a) * rate);
      if (a > 0.98) {
        if (a >= 1.0) a = 0.998f;
        step = kStepDecay;
      }
      return a;
    };
  } else if constexpr (kStep == kStepDecay) {
    const double rate = SenseRate(s.Decay, s.DecaySense);
    const double breakPoint = s.BreakPoint;
    if (s.AM1To == 2.0f) AMStepRate = static_cast<float>(rate);
    return [rate, breakPoint](double a, std::uint8_t& step) noexcept {
      a = static_cast<float>(a - a * rate);
      if (a <= 0.001 || a <= breakPoint) step = kStepSustainAttack;
      return a;
    };
  } else if constexpr (kStep == kStepSustainAttack) {
    const double rate = SenseRate(s.SustainAttack, s.SustainAttackSense);
    const double sustain = s.Sustain;
    if (s.AM1To == 3.0f) AMStepRate = static_cast<float>(rate);
    // Falling toward the sustain or rising to it; the step ends where it arrives, so the
    // way holds for the whole segment.
    const bool falling = static_cast<double>(Amplitude) > sustain;
    return [this, rate, sustain, falling](double a, std::uint8_t& step) noexcept {
      if (falling) {
        a = static_cast<float>(a - (a - sustain) * rate);
        if (a <= 0.001 || a <= sustain) {
          if (sustain == 0.0) {
            Released = true;  // a sustain of 0 ends the note by itself
            step = kStepRelease;
          } else {
            a = sustain;
            step = kStepSustain;
          }
        }
      } else {
        a = static_cast<float>(a + (1.0 - a) * rate);
        if (a >= sustain) {
          a = sustain;
          step = kStepSustain;
        }
      }
      return a;
    };
  } else {
    static_assert(kStep == kStepRelease);
    const double rate = s.Release;
    const std::int32_t r = ReleaseNumber;
    // Release numbers 0, 4, … 56 swell to r/100 and stop there.
    const bool swell = r < 60 && dsp::IsMultipleOf4(r);
    const double top = r / 100.0;
    return [this, rate, swell, top](double a, std::uint8_t& step) noexcept {
      if (!swell) {
        a = static_cast<float>(a - a * rate);
      } else {
        // Past its top the note fades out from the level it had (the fade's samples go
        // through the per-sample envelope).
        const double swollen = static_cast<float>(a + a * rate);
        if (swollen > top) {
          if (StartCutFade(static_cast<float>(a))) {
            step = kStepCutFade;
            return static_cast<double>(NextCutFadeLevel());
          }
          a = 0.0;
        } else {
          a = swollen;
        }
      }
      if (a <= 0.001 || a >= 1.0) a = 0.0;
      return a;
    };
  }
}

}  // namespace vornkv
