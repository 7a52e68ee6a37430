// "Merge PGMs" from the keys: Enter on a first program in List3 marks it, Enter on another
// merges the two into the last slot, which becomes the current program: the first
// program's oscillators, then the second's, and the first program's globals. A second
// merge replaces the slot's contents rather than adding to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "InternalPgm.h"
#include "ProgramText.h"

namespace vornkv {
namespace {

using L = TListId;
constexpr int kMergeItem = 6;  // "Merge PGMs" in the "General" list

// A program text of one oscillator block per (type, level %) and the global block, with
// the global lines "Drive" (1) and "Output level" (53) given.
std::string ProgramText(const std::vector<std::pair<int, int>>& blocks, int drive, int outputLevel) {
  std::vector<std::string> lines;
  for (const auto& [type, level] : blocks) {
    std::vector<std::string> block(100, "0");
    block[0] = std::to_string(type);
    block[7] = std::to_string(level);
    lines.insert(lines.end(), block.begin(), block.end());
  }
  std::vector<std::string> globals(54, "0");
  globals[1] = std::to_string(drive);
  globals[53] = std::to_string(outputLevel);
  lines.insert(lines.end(), globals.begin(), globals.end());
  return JoinProgramLines(lines);
}

// Three built-in programs in the store while the module opens (and the real store after).
struct TThreePrograms {
  std::vector<TInternalProgram> saved = InternalPrograms();
  TThreePrograms() {
    ReplaceInternalPrograms({
        {"_Sine", ProgramText({{kTypeSine, 90}}, 0, 14)},
        {"_Square", ProgramText({{kTypeSquare, 80}, {kTypeTriangle, 70}}, 1, 20)},
        {"_Saw", ProgramText({{kTypeSaw1, 60}}, 0, 30)},
    });
  }
  ~TThreePrograms() { ReplaceInternalPrograms(std::move(saved)); }
};

struct TMergeFixture : TThreePrograms, TEditorFixture {
  TMergeFixture() {
    Choose(0, kMergeItem, 0);
    Platform.Cues.clear();
  }
  int MergeSlot() { return M().ProgramCount() - 1; }
  // Enter on List3's program `first`, then Enter on `second`.
  void Merge(int first, int second) {
    Choose(L::List3, first);
    Press(keys::kEnter);
    Choose(L::List3, second);
    Press(keys::kEnter);
  }
  std::vector<int> Types() {
    std::vector<int> types;
    for (int k = 0; k < kOscilatorCount; ++k) types.push_back(Osc(k).Type);
    return types;
  }
};

TEST(KeyMerge, TwoProgramsMergeIntoTheLastSlotAndASecondMergeReplacesIt) {
  TMergeFixture f;
  ASSERT_EQ(f.List(L::List3), (std::vector<std::string>{"_Sine", "_Square", "_Saw"}));
  ASSERT_EQ(f.M().ProgramName(f.MergeSlot()), "Merge PGMs");

  // "_Square" (two oscillators) first, then "_Sine": Square's blocks, Sine's, Square's globals.
  f.Merge(1, 0);
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good2, TCue::Good1}));
  EXPECT_EQ(f.M().CurrentProgram(), f.MergeSlot());
  EXPECT_EQ(f.Types(), (std::vector<int>{kTypeSquare, kTypeTriangle, kTypeSine, 0, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(f.Osc(0).Level, 0.8f);
  EXPECT_FLOAT_EQ(f.Osc(1).Level, 0.7f);
  EXPECT_FLOAT_EQ(f.Osc(2).Level, 0.9f);
  EXPECT_FLOAT_EQ(f.M().OutputLevel, 0.2f) << "the first program's globals";
  EXPECT_FLOAT_EQ(f.M().ModuleDrive, 1.0f);
  EXPECT_EQ(f.Gui->State().MergeFirst, -1.0f) << "the next Enter marks a new first program";

  // "_Sine" then "_Saw": the slot holds those two alone, with Sine's globals.
  f.Platform.Cues.clear();
  f.Merge(0, 2);
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good2, TCue::Good1}));
  EXPECT_EQ(f.M().CurrentProgram(), f.MergeSlot());
  EXPECT_EQ(f.Types(), (std::vector<int>{kTypeSine, kTypeSaw1, 0, 0, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(f.Osc(1).Level, 0.6f);
  EXPECT_FLOAT_EQ(f.M().OutputLevel, 0.14f);
  EXPECT_FLOAT_EQ(f.M().ModuleDrive, 0.0f);
  EXPECT_FLOAT_EQ(f.M().ProgramValue(f.MergeSlot(), 200), 0.0f) << "nothing left of the first merge";
}

TEST(KeyMerge, TheSameProgramTwiceMergesNothing) {
  TMergeFixture f;
  const int before = f.M().CurrentProgram();
  f.Merge(1, 1);
  EXPECT_EQ(f.Platform.CueNames(), std::vector<TCue>{TCue::Good2});
  EXPECT_EQ(f.M().CurrentProgram(), before);
  EXPECT_EQ(f.Gui->State().MergeFirst, 1.0f) << "still marked: an Enter on another program merges";
  f.Choose(L::List3, 2);
  f.Press(keys::kEnter);
  EXPECT_EQ(f.M().CurrentProgram(), f.MergeSlot());
  EXPECT_EQ(f.Types(), (std::vector<int>{kTypeSquare, kTypeTriangle, kTypeSaw1, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace vornkv
