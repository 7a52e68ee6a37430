// The built vornkv.so under a careless host: garbage in output buffers, bad indexes and
// null pointers for every opcode, string buffers of exactly the nominal size, odd event
// lists and many instances opened and closed in a row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "BinaryTestSupport.h"

namespace vornkv::binarytest {
namespace {

// Two channels of `frames` samples, all set to `fill`.
struct TStereo {
  TStereo(int frames, float fill) : Left(frames, fill), Right(frames, fill) {}
  float** Pointers() {
    pointers[0] = Left.data();
    pointers[1] = Right.data();
    return pointers;
  }
  bool Silent() const {
    for (std::size_t i = 0; i < Left.size(); ++i)
      if (Left[i] != 0.0f || Right[i] != 0.0f) return false;
    return true;
  }
  std::vector<float> Left, Right;
  float* pointers[2] = {};
};

class PluginRobustness : public ::testing::Test {
 protected:
  void SetUp() override { plugin_ = OpenVornKv(host_); }
  vst2::Effect& Effect() { return plugin_->Effect(); }

  // Replacing call over buffers full of garbage: the result must be silence.
  bool ReplacingGivesSilence(int frames) {
    TStereo inputs(frames, 0.0f);
    TStereo outputs(frames, std::numeric_limits<float>::quiet_NaN());
    for (int i = 0; i < frames; i += 2) outputs.Left[i] = outputs.Right[i] = 1e30f;
    Effect().processReplacing(&Effect(), inputs.Pointers(), outputs.Pointers(), frames);
    return outputs.Silent();
  }

  render::TVst2Host host_;
  std::unique_ptr<render::TPluginInstance> plugin_;
};

TEST_F(PluginRobustness, BothAudioCallsGiveSilenceWithoutNotes) {
  plugin_->Dispatch(vst2::kMainsChanged, 0, 1);
  for (const int frames : {1, 64, 512}) {
    EXPECT_TRUE(ReplacingGivesSilence(frames)) << frames << " frames";

    TStereo inputs(frames, 0.0f);
    TStereo outputs(frames, 0.0f);
    Effect().process(&Effect(), inputs.Pointers(), outputs.Pointers(), frames);
    EXPECT_TRUE(outputs.Silent()) << "accumulating call, " << frames << " frames";
  }
}

TEST_F(PluginRobustness, BadIndexesAndNullPointersReturnZeroForEveryOpcode) {
  // Opcodes whose answer depends on a pointer or an index: with none valid, the answer is 0.
  const std::set<vst2::Int32> mustAnswerZero = {4,  5,  6,  7,  8,  13, 14, 23, 24, 25, 26,
                                                27, 29, 33, 34, 45, 47, 48, 51, 56, 59, 60};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    vst2::Int32 Index;
    vst2::IntPtr Value;
    float Opt;
  } kBadArguments[] = {
      {-1, -1, -1.0f},
      {std::numeric_limits<vst2::Int32>::max(), std::numeric_limits<vst2::IntPtr>::max(), nan},
      {std::numeric_limits<vst2::Int32>::min(), std::numeric_limits<vst2::IntPtr>::min(),
       std::numeric_limits<float>::infinity()},
      {1 << 20, 1 << 20, 0.0f},
  };
  for (vst2::Int32 opcode = 2; opcode <= 80; ++opcode) {  // all but open and close
    for (const auto& bad : kBadArguments) {
      const vst2::IntPtr answer = plugin_->Dispatch(opcode, bad.Index, bad.Value, nullptr, bad.Opt);
      if (mustAnswerZero.count(opcode) != 0) {
        EXPECT_EQ(answer, 0) << "opcode " << opcode << ", index " << bad.Index;
      }
    }
  }
  for (const vst2::Int32 index : {-1, Effect().numParams, std::numeric_limits<vst2::Int32>::max()}) {
    Effect().setParameter(&Effect(), index, 0.5f);
    EXPECT_EQ(Effect().getParameter(&Effect(), index), 0.0f) << index;
  }
  // A host that calls without its effect, or with no buffers, reaches nothing.
  EXPECT_EQ(Effect().dispatcher(nullptr, vst2::kGetEffectName, 0, 0, nullptr, 0.0f), 0);
  Effect().processReplacing(&Effect(), nullptr, nullptr, 64);
  Effect().process(&Effect(), nullptr, nullptr, 64);
  TStereo buffers(64, 0.0f);
  Effect().processReplacing(&Effect(), buffers.Pointers(), buffers.Pointers(), 0);
  Effect().processReplacing(&Effect(), buffers.Pointers(), buffers.Pointers(), -5);

