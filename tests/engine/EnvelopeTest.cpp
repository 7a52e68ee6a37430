// The amplitude envelope step by step, the settings conversions, velocity bounds and sense.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "EngineFixtures.h"
#include "Oscilator.h"

namespace vornkv::test {
namespace {

// A bare oscillator with converted settings at note 60, driven sample by sample.
struct TEnvelope {
  TFakeVoiceContext Context;
  TOscilator Oscilator;
  explicit TEnvelope(const TOscilatorSettings& s, double velocity = 100.0 / 128.0) {
    Oscilator.Context = &Context;
    Oscilator.LoadSettings(s);
    Oscilator.NoteNumber = 60.0f;
    Oscilator.ConvertEnvelopeTimes();
    Oscilator.SetVelocity(velocity);
  }
  float Step() { return Oscilator.ProcessADSR(); }
  int StepUntil(std::uint8_t step, int limit = 1000000) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (Oscilator.AmplitudeStep == step) return i;
    }
    return -1;
  }
};

TOscilatorSettings Plain() {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.AttackSense = s.DecaySense = s.SustainAttackSense = 0.0f;
  return s;
}

TEST(AmplitudeEnvelope, AttackZeroReachesOneThenDecayBeginsNextSample) {
  TOscilatorSettings s = Plain();
  s.Attack = 0.0f;
  TEnvelope e(s);
  EXPECT_FLOAT_EQ(e.Step(), 1.0f);
  EXPECT_EQ(e.Oscilator.AmplitudeStep, kStepAttack2);
  EXPECT_FLOAT_EQ(e.Step(), 0.998f);
  EXPECT_EQ(e.Oscilator.AmplitudeStep, kStepDecay);
}

TEST(AmplitudeEnvelope, WalksAttackDecaySustainAttackSustainAndRelease) {
  TOscilatorSettings s = Plain();
  s.Attack = 0.1f;  // coefficient 10^-0.8 per sample
  s.Decay = 0.2f;
  s.BreakPoint = 0.2f;
  s.SustainAttack = 0.3f;
  s.Sustain = 0.3f;
  s.Release = 0.29f;
  TEnvelope e(s);
  const double attack = std::pow(10.0, -0.8);
  EXPECT_NEAR(e.Step(), attack, 1e-6);  // 0 + (1 − 0) × rate
  ASSERT_GT(e.StepUntil(kStepAttack2), 0);
  EXPECT_GE(e.Oscilator.Amplitude, 0.5f);
  ASSERT_GT(e.StepUntil(kStepDecay), 0);
  EXPECT_GT(e.Oscilator.Amplitude, 0.98f);
  ASSERT_GT(e.StepUntil(kStepSustainAttack), 0);
  EXPECT_LE(e.Oscilator.Amplitude, 0.2f);  // the decay ended at the break point
  EXPECT_GT(e.Oscilator.Amplitude, 0.1f);
  ASSERT_GT(e.StepUntil(kStepSustain), 0);
  EXPECT_FLOAT_EQ(e.Oscilator.Amplitude, 0.3f);  // lands exactly on the sustain level
  for (int i = 0; i < 100; ++i) EXPECT_FLOAT_EQ(e.Step(), 0.3f);
  EXPECT_EQ(e.Oscilator.AmplitudeStep, kStepSustain);
  e.Oscilator.Release();
  const float before = e.Oscilator.Amplitude;
  const float after = e.Step();
  EXPECT_NEAR(after, Wide(before) * (1.0 - std::pow(10.0, -8 * 0.29)), 1e-6);
  for (int i = 0; i < 100000 && e.Oscilator.Amplitude > 0.0f; ++i) e.Step();
  EXPECT_EQ(e.Oscilator.Amplitude, 0.0f);
}

