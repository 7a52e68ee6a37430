// White noise and the "Noisy" pitch jitter: the two-level output, reproducible with a fixed
// seed clock, and the jitter's timing and range.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EngineFixtures.h"
#include "Random.h"
#include "SampleOscilator.h"

namespace vornkv::test {
namespace {

std::uint64_t FixedClock() noexcept { return 0x12345678ABCDull; }

// Restores the system clock as the generator's seed whatever a test does.
struct TFixedSeed {
  TFixedSeed() { SetSeedClock(&FixedClock); }
  ~TFixedSeed() { SetSeedClock(nullptr); }
};

TEST(WhiteNoise, IsTwoLevelPlusOrMinusPoint85TimesLevelAndEnvelopeAndRepeatsWithAFixedSeed) {
  TFixedSeed seed;
  std::vector<float> first;
  for (int run = 0; run < 2; ++run) {
    TStartedOscilator started(Steady(kTypeWhiteNoise), 69, 440.0f);
    const TOscilator& o = *started.Oscilator;
    int positive = 0;
    std::vector<float> out;
    for (int i = 0; i < 20000; ++i) {
      const float x = started.Next();
      out.push_back(x);
      const float level = o.Amplitude * (0.85f * o.EffectiveLevel);
      ASSERT_TRUE(x == level || x == -level) << "sample " << i << ": " << x;
      if (x > 0.0f) ++positive;
    }
    EXPECT_NEAR(positive, 10000, 400);
    if (run == 0) {
      first = out;
    } else {
      EXPECT_EQ(out, first);
    }
  }
}

// The frequency of a steady sine with "Noisy" set, sample by sample, with whether the
// sample held an upward zero crossing.
struct TJitter {
  std::vector<float> Frequency;
  std::vector<bool> Crossing;
};

TJitter Jitter(float noisy, std::uint8_t type = kTypeSine) {
  TOscilatorSettings s = Steady(type);
  s.Noisy = noisy;
  s.SampleFileIndex = 0;
  TStartedOscilator started(s, 69, 440.0f);
  started.Context.Waves.assign(1, TWaveForm(400, 0.5f));
  TJitter jitter;
  for (int i = 0; i < 4410; ++i) {
    started.Next();
    jitter.Frequency.push_back(started.Oscilator->CurrentFrequency);
    jitter.Crossing.push_back(started.Oscilator->ZeroCrossing);
  }
  return jitter;
}

TEST(Noisy, MovesThePitchOncePerCycleOrEverySampleWithinItsStrength) {
  TFixedSeed seed;
  // 5: at upward zero crossings only, to 440 + 5 × (b − a) with a, b in 0..5.
  const TJitter cycle = Jitter(5.0f);
  std::set<float> seen;
  for (std::size_t i = 1; i < cycle.Frequency.size(); ++i) {
    if (!cycle.Crossing[i]) {
      ASSERT_EQ(cycle.Frequency[i], cycle.Frequency[i - 1]) << "sample " << i;
    }
    const float steps = (cycle.Frequency[i] - 440.0f) / 5.0f;
    ASSERT_EQ(steps, std::round(steps));
    ASSERT_LE(std::fabs(steps), 5.0f);
    seen.insert(cycle.Frequency[i]);
  }
  EXPECT_GT(seen.size(), 4u);
  // 10: every sample, strength 1.
  const TJitter sample = Jitter(10.0f);
  int changes = 0;
  for (std::size_t i = 1; i < sample.Frequency.size(); ++i) {
    ASSERT_LE(std::fabs(sample.Frequency[i] - 440.0f), 5.0f);
    if (sample.Frequency[i] != sample.Frequency[i - 1]) ++changes;
  }
  EXPECT_GT(changes, 3000);
  // 0 and 19: no effect.
  for (const float off : {0.0f, 19.0f})
    for (float f : Jitter(off).Frequency) ASSERT_EQ(f, 440.0f);
}

TEST(Noisy, ReachesTheSampleOscilatorsReadingSpeed) {
  TFixedSeed seed;
  TOscilatorSettings s = Steady(kTypeSample);
  s.Noisy = 12;
  TFakeVoiceContext context;
  context.Waves.assign(1, TWaveForm(400, 0.5f));
  context.Settings[0] = s;
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 69;
  voice.NoteOn(440.0f, 0.8f);
  auto& o = static_cast<TSampleOscilator&>(voice.Oscilator(0));
  std::set<double> increments;
  for (int i = 0; i < 200; ++i) {
    o.Process();
    increments.insert(o.ReadIncrement);
    ASSERT_NEAR(o.ReadIncrement, 440.0 * 400 / 44100, 3 * 15 * 400 / 44100.0);
  }
  EXPECT_GT(increments.size(), 5u);
}

}  // namespace
}  // namespace vornkv::test
