// The sine oscillator: phasor output, tuning, split, level 0 and the cycle ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "EngineFixtures.h"
#include "SineOscilator.h"

namespace vornkv::test {
namespace {

// Casts the started oscillator to the sine class so a test can read its phasor and cycle-ramp
// fields; it holds only when the settings were built with kTypeSine.
TSineOscilator& Sine(TStartedOscilator& started) { return static_cast<TSineOscilator&>(*started.Oscilator); }

TEST(SineOscilator, FirstSamplesAreTheSineOfTheNote) {
  TStartedOscilator started(SettingsOf(kTypeSine), 69, 440.0f);
  // w is the phase advance per sample in radians, 2π × 440 / 44100 ≈ 0.0627, so sample k is
  // sin(k·w) and the first call to Next gives sin(w), not sin(0).
  const double w = 2.0 * std::numbers::pi * 440.0 / 44100.0;
  for (int k = 1; k <= 2000; ++k) {
    started.Next();
    // ASSERT rather than EXPECT stops at the first sample that strays, so one drift does not flood
    // the output with 2000 failures.
    ASSERT_NEAR(Sine(started).Main.X, std::sin(k * w), 2e-5) << "sample " << k;
  }
}

TEST(SineOscilator, OutputIsTheSineTimesEnvelopeAndLevel) {
  TStartedOscilator started(SettingsOf(kTypeSine), 69, 440.0f, 100.0f / 128);
  const double w = 2.0 * std::numbers::pi * 440.0 / 44100.0;
  for (int k = 1; k <= 200; ++k) {
    const float out = started.Next();
    const TOscilator& o = *started.Oscilator;
    // The returned sample must equal the envelope amplitude times the phasor's sine times the
    // effective level, each widened to double before the product.
    EXPECT_NEAR(out, Wide(o.Amplitude) * (std::sin(k * w) * Wide(o.EffectiveLevel)), 2e-5);
  }
  EXPECT_NEAR(started.Oscilator->EffectiveLevel, 0.9 * 0.902, 1e-6);  // velocity sense 6
}

TEST(SineOscilator, IntervalTunesBySemitonesOrMultiples) {
  struct TCase {
    float Interval;
    double Ratio;
  };
  // 1.0594631 is the rounded semitone ratio, so this octave is close to but not exactly 2, and the
  // cases at ±12 expect exactly this power.
  const double octave = std::pow(1.0594631, 12);
  // The table shows two regimes: intervals up to 25 are semitones, while from 26 on the ratio is
  // the interval minus 25 as a multiple (27 gives 2, 38 gives 13), or its reciprocal when negative
  // (−27 gives 1/2, −50 gives 1/25).
  const TCase cases[] = {{0, 1.0},     {12, octave},  {-12, 1 / octave}, {26, 1.0},  {-26, 1.0},
                         {27, 2.0},    {-27, 0.5},    {38, 13.0},        {-50, 1.0 / 25}, {25, std::pow(1.0594631, 25)}};
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.Interval = c.Interval;
    TStartedOscilator started(s, 60, 261.6255f);
    // The check is relative: CurrentFrequency divided by the note's frequency must match the ratio
    // within a millionth.
    EXPECT_NEAR(Wide(started.Oscilator->CurrentFrequency) / 261.6255, c.Ratio, 1e-6) << c.Interval;
  }
}

TEST(SineOscilator, DetuneAndGlobalDetuneAreHundredthsOfASemitone) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.Detune = 50.0f;
  TStartedOscilator started(s, 69, 440.0f);
  // A detune of 50 is half a semitone: 440 × 1.0594631^0.5 ≈ 452.9 Hz.
  EXPECT_NEAR(started.Oscilator->CurrentFrequency, 440.0 * std::pow(1.0594631, 0.5), 1e-3);
  TFakeVoiceContext context;
  context.Settings[0] = SettingsOf(kTypeSine);
  // The voice-wide detune of −100 lowers every block by a whole semitone, while BaseFrequency
  // keeps the note's own 440 Hz.
  context.Detune = -100.0f;
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 69;
  voice.NoteOn(440.0f, 0.5f);
  EXPECT_NEAR(voice.Oscilator(0).CurrentFrequency, 440.0 / 1.0594631, 1e-3);
  EXPECT_FLOAT_EQ(voice.Oscilator(0).BaseFrequency, 440.0f);
}

// The frequency's powers are remembered by argument: each value must be the power of the
// argument it is asked for, bit for bit, however the arguments come and return.
TEST(SineOscilator, RememberedPowersAreThoseOfTheirArguments) {
  dsp::TSemitonePowerCache cache;
  // 0.5 comes back four times between other arguments, so a stale or overwritten entry would show;
  // both signs of zero, NaN and a tiny value are included.
  const long double arguments[] = {0.5L, 0.5L, -3.0L, 12.0L, 0.5L, 0.0L, -0.0L, std::nanl(""), 0.5L, 1e-30L};
  for (const long double a : arguments) {
    const long double expected = dsp::SemitonePower(a);
    const long double got = cache.Of(a);
    // NaN never equals itself, so a NaN power is checked with isnan instead of EXPECT_EQ.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, expected) << static_cast<double>(a);
    }
  }
}