TEST(AmplitudeEnvelope, SustainAttackRisesToASustainAboveTheBreakPoint) {
  TOscilatorSettings s = Plain();
  s.Attack = 0.0f;
  s.Decay = 0.0f;  // falls to 0 at once
  s.BreakPoint = 0.0f;
  s.SustainAttack = 0.2f;
  s.Sustain = 0.7f;
  TEnvelope e(s);
  ASSERT_GT(e.StepUntil(kStepSustainAttack), 0);
  EXPECT_LE(e.Oscilator.Amplitude, 0.001f);
  ASSERT_GT(e.StepUntil(kStepSustain), 0);
  EXPECT_FLOAT_EQ(e.Oscilator.Amplitude, 0.7f);
}

struct TReleaseCase {
  float Release;
  float Sustain;
  std::vector<double> Expected;  // levels of the release samples, from the sustain level
};

class ReleaseShape : public testing::TestWithParam<TReleaseCase> {};

TEST_P(ReleaseShape, FollowsTheReleaseNumber) {
  const TReleaseCase& c = GetParam();
  TOscilatorSettings s = Plain();
  s.Attack = 0.0f;
  s.Decay = 0.0f;
  s.BreakPoint = 0.0f;
  s.SustainAttack = 0.0f;
  s.Sustain = c.Sustain;
  s.Release = c.Release;
  TEnvelope e(s);
  ASSERT_GT(e.StepUntil(kStepSustain), 0);
  ASSERT_FLOAT_EQ(e.Oscilator.Amplitude, c.Sustain);
  e.Oscilator.Release();
  for (double expected : c.Expected) EXPECT_NEAR(e.Step(), expected, 1e-6);
}

const double r8 = std::pow(10.0, -8 * 0.08);
const double r60 = std::pow(10.0, -8 * 0.60);
// The k-th sample of the fade where the envelope cuts, from the level before the cut:
// a raised cosine over 220 samples (5 ms at 44.1 kHz).
double Cut(double from, int k) { return from * (0.5 - 0.5 * std::cos(std::numbers::pi / 220.0 * (219 - k))); }
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseShape,
    testing::Values(
        // Release 8 (a multiple of 4 below 60): the level swells; 0.5 already exceeds 0.08,
        // so it fades out from 0.5 at once.
        TReleaseCase{0.08f, 0.5f, {Cut(0.5, 0), Cut(0.5, 1), Cut(0.5, 2)}},
        // From 0.05 it swells by (1 + r) each sample until it would exceed 0.08, then fades
        // out from the level it had.
        TReleaseCase{0.08f, 0.05f, {0.05 * (1 + r8), 0.05 * (1 + r8) * (1 + r8), Cut(0.05 * (1 + r8) * (1 + r8), 0)}},
        // Release 60: an ordinary exponential fall.
        TReleaseCase{0.60f, 0.5f, {0.5 * (1 - r60), 0.5 * (1 - r60) * (1 - r60)}},
        // Release 0: the fade begins with the note off.
        TReleaseCase{0.0f, 0.5f, {Cut(0.5, 0)}}));

TEST(AmplitudeEnvelope, SustainZeroEndsTheNoteWithoutANoteOff) {
  TOscilatorSettings s = Plain();
  s.Attack = 0.0f;
  s.Sustain = 0.0f;
  s.SustainAttack = 0.1f;
  TEnvelope e(s);
  ASSERT_GT(e.StepUntil(kStepRelease), 0);
  EXPECT_TRUE(e.Oscilator.Released);
  e.Step();
  EXPECT_EQ(e.Oscilator.Amplitude, 0.0f);
}

TEST(AmplitudeEnvelope, LegatoShortcutOnlyForSustainsThatAreMultiplesOfFour) {
  for (const auto& [sustain, shortcut] : {std::pair{0.52f, true}, std::pair{0.5f, false}}) {
    TOscilatorSettings s = Plain();
    s.Sustain = sustain;
    s.Attack = 0.5f;  // slow: the shortcut, not the attack, decides the level
    TEnvelope e(s);
    e.Oscilator.BaseFrequency = 440.0f;
    e.Oscilator.PreviousNoteFrequency = 330.0f;
    const float a = e.Step();
    if (shortcut) {
      EXPECT_NEAR(a, Wide(sustain) + (1 - Wide(sustain)) * 1e-4, 1e-6) << sustain;
      EXPECT_EQ(e.Oscilator.AmplitudeStep, kStepAttack2) << "the attack of the same sample passed 0.5";
    } else {
      EXPECT_NEAR(a, 1e-4, 1e-7) << sustain;
      EXPECT_EQ(e.Oscilator.AmplitudeStep, kStepAttack);
    }
  }
}

