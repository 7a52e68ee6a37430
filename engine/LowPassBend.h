// The low-pass stages y += c·(x − y) were voiced at 44.1 kHz, where each stage's response
// bends toward that rate's Nyquist frequency: above its corner it falls as
// c / (2·sin(πf/44100)), not as c·44100 / (2πf). A coefficient mapped to another rate keeps
// the corner in hertz but not that bend, so at higher rates the treble comes out darker (about
// 1 dB per stage at 12 kHz) and at lower rates brighter. A zero after each mapped stage,
// (1 − a·z⁻¹) / (1 − a), puts the bend back: a is chosen so that the stage's gain at one
// match frequency near the top of the checked band is the 44.1 kHz stage's gain, which holds
// the whole band below it to a few tenths of a decibel for every coefficient.
#pragma once

#include <cmath>
#include <numbers>

namespace vornkv::dsp {

// The match frequency, as cosines of its angle per sample at 44.1 kHz and at the rate.
struct TBendMatch {
  double CosReference = 1.0;
  double CosRate = 1.0;
};

// The band that must sound as at 44.1 kHz ends at min(16 kHz, 0.7 × Nyquist); matching at
// nine tenths of it keeps the error lowest over the band.
inline TBendMatch BendMatchAt(double rate, double referenceRate) noexcept {
  const double hz = 0.9 * std::fmin(16000.0, 0.35 * rate);
  return {std::cos(2.0 * std::numbers::pi * hz / referenceRate), std::cos(2.0 * std::numbers::pi * hz / rate)};
}

// The zero a for a stage whose coefficient is c at 44.1 kHz and mapped is c at the rate
// (both in (0, 1)). Positive a lifts the treble (higher rates), negative a lowers it.
inline double StageBendZero(double c, double mapped, const TBendMatch& m) noexcept {
  const double p = 1.0 - c;
  const double pm = 1.0 - mapped;
  // Squared gains at the match frequency: the 44.1 kHz stage, then the mapped one's inverse.
  const double target = c * c / (1.0 - 2.0 * p * m.CosReference + p * p);
  const double k = target * (1.0 - 2.0 * pm * m.CosRate + pm * pm) / (mapped * mapped);
  // The zero's squared gain there, relative to DC, is 1 + b·(1 − u) / u² with u = 1 − a and
  // b = 2·(1 − cos); setting it to k gives (k − 1)·u² + b·u − b = 0.
  const double b = 2.0 * (1.0 - m.CosRate);
  const double d = b * b + 4.0 * (k - 1.0) * b;
  const double u = d > 0.0 ? 2.0 * b / (b + std::sqrt(d)) : 2.0;
  const double a = 1.0 - u;
  return a < -0.9 ? -0.9 : (a > 0.95 ? 0.95 : a);
}

// The taps of three zeros (1 − aᵢ·z⁻¹) / (1 − aᵢ), first tap first; a zero of 0 is none.
struct TBendTaps {
  float T[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};
inline TBendTaps BendTaps(double a1, double a2, double a3) noexcept {
  const double g = 1.0 / ((1.0 - a1) * (1.0 - a2) * (1.0 - a3));
  TBendTaps t;
  t.T[0] = static_cast<float>(g);
  t.T[1] = static_cast<float>(-(a1 + a2 + a3) * g);
  t.T[2] = static_cast<float>((a1 * a2 + a1 * a3 + a2 * a3) * g);
  t.T[3] = static_cast<float>(-a1 * a2 * a3 * g);
  return t;
}

}  // namespace vornkv::dsp