TEST(SineOscilator, SplitSoundsOnlyOnItsSideOfTheKey) {
  struct TCase {
    float Split;
    int Note;
    bool Sounds;
  };
  // Read from the cases, a positive split sounds only above its key (60 silent at 60, sounding at
  // 61), a negative one sounds only at or below its magnitude, and a split of 0 sounds at key 0.
  const TCase cases[] = {{60, 60, false}, {60, 61, true},  {-60, 60, true}, {-60, 61, false},
                         {0, 0, true},    {1, 1, false},   {1, 2, true},    {-127, 127, true}};
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.Split = c.Split;
    TStartedOscilator started(s, c.Note, 440.0f);
    // A block silenced for the note is marked by a CurrentFrequency of exactly 0, and it must also
    // render no nonzero sample in 500.
    EXPECT_EQ(started.Oscilator->CurrentFrequency != 0.0f, c.Sounds) << c.Split << " at " << c.Note;
    float peak = 0.0f;
    for (float x : started.Render(500)) peak = std::max(peak, std::fabs(x));
    EXPECT_EQ(peak > 0.0f, c.Sounds) << c.Split << " at " << c.Note;
  }
}

TEST(SineOscilator, LevelZeroLeavesItSilent) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.Level = 0.0f;
  TStartedOscilator started(s, 69, 440.0f);
  // Level 0 silences the block by the same mark a split uses, a CurrentFrequency of 0.
  EXPECT_EQ(started.Oscilator->CurrentFrequency, 0.0f);
  for (float x : started.Render(100)) EXPECT_EQ(x, 0.0f);
}

TEST(SineOscilator, CycleRampRestartsAtEachUpwardZeroCrossing) {
  TStartedOscilator started(SettingsOf(kTypeSine), 45, 110.0f);
  TSineOscilator& sine = Sine(started);
  // The ramp falls by 2 over each cycle, from 1 toward −1: 2 × 110 / 44100 ≈ 0.00499 per sample.
  const double step = 2.0 * 110.0 / 44100.0;
  EXPECT_DOUBLE_EQ(sine.CycleRampStep, step);
  started.Next();
  EXPECT_TRUE(sine.ZeroCrossing);  // the first sample starts a cycle
  EXPECT_NEAR(sine.CycleRamp, 1.0 - step, 1e-12);
  // The first sample's crossing is counted here, so the loop covers the remaining 44099 samples of
  // one second.
  int crossings = 1;
  double lowest = 1.0;
  for (int i = 1; i < 44100; ++i) {
    started.Next();
    if (sine.ZeroCrossing) {
      ++crossings;
      EXPECT_NEAR(sine.CycleRamp, 1.0 - step, 1e-12);
    }
    lowest = std::min(lowest, sine.CycleRamp);
  }
  // At 110 Hz one second holds about 110 upward crossings; the tolerance of one allows for the
  // cycle the second cuts off.
  EXPECT_NEAR(crossings, 110, 1);
  // CycleCounter must count the same crossings, including the first.
  EXPECT_EQ(sine.CycleCounter, static_cast<std::uint32_t>(crossings));
  EXPECT_NEAR(lowest, -1.0, 2 * step);  // the ramp falls to about −1 in one cycle
}

// The delay counts samples of audio, not the clock: a rendering faster than real time
// waits as long as playing live.
TEST(SineOscilator, DelayWaitsInAudioTimeThenStartsWithTheAttack) {
  struct TCase {
    float Rate;
    int Silent;  // 100 ms of samples
  };
  // Silent is 100 ms of samples at each rate: 4410 at 44.1 kHz and 4800 at 48 kHz.
  for (const TCase c : {TCase{44100.0f, 4410}, TCase{48000.0f, 4800}}) {
    TFakeVoiceContext context;
    context.Rate = c.Rate;
    context.Settings[0] = SettingsOf(kTypeSine);
    context.Settings[0].Delay = 10.0f;  // 100 ms
    // The second, undelayed block keeps the first block's delay in force; a voice whose every
    // active block is delayed clears the delays.
    context.Settings[1] = SettingsOf(kTypeSine);
    TVornKvVoice voice;
    voice.Create(context);
    voice.NoteNumber = 69;
    voice.NoteOn(440.0f, 0.5f);
    context.Tick += 100000;  // the clock plays no part
    // Every one of the Silent samples must be exactly 0; the next one sounds, and the envelope
    // must then be in its attack step.
    for (int i = 0; i < c.Silent; ++i) ASSERT_EQ(voice.Oscilator(0).Process(), 0.0f) << c.Rate << " sample " << i;
    EXPECT_NE(voice.Oscilator(0).Process(), 0.0f) << c.Rate;
    EXPECT_EQ(voice.Oscilator(0).AmplitudeStep, kStepAttack);
  }
}

TEST(SineOscilator, RandomStartDelaysWithinTheFirstCycle) {
  TFakeVoiceContext context;
  context.Settings[0] = SettingsOf(kTypeSine);
  context.Settings[0].Delay = 100.0f;  // converted 10000
  context.Settings[1] = SettingsOf(kTypeSine);
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 69;
  // At 441 Hz a cycle is exactly 100 samples at 44.1 kHz, so a countdown in samples equals its
  // percentage of the cycle.
  voice.NoteOn(441.0f, 0.5f);
  const int countdown = voice.Oscilator(0).RandomStartCountdown;
  EXPECT_GE(countdown, 1);
  EXPECT_LE(countdown, 99);  // 1..99 % of a 100-sample cycle
  // The block stays exactly silent for its countdown and sounds on the very next sample.
  for (int i = 0; i < countdown; ++i) EXPECT_EQ(voice.Oscilator(0).Process(), 0.0f);
  EXPECT_NE(voice.Oscilator(0).Process(), 0.0f);
}

}  // namespace
}  // namespace vornkv::test