  // Still the same plug-in afterwards.
  EXPECT_EQ(plugin_->String(vst2::kGetEffectName), "Vorn Kv");
  EXPECT_EQ(plugin_->Dispatch(vst2::kGetProgram), 0);
  EXPECT_EQ(Effect().numPrograms, 270);
  EXPECT_TRUE(ReplacingGivesSilence(512));
}

TEST_F(PluginRobustness, OddEventListsAreIgnored) {
  vst2::MidiEvent clock{};
  clock.type = vst2::kEventMidi;
  clock.byteSize = sizeof clock;
  clock.midiData[0] = static_cast<char>(0xF8);
  vst2::Event sysex{};
  sysex.type = vst2::kEventSysEx;
  sysex.byteSize = sizeof sysex;
  struct {
    vst2::Int32 numEvents;
    vst2::IntPtr reserved;
    vst2::Event* events[3];
  } list{3, 0, {nullptr, &sysex, reinterpret_cast<vst2::Event*>(&clock)}};
  plugin_->Dispatch(vst2::kProcessEvents, 0, 0, &list);
  for (const vst2::Int32 count : {0, -1}) {
    list.numEvents = count;
    EXPECT_EQ(plugin_->Dispatch(vst2::kProcessEvents, 0, 0, &list), 0) << count;
  }
  EXPECT_TRUE(ReplacingGivesSilence(256));
}

TEST_F(PluginRobustness, StringCallsNeverWritePastTheirNominalSize) {
  // A name far longer than any buffer, so that a call that does not cut would overrun.
  const std::string longName(200, 'n');
  plugin_->Dispatch(vst2::kSetProgramName, 0, 0, const_cast<char*>(longName.c_str()));

  struct TCall {
    vst2::Int32 Opcode, Index;
    std::size_t Nominal;  // bytes the plug-in may write, terminator included
    bool IsText;
  };
  std::vector<TCall> calls = {
      {vst2::kGetProgramName, 0, 24, true},
      {vst2::kGetProgramNameIndexed, 0, 24, true},
      {vst2::kGetEffectName, 0, 32, true},
      {vst2::kGetVendorString, 0, 64, true},
      {vst2::kGetProductString, 0, 64, true},
      {vst2::kGetInputProperties, 0, sizeof(vst2::PinProperties), false},
      {vst2::kGetInputProperties, 1, sizeof(vst2::PinProperties), false},
      {vst2::kGetOutputProperties, 0, sizeof(vst2::PinProperties), false},
      {vst2::kGetOutputProperties, 1, sizeof(vst2::PinProperties), false},
  };
  for (vst2::Int32 i = 0; i < Effect().numParams; ++i) {
    calls.push_back({vst2::kGetParamLabel, i, 8, true});
    calls.push_back({vst2::kGetParamDisplay, i, 8, true});
    calls.push_back({vst2::kGetParamName, i, 32, true});
    calls.push_back({vst2::kGetParameterProperties, i, sizeof(vst2::ParameterProperties), false});
  }

  constexpr std::size_t kGuard = 64;
  constexpr unsigned char kUntouched = 0xA5;
  for (const TCall& call : calls) {
    std::vector<unsigned char> buffer(call.Nominal + kGuard, kUntouched);
    plugin_->Dispatch(call.Opcode, call.Index, 0, buffer.data());
    const auto written = std::find_if(buffer.begin() + static_cast<std::ptrdiff_t>(call.Nominal), buffer.end(),
                                      [](unsigned char b) { return b != kUntouched; });
    ASSERT_EQ(written, buffer.end()) << "opcode " << call.Opcode << ", index " << call.Index << " wrote byte "
                                     << (written - buffer.begin()) << " of a " << call.Nominal << "-byte buffer";
    const bool touched = buffer[0] != kUntouched;
    if (call.IsText && touched) {
      const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(call.Nominal);
      EXPECT_NE(std::find(buffer.begin(), end, 0), end) << "opcode " << call.Opcode << ", index " << call.Index
                                                        << ": no terminator inside the nominal size";
    }
  }
}

TEST(PluginLifetime, SurvivesManyOpenProcessCloseCycles) {
  // Each cycle: create, open, one block, close. Under AddressSanitizer the leak check at
  // exit shows whether close frees everything the instance made.
  for (int cycle = 0; cycle < 200; ++cycle) {
    render::TVst2Host host;
    host.BlockSize = 64;
    auto plugin = OpenVornKv(host);
    vst2::Effect& effect = plugin->Effect();
    TStereo inputs(64, 0.0f), outputs(64, 0.0f);
    plugin->Dispatch(vst2::kMainsChanged, 0, 1);
    effect.processReplacing(&effect, inputs.Pointers(), outputs.Pointers(), 64);
    plugin->Dispatch(vst2::kMainsChanged, 0, 0);
    plugin->Close();
    ASSERT_FALSE(plugin->IsOpen());
  }
}

}  // namespace
}  // namespace vornkv::binarytest
