// The filter stages of the pipeline: the first-order high-pass, the cutoff and resonance
// LFOs, the drive and the low-pass filters (the second low-pass of "Smooth Cutoff", then
// the resonant low-pass or its inverse). The filter envelopes are in FilterEnvelopes.h.
// Cutoff and resonance are filter coefficients in 0..1, not frequencies.
#pragma once

#include <cmath>

#include "EngineMath.h"
#include "ModulationStages.h"
#include "SineOscilator.h"

namespace vornkv {

// Step 16: y = (x − (H/100) × previous input) / 1.5 while the HPF envelope value H > 0.
VORNKV_PER_SAMPLE void TSineOscilator::ApplyHighPass(float& x) noexcept {
  const double h = HPFValue;
  if (!(h > 0.0)) return;
  const double in = x;
  // The zero of the difference sits at the same frequency in hertz at every rate.
  const double a = RateRatio == 1.0 ? h / 100.0 : std::pow(h / 100.0, RateRatio);
  x = static_cast<float>((in + a * HighPass.NegatedInput) / 1.5);
  HighPass.NegatedInput = -in;
}

// Step 17: the cutoff LFO replaces the LPF envelope's cutoff.
VORNKV_PER_SAMPLE void TSineOscilator::ApplyCutoffLfo(const TLfoValues& lfo) noexcept {
  // Without a peak cutoff the filters are off and the cutoff is not read.
  if (!(lfo.Active & modulation::Bit(kLfoCutoff)) || !(PeakCutoff >= 0.01f)) return;
  const double peak = PeakCutoff;
  double v = std::fabs(lfo.Cutoff);
  // A peak that is a multiple of 4 % keeps the sweep in the upper part of its range.
  if (dsp::IsMultipleOf4(dsp::RoundToInt(peak * 100.0))) v = 0.8 * v + 0.2;
  if (Settings.LFOAttack > 0.0f) v = v * CutoffRamp / (peak * 100.0);
  float f = static_cast<float>(peak * v);
  if (f >= 1.0f) {
    f = 0.99f;
  } else if (f <= 0.0f) {
    f = 0.01f;
  }
  CutoffValue = f;
  modulation::Grow(CutoffRamp, Modulation.CutoffRampStep, peak * 100.0);
}

// Step 18: the resonance LFO sets the resonance.
VORNKV_PER_SAMPLE void TSineOscilator::ApplyResonanceLfo(const TLfoValues& lfo) noexcept {
  if (!(lfo.Active & modulation::Bit(kLfoResonance))) return;
  ResonanceValue = static_cast<float>(std::fabs(static_cast<double>(lfo.Resonance)) * ResonanceRamp / 100.0);
  modulation::Grow(ResonanceRamp, Modulation.ResonanceRampStep, static_cast<double>(SavedResonance) * 100.0);
}

// Step 23: soft saturation of Drive × x / 8.
VORNKV_PER_SAMPLE void TSineOscilator::ApplyDrive(float& x) noexcept {
  const double gain = Modulation.DriveGain;
  if (gain == 0.0) return;
  x = static_cast<float>(dsp::SoftSaturation(gain * static_cast<double>(x)));
}

// Step 24, only while the peak cutoff is at least 0.01: second low-pass, then the main
// low-pass (or its inverse).
VORNKV_PER_SAMPLE void TSineOscilator::ApplyLowPassFilters(float& x) noexcept {
  float f = CutoffValue;
  if (f >= 1.0f) f = 0.998f;
  const float clamped = f;
  const float q = ResonanceValue;
  if (Modulation.SmoothLowPass) {
    TSmoothLowPassMemory& m = SmoothLowPass;
    float g;
    if (Settings.SmoothCutoffHigh != 0.0f) {
      // Resonant, a fixed distance above the main cutoff.
      g = Settings.SmoothCutoffHigh * 0.005f + clamped;
      if (g >= 1.0f) g = 0.998f;
      Settings.SmoothCutoff = g;
      if (RateRatio == 1.0) {
        const float feedback = q + q / (1.0f - g);
        m.S1 = m.S1 + g * ((x - m.S1) + (m.S1 - m.S2) * feedback);
        m.S2 = m.S2 + (m.S1 - m.S2) * g;
        x = m.S2;
      } else {
        const dsp::TLowPassAtRate& at = SmoothLowPassAtRate(g, q, true);
        m.S1 = m.S1 + at.C * ((x - m.S1) + (m.S1 - m.S2) * at.Feedback);
        m.S2 = m.S2 + (m.S1 - m.S2) * at.C;
        x = m.Bent(at.Taps.T);
      }
    } else {
      const dsp::TLowPassAtRate* at = RateRatio == 1.0 ? nullptr : &SmoothLowPassAtRate(Settings.SmoothCutoff, 0.0f, false);
      g = at != nullptr ? at->C : Settings.SmoothCutoff;
      m.S1 = m.S1 + (x - m.S1) * g;
      m.S2 = m.S2 + (m.S1 - m.S2) * g;
      LPFFeedback = 0.0f;
      m.S2 = m.S2 + (m.S1 - m.S2) * g;
      x = at == nullptr ? m.S2 : m.Bent(at->Taps.T);
    }
  }
  // Two resonant poles and one more.
  TLowPassMemory& b = LowPass;
  float y;
  const bool invert = Settings.InvertCutoff != 0.0f;
  if (RateRatio == 1.0) {
    const float feedback = q + q / (1.0f - f);
    LPFFeedback = feedback;
    b.B0 = b.B0 + f * ((x - b.B0) + (b.B0 - b.B1) * feedback);
    b.B1 = b.B1 + (b.B0 - b.B1) * f;
    b.B2 = b.B2 + (b.B1 - b.B2) * f;
    y = b.B2;
  } else {
    const dsp::TLowPassAtRate& at = LowPassAtRate(clamped, q);
    LPFFeedback = at.Feedback;
    b.B0 = b.B0 + at.C * ((x - b.B0) + (b.B0 - b.B1) * at.Feedback);
    b.B1 = b.B1 + (b.B0 - b.B1) * at.C;
    b.B2 = b.B2 + (b.B1 - b.B2) * at.Last;
    y = b.Bent(at.Taps.T);
    if (invert) {
      x = b.Inverted(x, y, at.Eta, at.DelayFiltered);
      return;
    }
  }
  x = invert ? x - y : y;
}

}  // namespace vornkv
