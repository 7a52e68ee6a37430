// "Merge PGMs": sources from the built-in store or stamped user files, the blocks taken,
// the globals of the first program, the last slot selected, the one-shot arguments, the
// refusals, sample names, and the hand-off from the audio thread.
#include <gtest/gtest.h>

#include "ParameterTable.h"
#include "ProgramFixtures.h"

namespace vornkv {
namespace {

using Names = std::vector<std::string>;

std::string EightOscillators() {
  std::map<int, std::string> lines;
  for (int k = 0; k < 8; ++k) lines.merge(BlockLines(k, k + 1, 10 + k));
  lines[853] = "77";
  return JoinProgramLines(ProgramLines(8, lines));
}

// The member is built after the fixture base, so the store holds its three texts before any
// Open(). They fill slots 0 to 2 in this order, and the store is emptied again after each test.
struct ProgramMerge : TProgramFolderFixture, ::testing::Test {
  TBuiltInPrograms builtIns{{{"_Sine", SineText()}, {"_Square", SquareText()}, {"_Eight", EightOscillators()}}};

  // Opening plays its own cues. Clearing them lets each test check only the cues of the merge.
  TVSTSSModule& OpenAndClear() {
    auto& m = Open();
    Platform.Cues.clear();
    return m;
  }
  // The two arguments are slot indices passed as floats. Writing the "Merge PGMs" parameter is
  // what starts the merge.
  void Merge(float a, float b) {
    Module->MergeProgramA = a;
    Module->MergeProgramB = b;
    Module->SetParameter(kMergePGMsIndex, 0.0f);
  }
  // "Merge PGMs" is always the last slot, after every loaded program.
  int MergeSlot() const { return Module->ProgramCount() - 1; }
};

// The sine's block comes first and the square's block second. The globals come only from the first
// program, so OutputLevel is 0.14 and the square's Drive of 1 is dropped.
TEST_F(ProgramMerge, SineAndSquareMakeATwoOscillatorProgramWithTheSinesGlobals) {
  auto& m = OpenAndClear();
  Merge(0, 1);
  EXPECT_EQ(Platform.CueNames(), std::vector<TCue>{TCue::Good1});
  EXPECT_EQ(m.CurrentProgram(), MergeSlot());
  EXPECT_EQ(m.ProgramName(MergeSlot()), "Merge PGMs");
  EXPECT_EQ(m.OscilatorSettings(0).Type, kTypeSine);
  EXPECT_EQ(m.OscilatorSettings(1).Type, kTypeSquare);
  EXPECT_FLOAT_EQ(m.OscilatorSettings(1).Level, 0.8f);
  EXPECT_EQ(m.OscilatorSettings(2).Type, kTypeNone);
  EXPECT_FLOAT_EQ(m.OutputLevel, 0.14f) << "the globals of the first program";
  EXPECT_FLOAT_EQ(m.ModuleDrive, 0.0f);
  EXPECT_EQ(m.MergeProgramB, 0.0f) << "the arguments are consumed";

  // A repeat, or selecting the merged slot again, merges nothing more.
  Platform.Cues.clear();
  // The arguments were used up by the first merge, so neither path merges again.
  m.SetParameter(kMergePGMsIndex, 0.0f);
  m.SetCurrentProgram(MergeSlot());
  EXPECT_TRUE(Platform.Cues.empty());
}

TEST_F(ProgramMerge, EightOscillatorsLeaveNoRoomForTheSecondProgram) {
  auto& m = OpenAndClear();
  Merge(2, 1);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(m.OscilatorSettings(k).Type, k + 1) << k;
    EXPECT_FLOAT_EQ(m.OscilatorSettings(k).Level, 0.01f * static_cast<float>(10 + k)) << k;
  }
  EXPECT_FLOAT_EQ(m.OutputLevel, 0.77f);
}

TEST_F(ProgramMerge, StampedUserFilesAreSourcesAndHandEditedOnesAreNot) {
  const std::string marked = WriteProgram("Mine.pgm", ProgramLines(1, BlockLines(0, 9)));
  const std::string edited = WriteProgram("Edited.pgm", ProgramLines(1, BlockLines(0, 8)));
  Stamp(marked);
  auto& m = OpenAndClear();
  // A name's slot is its index in ProgramNames, where the built-ins come before the user files.
  const auto slotOf = [&](const std::string& name) {
    return static_cast<float>(std::find(m.ProgramNames.begin(), m.ProgramNames.end(), name) - m.ProgramNames.begin());
  };
  Merge(slotOf("Mine"), 0);
  EXPECT_EQ(Platform.CueNames(), std::vector<TCue>{TCue::Good1});
  EXPECT_EQ(m.OscilatorSettings(0).Type, kTypeSines);
  EXPECT_EQ(m.OscilatorSettings(1).Type, kTypeSine);

  const TProgram before = m.Program(MergeSlot());
  Platform.Cues.clear();
  Merge(slotOf("Edited"), 0);
  EXPECT_EQ(Platform.CueNames(), std::vector<TCue>{TCue::Bad});
  EXPECT_EQ(m.Program(MergeSlot()).Values, before.Values) << "nothing changes";
  Platform.Cues.clear();
  m.SetCurrentProgram(0);
  EXPECT_TRUE(Platform.Cues.empty()) << "a refused merge is not tried again by a program change";
}

// This replaces the fixture's built-ins for this test only. Each pair holds a negative, far out of
// range or otherwise unusable source, and each one gives a single Bad cue while the selection
// stays at slot 0.
TEST_F(ProgramMerge, MalformedOrMissingSourcesAreRefused) {
  ReplaceInternalPrograms({{"_Sine", SineText()}, {"_Odd", JoinProgramLines(Names(160, "1"))}, {"_Short", "1\r\n"}});
  auto& m = OpenAndClear();
  for (const auto& [a, b] : std::vector<std::pair<float, float>>{{0, 1}, {2, 0}, {0, 40}, {-3, 0}, {0, 1e9f}}) {
    Platform.Cues.clear();
    Merge(a, b);
    EXPECT_EQ(Platform.CueNames(), std::vector<TCue>{TCue::Bad}) << a << " " << b;
  }
  EXPECT_EQ(m.CurrentProgram(), 0);
}

TEST_F(ProgramMerge, UserSampleNamesResolveThroughTheSampleFolders) {
  auto lines = BlockLines(0, 6);
  lines[99] = "Viola";
  const std::string file = WriteProgram("Strings.pgm", ProgramLines(1, lines));
  Stamp(file);
  auto& m = OpenAndClear();
  const std::string samples = Root.MakeFolder("Documents/vorn_kvst/kvWav/Strings") + "/";
  Root.Write("Documents/vorn_kvst/kvWav/Strings/Viola.wav", "RIFF");
  // The sample is listed and its folder set after open, so "Viola" is resolved when the merge
  // reads the file, not when the loader does.
  m.WaveFormNames.insert(m.WaveFormNames.end() - 1, samples + "Viola.wav");
  m.SampleFolders = {samples};
  Merge(3, 0);  // slots 0..2 hold the built-ins
  EXPECT_EQ(m.ProgramNames[3], "Strings");
  EXPECT_EQ(m.ProgramValue(MergeSlot(), 99), 249.0f);
}

// With the worker stopped and this thread marked as the audio thread, the merge is only queued.
// Its arguments are taken at once, and RunPending then does the merge here, giving the cue and
// selecting the slot.
TEST_F(ProgramMerge, AMergeFromTheAudioThreadIsDoneElsewhere) {
  auto& m = OpenAndClear();
  m.ProgramFileWork().StopThread();
  m.NoteAudioThread();
  Merge(0, 1);
  EXPECT_TRUE(Platform.Cues.empty());
  EXPECT_NE(m.CurrentProgram(), MergeSlot());
  EXPECT_EQ(m.MergeProgramB, 0.0f);
  m.ProgramFileWork().RunPending();
  EXPECT_EQ(Platform.CueNames(), std::vector<TCue>{TCue::Good1});
  EXPECT_EQ(m.CurrentProgram(), MergeSlot());
  EXPECT_EQ(m.OscilatorSettings(1).Type, kTypeSquare);
}

}  // namespace
}  // namespace vornkv
