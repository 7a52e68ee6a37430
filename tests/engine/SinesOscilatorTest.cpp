// The Sines oscillator: the fast synthesis held to the plain per-harmonic phasor sum of the
// harmonic string (pattern and X/Y modes) within 1e-6, the harmonic limits, unusable
// strings and pitches, and the cycle played at the note's pitch with force cycle and start
// offset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "EngineFixtures.h"
#include "EngineMath.h"
#include "HarmonicSynthesis.h"
#include "SinesOscilator.h"

namespace vornkv::test {
namespace {

// The cycle as the harmonic string describes it, harmonic by harmonic and position by
// position, each harmonic a phasor of its own turned in double precision.
std::vector<float> ReferenceCycle(float sinesString, double f, double rate) {
  char text[40];
  // "%.15g" prints whole values such as 11006 as plain digits with no exponent or fraction, so
  // digit(i) reads the i-th decimal digit of the string.
  std::snprintf(text, sizeof text, "%.15g", static_cast<double>(sinesString));
  const std::string s = text;
  const auto digit = [&](std::size_t i) { return s[i] - '0'; };
  // Harmonics must lie below a quarter of the rate, 11025 Hz at 44.1 kHz.
  const double quarter = rate / 4;
  // X/Y mode needs exactly seven digits whose second and fifth are 8 or 9; any other string with a
  // last digit of 2 to 9 is a pattern.
  const bool xy = s.size() == 7 && (digit(1) == 8 || digit(1) == 9) && (digit(4) == 8 || digit(4) == 9);
  const bool pattern = !xy && s.size() > 1 && digit(s.size() - 1) >= 2 && digit(s.size() - 1) <= 9;
  if (!xy && !pattern) return {};
  // state[k] is the mark of harmonic k: 0 off, 1 on, 2 on in inverted phase.
  std::vector<int> state(22051, 0);  // 1 on, 2 on in inverted phase
  double gain = 0.38;
  int period = -1;
  if (xy) {
    int on = digit(0), off = digit(3);
    long p = 0;
    const long first = digit(6);
    // Trace of 2900801: on = 2 and first = 1 mark harmonics 1 and 2. The 9 then multiplies on by
    // 0, and the 8 adds 0 to off. Both counts are now 0, so the break ends the loop, which could
    // never advance p otherwise.
    while (static_cast<double>(first + p) <= quarter) {
      if (on == 0 && off == 0) break;
      for (int i = 0; i < on && static_cast<double>(first + p) <= quarter; ++i, ++p)
        if (first + p <= 22050) state[static_cast<std::size_t>(first + p)] = 1;
      for (int i = 0; i < off && static_cast<double>(first + p) <= quarter; ++i) ++p;
      // A 9 in the rule digit multiplies the count and an 8 adds to it; the mask keeps each count
      // within 16 bits.
      on = (digit(1) == 9 ? on * digit(2) : on + digit(2)) & 0xFFFF;
      off = (digit(4) == 9 ? off * digit(5) : off + digit(5)) & 0xFFFF;
    }
  } else {
    // A period digit of 2 gives period 0, which means eight positions without repetition; 3 to 9
    // give periods 1 to 7.
    period = digit(s.size() - 1) - 2;
    const int positions = period == 0 ? 8 : period;
    std::vector<int> patternState(static_cast<std::size_t>(positions) + 1, 0);
    const int last = period == 0 ? 7 : period;
    // Digits fill positions from the right. For 11006, period 4 receives 0, 0, 1, 1 into positions
    // 4 down to 1, so harmonics follow 1, 1, 0, 0 repeating.
    for (int o = last, d = static_cast<int>(s.size()) - 2; o >= 1 && d >= 0; --o, --d) patternState[static_cast<std::size_t>(o)] = digit(static_cast<std::size_t>(d));
    int inverted = 0;
    // Here the harmonic's rounded frequency k·f is held below rate / 4, and period 0 stops after
    // harmonic 8.
    for (int k = 1; k <= 22050 && dsp::RoundHalfEven(k * f) < quarter; ++k) {
      if (period == 0 && k > 8) break;
      const int o = period == 0 ? k : (k - 1) % period + 1;
      state[static_cast<std::size_t>(k)] = patternState[static_cast<std::size_t>(o)];
      // Only inverted positions below the period count against the gain. 12000002 inverts harmonic
      // 2, giving 0.52 − 0.09 = 0.43; in 23 the period is 1, so nothing is counted and the gain
      // stays 0.52.
      if (k < positions && state[static_cast<std::size_t>(k)] == 2) ++inverted;
    }
    gain = 0.52 - 0.09 * inverted;
  }
  const int length = dsp::RoundToInt(rate / f);
  // The cycle is round(rate / f) values. At 27.5 Hz and 44.1 kHz that is round(1603.6) = 1604, the
  // longest accepted; 20 Hz needs 2205 and gives no cycle.
  if (length > 1604) return {};
  // No more than round(rate / 125) harmonics are summed: 353 at 44.1 kHz, 384 at 48 kHz.
  const int limit = dsp::RoundToInt(rate / 125);
  std::vector<double> x(static_cast<std::size_t>(limit) + 1, 0.0), y(x.size()), c(x.size()), sn(x.size());
  for (int k = 1; k <= limit; ++k) {
    // Each phasor starts at (0, −1), or at (0, 1) when inverted, so its x after the first rotation
    // is +sin(kω) or −sin(kω). X/Y mode never inverts.
    y[static_cast<std::size_t>(k)] = state[static_cast<std::size_t>(k)] == 1 || xy ? -1.0 : 1.0;
    c[static_cast<std::size_t>(k)] = std::cos(2 * M_PI * k * f / rate);
    sn[static_cast<std::size_t>(k)] = std::sin(2 * M_PI * k * f / rate);
  }
  std::vector<float> table;
  for (int j = 0; j < length; ++j) {
    double sum = 0;
    for (int k = 1; k <= limit && dsp::RoundHalfEven(k * f) < quarter; ++k) {
      if (period == 0 && k > 8) break;
      const auto i = static_cast<std::size_t>(k);
      if (state[i] != 1 && state[i] != 2) continue;
      // Rotating by kω once per sample and adding x / k gives the harmonic at amplitude 1/k.
      const double nx = x[i] * c[i] - y[i] * sn[i];
      y[i] = y[i] * c[i] + x[i] * sn[i];
      x[i] = nx;
      sum += nx / k;
    }
    sum *= gain;
    // Any sum beyond ±1 after the gain is replaced by ±0.998 rather than scaled.
    if (std::fabs(sum) > 1) sum = sum > 0 ? 0.998 : -0.998;
    table.push_back(static_cast<float>(sum));
  }
  return table;
}

std::vector<float> FastCycle(float sinesString, double f, double rate) {
  std::vector<float> out(kLongestHarmonicsCycle);
  // The buffer is sized for the longest cycle, then cut to the length SynthesizeCycle returns,
  // which is 0 for an unusable string or pitch.
  out.resize(static_cast<std::size_t>(SynthesizeCycle(PlanHarmonics(sinesString, f, rate), f, rate, out.data())));
  return out;
}

TEST(HarmonicSynthesis, MatchesThePlainPhasorSumWithinOneMillionth) {
  const float strings[] = {13, 11006, 12000002, 2900801, 2822821, 3931813, 1210214, 2122222};
  const double frequencies[] = {27.5, 65.4064, 440.0, 1318.51, 7040.0};
  for (const double rate : {44100.0, 48000.0})
    for (const float s : strings)
      for (const double f : frequencies) {
        SCOPED_TRACE(std::to_string(s) + " at " + std::to_string(f) + " Hz, " + std::to_string(rate));
        const auto reference = ReferenceCycle(s, f, rate);
        const auto fast = FastCycle(s, f, rate);
        ASSERT_EQ(fast.size(), reference.size());
        // Both sides must agree on an empty cycle too; the size check above already covers that.
        if (fast.empty()) continue;  // too low for this rate
        double worst = 0;
        for (std::size_t j = 0; j < fast.size(); ++j) worst = std::max(worst, std::fabs(static_cast<double>(fast[j]) - static_cast<double>(reference[j])));
        EXPECT_LE(worst, 1e-6);
      }
}

TEST(HarmonicSynthesis, StringsSelectTheirHarmonics) {
  struct TExpectation {
    float String;
    std::vector<int> Signs;  // harmonics 1, 2, 3, …
    double Gain;
  };
  const std::vector<TExpectation> cases = {
      {11006, {1, 1, 0, 0, 1, 1, 0, 0, 1, 1}, 0.52},
      {12000002, {1, -1, 0, 0, 0, 0, 0, 0}, 0.43},  // nothing above harmonic 8
      {2900801, {1, 1, 0, 0, 0, 0, 0}, 0.38},        // the marking ends after one round
      {2802801, {1, 1, 0, 0, 1, 1, 0, 0, 1, 1}, 0.38},
      {13, {1, 1, 1, 1, 1, 1}, 0.52},
      {23, {-1, -1, -1, -1}, 0.52},  // inverted harmonics at or above the period cost no gain
      {213, {1, 1, 1, 1}, 0.52},     // digits beyond the first position are ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.String);
    // Plans are made at 100 Hz and 44.1 kHz; Sign[k] is 1, −1 or 0 for harmonic k, counted from 1.
    const THarmonicPlan plan = PlanHarmonics(c.String, 100.0, 44100.0);
    EXPECT_NEAR(plan.Gain, c.Gain, 1e-12);
    for (std::size_t k = 1; k <= c.Signs.size(); ++k) EXPECT_EQ(plan.Sign[k], c.Signs[k - 1]) << "harmonic " << k;
    if (c.String == 12000002) {
      EXPECT_EQ(plan.Count, 8);
    }
  }
}

TEST(HarmonicSynthesis, HarmonicsStayBelowAQuarterOfTheRateAndWithinRateOver125) {
  EXPECT_EQ(PlanHarmonics(13, 27.5, 44100).Count, 353);  // round(44100/125); 400 lie below 11025 Hz
  EXPECT_EQ(PlanHarmonics(13, 30.0, 48000).Count, 384);
  // At 1000 Hz harmonic 11 lies at 11000 Hz, below 11025, while harmonic 12 does not.
  EXPECT_EQ(PlanHarmonics(13, 1000.0, 44100).Count, 11);  // round(11 × 1000) < 11025
  EXPECT_EQ(PlanHarmonics(13, 1000.0, 48000).Count, 11);
  // At 1000.5 Hz harmonic 12 rounds to 12006 Hz, not below the quarter rate of 12000, so the count
  // stays 11.
  EXPECT_EQ(PlanHarmonics(13, 1000.5, 48000).Count, 11);
}

TEST(HarmonicSynthesis, UnusableStringsAndLowPitchesGiveNoCycle) {
  for (const float s : {10.0f, 11.0f, 5.0f, 1234561.0f, 2100.0f, 12.5f, -13.0f}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(PlanHarmonics(s, 440.0, 44100).Length, 0);
  }
  EXPECT_EQ(PlanHarmonics(13, 20.0, 44100).Length, 0);  // 2205 values: too long a cycle
  EXPECT_EQ(PlanHarmonics(13, 27.5, 44100).Length, 1604);
}

TOscilatorSettings SinesSettings(float string) {
  TOscilatorSettings s = SettingsOf(kTypeSines);
  s.SinesString = string;
  s.Attack = 0.0f;
  return s;
}

TEST(SinesOscilator, PlaysItsCycleAtTheNotesPitch) {
  TStartedOscilator started(SinesSettings(11006), 69, 440.0f);
  auto& o = static_cast<TSinesOscilator&>(*started.Oscilator);
  // round(44100 / 440) = round(100.2) = 100 values, so the reader advances 100 × 440 / 44100 =
  // 440/441 positions per sample.
  ASSERT_EQ(o.HarmonicsLength, 100);
  EXPECT_NEAR(o.ReadIncrement, 440.0 / 441.0, 1e-12);
  const auto reference = ReferenceCycle(11006, 440.0, 44100);
  for (int j = 0; j < 100; ++j) ASSERT_NEAR(o.Harmonics()[j], reference[static_cast<std::size_t>(j)], 1e-6);
  // The first 101 samples are skipped before counting, and about 440 upward crossings must follow
  // in the second after.
  const auto out = started.Render(44100 + 100);
  int crossings = 0;
  for (std::size_t i = 101; i < out.size(); ++i)
    if (out[i - 1] < 0.0f && out[i] >= 0.0f) ++crossings;
  EXPECT_NEAR(crossings, 440, 2);
}

// Far above one position a sample (Phase-inverted multiplies the pitch of a cycle made for
// the note) the reader passes over the positions it would only step across at once, and
// plays what stepping one by one plays.
TEST(SinesOscilator, FastReadsPlayWhatSteppingOneByOnePlays) {
  TStartedOscilator started(SinesSettings(11006), 69, 440.0f);
  auto& o = static_cast<TSinesOscilator&>(*started.Oscilator);
  ASSERT_EQ(o.HarmonicsLength, 100);
  for (const double increment : {4.3, 5.0, 737.37, 12345.678}) {
    SCOPED_TRACE(increment);
    o.ReadIncrement = increment;
    // The model copies the oscillator's four-value window, phase and index, then steps one
    // position at a time.
    float window[4] = {o.Window[0], o.Window[1], o.Window[2], o.Window[3]};
    double phase = o.ReadPhase;
    std::int32_t index = o.ReadIndex;
    for (int i = 0; i < 2000; ++i) {
      const float expected = dsp::CatmullRom(window[0], window[1], window[2], window[3], static_cast<float>(phase));
      // Each whole unit of phase shifts the window by one and pulls in the next table value,
      // wrapping at HarmonicsLength. An increment of 12345.678 wraps the 100 values many times in
      // a single sample.
      for (phase += increment; phase >= 1.0; phase -= 1.0) {
        if (++index >= o.HarmonicsLength) index = 0;
        window[0] = window[1];
        window[1] = window[2];
        window[2] = window[3];
        window[3] = o.Harmonics()[index];
      }
      float x = 0.0f;
      o.ReadTable(x);
      // The fast reader must give the same float, bit for bit, and end on the same index.
      ASSERT_EQ(x, expected) << "sample " << i;
      ASSERT_EQ(o.ReadIndex, index) << "sample " << i;
    }
  }
}

TEST(SinesOscilator, ForceCycleAndStartOffsetActOnTheCycle) {
  TOscilatorSettings s = SinesSettings(13);
  s.ForceCycle = 4;
  TStartedOscilator forced(s, 69, 440.0f);
  auto& o = static_cast<TSinesOscilator&>(*forced.Oscilator);
  const auto cycle = ReferenceCycle(13, 440.0, 44100);
  ASSERT_EQ(o.HarmonicsLength, 100);  // 50 values from itself, then its 50 even positions
  // With ForceCycle 4, value i of the first half is the negated reference at position (2 + 2i) mod
  // 100; i = 49 wraps to position 0.
  for (int i = 0; i < 50; ++i) ASSERT_FLOAT_EQ(o.Harmonics()[i], -cycle[static_cast<std::size_t>((2 + 2 * i) % 100)]);
  // The second half is the reference at even positions 2i, scaled by 0.705.
  for (int i = 0; i < 50; ++i) ASSERT_NEAR(o.Harmonics()[50 + i], static_cast<double>(cycle[static_cast<std::size_t>(2 * i)]) * 0.705, 1e-6);

  TOscilatorSettings delayed = SinesSettings(13);
  delayed.Delay = 130;  // 30 % into the cycle
  TFakeVoiceContext context;
  context.Settings[0] = delayed;
  context.Settings[1] = SettingsOf(kTypeSine);  // not delayed: the delay holds
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 69;
  voice.NoteOn(440.0f, 0.8f);
  // Thirty percent of the 100-value cycle puts the reader at index 30 at note start.
  EXPECT_EQ(static_cast<TSinesOscilator&>(voice.Oscilator(0)).ReadIndex, 30);
}

TEST(SinesOscilator, UnusableStringsAreSilentForTheNote) {
  for (const float string : {11.0f, 1234561.0f, 0.0f}) {
    SCOPED_TRACE(string);
    TStartedOscilator started(SinesSettings(string), 69, 440.0f);
    for (float x : started.Render(2000)) ASSERT_EQ(x, 0.0f);
  }
  // At 19.4454 Hz the cycle would be round(44100 / 19.4454) = 2268 values, beyond 1604, so the
  // note is silent.
  TStartedOscilator low(SinesSettings(13), 15, 19.4454f);
  for (float x : low.Render(2000)) ASSERT_EQ(x, 0.0f);
}

}  // namespace
}  // namespace vornkv::test
