// The computed waveforms: square gain, the shift steps of square and saw 2, the plain saw,
// the triangle's peak and the absolute sine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngineFixtures.h"
#include "SineOscilator.h"

namespace vornkv::test {
namespace {

// The waveform's own values: the output divided by envelope and level, after the envelope
// has settled.
std::vector<double> Waveform(TStartedOscilator& started, int count) {
  // The first eight samples are dropped, and Amplitude and EffectiveLevel are read after each
  // Next, so every quotient uses the scale that produced that very sample.
  for (int i = 0; i < 8; ++i) started.Next();
  std::vector<double> values;
  for (int i = 0; i < count; ++i) {
    const float out = started.Next();
    const TOscilator& o = *started.Oscilator;
    values.push_back(Wide(out) / (Wide(o.Amplitude) * Wide(o.EffectiveLevel)));
  }
  return values;
}

TEST(SquareOscilator, GainDrivesLowNotesIntoTheLimitsAndLeavesHighNotesASine) {
  TStartedOscilator low(Steady(kTypeSquare), 0, 100.0f);
  // The test expects SquareGain at note 0 to be 1.0594631 raised to 128, about 1625, while the
  // high-note check below uses the factor 1.0594631 alone at note 127; these two cases match a
  // gain of 1.0594631 to the power 128 minus the note.
  EXPECT_NEAR(static_cast<double>(static_cast<TSineOscilator&>(*low.Oscilator).SquareGain),
              std::pow(1.0594631, 128), 1e-3);
  const auto lowValues = Waveform(low, 4410);
  // Counts samples sitting at ±0.998, the level a clipped sample is set to; a sine scaled by about
  // 1625 exceeds ±1 for nearly its whole cycle.
  const auto limited = std::count_if(lowValues.begin(), lowValues.end(),
                                     [](double x) { return std::fabs(std::fabs(x) - 0.998) < 1e-5; });
  // More than 95 % of 4410, i.e. over 4189 samples, must be clipped.
  EXPECT_GT(limited, 4410 * 95 / 100);

  TStartedOscilator high(Steady(kTypeSquare), 127, 1000.0f);
  auto& sine = static_cast<TSineOscilator&>(*high.Oscilator);
  for (int i = 0; i < 8; ++i) high.Next();
  // Each sample is rebuilt from the main sine's X after Next; with a gain just above one, only the
  // crests near ±1 are pushed to ±0.998.
  for (int i = 0; i < 500; ++i) {
    const float out = high.Next();
    double shaped = Wide(sine.Main.X) * 1.0594631;  // a slightly louder sine, held inside ±1
    if (std::fabs(shaped) >= 1.0) shaped = shaped > 0.0 ? 0.998 : -0.998;
    const double expected = shaped * Wide(sine.Amplitude) * Wide(sine.EffectiveLevel);
    ASSERT_NEAR(out, expected, 1e-5);
  }
}

TEST(SquareOscilator, ShiftFiftyIsHighForTheFirstQuarterOfEachCycle) {
  TOscilatorSettings s = Steady(kTypeSquare);
  s.ShiftStart = s.ShiftEnd = 50.0f;
  TStartedOscilator started(s, 45, 110.25f);  // 400 samples a cycle
  // At 400 samples a cycle, 40000 samples are 100 whole cycles.
  const auto values = Waveform(started, 40000);
  const auto near = [](double target) { return [target](double x) { return std::fabs(x - target) < 1e-5; }; };
  const auto high = std::count_if(values.begin(), values.end(), near(0.998));
  const auto low = std::count_if(values.begin(), values.end(), near(-0.998));
  // No sample may lie between the two levels, so the wave is a pure two-level square.
  EXPECT_EQ(high + low, 40000);
  // Shift 50 makes about 100 of every 400 samples high; the tolerance is 1 % of the total.
  EXPECT_NEAR(static_cast<double>(high) / 40000, 0.25, 0.01);
}

TEST(Saw1Oscilator, IsAFallingRampFromOneToMinusOne) {
  TStartedOscilator started(Steady(kTypeSaw1), 45, 110.25f);
  const auto values = Waveform(started, 4000);
  // The ramp covers 2 units per cycle: 110.25 Hz at 44100 samples a second gives 400 samples a
  // cycle, so each step is 2 / 400 = 0.005.
  const double step = 2.0 * 110.25 / 44100;
  int wraps = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double difference = values[i] - values[i - 1];
    // Only a wrap makes the value rise by more than 1; every other sample must fall by exactly one
    // step.
    if (difference > 1.0) {
      ++wraps;
      EXPECT_NEAR(values[i], 1.0, 1e-6);  // a new cycle restarts the ramp at 1
    } else {
      ASSERT_NEAR(difference, -step, 1e-5) << i;
    }
  }
  // 4000 samples at 400 a cycle give 10 wraps.
  EXPECT_EQ(wraps, 10);
  // The last sample of a cycle can land up to one step above −1, hence two steps of tolerance.
  EXPECT_NEAR(*std::min_element(values.begin(), values.end()), -1.0, 2 * step);
}

TEST(Saw2Oscilator, ShiftFiftyMakesFourRisingSegmentsPerCycle) {
  TOscilatorSettings s = Steady(kTypeSaw2);
  s.ShiftStart = s.ShiftEnd = 50.0f;
  TStartedOscilator started(s, 45, 110.25f);
  const auto values = Waveform(started, 4000);
  const double step = 2.0 * 110.25 / 44100;
  int segments = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double difference = values[i] - values[i - 1];
    // A 0.5 threshold separates the jumps of about 1.0 from the rises of 0.005.
    if (std::fabs(difference) > 0.5) {
      ++segments;  // 1 → 0, 0.5 → −0.5, 0 → −1 within a cycle, −0.5 → 0.5 into the next
      EXPECT_NEAR(std::fabs(difference), 1.0, 2 * step) << i;
    } else {
      ASSERT_NEAR(difference, step, 1e-5) << i;
    }
  }
  // Four jumps a cycle over 10 cycles give 40; where the window starts and ends can shift the
  // count by one.
  EXPECT_NEAR(segments, 40, 1);
  for (double x : values) {
    EXPECT_GE(x, -1.0);
    EXPECT_LE(x, 1.0);
  }
}