TEST(AmplitudeEnvelope, GuardDisablesAndReportsALevelBeyondOne) {
  TOscilatorSettings s = Plain();
  s.Attack = 0.0f;
  s.Decay = 0.0375f;  // coefficient 0.5
  s.DecaySense = 25.0f;  // × velocity × 25: the decay overshoots far below zero
  TEnvelope e(s, 1.0 * 127 / 128);
  e.StepUntil(kStepDecay);
  const float a = e.Step();
  EXPECT_LT(a, -1.0f);
  EXPECT_TRUE(e.Oscilator.Disabled);
  ASSERT_EQ(e.Context.Guards.size(), 1u);
  EXPECT_EQ(e.Context.Guards[0].rfind("ProcessADSR: amplitude ", 0), 0u);
}

TEST(OscilatorSettingsLoad, ConvertsAsNoteStartExpects) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.Attack = 0.2f;
  s.Attack2 = 0.0f;
  s.LPFAttack = 0.3f;
  s.LPFAttack2 = 0.0f;
  s.Sustain = 1.0f;
  s.LPFSustain = 1.5f;
  s.Release = 0.29f;
  s.LPFRelease = 0.08f;
  TOscilator o;
  const std::pair<float, float> delays[] = {{10, 100}, {99, 9801}, {100, 10000}, {101, 10001}, {150, 10050}, {-5, 25}};
  for (const auto& [setting, converted] : delays) {
    s.Delay = setting;
    o.LoadSettings(s);
    EXPECT_FLOAT_EQ(o.Settings.Delay, converted) << setting;
  }
  EXPECT_FLOAT_EQ(o.Settings.Attack2, 0.2f);
  EXPECT_FLOAT_EQ(o.Settings.LPFAttack2, 0.3f);
  EXPECT_FLOAT_EQ(o.Settings.Sustain, 0.9999f);
  EXPECT_FLOAT_EQ(o.Settings.LPFSustain, 0.9999f);
  EXPECT_EQ(o.ReleaseNumber, 29);
  EXPECT_EQ(o.LPFReleaseNumber, 8);
}

TEST(EnvelopeTimes, BecomePerSampleCoefficientsWithKeyTracking) {
  struct TCase {
    float Time, KeyTrack, Note;
    double Expected;
  };
  const TCase cases[] = {{0.0f, 0, 60, 1.0},    {0.25f, 0, 60, 0.01},         {0.5f, 0, 60, 1e-4},
                         {0.5f, 8, 127, 1e-2},  {0.5f, 8, 0, 1e-6},          {0.25f, 8, 63.5f, 0.01}};
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.Attack = c.Time;
    s.ADSRKeyTrack = c.KeyTrack;
    TOscilator o;
    o.LoadSettings(s);
    o.NoteNumber = c.Note;
    o.ConvertEnvelopeTimes();
    EXPECT_NEAR(Wide(o.Settings.Attack) / c.Expected, 1.0, 1e-5) << c.Time << " " << c.KeyTrack << " " << c.Note;
  }
}

TEST(VelocityBounds, SilenceVelocitiesOutsideTheirRange) {
  struct TCase {
    float Bounds;
    int Velocity;
    bool Sounds;
  };
  const TCase cases[] = {{5, 105, true},  {5, 106, false}, {0, 1, true},   {0, 127, true},  {7, 21, false},
                         {7, 22, true},   {7, 63, true},   {7, 64, false}, {20, 105, false}, {20, 106, true},
                         {256, 1, true},  {255, 106, true}};
  for (const TCase& c : cases) {
    TOscilator o;
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.VelocityBounds = c.Bounds;
    o.LoadSettings(s);
    o.CurrentFrequency = 440.0f;
    o.SetVelocity(c.Velocity * 0.0078125);
    EXPECT_EQ(o.CurrentFrequency != 0.0f, c.Sounds) << c.Bounds << " at " << c.Velocity;
    EXPECT_EQ(o.Settings.Level != 0.0f, c.Sounds) << c.Bounds << " at " << c.Velocity;
  }
}

