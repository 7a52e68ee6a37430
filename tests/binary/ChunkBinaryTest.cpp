// A host's project through the built plug-in: values set as a host sets them, the bank or
// the current program read as a chunk and handed to a fresh instance, which must then hold
// the same values and names; chunks that are broken are refused and change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "Vst2Abi.h"

namespace vornkv {
namespace {

using binarytest::OpenVornKv;

struct ChunkBinary : ::testing::Test {
  render::TVst2Host host;
  std::unique_ptr<render::TPluginInstance> first = OpenVornKv(host);
  std::unique_ptr<render::TPluginInstance> second = OpenVornKv(host);

  static std::string GetChunk(render::TPluginInstance& plugin, bool programOnly) {
    void* data = nullptr;
    const auto size = plugin.Dispatch(vst2::kGetChunk, programOnly ? 1 : 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
  }
  static vst2::IntPtr SetChunk(render::TPluginInstance& plugin, bool programOnly, std::string chunk) {
    return plugin.Dispatch(vst2::kSetChunk, programOnly ? 1 : 0, static_cast<vst2::IntPtr>(chunk.size()), chunk.data());
  }
  static std::vector<float> Values(render::TPluginInstance& plugin) {
    std::vector<float> values;
    for (int i = 0; i < 857; ++i) values.push_back(plugin.Effect().getParameter(&plugin.Effect(), i));
    return values;
  }
  // A sound across the ranges, as a host's generic list or automation sets it.
  void MakeSound(render::TPluginInstance& plugin) {
    vst2::Effect& e = plugin.Effect();
    const std::pair<int, float> values[] = {
        {0, 4.0f / 9.0f}, {1, 0.39f}, {8, 0.38f}, {33, 172.0f / 249.0f}, {77, 0.75f}, {87, 0.75f},
        {14, 0.546875f}, {10, 100.0f / 199.0f}, {100, 1.0f / 9.0f}, {62, 0.5f}, {850, 0.25f}, {853, 0.7f}};
    for (const auto& [index, value] : values) e.setParameter(&e, index, value);
    char name[] = "My sound";
    plugin.Dispatch(vst2::kSetProgramName, 0, 0, name);
  }
};

TEST_F(ChunkBinary, TheFlagIsSetAndABankComesBackInAFreshInstance) {
  ASSERT_NE(first->Effect().flags & vst2::kFlagProgramChunks, 0);
  MakeSound(*first);
  const std::string bank = GetChunk(*first, false);
  ASSERT_EQ(bank.rfind("VornKv chunk 2\nbank 270 0\n", 0), 0u) << bank;  // the built-ins and "Merge PGMs"
  const auto slot = bank.find("\nslot My sound\n0 4\n1 39\n");
  EXPECT_NE(slot, std::string::npos) << bank;
  EXPECT_NE(bank.find("\n8 -12\n", slot), std::string::npos) << bank;
  EXPECT_EQ(SetChunk(*second, false, bank), 1);
  EXPECT_EQ(Values(*second), Values(*first));
  EXPECT_EQ(second->String(vst2::kGetProgramName), "My sound");
  EXPECT_EQ(GetChunk(*second, false), bank);  // every value exactly, not only as a host reads it
  EXPECT_EQ(second->String(vst2::kGetParamDisplay, 1), "39");
  EXPECT_EQ(second->String(vst2::kGetParamDisplay, 8), "-12");
  EXPECT_EQ(second->String(vst2::kGetParamDisplay, 77), "150");
}

TEST_F(ChunkBinary, AProgramChunkComesBackInTheCurrentSlot) {
  MakeSound(*first);
  const std::string program = GetChunk(*first, true);
  ASSERT_EQ(program.rfind("VornKv chunk 2\nprogram\n", 0), 0u) << program;
  EXPECT_NE(program.find("\nslot My sound\n"), std::string::npos) << program;
  EXPECT_EQ(SetChunk(*second, true, program), 1);
  EXPECT_EQ(Values(*second), Values(*first));
  EXPECT_EQ(GetChunk(*second, true), program);
}

TEST_F(ChunkBinary, ABankBringsItsSlotsNamesAndCurrentProgram) {
  const std::string bank =
      "VornKv chunk 1\nbank 3 2\nslot One\n0 1\nslot Two\n0 3\n"
      "slot A name much longer than the twenty-four bytes of the name calls\n0 5\n1 39\nend\n";
  EXPECT_EQ(SetChunk(*first, false, bank), 1);
  EXPECT_EQ(first->Effect().numPrograms, 3);
  EXPECT_EQ(first->Dispatch(vst2::kGetProgram), 2);
  char name[64];
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(first->Dispatch(vst2::kGetProgramNameIndexed, 1, 0, name), 1);
  EXPECT_STREQ(name, "Two");
  std::memset(name, 'x', sizeof name);
  first->Dispatch(vst2::kGetProgramNameIndexed, 2, 0, name);
  EXPECT_EQ(std::string(name), "A name much longer than");  // 23 bytes and the terminator
  EXPECT_EQ(name[24], 'x');
  EXPECT_FLOAT_EQ(first->Effect().getParameter(&first->Effect(), 0), 5.0f / 9.0f);  // applied: Saw 2
  EXPECT_FLOAT_EQ(first->Effect().getParameter(&first->Effect(), 1), 0.39f);
  first->Dispatch(vst2::kSetProgram, 0, 0);
  EXPECT_FLOAT_EQ(first->Effect().getParameter(&first->Effect(), 0), 1.0f / 9.0f);
}

// A host's name keeps 50 characters, however many bytes each takes, and the 24-byte name
// calls cut it safely.
TEST_F(ChunkBinary, ProgramNamesKeepFiftyCharacters) {
  std::string name;
  for (int i = 0; i < 60; ++i) name += "\xC3\xA9";  // é
  first->Dispatch(vst2::kSetProgramName, 0, 0, name.data());
  const std::string bank = GetChunk(*first, false);
  EXPECT_NE(bank.find("\nslot " + name.substr(0, 100) + "\n"), std::string::npos);
  char buffer[40];
  std::memset(buffer, 'x', sizeof buffer);
  first->Dispatch(vst2::kGetProgramName, 0, 0, buffer);
  EXPECT_EQ(std::string(buffer), name.substr(0, 22));  // 11 characters, never half of one
  EXPECT_EQ(buffer[24], 'x');
}

TEST_F(ChunkBinary, BrokenChunksAreRefusedAndChangeNothing) {
  MakeSound(*first);
  const std::string bank = GetChunk(*first, false);
  const std::vector<float> values = Values(*first);
  const std::string header = "VornKv chunk 1\n";
  for (const std::string& chunk : {bank.substr(0, bank.size() - 5),             // truncated
                                   std::string("VornKv chunk 9") + bank.substr(14),  // another version
                                   header + "bank 4294967295 0\nslot x\nend\n",      // a 4 GB count
                                   header + "program\nslot x\n1 nan\nend\n",         // NaN
                                   std::string(300, '\0')}) {
    EXPECT_EQ(SetChunk(*first, false, chunk), 0);
    EXPECT_EQ(SetChunk(*first, true, chunk), 0);
  }
  std::string small = bank;
  // Sizes no buffer of this host has: refused before anything is read.
  EXPECT_EQ(first->Dispatch(vst2::kSetChunk, 0, static_cast<vst2::IntPtr>(4294967296LL), small.data()), 0);
  EXPECT_EQ(first->Dispatch(vst2::kSetChunk, 0, -1, small.data()), 0);
  EXPECT_EQ(first->Dispatch(vst2::kSetChunk, 0, 0, small.data()), 0);
  EXPECT_EQ(first->Dispatch(vst2::kSetChunk, 0, 10, nullptr), 0);
  EXPECT_EQ(first->Dispatch(vst2::kGetChunk, 0, 0, nullptr), 0);
  EXPECT_EQ(Values(*first), values);
  EXPECT_EQ(GetChunk(*first, false), bank);
  EXPECT_EQ(first->Effect().numPrograms, 270);
}

TEST_F(ChunkBinary, TheHostCannotTriggerACommand) {
  vst2::Effect& e = first->Effect();
  for (const int command : {848, 854, 855, 856}) {
    EXPECT_EQ(first->Dispatch(vst2::kCanBeAutomated, command), 0) << command;
    for (int step = 0; step <= 20; ++step) e.setParameter(&e, command, static_cast<float>(step) / 20.0f);
    EXPECT_EQ(e.getParameter(&e, command), 0.0f) << command;
  }
}

}  // namespace
}  // namespace vornkv
