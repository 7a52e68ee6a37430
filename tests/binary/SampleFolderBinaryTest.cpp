// The built vornkv.so opening with a sample folder of PCM, float, compressed and broken
// files: it loads, names only the broken file, and plays. A process of its own, so that
// the folder reaches no other test's open.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "WavFixtures.h"

namespace vornkv::binarytest {
namespace {

using namespace fixtures;

void WriteSample(const std::string& relative, const TBytes& bytes) {
  const std::filesystem::path path = std::filesystem::path(IsolatedHome()) / "Documents/vorn_kvst/kvWav" / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SampleFolderBinary, ThePlugInOpensWithEveryKindOfSampleAndNamesOnlyTheBrokenOne) {
  WriteSample("pcm.wav", PCMWave(16, 2, 500));
  WriteSample("float.wav", PCMWave(32, 1, 500, true));
  WriteSample("Saw/ima.wav", ImaAdpcmWave(2));
  WriteSample("Saw/mulaw.wav", G711Wave(false, 500));
  WriteSample("Saw/broken.wav", TBytes("RIFF\x04\x00\x00\x00JUNK", 12));
  const TCommandResult info = RunCommand({VORNKV_RENDER_PATH, "info", VORNKV_PLUGIN_PATH});
  EXPECT_EQ(info.ExitCode, 0) << info.Output;
  EXPECT_NE(info.Output.find("broken: Error 13: Not a wave file!"), std::string::npos) << info.Output;
  EXPECT_EQ(info.Output.find("Error", info.Output.find("broken: Error 13") + 10), std::string::npos) << info.Output;

  // Each readable file is a waveform after the built-ins: the host's words name it, and a
  // Sample oscillator set to it plays its sound.
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  vst2::Effect& e = plugin->Effect();
  std::string type = "Sample";
  ASSERT_EQ(plugin->Dispatch(vst2::kString2Parameter, 0, 0, type.data()), 1);
  for (std::string name : {"pcm", "float", "ima", "mulaw"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(plugin->Dispatch(vst2::kString2Parameter, 99, 0, name.data()), 1);
    EXPECT_EQ(plugin->String(vst2::kGetParamDisplay, 99), name);
    EXPECT_GE(e.getParameter(&e, 99), 249.0f / 254.0f) << "after the 249 built-ins (254: White noise)";
    vst2::MidiEvent on{};
    on.type = vst2::kEventMidi;
    on.byteSize = sizeof on;
    on.midiData[0] = static_cast<char>(0x90);
    on.midiData[1] = 69;
    on.midiData[2] = 100;
    struct {
      vst2::Int32 numEvents = 1;
      vst2::IntPtr reserved = 0;
      vst2::Event* events[2];
    } list{1, 0, {reinterpret_cast<vst2::Event*>(&on), nullptr}};
    plugin->Dispatch(vst2::kProcessEvents, 0, 0, &list);
    std::vector<float> left(4096), right(4096);
    float* outputs[] = {left.data(), right.data()};
    float* inputs[] = {nullptr, nullptr};
    plugin->Process(inputs, outputs, 4096);
    float peak = 0.0f;
    for (float v : left) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.01f);
    on.midiData[0] = static_cast<char>(0xB0);  // controller 126: the voice stops at once
    on.midiData[1] = 126;
    on.midiData[2] = 0;
    plugin->Dispatch(vst2::kProcessEvents, 0, 0, &list);
  }
}

}  // namespace
}  // namespace vornkv::binarytest
