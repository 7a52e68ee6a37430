// The sample oscillator: reading speeds, and every table rule (loop start, loop part, loop
// wave, silence after one pass, "Reverse sample" 1 and 2, real sound, force cycle, start
// offset) held sample for sample to the plain reference with real table copies; the lo-fi
// split and the beep on values beyond full scale.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixtures.h"
#include "SampleOscilator.h"
#include "SampleReference.h"

namespace vornkv::test {
namespace {

enum TWave { kRecording = 0, kCycle600, kCycle400, kCycle100, kLoopWave400, kForceWave401, kLoFi50, kEndsInMinusZero, kWaveCount };

std::vector<TWaveForm> Waves() {
  std::vector<TWaveForm> waves(kWaveCount);
  const auto fill = [&](TWave w, int n, double a, double b) {
    waves[w].resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      waves[w][static_cast<std::size_t>(i)] = static_cast<float>(0.7 * std::sin(a * i) + 0.25 * std::sin(b * i + 1.0));
  };
  fill(kRecording, 44100, 0.0157, 0.00211);
  fill(kCycle600, 600, 2 * M_PI / 600, 6 * M_PI / 600);
  fill(kCycle400, 400, 2 * M_PI / 400, 10 * M_PI / 400);
  fill(kCycle100, 100, 2 * M_PI / 100, 4 * M_PI / 100);
  fill(kLoopWave400, 400, 4 * M_PI / 400, 2 * M_PI / 400);
  fill(kForceWave401, 401, 2 * M_PI / 401, 8 * M_PI / 401);
  fill(kLoFi50, 50, 2 * M_PI / 50, 4 * M_PI / 50);
  // A short recording whose last values are -0: the window holds them after the end.
  fill(kEndsInMinusZero, 2000, 0.031, 0.0077);
  std::fill(waves[kEndsInMinusZero].end() - 6, waves[kEndsInMinusZero].end(), -0.0f);
  return waves;
}

// One sample oscillator started on a note; a silent sine beside it keeps a start delay in
// force (when every block is delayed none waits).
struct TSampleNote {
  TFakeVoiceContext Context;
  TVornKvVoice Voice;
  TSampleOscilator* Oscilator = nullptr;

  TSampleNote(const TOscilatorSettings& settings, int note, float frequency) {
    Context.Waves = Waves();
    Context.Settings[0] = settings;
    Context.Settings[1] = SettingsOf(kTypeSine);
    Context.Settings[1].Level = 0.0f;
    Voice.Create(Context);
    Voice.NoteNumber = note;
    Voice.VelocityByte = 100;
    Voice.NoteOn(frequency, 100.0f / 128);
    Oscilator = static_cast<TSampleOscilator*>(&Voice.Oscilator(0));
  }
};

TOscilatorSettings SampleSettings(TWave wave) {
  TOscilatorSettings s = SettingsOf(kTypeSample);
  s.SampleFileIndex = static_cast<float>(wave);
  return s;
}

struct TCase {
  std::string Name;
  TOscilatorSettings Settings;
  int Note;
  float Frequency;
  int Samples;
};

// Reads `c.Samples` values of the note and of the reference side by side.
void ExpectReadsAsTheReference(const TCase& c) {
  SCOPED_TRACE(c.Name);
  TSampleNote note(c.Settings, c.Note, c.Frequency);
  TSampleOscilator& o = *note.Oscilator;
  const auto waves = Waves();
  TReferenceSample reference;
  reference.Table = waves[static_cast<std::size_t>(c.Settings.SampleFileIndex)];
  if (c.Settings.SampleLoopWave > 0) reference.LoopWave = waves[static_cast<std::size_t>(c.Settings.SampleLoopWave - 1)];
  if (c.Settings.ForceCycleFixed > 0) reference.ForceWave = waves[static_cast<std::size_t>(c.Settings.ForceCycleFixed - 1)];
  reference.LoopStart = c.Settings.SampleLoopStart;
  reference.Reverse = c.Settings.ReverseSample;
  reference.RealSound = c.Settings.RealSound;
  reference.ForceCycle = c.Settings.ForceCycle;
  reference.Delay = o.Settings.Delay;
  reference.RealSoundLength = o.RealSoundCycleLength;
  reference.Rate = o.SampleRate;
  reference.Frequency = o.CurrentFrequency;
  reference.Prepare();
  ASSERT_EQ(o.Table.Length, static_cast<std::int32_t>(reference.Table.size()));
  ASSERT_EQ(o.ReadIncrement, reference.Increment);
  ASSERT_EQ(o.ReadIndex, reference.Index);
  for (int i = 0; i < c.Samples; ++i) {
    float x = 0.0f;
    o.ReadTable(x);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(reference.Read())) << "sample " << i;  // -0 too
    ASSERT_EQ(o.Table.Length, static_cast<std::int32_t>(reference.Table.size())) << "sample " << i;
    ASSERT_EQ(o.ReadIndex, reference.Index) << "sample " << i;
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(o.Window[k]), std::bit_cast<std::uint32_t>(reference.Window[k])) << "sample " << i;
  }
  EXPECT_EQ(note.Context.SampleBeeps, 0);
}

