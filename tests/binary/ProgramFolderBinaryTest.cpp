// The built vornkv.so opening with a program folder and a sample folder: program files that
// set oscillator 1 to "Sample" with a built-in waveform by name or by index, or with a user
// sample by its file name, fill the host's program list, and selecting one plays that
// waveform at the note's pitch. A process of its own, so the folders reach no other test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "PluginEvents.h"

namespace vornkv::test {
namespace {

constexpr int kSampleRow = 99;
constexpr double kRate = 44100.0;
const std::filesystem::path kUserFolder = "Documents/vorn_kvst";

void WriteFile(const std::filesystem::path& relative, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::path(binarytest::IsolatedHome()) / kUserFolder / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// "_Sine" with oscillator 1 a Sample oscillator playing `waveform`.
std::string SampleProgram(const std::string& waveform) {
  std::vector<std::string> lines(154, "0");
  const std::pair<int, const char*> set[] = {{0, "6"},    {1, "39"},   {2, "50"},   {3, "100"}, {4, "50"},  {5, "100"},
                                             {6, "29"},   {7, "90"},   {18, "1"},   {43, "15"}, {44, "50"}, {45, "100"},
                                             {46, "50"},  {47, "100"}, {48, "100"}, {62, "4"},  {153, "14"}};
  for (const auto& [line, value] : set) lines[static_cast<std::size_t>(line)] = value;
  lines[kSampleRow] = waveform;
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// One cycle of a sine as a 16-bit mono WAV file.
std::string SineCycleWav(int length) {
  std::string data;
  for (int i = 0; i < length; ++i) {
    const auto v = static_cast<std::int16_t>(std::lround(30000.0 * std::sin(2.0 * std::numbers::pi * i / length)));
    data += static_cast<char>(v & 0xFF);
    data += static_cast<char>((v >> 8) & 0xFF);
  }
  const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
         u32(44100) + u32(88200) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

std::vector<float> PlayNote(render::TPluginInstance& plugin, int note, int frames) {
  SendMidi(plugin, {{0x90, note, 100}});
  std::vector<float> out;
  TBlock block(512);
  while (static_cast<int>(out.size()) < frames) {
    block.Render(plugin);
    out.insert(out.end(), block.Left.begin(), block.Left.end());
  }
  SendMidi(plugin, {{0x80, note, 0}});
  for (int i = 0; i < 16; ++i) block.Render(plugin);
  return out;
}

// How well the second half of the render matches itself `lag` frames later (1: a repeat).
double Correlation(const std::vector<float>& x, int lag) {
  double xy = 0, xx = 0, yy = 0;
  for (std::size_t i = x.size() / 2; i + static_cast<std::size_t>(lag) < x.size(); ++i) {
    const auto a = static_cast<double>(x[i]);
    const auto b = static_cast<double>(x[i + static_cast<std::size_t>(lag)]);
    xy += a * b;
    xx += a * a;
    yy += b * b;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}

// How close the render is to a pure sine of its own period (1 for a pure sine).
double SineLikeness(const std::vector<float>& x, double frequency) {
  const std::size_t begin = x.size() / 2;
  double c = 0, s = 0, energy = 0;
  for (std::size_t i = begin; i < x.size(); ++i) {
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kRate;
    const auto v = static_cast<double>(x[i]);
    c += v * std::cos(phase);
    s += v * std::sin(phase);
    energy += v * v;
  }
  const double n = static_cast<double>(x.size() - begin);
  return energy > 0 ? (2.0 * (c * c + s * s) / n) / energy : 0.0;
}

TEST(ProgramFolderBinary, ProgramFilesPickBuiltInAndUserSamplesByNameOrIndex) {
  WriteFile("kvWav/Tone.wav", SineCycleWav(200));
  WriteFile("kvPgm/A piano by name.pgm", SampleProgram("piano"));
  WriteFile("kvPgm/B piano by index.pgm", SampleProgram("172"));
  WriteFile("kvPgm/Sub/C tone.pgm", SampleProgram("Tone"));

  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  const int count = plugin->Effect().numPrograms;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(plugin->String(vst2::kGetProgramNameIndexed, i));
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names.back(), "Merge PGMs");
  const auto slot = [&](const std::string& name) {
    for (int i = 0; i < count; ++i)
      if (names[static_cast<std::size_t>(i)] == name) return i;
    ADD_FAILURE() << name << " is not in the program list";
    return 0;
  };
  struct TCase {
    const char* Program;
    const char* Words;  // what the host shows for the sample row
    bool PureSine;
  };
  const TCase cases[] = {{"A piano by name", "Piano", false}, {"B piano by index", "Piano", false}, {"C tone", "Tone", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Program);
    plugin->Dispatch(vst2::kSetProgram, 0, slot(c.Program));
    EXPECT_NE(plugin->String(vst2::kGetParamDisplay, kSampleRow).find(c.Words), std::string::npos)
        << plugin->String(vst2::kGetParamDisplay, kSampleRow);
    const auto out = PlayNote(*plugin, 69, 16384);
    // 440 Hz repeats every 100.2 frames, and not at half or 1.5 times that.
    EXPECT_GT(Correlation(out, 100), 0.97);
    EXPECT_LT(Correlation(out, 150), 0.5);
    if (c.PureSine) EXPECT_GT(SineLikeness(out, 440.0), 0.98);
    else EXPECT_LT(SineLikeness(out, 440.0), 0.98);
  }
}

}  // namespace
}  // namespace vornkv::test
