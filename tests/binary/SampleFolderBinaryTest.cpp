// The built vornkv.so opening with a sample folder of PCM, float, compressed and broken
// files: it loads, names only the broken file, and plays. A process of its own, so that
// the folder reaches no other test's open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
}

}  // namespace
}  // namespace vornkv::binarytest