TEST(SampleOscilator, ReadsEveryTableAsTheReferenceWithTableCopiesDoes) {
  const auto with = [](TWave wave, auto change) {
    TOscilatorSettings s = SampleSettings(wave);
    change(s);
    return s;
  };
  const auto none = [](TOscilatorSettings&) {};
  const std::vector<TCase> cases = {
      {"cycle of 600 at note 69", SampleSettings(kCycle600), 69, 440.0f, 3000},
      {"recording looping from 30000", with(kRecording, [](auto& s) { s.SampleLoopStart = 30000; }), 45, 110.0f, 90000},
      {"reverse 2 passes", with(kRecording, [](auto& s) { s.SampleLoopStart = 30000; s.ReverseSample = 2; }), 45, 110.0f, 130000},
      {"loop part of 1100 as a cycle", with(kRecording, [](auto& s) { s.SampleLoopStart = 43000; }), 45, 110.0f, 60000},
      {"recording without loop", with(kRecording, none), 45, 110.0f, 50000},
      {"loop wave after the recording", with(kRecording, [](auto& s) { s.SampleLoopWave = kLoopWave400 + 1; s.SampleLoopStart = 5; }), 45, 110.0f, 50000},
      {"reversed cycle", with(kCycle600, [](auto& s) { s.ReverseSample = 1; }), 60, 261.6255f, 3000},
      {"real sound at note 81", with(kCycle400, [](auto& s) { s.RealSound = 1; }), 81, 880.0f, 3000},
      {"force cycle 4", with(kCycle100, [](auto& s) { s.ForceCycle = 4; }), 69, 440.0f, 2000},
      {"force cycle 99", with(kCycle100, [](auto& s) { s.ForceCycle = 99; }), 69, 440.0f, 2000},
      {"force cycle 100", with(kCycle100, [](auto& s) { s.ForceCycle = 100; }), 69, 440.0f, 2000},
      {"force cycle 7 from a fixed wave", with(kCycle100, [](auto& s) { s.ForceCycle = 7; s.ForceCycleFixed = kForceWave401 + 1; }), 69, 440.0f, 2000},
      {"force cycle 99 on a reversed cycle", with(kCycle600, [](auto& s) { s.ForceCycle = 99; s.ReverseSample = 1; s.ForceCycleFixed = kForceWave401 + 1; }), 57, 220.0f, 3000},
      {"start offset 50 % into the recording", with(kRecording, [](auto& s) { s.Delay = 150; s.SampleLoopStart = 20000; }), 45, 110.0f, 40000},
      {"start offset on a cycle", with(kCycle400, [](auto& s) { s.Delay = 125; }), 69, 440.0f, 2000},
      // Between none and four positions a sample the window keeps some of its values.
      {"cycle of 100 at 0.7 values a sample", SampleSettings(kCycle100), 62, 308.7f, 3000},
      {"recording looping from 43500 at 1.6 values a sample", with(kRecording, [](auto& s) { s.SampleLoopStart = 43500; }), 57, 175.6f, 40000},
      {"loop wave at 2.7 values a sample", with(kRecording, [](auto& s) { s.SampleLoopWave = kLoopWave400 + 1; s.SampleLoopStart = 5; }), 60, 296.3f, 20000},
      {"real sound at 1.7 values a sample", with(kCycle400, [](auto& s) { s.RealSound = 1; }), 54, 187.4f, 3000},
      {"silence after a recording ending in -0", with(kEndsInMinusZero, none), 45, 110.0f, 4000},
      {"start offset at 3.3 values a sample", with(kRecording, [](auto& s) { s.Delay = 190; s.SampleLoopStart = 44000; }), 66, 362.1f, 6000},
  };
  for (const TCase& c : cases) ExpectReadsAsTheReference(c);
}

