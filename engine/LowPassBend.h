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

#include "RateScaling.h"

namespace vornkv::dsp {

// The match frequency, as cosines of its angle per sample at 44.1 kHz and at the rate.
struct TBendMatch {
  double CosReference = 1.0;
  double CosRate = 1.0;
  double SinReference = 0.0;
  double SinRate = 0.0;
  // Of twice the angle, for a pair of poles.
  double Cos2Reference = 1.0;
  double Cos2Rate = 1.0;
  double Sin2Reference = 0.0;
  double Sin2Rate = 0.0;
};

// The band that must sound as at 44.1 kHz ends at min(16 kHz, 0.7 × Nyquist); matching at
// nine tenths of it keeps the error lowest over the band.
inline TBendMatch BendMatchAt(double rate, double referenceRate) noexcept {
  const double hz = 0.9 * std::fmin(16000.0, 0.35 * rate);
  const double reference = 2.0 * std::numbers::pi * hz / referenceRate;
  const double atRate = 2.0 * std::numbers::pi * hz / rate;
  return {std::cos(reference),       std::cos(atRate),       std::sin(reference),       std::sin(atRate),
          std::cos(2.0 * reference), std::cos(2.0 * atRate), std::sin(2.0 * reference), std::sin(2.0 * atRate)};
}

// The zero a whose squared gain at the match frequency, relative to DC, is k: that gain is
// 1 + b·(1 − u) / u² with u = 1 − a and b = 2·(1 − cos), so (k − 1)·u² + b·u − b = 0.
// Positive a lifts the treble (higher rates), negative a lowers it.
inline double ZeroForGain(double k, const TBendMatch& m) noexcept {
  const double b = 2.0 * (1.0 - m.CosRate);
  const double d = b * b + 4.0 * (k - 1.0) * b;
  const double u = d > 0.0 ? 2.0 * b / (b + std::sqrt(d)) : 2.0;
  const double a = 1.0 - u;
  return a < -0.9 ? -0.9 : (a > 0.95 ? 0.95 : a);
}

// The zero a for a stage whose coefficient is c at 44.1 kHz and mapped is c at the rate
// (both in (0, 1)).
inline double StageBendZero(double c, double mapped, const TBendMatch& m) noexcept {
  const double p = 1.0 - c;
  const double pm = 1.0 - mapped;
  // Squared gains at the match frequency: the 44.1 kHz stage, then the mapped one's inverse.
  const double target = c * c / (1.0 - 2.0 * p * m.CosReference + p * p);
  const double k = target * (1.0 - 2.0 * pm * m.CosRate + pm * pm) / (mapped * mapped);
  return ZeroForGain(k, m);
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

// The resonant pair. The first two stages with their feedback,
//   b0 += c·((x − b0) + (b0 − b1)·feedback),   b1 += (b0 − b1)·c,
// take b1 to x through c² / (1 − a1·z⁻¹ + a2·z⁻²), with u = c·feedback, p = 1 − c,
// a1 = p·(2 + u) and a2 = p·(p + u): two poles, complex once the feedback rises. Mapping c
// alone keeps neither their frequency nor their width, and the resonant peak moves in pitch
// and height with the rate. So off 44.1 kHz each pole is moved to the rate where it keeps
// its place in hertz and its decay in seconds (z → z^r, r = 44100 / rate), and the stages'
// coefficient and feedback are solved back from the moved pair; the third stage keeps its
// own mapped coefficient. The gain at DC stays 1 (it is c² / (1 − a1 + a2) = 1 in this form).
struct TResonantPair {
  double A1 = 0.0;
  double A2 = 0.0;
};

inline TResonantPair ResonantPairOf(double c, double feedback) noexcept {
  const double p = 1.0 - c;
  const double u = c * feedback;
  return {p * (2.0 + u), p * (p + u)};
}

inline TResonantPair ResonantPairAtRate(const TResonantPair& pair, double ratio) noexcept {
  const double d = pair.A1 * pair.A1 - 4.0 * pair.A2;
  if (d < 0.0) {
    // z = ρ·e^{±jθ} → ρ^r·e^{±jrθ}; a pole turned past Nyquist stays at its edge.
    const double radius = std::sqrt(pair.A2);
    const double angle = std::fmin(std::acos(std::fmin(1.0, pair.A1 / (2.0 * radius))) * ratio, std::numbers::pi);
    const double moved = std::pow(pair.A2, 0.5 * ratio);
    return {2.0 * moved * std::cos(angle), moved * moved};
  }
  // Two real poles, both positive here (their sum and product are).
  const double s = std::sqrt(d);
  const double z1 = std::pow(0.5 * (pair.A1 + s), ratio);
  const double z2 = std::pow(std::fmax(0.0, 0.5 * (pair.A1 - s)), ratio);
  return {z1 + z2, z1 * z2};
}

// The coefficient and feedback of the first two stages that make the pair: p solves
// p² − 2p + (a1 − a2) = 0, taken on the branch the stages have at 44.1 kHz (p = 1 − c, so
// c = √(1 − a1 + a2)), and kept at least as far from 0 as the stages' own limit (0.998), where
// the feedback a1 / p − 2 would grow past what floats carry.
struct TResonantStages {
  double C = 0.0;
  double Feedback = 0.0;
};

inline TResonantStages ResonantStagesFor(const TResonantPair& pair) noexcept {
  const double c = std::sqrt(std::fmax(1.0 - pair.A1 + pair.A2, 1e-12));
  double p = 1.0 - c;
  if (std::fabs(p) < 0.002) p = p < 0.0 ? -0.002 : 0.002;
  const double used = 1.0 - p;
  return {used, (pair.A1 / p - 2.0) / used};
}

// Squared gains at the match frequency: of one stage c / (1 − p·z⁻¹) and of the pair's
// c² / (1 − a1·z⁻¹ + a2·z⁻²), at the angle whose cosine and sine are given.
inline double StageSquaredGain(double c, double cosine) noexcept {
  const double p = 1.0 - c;
  return c * c / (1.0 - 2.0 * p * cosine + p * p);
}

inline double PairSquaredGain(const TResonantPair& pair, double cosine, double sine, double cosine2,
                              double sine2) noexcept {
  const double re = 1.0 - pair.A1 * cosine + pair.A2 * cosine2;
  const double im = pair.A1 * sine - pair.A2 * sine2;
  const double dc = 1.0 - pair.A1 + pair.A2;
  return dc * dc / (re * re + im * im);
}

// A low-pass at the running rate: the first two stages' coefficient and feedback, the third
// stage's coefficient (unused for a pair alone), the zeros after it, and for the inverted
// form (x − y) the all-pass that evens out the two paths' delays.
struct TLowPassAtRate {
  float C = 0.0f;
  float Feedback = 0.0f;
  float Last = 0.0f;
  TBendTaps Taps;
  // The inverted low-pass subtracts the filtered signal from the dry one, so below its corner
  // what is left is set by the filter's delay: x − y ≈ jω·τ·x. The stages at another rate
  // delay by another time (each digital stage delays half a sample less than its corner's
  // time constant, and the zeros add their own), so a first-order all-pass (η + z⁻¹) /
  // (1 + η·z⁻¹) delays the dry path (or the filtered one) by the difference.
  float Eta = 1.0f;             // 1: no delay
  bool DelayFiltered = false;   // the filtered path lags less than at 44.1 kHz
};

// Delays at DC, in samples: of one stage c / (1 − p·z⁻¹), of the pair, of a zero.
inline double StageDelay(double c) noexcept { return (1.0 - c) / c; }
inline double PairDelay(const TResonantPair& pair) noexcept {
  return (pair.A1 - 2.0 * pair.A2) / (1.0 - pair.A1 + pair.A2);
}
inline double ZeroDelay(double a) noexcept { return -a / (1.0 - a); }

// The all-pass for a delay difference of `lag` samples at the rate (the filtered path's delay
// at the rate minus its 44.1 kHz delay carried to the rate).
inline void SetInvertedDelay(TLowPassAtRate& out, double lag) noexcept {
  const double d = std::fabs(lag);
  out.Eta = static_cast<float>((1.0 - d) / (1.0 + d));
  out.DelayFiltered = lag < 0.0;
}

// For the coefficient c (in (0, 1)) and the feedback the stages have at 44.1 kHz;
// `thirdPole` adds the main low-pass's third stage. The zeros, equal, give the whole filter
// its 44.1 kHz gain at the match frequency.
inline TLowPassAtRate ResonantLowPassAtRate(double c, double feedback, double ratio, const TBendMatch& m,
                                            bool thirdPole) noexcept {
  const TResonantPair reference = ResonantPairOf(c, feedback);
  const TResonantStages stages = ResonantStagesFor(ResonantPairAtRate(reference, ratio));
  // The pair the stages make (the same as the moved one unless kept off p = 0).
  const TResonantPair pair = ResonantPairOf(stages.C, stages.Feedback);
  double last = OnePoleAtRate(c, ratio);
  if (last >= 1.0) last = 0.998;
  double target = PairSquaredGain(reference, m.CosReference, m.SinReference, m.Cos2Reference, m.Sin2Reference);
  double made = PairSquaredGain(pair, m.CosRate, m.SinRate, m.Cos2Rate, m.Sin2Rate);
  if (thirdPole) {
    target *= StageSquaredGain(c, m.CosReference);
    made *= StageSquaredGain(last, m.CosRate);
  }
  TLowPassAtRate out;
  out.C = static_cast<float>(stages.C);
  out.Feedback = static_cast<float>(stages.Feedback);
  out.Last = static_cast<float>(last);
  double a = 0.0;
  const int zeros = thirdPole ? 3 : 2;
  if (made > 0.0 && target > 0.0) {
    a = ZeroForGain(thirdPole ? std::cbrt(target / made) : std::sqrt(target / made), m);
    out.Taps = BendTaps(a, a, thirdPole ? a : 0.0);
  }
  if (thirdPole) {
    const double atRate = PairDelay(pair) + StageDelay(last) + zeros * ZeroDelay(a);
    SetInvertedDelay(out, atRate - (PairDelay(reference) + StageDelay(c)) / ratio);
  }
  return out;
}

}  // namespace vornkv::dsp
