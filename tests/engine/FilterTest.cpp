// Filter stages through the oscillator: the low-pass filters against a reference written
// from their equations, the LPF envelope, key tracking, the HPF and its envelope, drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ModulationFixtures.h"

namespace vornkv::test {
namespace {

// The low-pass chain as its equations state it, fed the unfiltered signal.
struct TReferenceLowPass {
  float Resonance = 0.0f;
  float SmoothHigh = 0.0f;  // SmoothCutoffHigh
  float Smooth = 0.0f;      // SmoothCutoff
  bool Invert = false;
  float B0 = 0, B1 = 0, B2 = 0, S1 = 0, S2 = 0;

  float Next(float x, float cutoff) {
    const float f = cutoff >= 1.0f ? 0.998f : cutoff;
    const float q = Resonance;
    if (SmoothHigh != 0.0f || Smooth >= 0.01f) {
      float g = Smooth;
      if (SmoothHigh != 0.0f) {
        g = std::min(SmoothHigh * 0.005f + f, 0.998f);
        S1 = S1 + g * ((x - S1) + (S1 - S2) * (q + q / (1.0f - g)));
      } else {
        S1 = S1 + (x - S1) * g;
        S2 = S2 + (S1 - S2) * g;
      }
      S2 = S2 + (S1 - S2) * g;
      x = S2;
    }
    B0 = B0 + f * ((x - B0) + (B0 - B1) * (q + q / (1.0f - f)));
    B1 = B1 + (B0 - B1) * f;
    B2 = B2 + (B1 - B2) * f;
    return Invert ? x - B2 : B2;
  }
};

TEST(LowPass, MatchesItsEquationsSampleBySample) {
  struct TCase {
    const char* Name;
    float Cutoff;
    float Resonance;
    float InvertCutoff;
    float SmoothCutoff;
    float SmoothCutoffHigh;
  };
  const TCase cases[] = {
      {"plain", 0.3f, 0.0f, 0, 0, 0},
      {"resonant", 0.3f, 0.6f, 0, 0, 0},
      {"inverted 50: input minus its low-pass", 0.5f, 0.0f, 1, 0, 0},
      {"smooth 150: resonant, 0.25 above", 0.4f, 0.5f, 0, 0, 50},
      {"smooth 30: fixed", 0.4f, 0.5f, 0, 0.3f, 0},
      {"cutoff 90 attack 0: clamped to 0.998", 0.9f, 0.2f, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSaw1);
    s.Cutoff = c.Cutoff;
    s.Resonance = c.Resonance;
    s.InvertCutoff = c.InvertCutoff;
    s.SmoothCutoff = c.SmoothCutoff;
    s.SmoothCutoffHigh = c.SmoothCutoffHigh;
    s.LPFAttack = 0.0f;
    TModulated filtered(s, 57, 220.0f);
    TModulated bare(SettingsOf(kTypeSaw1), 57, 220.0f);
    TReferenceLowPass reference{c.Resonance, c.SmoothCutoffHigh, c.SmoothCutoff, c.InvertCutoff != 0.0f};
    TSineOscilator& o = filtered.Oscilator();
    for (int k = 0; k < 3000; ++k) {
      const float cutoff = o.CutoffValue;  // the envelope's value from the previous sample
      const double level = o.EffectiveLevel;
      const double y = filtered.Next();
      const double x = bare.Next();
      const double in = x / (Wide(bare.Oscilator().Amplitude) * level);
      double expected = level * Wide(reference.Next(static_cast<float>(in), cutoff));
      if (expected > 1.0) expected = 0.998;
      if (expected < -1.0) expected = -0.998;
      expected = Wide(o.Amplitude) * expected * level;
      ASSERT_NEAR(y, expected, 2e-4) << c.Name << " sample " << k;
    }
  }
}

TEST(LowPass, CutoffZeroLeavesTheOscillatorUnfilteredWithItsLevelOnce) {
  TOscilatorSettings s = SettingsOf(kTypeSaw1);
  s.Resonance = 0.9f;
  s.InvertCutoff = 1.0f;
  s.SmoothCutoff = 0.5f;
  TModulated filtered(s, 57, 220.0f);
  TModulated bare(SettingsOf(kTypeSaw1), 57, 220.0f);
  for (int k = 0; k < 2000; ++k) ASSERT_EQ(filtered.Next(), bare.Next());
}

TEST(LPFEnvelope, Cutoff90WithAttack0OvershootsThenSettlesAtThePeak) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.Cutoff = 0.9f;
  s.LPFAttack = 0.0f;  // coefficient 1, used as 0.99999
  s.LPFDecay = 1.0f;   // coefficient 1e-8: the decay barely moves
  s.LPFBreakPoint = 0.5f;
  TModulated played(s, 69, 440.0f);
  TSineOscilator& o = played.Oscilator();
  EXPECT_FLOAT_EQ(o.CutoffValue, 0.4f);
  const float expected[] = {0.4f + 0.99999f, 0.4f + 2 * 0.99999f, 0.9f};
  for (float v : expected) {
    played.Next();
    EXPECT_NEAR(o.CutoffValue, v, 1e-5);
  }
  EXPECT_EQ(o.LPFStep, 2);
}

TEST(LPFEnvelope, KeyTrackingAroundTheCentreKey) {
  struct TCase {
    float KeyTrack;  // stored: the parameter minus 4
    float CentreKey;
    int Note;
    float Cutoff;
    double Peak;
  };
  const double octave = std::pow(1.0594631, 12);
  const TCase cases[] = {
      {3, 0, 105, 0.3f, 0.3 * octave},         // centre key 0 becomes 93: an octave up
      {3, 0, 93, 0.3f, 0.3},
      {3, 0, 81, 0.3f, 0.3 / octave},
      {3, 0, 105, 0.6f, 0.998},                // limited
      {-3, 0, 72, 0.3f, 0.3 / octave},         // centre 60, inverse
      {-3, 0, 48, 0.3f, 0.3 * octave},
      {2, 60, 72, 0.3f, 0.3 * std::pow(octave, 0.25)},
      {1, 60, 72, 0.3f, 0.3 * std::pow(octave, 0.125)},
      {-4, 60, 72, 0.3f, 0.3},                 // off
      {0, 60, 72, 0.3f, 0.3},
  };
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.LPFKeyTrack = c.KeyTrack;
    s.LPFCenterKey = c.CentreKey;
    s.Cutoff = c.Cutoff;
    TModulated played(s, c.Note, 440.0f);
    EXPECT_NEAR(played.Oscilator().PeakCutoff, c.Peak, 1e-5) << c.KeyTrack << " at " << c.Note;
  }
}

