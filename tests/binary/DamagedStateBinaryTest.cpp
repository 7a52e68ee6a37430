// Damaged projects and program files through the built vornkv.so: a value no host range
// reaches (a read rate that costs seconds per block, a level that blows up the output)
// plays exactly as the range's own end does, finite and within each block's real-time
// budget. A process of its own, so its program folder reaches no other test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BinaryTestSupport.h"
#include "PluginEvents.h"

namespace vornkv::test {
namespace {

constexpr int kPhaseInvertedRow = 22;
constexpr int kOutputLevel = 853;
constexpr int kBlock = 512;

// A Sample oscillator playing the built-in piano, as lines of a one-oscillator program
// file; `changes` then set some lines (line 100 + g is global value g, parameter 800 + g).
std::vector<std::string> SampleLines(const std::vector<std::pair<int, std::string>>& changes) {
  std::vector<std::string> lines(154, "0");
  const std::pair<int, const char*> set[] = {{0, "6"},   {1, "39"},  {2, "50"},  {3, "100"}, {4, "50"},  {5, "100"},
                                             {6, "29"},  {7, "90"},  {18, "1"},  {43, "15"}, {44, "50"}, {45, "100"},
                                             {46, "50"}, {47, "100"}, {48, "100"}, {62, "4"}, {99, "172"}, {153, "14"}};
  for (const auto& [line, value] : set) lines[static_cast<std::size_t>(line)] = value;
  for (const auto& [line, value] : changes) lines[static_cast<std::size_t>(line)] = value;
  return lines;
}

std::string ProgramFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The same sound as a host's project chunk for the current program.
std::string ProgramChunk(const std::vector<std::string>& lines) {
  std::string text = "VornKv chunk 1\nprogram\nslot Damaged\n";
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (lines[line] == "0") continue;
    const std::size_t index = line < 100 ? line : line - 100 + 800;
    text += std::to_string(index) + " " + lines[line] + "\n";
  }
  return text + "end\n";
}

struct TRender {
  std::vector<float> Samples;
  double SlowestBlock = 0.0;  // processor seconds of this thread
};

// A high chord on the Sample oscillator, 24 blocks.
TRender PlayChord(render::TPluginInstance& plugin) {
  SendMidi(plugin, {{0x90, 108, 127}, {0x90, 96, 127}, {0x90, 84, 127}, {0x90, 72, 127}});
  TRender render;
  TBlock block(kBlock);
  for (int i = 0; i < 24; ++i) {
    const double start = ThreadSeconds();
    block.Render(plugin);
    render.SlowestBlock = std::max(render.SlowestBlock, ThreadSeconds() - start);
    render.Samples.insert(render.Samples.end(), block.Left.begin(), block.Left.end());
  }
  return render;
}

TRender PlayChunk(const std::string& chunk) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  std::string bytes = chunk;
  EXPECT_EQ(plugin->Dispatch(vst2::kSetChunk, 1, static_cast<vst2::IntPtr>(bytes.size()), bytes.data()), 1) << chunk;
  return PlayChord(*plugin);
}

void ExpectSameFiniteRender(const TRender& damaged, const TRender& atRangeEnd) {
  float peak = 0.0f;
  for (float x : damaged.Samples) {
    ASSERT_TRUE(std::isfinite(x));
    peak = std::max(peak, std::fabs(x));
  }
  EXPECT_GT(peak, 0.0f);
  EXPECT_LE(peak, 4.0f);
  EXPECT_EQ(damaged.Samples, atRangeEnd.Samples) << "the damaged value plays as the range's end";
  EXPECT_LT(damaged.SlowestBlock, BlockBudget(kBlock));
}

TEST(DamagedStateBinary, ChunkValuesBeyondTheRangesPlayAsTheRangesEnds) {
  struct TCase {
    const char* What;
    int Line;
    const char* Damaged;
    const char* RangeEnd;
  };
  const TCase cases[] = {
      {"Phase-inverted 1e6 on a Sample oscillator", kPhaseInvertedRow, "1000000", "8"},  // 8: the list's "7"
      {"Output level 1e30", kOutputLevel - 800 + 100, "1e30", "100"},
      {"Output level -1e30", kOutputLevel - 800 + 100, "-1e30", "0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TRender damaged = PlayChunk(ProgramChunk(SampleLines({{c.Line, c.Damaged}})));
    const TRender atRangeEnd = PlayChunk(ProgramChunk(SampleLines({{c.Line, c.RangeEnd}})));
    if (std::string(c.RangeEnd) == "0") {
      EXPECT_EQ(damaged.Samples, atRangeEnd.Samples);
    } else {
      ExpectSameFiniteRender(damaged, atRangeEnd);
    }
  }
}

// A project chunk carries the sound as it plays beside the slot: its module-wide values
// are held to their controls' ranges too.
TEST(DamagedStateBinary, ALiveLevelBeyondItsRangePlaysAsTheRangesEnd) {
  std::string saved;
  {
    render::TVst2Host host;
    auto plugin = binarytest::OpenVornKv(host);
    std::string bytes = ProgramChunk(SampleLines({}));
    ASSERT_EQ(plugin->Dispatch(vst2::kSetChunk, 1, static_cast<vst2::IntPtr>(bytes.size()), bytes.data()), 1);
    void* data = nullptr;
    const auto size = plugin->Dispatch(vst2::kGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    saved.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
  }
  const auto withLevel = [&](const std::string& level) {
    const std::size_t line = saved.find("\nLevel ");
    EXPECT_NE(line, std::string::npos) << saved;
    std::string chunk = saved;
    if (line != std::string::npos) chunk.replace(line + 1, chunk.find('\n', line + 1) - line - 1, "Level " + level);
    return chunk;
  };
  ExpectSameFiniteRender(PlayChunk(withLevel("1e30")), PlayChunk(withLevel("1")));
}

TEST(DamagedStateBinary, AProgramFileBeyondTheRangesPlaysAsTheRangesEnds) {
  const std::filesystem::path folder = std::filesystem::path(binarytest::IsolatedHome()) / "Documents/vorn_kvst/kvPgm";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Damaged.pgm", std::ios::binary) << ProgramFile(SampleLines({{kPhaseInvertedRow, "1000000"}}));
  std::ofstream(folder / "Range end.pgm", std::ios::binary) << ProgramFile(SampleLines({{kPhaseInvertedRow, "8"}}));

  // Each program on an instance of its own, chosen as a host chooses it.
  const auto play = [](const std::string& name, std::string& shown) {
    render::TVst2Host host;
    auto plugin = binarytest::OpenVornKv(host);
    for (int i = 0; i < plugin->Effect().numPrograms; ++i) {
      if (plugin->String(vst2::kGetProgramNameIndexed, i) != name) continue;
      plugin->Dispatch(vst2::kSetProgram, 0, i);
      shown = plugin->String(vst2::kGetParamDisplay, kPhaseInvertedRow);
      return PlayChord(*plugin);
    }
    ADD_FAILURE() << name << " is not in the program list";
    return TRender{};
  };
  std::string shown;
  const TRender damaged = play("Damaged", shown);
  EXPECT_EQ(shown, "7");
  const TRender atRangeEnd = play("Range end", shown);
  ExpectSameFiniteRender(damaged, atRangeEnd);
}

}  // namespace
}  // namespace vornkv::test
