// The sample oscillator: reading speeds, and every table rule (loop start, loop part, loop
// wave, silence after one pass, "Reverse sample" 1 and 2, real sound, force cycle, start
// offset) held sample for sample to the plain reference with real table copies; the lo-fi
// split and the beep on values beyond full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EngineFixtures.h"
#include "SampleOscilator.h"
#include "SampleReference.h"

namespace vornkv::test {
namespace {

enum TWave { kRecording = 0, kCycle600, kCycle400, kCycle100, kLoopWave400, kForceWave401, kLoFi50, kWaveCount };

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
  };
  for (const TCase& c : cases) {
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
      ASSERT_EQ(x, reference.Read()) << "sample " << i;
      ASSERT_EQ(o.Table.Length, static_cast<std::int32_t>(reference.Table.size())) << "sample " << i;
    }
    EXPECT_EQ(note.Context.SampleBeeps, 0);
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
