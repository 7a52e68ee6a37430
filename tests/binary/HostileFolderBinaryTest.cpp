// The built vornkv.so opening with things in its program and sample folders that are not
// files to read: a FIFO (whose open would wait for a writer) and a link to /dev/zero (which
// never ends). The open returns, skips them as unreadable files, and loads the rest. A
// process of its own, so the folders reach no other test's open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "BinaryTestSupport.h"
#include "PluginEvents.h"
#include "WavFixtures.h"

namespace vornkv::binarytest {
namespace {

using namespace fixtures;

float PeakOfNote(render::TPluginInstance& plugin) {
  test::SendMidi(plugin, {{0x90, 69, 100}});
  test::TBlock block(16384);
  block.Render(plugin);
  float peak = 0.0f;
  for (float v : block.Left) peak = std::max(peak, std::fabs(v));
  return peak;
}

TEST(HostileFolderBinary, FifosAndDeviceLinksAreSkippedAndTheRestLoads) {
  const std::filesystem::path user = std::filesystem::path(IsolatedHome()) / "Documents/vorn_kvst";
  for (const char* folder : {"kvPgm", "kvWav"}) {
    const std::string extension = folder == std::string("kvPgm") ? ".pgm" : ".wav";
    std::filesystem::create_directories(user / folder);
    ASSERT_EQ(::mkfifo((user / folder / ("Pipe" + extension)).c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", user / folder / ("Zero" + extension));
  }
  std::ofstream(user / "kvWav/Tone.wav", std::ios::binary) << PCMWave(16, 1, 500);
  // "_Sine" with oscillator 1 a Sample oscillator playing "Tone".
  std::vector<std::string> lines(154, "0");
  const std::pair<int, const char*> set[] = {{0, "6"},    {1, "39"},   {2, "50"},   {3, "100"}, {4, "50"},  {5, "100"},
                                             {6, "29"},   {7, "90"},   {18, "1"},   {43, "15"}, {44, "50"}, {45, "100"},
                                             {46, "50"},  {47, "100"}, {48, "100"}, {62, "4"},  {99, "Tone"}, {153, "14"}};
  for (const auto& [line, value] : set) lines[static_cast<std::size_t>(line)] = value;
  std::string program;
  for (const auto& line : lines) program += line + "\r\n";
  std::ofstream(user / "kvPgm/Good.pgm", std::ios::binary) << program;

  // Our host's listing of the plug-in, stopped after 30 s: the open returns and names the
  // two samples it could not read.
  const TCommandResult info = RunCommand({"timeout", "30", VORNKV_RENDER_PATH, "info", VORNKV_PLUGIN_PATH});
  EXPECT_EQ(info.ExitCode, 0) << info.Output;
  for (const char* skipped : {"Pipe: Error", "Zero: Error"})
    EXPECT_NE(info.Output.find(skipped), std::string::npos) << skipped << "\n" << info.Output;

  // Opened on another thread so that an open that never returns fails rather than hangs.
  render::TVst2Host host;
  auto opening = std::async(std::launch::async, [&] { return OpenVornKv(host); });
  if (opening.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the open did not return in 30 s";
    std::_Exit(1);
  }
  auto plugin = opening.get();
  std::vector<std::string> names;
  for (int i = 0; i < plugin->Effect().numPrograms; ++i) names.push_back(plugin->String(vst2::kGetProgramNameIndexed, i));
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[names.size() - 2], "Good") << "the last user program, before \"Merge PGMs\"";
  for (const std::string& name : names) EXPECT_TRUE(name != "Pipe" && name != "Zero") << name;
  plugin->Dispatch(vst2::kSetProgram, 0, static_cast<vst2::IntPtr>(names.size() - 2));
  EXPECT_EQ(plugin->String(vst2::kGetParamDisplay, 99), "Tone");
  EXPECT_GT(PeakOfNote(*plugin), 0.01f) << "the readable sample plays";
}

}  // namespace
}  // namespace vornkv::binarytest
