// "Save Program": targets, what is written, the cues and the message, the same-name search,
// file times, names that would leave the program folder, failed writes, and the hand-off
// of a save asked for on the audio thread.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ParameterTable.h"
#include "ProgramFixtures.h"

namespace vornkv {
namespace {

using Names = std::vector<std::string>;

struct ProgramSave : TProgramFolderFixture, ::testing::Test {
  // "_Sine" is the only built-in program, so after Open it is the program that OpenOnSine selects
  // in slot 0.
  TBuiltInPrograms builtIns{{{"_Sine", SineText()}}};

  // Opens with "_Sine" loaded into slot 0 and selected.
  TVSTSSModule& OpenOnSine() {
    auto& m = Open();
    m.SetCurrentProgram(0);
    // Cues and messages from opening and selecting are dropped, so each test counts only what its
    // own saves produce.
    Platform.Cues.clear();
    Platform.Messages.clear();
    return m;
  }
  std::string InFolder(const std::string& name) const { return ProgramFolder() + "/" + name; }
  // Saves with a value; returns what the parameter reads afterwards.
  float Save(float value) {
    // The row is read back after the write: exactly 1 or 2 saves and leaves it at 0, while values
    // such as 0.4 or 3 stay as written and save nothing.
    Module->SetParameter(kSaveProgramIndex, value);
    return Module->Parameter(kSaveProgramIndex);
  }
  // A refusal is exactly one Bad cue played synchronously plus one message; both lists are cleared
  // so a loop can check each case on its own.
  void ExpectRefused(const std::string& why) {
    ASSERT_EQ(Platform.Cues.size(), 1u) << why;
    EXPECT_EQ(Platform.Cues[0].Cue, TCue::Bad) << why;
    EXPECT_EQ(Platform.Cues[0].Mode, TCueMode::Synchronous) << why;
    EXPECT_EQ(Platform.Messages, Names{"Unable to save Pgm."}) << why;
    Platform.Cues.clear();
    Platform.Messages.clear();
  }
};

// Exactly 2 writes the current program under its own name; 1 and 1.6 take the next free KVPgm
// number, 000 then 001 then 002. The 154 lines are one 100-line oscillator block and the 54 lines
// after it.
TEST_F(ProgramSave, ValuesChooseTheTarget) {
  auto& m = OpenOnSine();
  EXPECT_EQ(Save(2.0f), 0.0f);
  EXPECT_EQ(ReadLines(InFolder("_Sine.pgm")), DecodeProgramFile(SineText())) << "the loaded text written back";
  EXPECT_TRUE(Stamped(InFolder("_Sine.pgm")));
  EXPECT_EQ(Save(1.0f), 0.0f);
  EXPECT_EQ(Save(1.0f), 0.0f);
  EXPECT_EQ(Save(1.6f), 0.0f);  // rounds to 2 but is not exactly 2: numbered
  for (const std::string name : {"KVPgm000.pgm", "KVPgm001.pgm", "KVPgm002.pgm"}) {
    EXPECT_EQ(ReadLines(InFolder(name)).size(), 154u) << name;
    EXPECT_TRUE(Stamped(InFolder(name))) << name;
  }
  // One Good1 cue for each successful save: the named one and the three numbered ones.
  EXPECT_EQ(Platform.CueNames(), (std::vector<TCue>(4, TCue::Good1)));
  Platform.Cues.clear();
  // Neither value saves: no cue and no fourth numbered file.
  EXPECT_EQ(Save(0.4f), 0.4f);
  EXPECT_EQ(Save(3.0f), 3.0f);
  EXPECT_TRUE(Platform.Cues.empty());
  EXPECT_FALSE(Platform.Files().FileExists(InFolder("KVPgm003.pgm")));
  EXPECT_TRUE(Platform.Messages.empty());
  (void)m;
}

TEST_F(ProgramSave, OnlySwitchedOnOscillatorsArePackedAndReloadRenumbered) {
  auto& m = OpenOnSine();
  m.SetParameter(0, 2.0f);    // oscillator 1: Triangle
  m.SetParameter(200, 5.0f);  // oscillator 3: Saw 2
  m.SetParameter(207, 33.0f);
  Save(1.0f);
  const auto lines = ReadLines(InFolder("KVPgm000.pgm"));
  ASSERT_EQ(lines.size(), 254u);
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(lines[100], "5");
  EXPECT_EQ(lines[107], "33");

  // Reopening loads the packed file, so the second block fills oscillator index 1 and index 2
  // stays off; row 7's 33 reads back as a level of 0.33.
  auto& reopened = Open();
  const int slot = static_cast<int>(
      std::find(reopened.ProgramNames.begin(), reopened.ProgramNames.end(), "KVPgm000") - reopened.ProgramNames.begin());
  reopened.SetCurrentProgram(slot);
  EXPECT_EQ(reopened.OscilatorSettings(1).Type, kTypeSaw2);
  EXPECT_FLOAT_EQ(reopened.OscilatorSettings(1).Level, 0.33f);
  EXPECT_EQ(reopened.OscilatorSettings(2).Type, kTypeNone);
}

// With oscillator 1 set to type 0 no oscillator is on: a Bad cue, but no message and no file.
TEST_F(ProgramSave, NoOscillatorOnWritesNothing) {
  auto& m = OpenOnSine();
  m.SetParameter(0, 0.0f);
  Save(1.0f);
  EXPECT_EQ(Platform.CueNames(), std::vector<TCue>{TCue::Bad});
  EXPECT_TRUE(Platform.Messages.empty());
  EXPECT_FALSE(Platform.Files().FileExists(InFolder("KVPgm000.pgm")));
}

// The last line, 153, holds the output level times 100; a level of 0 is written as 50, and the
// module's own level becomes 0.5 as well.
TEST_F(ProgramSave, OutputLevelZeroIsSavedAsFiftyAndBecomesLive) {
  auto& m = OpenOnSine();
  m.SetParameter(kOutputLevelIndex, 0.0f);
  Save(1.0f);
  EXPECT_EQ(ReadLines(InFolder("KVPgm000.pgm")).back(), "50");
  EXPECT_FLOAT_EQ(m.OutputLevel, 0.5f);
}

// A named save looks below the program folder for a file of the same name and rewrites it where it
// is, so no top-level _Sine.pgm appears and row 7's 70 lands in Basses/_Sine.pgm.
TEST_F(ProgramSave, ANamedSaveReplacesTheSameNameInASubFolder) {
  const std::string sub = WriteProgram("Basses/_Sine.pgm", ProgramLines(1, BlockLines(0, 4)));
  const std::string numbered = WriteProgram("Old/KVPgm000.pgm", ProgramLines(1, BlockLines(0, 4)));
  auto& m = OpenOnSine();
  m.SetParameter(7, 70.0f);
  Save(2.0f);
  EXPECT_FALSE(Platform.Files().FileExists(InFolder("_Sine.pgm")));
  EXPECT_EQ(ReadLines(sub)[7], "70");
  EXPECT_TRUE(Stamped(sub));
  // A numbered save never replaces an unrelated program that happens to bear its name.
  Save(1.0f);
  EXPECT_EQ(ReadLines(numbered)[0], "4");
  EXPECT_EQ(ReadLines(InFolder("KVPgm000.pgm"))[7], "70");
}

// The last name is 49 dots, a slash and x, 51 characters; cut to 50 it still ends in a slash, so
// it is refused too. Each refused save still resets the row to 0.
TEST_F(ProgramSave, NamesThatWouldLeaveTheProgramFolderAreRefused) {
  auto& m = OpenOnSine();
  // Names reach the slot through the host's set-name call, cut to 50 characters.
  for (const std::string& name : std::vector<std::string>{"../escaped", "..\\x", "a\\b", "a/b", "C:\\x", "CON",
                                                         "nul.txt", "", "what?", std::string(49, '.') + "/x"}) {
    m.SetProgramName(0, name);
    EXPECT_EQ(Save(2.0f), 0.0f);
    ExpectRefused(name);
  }
  // No file is created one level up, and the program folder stays empty.
  EXPECT_FALSE(Platform.Files().FileExists(Root.Path() + "/Documents/vorn_kvst/escaped.pgm"));
  EXPECT_EQ(Platform.Files().ListFolder(ProgramFolder()).size(), 0u) << "nothing written, nothing left behind";
}

// The file keeps its bytes ("old" plus the CR LF that ends every written line) and stays the only
// entry, so the save leaves no temporary file beside it.
TEST_F(ProgramSave, AReadOnlyTargetStaysAsItWas) {
  const std::string target = WriteProgram("_Sine.pgm", {"old"});
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  auto& m = OpenOnSine();
  // The test stops here unless the platform's file layer itself reports the file as read-only.
  ASSERT_TRUE(Platform.Files().IsReadOnly(target));
  Save(2.0f);
  ExpectRefused("read-only");
  EXPECT_EQ(Platform.Files().ReadFile(target), "old\r\n");
  EXPECT_EQ(Platform.Files().ListFolder(ProgramFolder()).size(), 1u) << "no temporary file left";
  (void)m;
}

TEST_F(ProgramSave, AMissingProgramFolderIsRefused) {
  auto& m = OpenOnSine();
  m.ProgramFolder = Root.Path() + "/gone/kvPgm";
  for (const float value : {1.0f, 2.0f}) {
    Save(value);
    ExpectRefused(std::to_string(value));
  }
}

// With the worker stopped, saves asked for on the marked audio thread are only queued: the row
// resets, but no file and no cue appear until RunPending runs both queued saves, each giving its
// Good1 cue.
TEST_F(ProgramSave, ASaveFromTheAudioThreadIsDoneElsewhere) {
  auto& m = OpenOnSine();
  m.ProgramFileWork().StopThread();
  m.NoteAudioThread();  // this thread now counts as the audio thread
  EXPECT_EQ(Save(2.0f), 0.0f);
  EXPECT_EQ(Save(1.0f), 0.0f);
  EXPECT_TRUE(Platform.Cues.empty());
  EXPECT_FALSE(Platform.Files().FileExists(InFolder("_Sine.pgm")));
  m.ProgramFileWork().RunPending();
  EXPECT_TRUE(Platform.Files().FileExists(InFolder("_Sine.pgm")));
  EXPECT_TRUE(Platform.Files().FileExists(InFolder("KVPgm000.pgm")));
  EXPECT_EQ(Platform.CueNames(), (std::vector<TCue>{TCue::Good1, TCue::Good1}));
}

}  // namespace
}  // namespace vornkv
