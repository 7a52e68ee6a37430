// The built vornkv.so through its binary interface: the effect record, the can-do answers
// and the program slots, as a host sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BinaryTestSupport.h"

namespace vornkv::binarytest {
namespace {

// Each test gets a freshly opened instance. plugin_ is declared after host_, so it is destroyed
// first, while the host it was opened with still exists.
class PluginProperties : public ::testing::Test {
 protected:
  void SetUp() override { plugin_ = OpenVornKv(host_); }
  render::TVst2Host host_;
  std::unique_ptr<render::TPluginInstance> plugin_;
};

TEST_F(PluginProperties, EffectRecordDescribesAStereoSynth) {
  const vst2::Effect& e = plugin_->Effect();
  // The magic and the unique ID are four characters packed by FourChars.
  EXPECT_EQ(e.magic, vst2::FourChars('V', 's', 't', 'P'));
  EXPECT_NE(e.flags & vst2::kFlagIsSynth, 0);
  EXPECT_NE(e.flags & vst2::kFlagCanReplacing, 0);
  EXPECT_NE(e.flags & vst2::kFlagCanMono, 0);
  EXPECT_NE(e.flags & vst2::kFlagProgramChunks, 0);  // projects keep our own chunk
  EXPECT_EQ(e.uniqueID, vst2::FourChars('V', 'R', 'N', 'K'));
  EXPECT_EQ(e.numInputs, 2);
  EXPECT_EQ(e.numOutputs, 2);
  EXPECT_EQ(e.numParams, 857);
  EXPECT_EQ(e.version, 1000);
  EXPECT_FLOAT_EQ(e.ioRatio, 1.0f);
  EXPECT_NE(e.process, nullptr);
  EXPECT_NE(e.processReplacing, nullptr);
  EXPECT_NE(e.getParameter, nullptr);
  EXPECT_NE(e.setParameter, nullptr);

  EXPECT_EQ(plugin_->Dispatch(vst2::kGetPlugCategory), 2);
  EXPECT_EQ(plugin_->Dispatch(vst2::kGetVstVersion), 2400);
  EXPECT_EQ(plugin_->Dispatch(vst2::kGetVendorVersion), 1000);
  EXPECT_EQ(plugin_->String(vst2::kGetEffectName), "Vorn Kv");
  EXPECT_EQ(plugin_->String(vst2::kGetProductString), "Vorn Kv");
  EXPECT_EQ(plugin_->String(vst2::kGetVendorString), "Vornsoft");
}

// Linux has no window for the editor: the library says so, and hosts show their own list
// of the parameters instead of an empty window.
TEST_F(PluginProperties, ReportsNoEditorAndOpensNone) {
  EXPECT_EQ(plugin_->Effect().flags & vst2::kFlagHasEditor, 0);
  vst2::Rect* rect = nullptr;
  // Without an editor, the rectangle pointer passed in is left null, so a host has no size to
  // read.
  EXPECT_EQ(plugin_->Dispatch(vst2::kEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
  int parent = 0;
  EXPECT_EQ(plugin_->Dispatch(vst2::kEditOpen, 0, 0, &parent), 0);
  EXPECT_EQ(plugin_->Dispatch(vst2::kEditKeyDown, 0, 14), 0);
  EXPECT_EQ(plugin_->Dispatch(vst2::kEditClose), 0);
}

TEST_F(PluginProperties, AnswersYesToEveryListedCanDoAndNothingElse) {
  // These seven strings are the only ones answered with 1.
  for (const char* query : {"receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent", "2in2out",
                            "plugAsChannelInsert", "plugAsSend"}) {
    EXPECT_EQ(plugin_->Dispatch(vst2::kCanDo, 0, 0, const_cast<char*>(query)), 1) << query;
  }
  // Matching is exact: an empty query, an added suffix and a change of letter case all answer 0.
  for (const char* query : {"receiveVstTimeInfo", "", "2in2outX", "receivevstevents"}) {
    EXPECT_EQ(plugin_->Dispatch(vst2::kCanDo, 0, 0, const_cast<char*>(query)), 0) << '"' << query << '"';
  }
}

TEST_F(PluginProperties, ListsTheBuiltInProgramsThenTheMergeSlot) {
  // 269 programs plus the merge slot at index 269, which is the last. Program 0 is current after
  // opening.
  EXPECT_EQ(plugin_->Effect().numPrograms, 270);
  EXPECT_EQ(plugin_->Dispatch(vst2::kGetProgram), 0);
  EXPECT_EQ(plugin_->String(vst2::kGetProgramName), "_1-osc White noise 01");
  EXPECT_EQ(plugin_->String(vst2::kGetProgramNameIndexed, 0), "_1-osc White noise 01");
  EXPECT_EQ(plugin_->String(vst2::kGetProgramNameIndexed, 268), "Zanfonas");
  EXPECT_EQ(plugin_->String(vst2::kGetProgramNameIndexed, 269), "Merge PGMs");

  plugin_->Dispatch(vst2::kSetProgram, 0, 0);
  EXPECT_EQ(plugin_->Dispatch(vst2::kGetProgram), 0);
  // Each setting outside 0..269 leaves the current program at 0: one past the end, −1, and 2^40.
  for (const vst2::IntPtr outside : {vst2::IntPtr{270}, vst2::IntPtr{-1}, vst2::IntPtr{1} << 40}) {
    plugin_->Dispatch(vst2::kSetProgram, 0, outside);
    EXPECT_EQ(plugin_->Dispatch(vst2::kGetProgram), 0) << outside;
  }
}

TEST_F(PluginProperties, ProgramNamesReachTheHostCutToTheInterfaceSize) {
  const std::string longName = "A rather long program name, longer than 24";
  plugin_->Dispatch(vst2::kSetProgramName, 0, 0, const_cast<char*>(longName.c_str()));
  // The 42-character name is cut to 23 characters, so that it fits the 24-byte name buffer with
  // its terminator. Both the current-name call and the indexed call agree.
  EXPECT_EQ(plugin_->String(vst2::kGetProgramName), longName.substr(0, 23));
  EXPECT_EQ(plugin_->String(vst2::kGetProgramNameIndexed, 0), longName.substr(0, 23));

  // A shorter name replaces the long one whole, leaving no tail of it behind.
  plugin_->Dispatch(vst2::kSetProgramName, 0, 0, const_cast<char*>("Bells"));
  EXPECT_EQ(plugin_->String(vst2::kGetProgramName), "Bells");
}

TEST_F(PluginProperties, ProgramNameIndexedOutOfRangeReturnsZeroAndWritesNothing) {
  // The buffer is filled with 'x' so that any write, even one without a terminator, shows up as a
  // changed byte.
  for (const vst2::Int32 index : {270, -1, 1 << 30}) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(plugin_->Dispatch(vst2::kGetProgramNameIndexed, index, 0, buffer), 0) << index;
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x')) << index;
  }
}

}  // namespace
}  // namespace vornkv::binarytest
