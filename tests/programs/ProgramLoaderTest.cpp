// The loader at open: the question, the built-in and user entries, skipped texts, slots,
// display names, ProgramNames, ProgramFolders and the final "Merge PGMs" slot.
#include <gtest/gtest.h>

#include "ProgramFixtures.h"
#include "ProgramValues.h"

namespace vornkv {
namespace {

using Names = std::vector<std::string>;

struct ProgramLoader : TProgramFolderFixture, ::testing::Test {};

TEST_F(ProgramLoader, AnsweringNoLeavesOnlyInit) {
  TBuiltInPrograms builtIns({{"_Sine", SineText()}});
  WriteProgram("Bass.pgm", ProgramLines(1, BlockLines(0, 4)));
  Platform.YesNoAnswers.push_back(false);
  auto& m = Open();
  ASSERT_EQ(Platform.YesNoQuestions.size(), 1u);
  EXPECT_EQ(Platform.YesNoQuestions[0].Caption, "Vorn Kv");
  EXPECT_EQ(Platform.YesNoQuestions[0].Prompt, "Load programs?");
  EXPECT_EQ(SlotNames(), Names{"Init"});
  EXPECT_TRUE(m.ProgramNames.empty());
  EXPECT_EQ(m.ProgramFolders, Names{ProgramFolder() + "/"}) << "the folders are listed before the question";
}

TEST_F(ProgramLoader, BuiltInsThenSortedUserFilesFillConsecutiveSlots) {
  TBuiltInPrograms builtIns({{"_Sine", SineText()}, {"_Bad", "1\r\n2\r\n"}, {"_Square", SquareText()}});
  WriteProgram("b/Zeta.pgm", ProgramLines(1, BlockLines(0, 4)));
  WriteProgram("a/Bass.pgm", ProgramLines(1, BlockLines(0, 5)));
  WriteProgram("Empty.pgm", {});                                  // 0 lines: skipped
  WriteProgram("Two hundred.pgm", Names(200, "1"));                // 200 lines: skipped
  WriteProgram("b/Bass.PGM", ProgramLines(2, BlockLines(1, 2)));  // same name, another folder
  WriteProgram("notes.txt", ProgramLines(1, {}));                  // not a program
  WriteProgram(std::string(60, 'L') + ".pgm", ProgramLines(1, BlockLines(0, 1)));
  auto& m = Open();
  const std::string longName(50, 'L');
  EXPECT_EQ(SlotNames(), (Names{"_Sine", "_Square", "Bass", "Bass", "Zeta", longName, "Merge PGMs"}));
  EXPECT_EQ(m.ProgramNames, (Names{"_Sine", "_Square", "Bass", "Bass", "Zeta", longName}));
  const std::string folder = ProgramFolder();
  EXPECT_EQ(m.ProgramFolders, (Names{folder + "/a/", folder + "/b/", folder + "/"}));
  EXPECT_EQ(Platform.CueNames().back(), TCue::Good1);

  // Values land in the slots only: the live settings still hold the open defaults.
  EXPECT_EQ(m.ProgramValue(0, 1), 39.0f);
  EXPECT_EQ(m.ProgramValue(0, 853), 14.0f);
  EXPECT_EQ(m.ProgramValue(1, 801), 1.0f);
  EXPECT_EQ(m.ProgramValue(2, 0), 5.0f);
  EXPECT_EQ(m.ProgramValue(3, 100), 2.0f);
  EXPECT_EQ(m.ProgramValue(3, 0), 0.0f) << "its first block starts with 0: skipped";
  EXPECT_EQ(m.OscilatorSettings(0).Type, kTypeSaw1);
  m.SetCurrentProgram(1);
  EXPECT_EQ(m.OscilatorSettings(0).Type, kTypeSquare);
  EXPECT_FLOAT_EQ(m.OutputLevel, 0.2f);
}

TEST_F(ProgramLoader, FillListsPlaysAtMostOncePerSecond) {
  TBuiltInPrograms builtIns({{"_Sine", SineText()}, {"_Square", SquareText()}, {"_Sine 2", SineText()}});
  Platform.TickStep = 600;  // each entry reads the clock once
  Open();
  int fillLists = 0;
  for (const TCue cue : Platform.CueNames()) fillLists += cue == TCue::FillLists ? 1 : 0;
  EXPECT_EQ(fillLists, 2);
}

TEST_F(ProgramLoader, NothingLoadedMeansNoMergeSlotAndNoCue) {
  WriteProgram("Short.pgm", Names(153, "0"));
  auto& m = Open();
  EXPECT_EQ(SlotNames(), Names{"Init"});
  EXPECT_TRUE(m.ProgramNames.empty());
  for (const TCue cue : Platform.CueNames()) EXPECT_NE(cue, TCue::Good1);
}

TEST_F(ProgramLoader, ValueLinesResolveAgainstTheWaveforms) {
  auto lines = BlockLines(0, 6);
  lines[99] = "piano";
  lines[33] = "White noise";
  lines[36] = "Nothing like it";
  lines[9] = "-0.5";
  lines[10] = "-32768";
  lines[22] = "1e6";
  lines[1] = "-250";  // every oscillator's attack: the amount is held, the sign kept
  WriteProgram("Sample.pgm", ProgramLines(1, lines));
  auto& m = Open();
  EXPECT_EQ(m.ProgramValue(0, 99), 172.0f);
  EXPECT_EQ(m.ProgramValue(0, 33), 249.0f);
  EXPECT_EQ(m.ProgramValue(0, 36), 0.0f);
  EXPECT_EQ(m.ProgramValue(0, 9), -0.5f);
  // Values beyond a list's range are held to it, as a host's are.
  EXPECT_EQ(m.ProgramValue(0, 10), 0.0f);
  EXPECT_EQ(m.ProgramValue(0, 22), 8.0f);
  EXPECT_EQ(m.ProgramValue(0, 1), -100.0f);
}

// The built-in programs lie within the host's ranges: holding a program's values to them
// never changes a built-in sound.
TEST_F(ProgramLoader, EveryBuiltInValueLiesWithinItsRange) {
  auto& m = Open();
  const TProgramValueResolver resolver(Platform.Files(), m.WaveFormNames, m.SampleFolders);
  for (const auto& program : InternalPrograms()) {
    MapProgramLines(SplitProgramLines(program.Text), [&](int target, const std::string& line) {
      const float value = resolver.Resolve(line);
      EXPECT_EQ(m.HeldToRange(target, value), value) << program.Name << ", parameter " << target;
    });
  }
}

}  // namespace
}  // namespace vornkv
