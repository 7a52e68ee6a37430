// The voice: building oscillators from the records, the voice limit it sets, delays,
// vibrato spread, LFO tables, note start, release and finishing.
#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "NoteFrequencies.h"
#include "VornKvVoice.h"

namespace vornkv::test {
namespace {

TEST(Voice, SetsTheVoiceLimitFromTheActiveBlocks) {
  // All four cases fit a limit of 40 − 4 × active blocks, which Create writes into the context's
  // MaxVoices.
  for (const auto& [active, limit] : {std::pair{0, 40}, std::pair{1, 36}, std::pair{7, 12}, std::pair{8, 8}}) {
    TFakeVoiceContext context;
    for (int k = 0; k < active; ++k) context.Settings[k] = SettingsOf(kTypeSine);
    TVornKvVoice voice;
    voice.Create(context);
    EXPECT_EQ(context.MaxVoices, limit) << active;
  }
}

// With no active block the voice is still unfinished after NoteOn. It finishes, marked Released,
// on its first Process, which returns 0.
TEST(Voice, WithOnlyEmptyBlocksFinishesAfterItsFirstSample) {
  TFakeVoiceContext context;
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 60;
  voice.VelocityByte = 100;
  voice.NoteOn(261.6255f, 0.5f);
  EXPECT_FALSE(voice.IsFinished());
  EXPECT_EQ(voice.Process(), 0.0f);
  EXPECT_TRUE(voice.IsFinished());
  EXPECT_TRUE(voice.Released);
}

TEST(Voice, BuildsEachBlockAsTheClassOfItsType) {
  TFakeVoiceContext context;
  // Type 0 leaves block 6 empty; type 12 is unknown, and neither becomes a sine.
  const std::uint8_t types[] = {kTypeSine, kTypeTriangle, kTypeSquare, kTypeSaw1, kTypeSaw2, kTypeAbsoluteSine, 0, 12};
  for (int k = 0; k < 8; ++k) context.Settings[k] = SettingsOf(types[k]);
  TVornKvVoice voice;
  voice.Create(context);
  EXPECT_NE(dynamic_cast<TSineOscilator*>(&voice.Oscilator(0)), nullptr);
  EXPECT_NE(dynamic_cast<TTriangleOscilator*>(&voice.Oscilator(1)), nullptr);
  EXPECT_NE(dynamic_cast<TSquareOscilator*>(&voice.Oscilator(2)), nullptr);
  EXPECT_NE(dynamic_cast<TSaw1Oscilator*>(&voice.Oscilator(3)), nullptr);
  EXPECT_NE(dynamic_cast<TSaw2Oscilator*>(&voice.Oscilator(4)), nullptr);
  EXPECT_NE(dynamic_cast<TAbsoluteSineOscilator*>(&voice.Oscilator(5)), nullptr);
  EXPECT_EQ(dynamic_cast<TSineOscilator*>(&voice.Oscilator(6)), nullptr);
  EXPECT_EQ(dynamic_cast<TSineOscilator*>(&voice.Oscilator(7)), nullptr) << "an unknown type stays silent";
  EXPECT_EQ(voice.Oscilator(6).Settings.Attack, 0.0f) << "an empty block keeps zero settings";
  voice.NoteNumber = 60;
  voice.VelocityByte = 64;
  voice.NoteOn(261.6255f, 0.5f);
  for (int i = 0; i < 100; ++i) voice.Process();
  // The empty and unknown blocks do not end the voice; the six real blocks keep it sounding.
  EXPECT_FALSE(voice.IsFinished());
}

TEST(Voice, NobodyWaitsWhenEveryActiveBlockIsDelayed) {
  TFakeVoiceContext context;
  context.Settings[0] = SettingsOf(kTypeSine);
  context.Settings[0].Delay = 10.0f;
  context.Settings[2] = SettingsOf(kTypeSquare);
  context.Settings[2].Delay = 20.0f;
  TVornKvVoice voice;
  voice.Create(context);
  // Both active blocks were delayed, so Create cleared both delays to 0.
  EXPECT_EQ(voice.Oscilator(0).Settings.Delay, 0.0f);
  EXPECT_EQ(voice.Oscilator(2).Settings.Delay, 0.0f);

  context.Settings[2].Delay = 0.0f;  // now only one of two is delayed: it waits
  // Create may run again on the same voice and rebuilds every block from the context. The delay is
  // stored converted, 10 reading back as 100.
  voice.Create(context);
  EXPECT_FLOAT_EQ(voice.Oscilator(0).Settings.Delay, 100.0f);
  voice.NoteNumber = 69;
  voice.NoteOn(440.0f, 0.5f);
  for (int i = 0; i < 50; ++i) voice.Process();
  // Fifty samples in, the delayed block is still at amplitude 0 while the undelayed block has
  // begun its attack.
  EXPECT_EQ(voice.Oscilator(0).Amplitude, 0.0f);
  EXPECT_GT(voice.Oscilator(2).Amplitude, 0.0f);
}

TEST(Voice, VibratoSpreadWhenTheFirstSpeedIsNotTheMean) {
  struct TCase {
    std::vector<float> Speeds;
    bool Spread;
  };
  // Spread depends on the first block's speed against the others: {2, 1, 3} has the first at the
  // mean and stays unspread, while {1, 2} spreads. The last case shows the mean alone does not
  // decide.
  const TCase cases[] = {{{2, 1, 3}, false}, {{1, 2}, true}, {{}, false}, {{5}, false}, {{5, 0.2f}, false}};
  for (const TCase& c : cases) {
    TFakeVoiceContext context;
    for (std::size_t k = 0; k < c.Speeds.size(); ++k) {
      context.Settings[k] = SettingsOf(kTypeSine);
      context.Settings[k].VibratoDepth = 10.0f;
      context.Settings[k].VibratoSpeed = c.Speeds[k];
    }
    TVornKvVoice voice;
    voice.Create(context);
    EXPECT_EQ(voice.VibratoSpread, c.Spread) << c.Speeds.size();
    // The voice's flag is copied into the first oscillator.
    EXPECT_EQ(voice.Oscilator(0).VibratoSpread, c.Spread);
  }
}

TEST(Voice, AttachesLfoTablesFromWaveformsOrARandomTable) {
  TFakeVoiceContext context;
  context.Waves = {TWaveForm(600, 0.25f), TWaveForm(300, 0.5f)};
  TOscilatorSettings& s = context.Settings[0] = SettingsOf(kTypeSine);
  s.VibratoDepth = 10.0f;
  s.VibratoSpeed = 5.0f;
  s.VibratoWaveForm = 2.0f;  // the "White noise" entry: a random table
  s.VCADepth = 50.0f;
  s.VCASpeed = 3.0f;
  s.VCAWaveForm = 1.0f;
  s.PitchADDepth = 10.0f;  // speed 0: no pitch AD table
  s.PitchADWaveForm = 1.0f;
  s.LPFSpeed = 4.0f;
  s.LPFWaveForm = 77.0f;  // no such waveform: no table
  TVornKvVoice voice;
  voice.Create(context);
  const TOscilator& o = voice.Oscilator(0);
  const TLfoTable& vibrato = o.Lfos[kLfoVibrato].Table;
  // The random table takes the first waveform's length, 600. The setting is rewritten to 32767,
  // and the table's values span nearly −1 to 1 while staying below 1.
  EXPECT_TRUE(vibrato.IsRandom);
  EXPECT_EQ(vibrato.Length(), 600);
  EXPECT_EQ(o.Settings.VibratoWaveForm, 32767.0f);
  float low = 1.0f, high = -1.0f;
  for (int i = 0; i < 600; ++i) {
    low = std::min(low, vibrato.At(i));
    high = std::max(high, vibrato.At(i));
  }
  EXPECT_LT(low, -0.9f);
  EXPECT_GT(high, 0.9f);
  EXPECT_LT(high, 1.0f);
  EXPECT_EQ(context.Waves[0], TWaveForm(600, 0.25f)) << "the first waveform is left unchanged";
  // The VCA table points into the context's second waveform, the one at index 1, rather than
  // holding its own copy.
  EXPECT_EQ(o.Lfos[kLfoVCA].Table.Wave.Data, context.Waves[1].data());
  EXPECT_TRUE(o.Lfos[kLfoPitchAD].Table.Empty());
  // The cutoff and resonance tables stay empty because waveform 77 does not exist, even though
  // LPFSpeed is set.
  EXPECT_TRUE(o.Lfos[kLfoCutoff].Table.Empty());
  EXPECT_TRUE(o.Lfos[kLfoResonance].Table.Empty());
}

TEST(Voice, ChoosesTheLoFiSampleFromItsStartNote) {
  TFakeVoiceContext context;
  context.Waves = {TWaveForm(10), TWaveForm(20), TWaveForm(30)};
  TOscilatorSettings& s = context.Settings[0] = SettingsOf(kTypeSample);
  s.SampleFileIndex = 1.0f;
  s.LoFiSampleIndex = 2.0f;
  s.LoFiStart = 73.0f;
  // Notes below LoFiStart play SampleFileIndex 1, the 20-value wave; from 73 up they play
  // LoFiSampleIndex 2, the 30-value wave.
  for (const auto& [note, length] : {std::pair{72, 20}, std::pair{73, 30}}) {
    TVornKvVoice voice;
    voice.Create(context);
    voice.NoteNumber = note;
    voice.NoteOn(static_cast<float>(NoteFrequency(note)), 0.5f);
    EXPECT_EQ(voice.Oscilator(0).SampleTable.Length, length) << note;
  }
  s.SampleFileIndex = 3.0f;  // beyond the table: an empty sample, silence
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 60;
  voice.NoteOn(261.6255f, 0.5f);
  EXPECT_TRUE(voice.Oscilator(0).SampleTable.Empty());
  EXPECT_EQ(voice.Process(), 0.0f);
}

TEST(Voice, VelocityOutsideTheBoundsSilencesThatBlockForTheNote) {
  TFakeVoiceContext context;
  context.Settings[0] = SettingsOf(kTypeSine);
  context.Settings[0].VelocityBounds = 5.0f;
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 69;
  voice.VelocityByte = 106;
  voice.NoteOn(440.0f, 106 * 0.0078125f);
  // Velocity 106 falls outside the bounds, so the only block is silent and the voice finishes on
  // its first sample.
  EXPECT_EQ(voice.Process(), 0.0f);
  EXPECT_TRUE(voice.IsFinished());
}

TEST(Voice, ReleaseActsOnceAndTheVoiceFinishesAfterItsRelease) {
  TFakeVoiceContext context;
  context.Settings[0] = SettingsOf(kTypeSaw1);
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 69;
  voice.VelocityByte = 100;
  voice.NoteOn(440.0f, 100 * 0.0078125f);
  // NoteOn records the note's frequency in the context's LastNote.
  EXPECT_FLOAT_EQ(context.LastNote, 440.0f);
  for (int i = 0; i < 10000; ++i) voice.Process();
  voice.Release();
  EXPECT_EQ(voice.Oscilator(0).AmplitudeStep, kStepRelease);
  voice.Oscilator(0).AmplitudeStep = kStepSustain;  // a second Release must not touch it
  voice.Release();
  EXPECT_EQ(voice.Oscilator(0).AmplitudeStep, kStepSustain);
  // The release step is restored so the voice can run its release to the end.
  voice.Oscilator(0).AmplitudeStep = kStepRelease;
  int samples = 0;
  while (!voice.IsFinished() && samples < 44100) {
    voice.Process();
    ++samples;
  }
  EXPECT_TRUE(voice.IsFinished());
  EXPECT_LT(samples, 4410);  // release 0.29: about 1,450 samples to fall below 0.001
  // Once finished, the voice keeps returning 0.
  EXPECT_EQ(voice.Process(), 0.0f);
}

TEST(NoteFrequencies, AreEqualTemperedCutToFourDecimals) {
  EXPECT_DOUBLE_EQ(NoteFrequency(69), 440.0);
  EXPECT_DOUBLE_EQ(NoteFrequency(60), 261.6255);
  EXPECT_DOUBLE_EQ(NoteFrequency(0), 8.1757);
  EXPECT_DOUBLE_EQ(NoteFrequency(128), 13289.7503);
  // Notes above 128 are clamped to note 128's frequency.
  EXPECT_DOUBLE_EQ(NoteFrequency(200), NoteFrequency(128));
}

}  // namespace
}  // namespace vornkv::test