TEST(Saw2Oscilator, ShiftGatedToAnotherStepLeavesThePlainRamp) {
  TOscilatorSettings s = Steady(kTypeSaw2);
  s.ShiftStart = s.ShiftEnd = 50.0f;
  s.ShiftTo = 2.0f;  // decay only; the note sits in its sustain
  TStartedOscilator started(s, 45, 110.25f);
  const auto values = Waveform(started, 800);
  const double step = 2.0 * 110.25 / 44100;
  for (std::size_t i = 1; i < values.size(); ++i) {
    // A rise of more than 1 is a wrap and is skipped; every other difference must be the falling
    // step of the plain saw, so no shift step is applied.
    if (values[i] < values[i - 1] + 1.0) {
      ASSERT_NEAR(values[i] - values[i - 1], -step, 1e-5);
    }
  }
}

TEST(TriangleOscilator, PeaksAtAbout0976) {
  TStartedOscilator started(Steady(kTypeTriangle), 45, 110.0f);
  const auto values = Waveform(started, 1000);
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  // tan 1 ≈ 1.5574, times 0.532 ≈ 0.8286, whose arcsine ≈ 0.9769, the peak the next check states.
  EXPECT_NEAR(*high, std::asin(0.532 * std::tan(1.0)), 1e-4);
  EXPECT_NEAR(*high, 0.976, 1e-3);
  // The trough mirrors the peak.
  EXPECT_NEAR(*low, -*high, 1e-4);
}

TEST(AbsoluteSineOscilator, RectifiesASineAtHalfTheFrequency) {
  TStartedOscilator started(Steady(kTypeAbsoluteSine), 69, 440.0f);
  EXPECT_FLOAT_EQ(started.Oscilator->CurrentFrequency, 440.0f);
  started.Next();
  // The first Next halves the frequency to 220 Hz; rectifying that sine puts a zero every 1/440 s.
  EXPECT_FLOAT_EQ(started.Oscilator->CurrentFrequency, 220.0f);
  const auto values = started.Render(44100);
  for (float x : values) ASSERT_GE(x, 0.0f);
  // The rectified wave repeats at the note's frequency: 440 minima (zeros) a second.
  int minima = 0;
  for (std::size_t i = 1; i + 1 < values.size(); ++i)
    if (values[i] < values[i - 1] && values[i] <= values[i + 1]) ++minima;
  // 44100 samples are one second, so about 440 troughs.
  EXPECT_NEAR(minima, 440, 2);
}

TEST(AbsoluteSineOscilator, AppliesItsIntervalAgainToTheHalvedFrequency) {
  TOscilatorSettings s = Steady(kTypeAbsoluteSine);
  s.Interval = 12.0f;
  TStartedOscilator started(s, 69, 440.0f);
  // Twelve semitones of 1.0594631 give about 2, an octave.
  const double octave = std::pow(1.0594631, 12);
  EXPECT_NEAR(started.Oscilator->CurrentFrequency, 440.0 * octave, 1e-3);
  started.Next();
  // 440 × 2 / 2 × 2 ≈ 880: the interval is applied both before and after the halving.
  EXPECT_NEAR(started.Oscilator->CurrentFrequency, 440.0 * octave / 2 * octave, 1e-3);
}

TEST(WhiteNoiseOscilator, OutputsTwoLevels) {
  TStartedOscilator started(Steady(kTypeWhiteNoise), 69, 440.0f);
  int positive = 0;
  for (double x : Waveform(started, 10000)) {
    ASSERT_NEAR(std::fabs(x), 0.85, 1e-6);
    positive += x > 0.0;
  }
  // About half the 10000 samples must be positive; 300 either way is allowed.
  EXPECT_NEAR(positive, 5000, 300);
}

}  // namespace
}  // namespace vornkv::test
