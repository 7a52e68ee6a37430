// User samples at open: listing at any depth, order, refusals, positions, the folder list,
// loading (unreadable files skipped with their message), and the two index handlers with
// the companion search on real entries.
#include <gtest/gtest.h>

#include "OpenedModule.h"
#include "SndFileDecoder.h"
#include "WavFixtures.h"

namespace vornkv {
namespace {

using namespace fixtures;

constexpr int kFirstUser = 249;

// A module opened with the given files in its sample folder.
struct TSampleModule {
  TTempFolder Root;
  TFakePlatform Platform;
  TSndFileDecoder Decoder;
  std::unique_ptr<TVSTSSModule> Module;

  // The sample files must exist before the module is built, because VSTModuleOpen lists and loads
  // them.
  explicit TSampleModule(const std::vector<std::pair<std::string, TBytes>>& files) {
    Platform.Documents = Root.MakeFolder("Documents");
    Platform.Temp = Root.MakeFolder("Temp");
    Platform.Decoder = &Decoder;
    for (const auto& [name, bytes] : files) Root.Write("Documents/vorn_kvst/kvWav/" + name, bytes);
    Module = std::make_unique<TVSTSSModule>(Platform);
    Module->VSTModuleOpen();
  }
  // Path("") gives the folder with its trailing slash, the form SampleFolders uses.
  std::string Path(const std::string& relative) const { return Root / ("Documents/vorn_kvst/kvWav/" + relative); }
  TVSTSSModule& M() { return *Module; }
};

// 16-bit mono PCM of the Tone sine; the table it loads into has `frames` entries.
TBytes Pcm(int frames, int rate = 44100) { return PCMWave(16, 1, frames, false, rate); }

// With 249 built-in tables and no user files, White noise takes name 249 but has no table, so
// there is one more name than there are tables.
TEST(UserSamples, AnEmptyOrMissingFolderLeavesTheBuiltInsAndWhiteNoise) {
  TSampleModule none({});
  ASSERT_EQ(none.M().WaveFormNames.size(), 250u);
  EXPECT_EQ(none.M().WaveFormNames[249], "White noise");
  EXPECT_EQ(none.M().WaveForms.size(), 249u);
  EXPECT_TRUE(none.M().SampleFolders.empty());
}

// Only .wav files count, with the extension in any case. They are numbered from 249 by sorted
// path, White noise moves after them to 252, and each folder that holds one appears once in
// SampleFolders.
TEST(UserSamples, FilesAreNumberedBySortedPathAtAnyDepth) {
  TSampleModule s({{"Saw/Bright.wav", Pcm(100)}, {"Pad.wav", Pcm(200)}, {"Saw/deep/x.WAV", Pcm(50)}, {"notes.txt", "x"}});
  const auto& names = s.M().WaveFormNames;
  ASSERT_EQ(names.size(), 253u);
  EXPECT_EQ(names[249], s.Path("Pad.wav"));
  EXPECT_EQ(names[250], s.Path("Saw/Bright.wav"));
  EXPECT_EQ(names[251], s.Path("Saw/deep/x.WAV"));
  EXPECT_EQ(names[252], "White noise");
  EXPECT_EQ(s.M().SampleFolders,
            (std::vector<std::string>{s.Path(""), s.Path("Saw/"), s.Path("Saw/deep/")}));
  ASSERT_EQ(s.M().WaveForms.size(), 252u);
  EXPECT_EQ(s.M().WaveForms[249].size(), 200u);
  EXPECT_EQ(s.M().WaveForms[250].size(), 100u);
  EXPECT_NEAR(s.M().WaveForms[249][10], Tone(10, 200), 1e-4);
  // The display words of the sample rows name the user's files.
  EXPECT_NE(s.M().ParameterDisplay(99, 250.0f).find("Bright"), std::string::npos);
  EXPECT_EQ(s.M().ParameterDisplay(99, 0.0f), names[0]);
}

// "12" is numeric, and Piano and octagon match built-in names in any case, so each is refused with
// a message and a Bad cue; "piano 2" is accepted as the only user sample.
TEST(UserSamples, NumericAndBuiltInNamesAreRefusedLastFirstWithTheirFolderKept) {
  TSampleModule s({{"12.wav", Pcm(10)}, {"Piano.wav", Pcm(10)}, {"piano 2.wav", Pcm(10)}, {"odd/octagon.wav", Pcm(10)}});
  const auto& names = s.M().WaveFormNames;
  ASSERT_EQ(names.size(), 251u);
  EXPECT_EQ(names[249], s.Path("piano 2.wav"));
  EXPECT_EQ(s.Platform.Messages,
            (std::vector<std::string>{"Piano, not included.", "octagon, not included.", "12, not included."}));
  const auto cues = s.Platform.CueNames();
  EXPECT_EQ(std::count(cues.begin(), cues.end(), TCue::Bad), 3);
  // The folder of a refused file stays in the list.
  EXPECT_EQ(s.M().SampleFolders, (std::vector<std::string>{s.Path(""), s.Path("odd/")}));
}

// Tables are not resampled: a 22050 Hz file of 220 frames keeps 220 entries.
TEST(UserSamples, TablesKeepEachFilesOwnLength) {
  TSampleModule s({{"a44.wav", Pcm(441, 44100)}, {"b22.wav", Pcm(220, 22050)}});
  EXPECT_EQ(s.M().WaveForms[249].size(), 441u);
  EXPECT_EQ(s.M().WaveForms[250].size(), 220u);
}

// The unreadable b.wav still keeps its place, with an empty table (249 + 4 + White noise = 254
// names). IMA ADPCM of 2 blocks gives 1010 frames, and the compressed files load only when
// libsndfile is present.
TEST(UserSamples, CompressedFilesLoadAndUnreadableOnesAreSkippedWithTheirMessage) {
  TSampleModule s({{"a.wav", ImaAdpcmWave(2)}, {"b.wav", TBytes("RIFF\x04\x00\x00\x00JUNK", 12)}, {"c.wav", G711Wave(false, 300)},
                   {"d.wav", Pcm(30)}});
  ASSERT_EQ(s.M().WaveFormNames.size(), 254u);
  if (TSndFileDecoder::Available()) {
    EXPECT_EQ(s.M().WaveForms[249].size(), 1010u);
    EXPECT_EQ(s.M().WaveForms[251].size(), 300u);
  }
  EXPECT_TRUE(s.M().WaveForms[250].empty());
  EXPECT_EQ(s.M().WaveForms[252].size(), 30u);
  EXPECT_EQ(s.Platform.Messages.back(), "b: Error 13: Not a wave file!");
}

// LFOTable must point into WaveForms' current storage, since adding user tables can move the
// vector's elements.
TEST(UserSamples, TheLfoTableFollowsTheGrownWaveForms) {
  TSampleModule s({{"a.wav", Pcm(10)}});
  EXPECT_EQ(s.M().LFOTable.load(), &s.M().WaveForms[96]);
}

// The handlers on real entries.
struct SampleHandlers : ::testing::Test {
  // Pad is 249, Saw/Bright 250 (401 frames) and Saw/LO-FI_bright 251.
  TSampleModule S{{{"Saw/Bright.wav", Pcm(401)}, {"Saw/LO-FI_bright.wav", Pcm(100)}, {"Pad.wav", Pcm(50)}}};
  void Set(int index, float value) { S.M().SetParameter(index, value); }
  TOscilatorSettings Osc(int k) { return S.M().OscilatorSettings(k); }
};

// The companion is the same folder's LO-FI_ file, matched without regard to case. A LoFiStart set
// through row 73 survives reselection, and a sample without a companion clears both fields.
TEST_F(SampleHandlers, AUserSampleFindsItsCompanionInAnyCase) {
  // Pad 249, Saw/Bright 250, Saw/LO-FI_bright 251, White noise 252.
  Set(99, 250.0f);
  EXPECT_EQ(Osc(0).SampleFileIndex, 250.0f);
  EXPECT_EQ(Osc(0).LoFiSampleIndex, 251.0f);
  EXPECT_EQ(Osc(0).LoFiStart, 73.0f);
  Set(73, 80.0f);
  Set(99, 250.0f);
  EXPECT_EQ(Osc(0).LoFiStart, 80.0f);
  Set(99, 249.0f);  // Pad has no companion
  EXPECT_EQ(Osc(0).LoFiSampleIndex, 0.0f);
  EXPECT_EQ(Osc(0).LoFiStart, 0.0f);
}

// The built-in waveform at 160 pairs with the built-in at 144.
TEST_F(SampleHandlers, BuiltInOctagonFindsLoFiOctagon) {
  Set(99, 160.0f);
  EXPECT_EQ(Osc(0).LoFiSampleIndex, 144.0f);
  EXPECT_EQ(Osc(0).LoFiStart, 73.0f);
}

// 500 lies past the 401 samples and is reset to 0; 400 lies inside them and is kept.
TEST_F(SampleHandlers, TheLoopStartIsResetOnlyBeyondTheSamplesEnd) {
  for (const float loopStart : {500.0f, 400.0f}) {
    Set(72, loopStart);
    const float before = Osc(0).SampleLoopStart;
    Set(99, 250.0f);  // 401 samples
    EXPECT_EQ(Osc(0).SampleLoopStart, loopStart >= 401.0f ? 0.0f : before) << loopStart;
  }
}

TEST_F(SampleHandlers, ValuesNamingNoTableSelectNothingAndNegativesReachEveryActiveOscillator) {
  // None of these values picks a table: 252 is White noise, which has none, and the others are at
  // or past that index or between indices. With no samples, any loop start lies beyond the end, so
  // it resets to 0.
  for (const float value : {252.0f, 1e9f, 251.6f, 3e38f}) {
    Set(72, 5.0f);
    Set(99, value);
    EXPECT_EQ(Osc(0).LoFiSampleIndex, 0.0f) << value;
    EXPECT_EQ(Osc(0).SampleLoopStart, 0.0f) << value;  // no samples: any loop start lies beyond
  }
  // A note with a sample index past the tables plays without reading out of range.
  Set(0, 5.0f);  // Sample oscillator
  Set(99, 252.0f);
  // A note-on for key 60 at velocity 100; processing 64 frames with index 252 selected must not
  // read past the tables.
  S.M().VSTModuleProcessMidi(TMidiEvent{0x90, 60, 100, 0});
  std::vector<float> left(64), right(64);
  float* outputs[] = {left.data(), right.data()};
  S.M().VSTModuleProcess(nullptr, outputs, 64);

  // Parameter 200 switches on oscillator index 2. A negative value is applied as its magnitude to
  // each oscillator that is on (0 and 2) and not to index 1.
  Set(200, 1.0f);  // oscillator 2 switched on; the others besides 0 stay "(None)"
  Set(99, -5.0f);
  EXPECT_EQ(Osc(0).SampleFileIndex, 5.0f);
  EXPECT_EQ(Osc(2).SampleFileIndex, 5.0f);
  EXPECT_EQ(Osc(1).SampleFileIndex, 0.0f);
}

}  // namespace
}  // namespace vornkv
