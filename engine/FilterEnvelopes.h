// The LPF and HPF envelopes, advanced once per sample before the amplitude envelope.
// The LPF envelope moves the cutoff coefficient linearly (attack, attack 2, decay, sustain
// attack) and exponentially in its release, whose end ends the note; the HPF envelope moves
// the high-pass amount H on a 0..100 scale.
#pragma once

#include <cmath>
#include <cstdint>

#include "EngineMath.h"
#include "Oscilator.h"

namespace vornkv {

// LPF envelope steps.
enum TLPFStep : std::uint8_t {
  kLPFAttack = 0,
  kLPFAttack2 = 1,
  kLPFDecay = 2,
  kLPFSustainAttack = 3,
  kLPFSustain = 4,
  kLPFRelease = 5,
};

// HPF envelope steps.
enum THPFStep : std::uint8_t { kHPFAttack = 0, kHPFDecay = 1, kHPFSustain = 2, kHPFRelease = 3 };

// Runs while the peak cutoff is at least 0.01 and no cutoff LFO replaces it.
VORNKV_PER_SAMPLE void TOscilator::AdvanceLPFEnvelope() noexcept {
  if (!(PeakCutoff >= 0.01f) || Settings.LPFSpeed != 0.0f) return;
  const TOscilatorSettings& s = Settings;
  const double peak = PeakCutoff;
  double v = CutoffValue;
  switch (LPFStep) {
    case kLPFAttack: {
      // Legato: a gliding note joins the envelope where a held note would be.
      if (PreviousNoteFrequency > 0.0f && dsp::IsMultipleOf4(dsp::RoundToInt(static_cast<double>(RawLPFSustain) * 100.0))) {
        if (RawLPFSustain > 0.0f) {
          LPFStep = kLPFSustain;
        } else if (s.LPFSustainAttack < 1.0f) {
          LPFStep = kLPFSustainAttack;
        } else if (s.LPFDecay < 1.0f) {
          v = peak;
          LPFStep = kLPFDecay;
        }
      }
      double rate = s.LPFAttack == 1.0f ? 0.99999 : static_cast<double>(s.LPFAttack);
      rate = SenseRate(rate, s.LPFAttackSense);
      if (rate >= 1.0) rate = 0.998;
      v += rate;
      if (v >= peak * 0.5) LPFStep = kLPFAttack2;
      break;
    }
    case kLPFAttack2: {
      const double rate = SenseRate(s.LPFAttack2 == 1.0f ? 0.99999 : static_cast<double>(s.LPFAttack2), s.LPFAttackSense);
      v += rate;
      if (v >= peak) LPFStep = kLPFDecay;
      break;
    }
    case kLPFDecay:
      if (v > peak) v = peak;
      v -= SenseRate(s.LPFDecay, s.LPFDecaySense);
      if (v <= static_cast<double>(LPFBreakPointLevel)) LPFStep = kLPFSustainAttack;
      break;
    case kLPFSustainAttack: {
      if (v > peak) v = peak;
      if (v < 0.01) v = 0.01;
      const double rate = SenseRate(s.LPFSustainAttack == 1.0f ? 0.9 : static_cast<double>(s.LPFSustainAttack), s.LPFSustainAttackSense);
      const double level = static_cast<double>(LPFSustainLevel);
      if (v >= level) {
        v -= rate;
        if (v <= level) LPFStep = kLPFSustain;
      } else {
        v += rate;
        if (v >= level) LPFStep = kLPFSustain;
      }
      break;
    }
    case kLPFSustain:
      v = LPFSustainLevel;
      if (Released) LPFStep = kLPFRelease;
      break;
    case kLPFRelease: {
      // While the note fades out after a cut, the cutoff holds.
      if (AmplitudeStep == kStepCutFade) break;
      const double rate = SenseRate(s.LPFRelease, s.LPFReleaseSense);
      // Release numbers that are multiples of 4 open the filter instead of closing it.
      const double next = dsp::IsMultipleOf4(LPFReleaseNumber) ? v + v * rate : v - v * rate;
      if (next <= 0.001 || next >= peak) {
        // The end of the LPF release ends the note. Opened to its peak, the filter lets the
        // note through at its level: it fades out from there, the cutoff held where it was.
        // Closed, nothing audible is left: it ends at once.
        if (!(next >= peak && StartCutFade(Amplitude))) {
          v = 0.01;
          Amplitude = 0.0f;
        }
      } else {
        v = next;
      }
      break;
    }
    default:
      break;
  }
  CutoffValue = static_cast<float>(v);
}

// Runs while the HPF amount H rounds into 1..100; rates are t² / 300000 per sample at 44.1 kHz.
VORNKV_PER_SAMPLE void TOscilator::AdvanceHPFEnvelope() noexcept {
  double h = HPFValue;
  // round(H) in 1..100, with halves to even: 0.5 rounds to 0, 100.5 to 100.
  if (!(h > 0.5 && h <= 100.5)) return;
  const TOscilatorSettings& s = Settings;
  const auto rate = [this](float t) { return StepAtRate(static_cast<double>(t) * static_cast<double>(t) / 300000.0); };
  switch (HPFStep) {
    case kHPFAttack:
      // A sustain already reached skips the decay.
      if (dsp::IsMultipleOf4(dsp::RoundToInt(s.HPFAttack)) && h >= static_cast<double>(s.HPFSustain)) HPFStep = kHPFSustain;
      if (s.HPFAttack == 100.0f) {
        if (s.HPFDecay == 0.0f && dsp::RoundsInto(s.HPFSustain, 1, 100)) {
          HPFStep = kHPFSustain;
        } else {
          h = 99.8;
          HPFStep = kHPFDecay;
        }
      }
      h += SenseRate(rate(s.HPFAttack), s.HPFAttackSense);
      if (h > static_cast<double>(HPFAttackThreshold) || (s.HPFSustain == s.HPF && h > static_cast<double>(s.HPFSustain)))
        HPFStep = kHPFDecay;
      break;
    case kHPFDecay:
      h -= SenseRate(rate(s.HPFDecay), s.HPFDecaySense);
      if (h <= static_cast<double>(s.HPFSustain)) HPFStep = kHPFSustain;
      break;
    case kHPFSustain:
      if (Released) HPFStep = kHPFRelease;
      h = s.HPFSustain;
      if (s.HPFSustainSense > 0.0f) h = std::fmin(100.0, std::fmax(1.0, SenseRate(s.HPFSustain, s.HPFSustainSense)));
      break;
    case kHPFRelease: {
      const double r = SenseRate(rate(s.HPFRelease), s.HPFReleaseSense);
      h = s.HPFSustain < s.HPFRelease ? h - r : h + r;
      if (h < 0.0) h = 0.0;
      break;
    }
    default:
      break;
  }
  HPFValue = h;
}

}  // namespace vornkv
