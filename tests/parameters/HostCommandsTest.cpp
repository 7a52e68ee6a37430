// The host's side of the four commands ("Merge PGMs", "Oscs off / on", "Copy osc", "Save
// Program"): only the editor triggers them. A host's value, a host sweep, a program applied
// by the host or by MIDI and a restored chunk never reach their handlers; a copy acts once.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "OpenedModule.h"
#include "ParameterTable.h"
#include "VSTModule.h"

namespace vornkv {
namespace {

// A framework module with one setting and one command whose handlers count their calls.
class TCountingModule : public TVSTModule {
 public:
  TCountingModule() {
    AddParameter("Level", [this](int, float&) { ++SettingCalls; });
    AddParameter("Do it", [this](int, float& value) {
      ++CommandCalls;
      value = 0.0f;  // a command that acted reads 0
    });
    SetParameterRange(0, 0.0f, 100.0f, true);
    SetParameterCommand(1);
  }
  int SettingCalls = 0;
  int CommandCalls = 0;
};

TEST(HostCommands, OnlyTheEditorsOwnUnitsReachACommandHandler) {
  TCountingModule m;
  TRecordingHost host;
  m.SetHost(&host);
  for (int step = 0; step <= 100; ++step) m.SetParameterNormalized(1, static_cast<float>(step) / 100.0f);  // a sweep
  EXPECT_EQ(m.CommandCalls, 0);
  EXPECT_EQ(m.ParameterNormalized(1), 0.0f);

  m.StoreProgramValue(0, 1, 2.0f);  // a program that holds a command value
  m.SetCurrentProgram(0);           // host program change, MIDI program change, restored chunk
  EXPECT_EQ(m.CommandCalls, 0);
  EXPECT_EQ(m.SettingCalls, 1);  // the setting's handler runs as always
  EXPECT_EQ(m.ProgramValue(0, 1), 2.0f);  // kept, never acted on

  m.SetParameterAutomated(1, 2.0f);  // the editor
  EXPECT_EQ(m.CommandCalls, 1);
  EXPECT_EQ(m.Parameter(1), 0.0f);
  EXPECT_TRUE(host.Calls.empty());  // a command is not offered to the host for recording
  m.SetHost(nullptr);
}

struct HostCommandsOnTheModule : ::testing::Test {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();

  void Sweep(int index) {
    for (int step = 0; step <= 100; ++step) m.SetParameterNormalized(index, static_cast<float>(step) / 100.0f);
  }
  std::vector<int> Types() {
    std::vector<int> types;
    for (int k = 0; k < 8; ++k) types.push_back(opened.Osc(k).Type);
    return types;
  }
};

TEST_F(HostCommandsOnTheModule, HostSweepsActOnNoCommand) {
  opened.SetType(1, kTypeSquare);
  m.CopySource = 1.0f;
  m.CopyDestination = 3.0f;
  m.MergeProgramA = 0.0f;
  m.MergeProgramB = 1.0f;
  for (const int command : {kMergePGMsIndex, kOscsOffOnIndex, kCopyOscIndex, kSaveProgramIndex}) {
    Sweep(command);
    // Save and merge leave a value they are given and do not act on behind: 0 means
    // their handlers were never reached.
    EXPECT_EQ(m.Parameter(command), 0.0f) << command;
    EXPECT_EQ(m.ParameterNormalized(command), 0.0f) << command;
  }
  EXPECT_EQ(Types(), (std::vector<int>{kTypeSaw1, kTypeSquare, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.OscOff[0] + m.OscOff[1], 0);
  EXPECT_TRUE(opened.Platform.Cues.empty());
  EXPECT_TRUE(std::filesystem::is_empty(m.ProgramFolder));  // nothing saved
}

TEST_F(HostCommandsOnTheModule, AProgramAppliedActsOnNoCommand) {
  opened.SetType(1, kTypeSquare);
  m.CopySource = 1.0f;
  m.CopyDestination = 3.0f;
  m.StoreProgramValue(0, kOscsOffOnIndex, 10.0f);  // would switch oscillator 1 off
  m.StoreProgramValue(0, kSaveProgramIndex, 1.0f);
  m.StoreProgramValue(0, kMergePGMsIndex, 1.0f);
  m.StoreProgramValue(0, 100, static_cast<float>(kTypeSquare));
  m.SetCurrentProgram(0);
  EXPECT_EQ(Types(), (std::vector<int>{0, kTypeSquare, 0, 0, 0, 0, 0, 0}));  // no copy onto 3
  EXPECT_EQ(m.OscOff[1], 0);
  EXPECT_EQ(m.ProgramValue(0, kSaveProgramIndex), 1.0f);  // left as stored: no handler ran
  EXPECT_EQ(m.ProgramValue(0, kMergePGMsIndex), 1.0f);
  EXPECT_TRUE(opened.Platform.Cues.empty());
}

TEST_F(HostCommandsOnTheModule, TheEditorsCommandsStillActAndACopyActsOnce) {
  opened.SetType(1, kTypeSquare);
  m.SetParameterAutomated(kOscsOffOnIndex, 10.0f);  // toggle oscillator 1
  EXPECT_EQ(m.OscOff[1], 1);
  m.SetParameterAutomated(kOscsOffOnIndex, 10.0f);
  EXPECT_EQ(opened.Osc(1).Type, kTypeSquare);

  m.CopySource = 1.0f;
  m.CopyDestination = 3.0f;
  m.SetParameterAutomated(kCopyOscIndex, 0.0f);
  EXPECT_EQ(opened.Osc(3).Type, kTypeSquare);
  EXPECT_EQ(m.CopyDestination.Load(), 1.0f);  // consumed
  m.SetParameter(101, 39.0f);                 // oscillator 1 changes, then the copy is sent again
  m.SetParameterAutomated(kCopyOscIndex, 0.0f);
  EXPECT_NE(opened.Osc(3).Attack, opened.Osc(1).Attack);
}

}  // namespace
}  // namespace vornkv