// Far above one position a sample (up to tens of thousands: the top note, Interval 50 and
// Phase-inverted 7 at a low sample rate) the reader passes over the positions whose values
// never reach its window at once; what it plays stays the reference's, value for value.
TEST(SampleOscilator, ReadsAsTheReferenceAtReadRatesFarAboveOnePositionASample) {
  const auto with = [](TWave wave, auto change) {
    TOscilatorSettings s = SampleSettings(wave);
    change(s);
    return s;
  };
  const auto none = [](TOscilatorSettings&) {};
  constexpr float kFast = 837200.0f;  // note 108 × 25 (Interval 50) × 8 (Phase-inverted "7")
  constexpr float kFastest = 5.0e6f;  // a long loop passed several times a sample
  const std::vector<TCase> cases = {
      {"cycle of 600", SampleSettings(kCycle600), 108, kFast, 1500},
      {"reversed cycle at 4.6 values a sample", with(kCycle600, [](auto& s) { s.ReverseSample = 1; }), 108, 340.0f, 3000},
      {"real sound", with(kCycle400, [](auto& s) { s.RealSound = 1; }), 108, kFast, 1500},
      {"force cycle 99", with(kCycle100, [](auto& s) { s.ForceCycle = 99; }), 108, kFast, 1500},
      {"recording looping from 30000", with(kRecording, [](auto& s) { s.SampleLoopStart = 30000; }), 108, kFastest, 300},
      {"reverse 2 passes", with(kRecording, [](auto& s) { s.SampleLoopStart = 30000; s.ReverseSample = 2; }), 108, kFastest, 300},
      {"reverse 2 passes of 2000 values", with(kRecording, [](auto& s) { s.SampleLoopStart = 42100; s.ReverseSample = 2; }), 108, kFast, 600},
      {"loop part of 1100 as a cycle", with(kRecording, [](auto& s) { s.SampleLoopStart = 43000; }), 108, kFastest, 300},
      {"recording without loop", with(kRecording, none), 108, kFast, 1500},
      {"loop wave after the recording", with(kRecording, [](auto& s) { s.SampleLoopWave = kLoopWave400 + 1; s.SampleLoopStart = 5; }), 108, kFast, 1500},
      {"start offset on a cycle", with(kCycle400, [](auto& s) { s.Delay = 125; }), 108, kFast, 1500},
  };
  for (const TCase& c : cases) ExpectReadsAsTheReference(c);
}

// A few computed oscillators; the sanitizers slow some paths more than others.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kFewComputed = 8.0;
#else
constexpr double kFewComputed = 4.0;
#endif

// Processor seconds of the calling thread: what a render costs, whatever else keeps the
// machine busy.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Seconds for a voice of one oscillator at note 108 to render 100 blocks of 512 frames,
// the best of nine tries (the least disturbed by anything else on the machine).
// The processor time of 100 blocks of one voice at the top note.
double RenderTime(const TOscilatorSettings& settings) {
  TFakeVoiceContext context;
  context.Waves = Waves();
  context.Settings[0] = settings;
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 108;
  voice.VelocityByte = 100;
  voice.NoteOn(4186.009f, 100.0f / 128);
  std::vector<float> block(512);
  const double start = ThreadSeconds();
  for (int b = 0; b < 100; ++b) voice.ProcessAdding(block.data(), 512);
  return ThreadSeconds() - start;
}

// The best of nine renders of each, taken in turn, so that both meet the same load.
std::pair<double, double> BestRenderTimes(const TOscilatorSettings& a, const TOscilatorSettings& b) {
  double bestA = 1e9, bestB = 1e9;
  for (int attempt = 0; attempt < 9; ++attempt) {
    bestA = std::min(bestA, RenderTime(a));
    bestB = std::min(bestB, RenderTime(b));
  }
  return {bestA, bestB};
}

// The fastest reads the settings allow (Interval 50, Phase-inverted "7" at the top note: tens
// of thousands of positions a sample) cost a few computed oscillators, measured side by
// side with a Saw 1 on the same note.
TEST(SampleOscilator, TheFastestReadsCostAFewComputedOscilators) {
  const auto fastest = [](TWave wave, float loopStart, float reverse) {
    TOscilatorSettings s = SampleSettings(wave);
    s.Interval = 50.0f;
    s.PhaseInverted = 8.0f;  // the list's "7"
    s.SampleLoopStart = loopStart;
    s.ReverseSample = reverse;
    return s;
  };
  TOscilatorSettings saw = SettingsOf(kTypeSaw1);
  saw.Interval = 50.0f;
  saw.PhaseInverted = 8.0f;
  const std::pair<const char*, TOscilatorSettings> cases[] = {
      {"cycle of 600", fastest(kCycle600, 0, 0)},
      {"recording looping from 30000", fastest(kRecording, 30000, 0)},
      {"reverse 2 passes", fastest(kRecording, 30000, 2)},
      {"recording without loop", fastest(kRecording, 0, 0)},
  };
  for (const auto& [name, settings] : cases) {
    const auto [sample, computed] = BestRenderTimes(settings, saw);
    EXPECT_LT(sample, kFewComputed * computed) << name << ": " << sample * 1e9 / 51200 << " ns a frame against "
                                      << computed * 1e9 / 51200 << " ns for Saw 1";
  }
}