// A note whose LPF release ends before its amplitude release ends with the LPF release.
TEST(LPFEnvelope, EndOfItsReleaseEndsTheNote) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.Release = 1.0f;      // a very slow amplitude release
  s.Cutoff = 0.5f;
  s.LPFRelease = 0.05f;  // release number 5: a fast fall
  TModulated played(s, 69, 440.0f);
  TModulated unfiltered([] {
    TOscilatorSettings bare = SettingsOf(kTypeSine);
    bare.Release = 1.0f;
    return bare;
  }(), 69, 440.0f);
  played.Render(20000);
  unfiltered.Render(20000);
  played.Voice.Release();
  unfiltered.Voice.Release();
  played.Render(100);
  unfiltered.Render(100);
  EXPECT_EQ(played.Oscilator().Amplitude, 0.0f);
  EXPECT_GT(unfiltered.Oscilator().Amplitude, 0.5f);
  for (float x : played.Render(100)) EXPECT_EQ(x, 0.0f);
}

TEST(HPFEnvelope, Attack4SkipsTheDecayUnlessTheThresholdIsPassed) {
  struct TCase {
    float HPF;
    float Sustain;
    float Cutoff;  // sets the attack threshold: 99 without a cutoff, (peak − 0.1665) × 100
    int Step;      // after the first sample
  };
  const TCase cases[] = {
      {50, 30, 0.0f, 2},   // at or above the sustain: decay skipped
      {50, 60, 0.0f, 0},   // below the sustain: attack goes on
      {50, 30, 0.6f, 1},   // threshold 43.35 passed: the decay runs after all
  };
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.HPF = c.HPF;
    s.HPFAttack = 4.0f;
    s.HPFSustain = c.Sustain;
    s.Cutoff = c.Cutoff;
    TModulated played(s, 69, 440.0f);
    played.Next();
    EXPECT_EQ(played.Oscilator().HPFStep, c.Step) << c.HPF << " " << c.Sustain << " " << c.Cutoff;
  }
}

TEST(HighPass, Full100IsAScaledFirstDifference) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.HPF = 100.0f;
  s.HPFSustain = 100.0f;
  TModulated filtered(s, 81, 880.0f);
  TModulated bare(SettingsOf(kTypeSine), 81, 880.0f);
  double previous = 0.0;
  for (int k = 0; k < 2000; ++k) {
    const TSineOscilator& o = filtered.Oscilator();
    const double y = filtered.Next();
    const double x = Wide(bare.Next()) / (Wide(bare.Oscilator().Amplitude) * Wide(o.EffectiveLevel));
    ASSERT_EQ(o.HPFValue, 100.0);
    ASSERT_NEAR(y, Wide(o.Amplitude) * ((x - previous) / 1.5 * Wide(o.EffectiveLevel)), 1e-5) << k;
    previous = x;
  }
}

TEST(Drive, Full100OnAFullScaleSineStaysBelowOne) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.Drive = 100.0f;
  s.Level = 1.0f;
  s.VelocitySense = 0.0f;
  s.Attack = 0.0f;
  TModulated played(s, 69, 440.0f, 0.0f);
  float peak = 0.0f;
  for (float x : played.Render(4000)) peak = std::max(peak, std::fabs(x));
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(peak, 0.7f);
  EXPECT_NEAR(dsp::SoftSaturation(12.5), 0.98, 0.02);
}

}  // namespace
}  // namespace vornkv::test