TEST(VelocitySense, ShapesTheLevel) {
  struct TCase {
    float Sense;
    double Velocity;
    double Factor;
  };
  const double v = 0.5;
  const TCase cases[] = {{1, v, 0.1 + 0.9 * v}, {5, v, 0.5 + 0.5 * v}, {6, v, 0.902},        {6, 0.1, 0.902},
                         {7, v, (1 - v) * 0.5}, {11, v, (1 - v) * 0.9}, {7, 127.0 / 128, (1.0 / 128) * 0.5},
                         {0, v, v},             {12, v, v}};
  for (const TCase& c : cases) {
    TOscilator o;
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.Level = 0.8f;
    s.VelocitySense = c.Sense;
    o.LoadSettings(s);
    o.SetVelocity(c.Velocity);
    EXPECT_NEAR(o.EffectiveLevel, 0.8 * c.Factor, 1e-6) << c.Sense << " at " << c.Velocity;
  }
}

TEST(SenseRate, ScalesByVelocityNormallyOrInversely) {
  TOscilator o;
  const double c = 0.01;
  o.Velocity = 127.0 / 128;
  EXPECT_NEAR(o.SenseRate(c, 30.0f), c * 0.1640625, 1e-12);  // a hard key attacks slower
  EXPECT_NEAR(o.SenseRate(c, 10.0f), c * 127.0 / 128 * 10, 1e-12);
  EXPECT_DOUBLE_EQ(o.SenseRate(c, 0.0f), c);
  EXPECT_DOUBLE_EQ(o.SenseRate(c, 60.0f), c);
  o.Velocity = 1.0 / 128;
  EXPECT_NEAR(o.SenseRate(c, 30.0f), c * 20.8359375, 1e-12);
  // In the attack the scaled rate is limited to 1.
  TOscilatorSettings s = Plain();
  s.Attack = 0.0f;
  s.AttackSense = 30.0f;
  TEnvelope e(s, 1.0 / 128);
  EXPECT_FLOAT_EQ(e.Step(), 1.0f);
}

TEST(PitchADSense, ScalesThePitchEnvelopeDepth) {
  for (const auto& [sense, factor] : {std::pair{3.0f, 1 - 0.5 * 7 / 10.0}, std::pair{0.0f, 1.0}, std::pair{20.0f, 1.0}}) {
    TOscilator o;
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.PitchADDepth = 40.0f;
    s.PitchADSense = sense;
    o.LoadSettings(s);
    o.SetVelocity(0.5);
    EXPECT_NEAR(o.PitchADDepthAfterVelocity, 40.0 * factor, 1e-9) << sense;
  }
}

TEST(LPFVelocitySense, MovesThePeakCutoffBelowItsCeiling) {
  struct TCase {
    float Sense, Peak;
    double Expected;
  };
  const double v = 0.5;
  const double normal = (1 - (1 - v) * 9 / 10.0) * 9 / 30;   // sense 1: g 9
  const double inverse = ((1 - v) * 5 / 10.0) * 5 / 30;      // sense 7: g −5, f (1 − v)·5/10
  const TCase cases[] = {{1, 0.3f, 0.3 + normal}, {7, 0.3f, 0.3 + inverse}, {6, 0.3f, 0.3},
                         {1, 0.9f, 0.9},          {1, 0.0f, 0.0}};
  for (const TCase& c : cases) {
    TOscilator o;
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.LPFVelocitySense = c.Sense;
    o.LoadSettings(s);
    o.PeakCutoff = c.Peak;
    o.SetVelocity(v);
    EXPECT_NEAR(o.PeakCutoff, c.Expected, 1e-6) << c.Sense << " " << c.Peak;
  }
}

}  // namespace
}  // namespace vornkv::test