TEST(SampleOscilator, IncrementsFollowTheCycleLength) {
  TSampleNote cycle(SampleSettings(kCycle600), 69, 440.0f);
  EXPECT_NEAR(cycle.Oscilator->ReadIncrement, 440.0 * 600 / 44100, 1e-9);  // about 5.99 values a sample
  TSampleNote recording(SampleSettings(kRecording), 45, 110.0f);
  EXPECT_NEAR(recording.Oscilator->ReadIncrement, 110.0 * 401.85 / 44100, 1e-9);  // about 1.0023
}

TEST(SampleOscilator, ARecordingWithoutLoopFallsSilentAfterOnePassAndReversePassesAlternate) {
  TSampleNote once(SampleSettings(kRecording), 45, 110.0f);
  for (int i = 0; i < 44100; ++i) {
    float x = 0.0f;
    once.Oscilator->ReadTable(x);
  }
  for (int i = 0; i < 10000; ++i) {
    float x = 1.0f;
    once.Oscilator->ReadTable(x);
    ASSERT_EQ(x, 0.0f);
  }
  // Reverse 2: the table's length grows by one per pass while nothing is copied.
  TOscilatorSettings s = SampleSettings(kRecording);
  s.SampleLoopStart = 40000;
  s.ReverseSample = 2;
  TSampleNote passes(s, 69, 440.0f);  // about 4 values a sample
  for (int i = 0; i < 60000; ++i) {
    float x = 0.0f;
    passes.Oscilator->ReadTable(x);
  }
  EXPECT_GT(passes.Oscilator->Table.Passes(), 40);
  EXPECT_EQ(passes.Oscilator->Table.Length, 44100 + passes.Oscilator->Table.Passes());
}

TEST(SampleOscilator, LoFiSplitChoosesTheCompanionFromItsStartNote) {
  TOscilatorSettings s = SampleSettings(kCycle400);
  s.LoFiStart = 73;
  s.LoFiSampleIndex = kLoFi50;
  EXPECT_EQ(TSampleNote(s, 72, 523.2511f).Oscilator->Table.Length, 400);
  EXPECT_EQ(TSampleNote(s, 73, 554.3653f).Oscilator->Table.Length, 50);
}

TEST(SampleOscilator, ALoopStartBeyondACutCycleKeepsTheCycle) {
  // Real sound cuts the cycle to 50 values; a loop start of 100 lies beyond it. The loop
  // part would be empty (the table of no values read at position 0): the cycle goes on.
  TOscilatorSettings s = SampleSettings(kCycle400);
  s.RealSound = 1;
  s.SampleLoopStart = 100;
  TSampleNote note(s, 81, 880.0f);
  ASSERT_EQ(note.Oscilator->Table.Length, 50);
  float peak = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    float x = 0.0f;
    note.Oscilator->ReadTable(x);
    ASSERT_TRUE(std::isfinite(x));
    if (i > 1000) peak = std::max(peak, std::fabs(x));
  }
  EXPECT_EQ(note.Oscilator->Table.Length, 50);
  EXPECT_GT(peak, 0.1f);
}

TEST(SampleOscilator, ValuesBeyondFullScaleAskForTheBeepAndPlayOn) {
  TOscilatorSettings s = SampleSettings(kCycle100);
  TSampleNote note(s, 69, 440.0f);
  note.Context.Waves[kCycle100].assign(100, 1.5f);  // the oscillator reads the module's table
  note.Oscilator->Table.Reset(note.Context.Waves[kCycle100].data(), 100);
  for (int i = 0; i < 100; ++i) note.Oscilator->Process();
  EXPECT_GT(note.Context.SampleBeeps, 0);
}

TEST(SampleOscilator, AnEmptyTableIsSilentAndPlaysThroughThePipeline) {
  TOscilatorSettings s = SampleSettings(kCycle400);
  s.SampleFileIndex = 999;  // names no waveform
  TSampleNote empty(s, 69, 440.0f);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(empty.Oscilator->Process(), 0.0f);

  s = SampleSettings(kCycle400);
  s.Attack = 0.0f;
  TSampleNote playing(s, 69, 440.0f);
  float peak = 0.0f;
  for (int i = 0; i < 2000; ++i) peak = std::max(peak, std::fabs(playing.Oscilator->Process()));
  EXPECT_GT(peak, 0.3f);
  EXPECT_TRUE(playing.Context.Guards.empty());
}

}  // namespace
}  // namespace vornkv::test
