// A saved project reopens to the sound the user heard: edits made as a host makes them
// (programs, words, numbers, normalised values), the chunk handed to a fresh instance of
// the built vornkv.so, and the same notes rendered by both must agree sample for sample.
// Several edits act on more than their own value, so the slot alone does not say the sound.
// A process of its own: the user samples below reach no other test's open.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "PhraseLevel.h"
#include "WavFixtures.h"

namespace vornkv::binarytest {
namespace {

constexpr int kBlock = 512;

void WriteSample(const std::string& name, const fixtures::TBytes& bytes) {
  const std::filesystem::path path = std::filesystem::path(IsolatedHome()) / "Documents/vorn_kvst/kvWav" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The user samples of every instance in this process: "Strings" with its lo-fi companion,
// and "Pad" without one.
void WriteSamples() {
  static const bool written = [] {
    WriteSample("Strings.wav", fixtures::PCMWave(16, 1, 2000));
    WriteSample("lo-fi_Strings.wav", fixtures::PCMWave(16, 1, 300));
    WriteSample("Pad.wav", fixtures::PCMWave(16, 2, 700));
    return true;
  }();
  (void)written;
}

// One edit as a host makes it.
struct TStep {
  enum TKind { Choose, Typed, Normalised, Renamed } Kind;
  int Index = 0;  // the parameter
  std::string Text;  // the program's name, the typed value or the new name
  float Value = 0.0f;  // a normalised value
};
TStep Program(const std::string& name) { return {TStep::Choose, 0, name, 0.0f}; }
TStep Type(int index, const std::string& text) { return {TStep::Typed, index, text, 0.0f}; }
TStep Normal(int index, float value) { return {TStep::Normalised, index, {}, value}; }
TStep Rename(const std::string& name) { return {TStep::Renamed, 0, name, 0.0f}; }

struct TFlow {
  const char* Name;
  std::vector<TStep> Steps;
  bool ProgramChunk = false;  // the current program only, rather than the bank
};

std::string GetChunk(render::TPluginInstance& plugin, bool programOnly) {
  void* data = nullptr;
  const auto size = plugin.Dispatch(vst2::kGetChunk, programOnly ? 1 : 0, 0, &data);
  if (size <= 0 || data == nullptr) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

int ProgramNamed(render::TPluginInstance& plugin, const std::string& name) {
  for (int p = 0; p < plugin.Effect().numPrograms; ++p) {
    char text[64] = {};
    plugin.Dispatch(vst2::kGetProgramNameIndexed, p, 0, text);
    if (name.compare(0, 23, text) == 0) return p;
  }
  return -1;
}

void Apply(render::TPluginInstance& plugin, const TStep& step) {
  vst2::Effect& e = plugin.Effect();
  std::string text = step.Text;
  switch (step.Kind) {
    case TStep::Choose: {
      const int program = ProgramNamed(plugin, step.Text);
      ASSERT_GE(program, 0) << step.Text;
      plugin.Dispatch(vst2::kSetProgram, 0, program);
      break;
    }
    case TStep::Typed:
      ASSERT_EQ(plugin.Dispatch(vst2::kString2Parameter, step.Index, 0, text.data()), 1) << step.Index << " " << text;
      break;
    case TStep::Normalised: e.setParameter(&e, step.Index, step.Value); break;
    case TStep::Renamed: plugin.Dispatch(vst2::kSetProgramName, 0, 0, text.data()); break;
  }
}

// Low, middle and high notes (the lo-fi layer takes over from note 60 up), held and
// released; the left channel.
std::vector<float> Play(render::TPluginInstance& plugin) {
  std::vector<float> in(kBlock, 0.0f), left(kBlock), right(kBlock), played;
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {left.data(), right.data()};
  const auto render = [&](int blocks) {
    for (int b = 0; b < blocks; ++b) {
      plugin.Process(inputs, outputs, kBlock);
      played.insert(played.end(), left.begin(), left.end());
    }
  };
  const std::vector<int> notes = {40, 55, 64, 76};
  phraselevel::SendNotes(plugin, notes, 100);
  render(30);
  phraselevel::SendNotes(plugin, notes, 0);
  render(40);
  return played;
}

double Rms(const std::vector<float>& x) {
  double sum = 0.0;
  for (const float v : x) sum += static_cast<double>(v) * static_cast<double>(v);
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// Oscillator rows of the first two blocks, as the steps below use them.
constexpr int kType = 0, kAttack = 1, kLevel = 7, kInterval = 8, kShiftStart = 11, kVibratoWaveForm = 36,
              kVibratoSpeed = 37, kNoisy = 40, kLPFAttack = 43, kCutoff = 54, kLoFiStart = 73, kLoFiSample = 98,
              kSample = 99, kOsc2 = 100;

const TFlow kFlows[] = {
    // Edits whose handlers act beyond their own value.
    {"an oscillator switched on keeps the values it had", {Program("_Sine"), Type(kOsc2 + kType, "Saw 1")}},
    {"the same, as a program chunk", {Program("_Sine"), Type(kOsc2 + kType, "Saw 1")}, true},
    {"values set while empty, then the type",
     {Program("_Sine"), Type(kOsc2 + kAttack, "60"), Type(kOsc2 + kLevel, "80"), Type(kOsc2 + kType, "Saw 1")}},
    {"values set while empty, then the type, no program",
     {Type(kOsc2 + kAttack, "60"), Type(kOsc2 + kLevel, "80"), Type(kOsc2 + kType, "Saw 1")}},
    {"a renamed program, then an oscillator switched on",
     {Program("_Sine"), Rename("Mine"), Type(kOsc2 + kType, "Saw 1")}},
    {"Saw 2 brings its standard shift", {Program("_Sine"), Type(kType, "Saw 2")}},
    {"a vibrato clears Noisy", {Program("_Sine"), Type(kNoisy, "5"), Type(kVibratoSpeed, "5")}},
    {"a lo-fi sample after the sample",
     {Program("_Sine"), Type(kType, "Sample"), Type(kSample, "Pad"), Type(kLoFiSample, "Strings"), Type(kLoFiStart, "60")}},
    {"a cutoff gives the blank LPF envelope its shape",
     {Program("_Sine"), Type(kLPFAttack, "0"), Type(kLPFAttack + 1, "0"), Type(kLPFAttack + 2, "0"),
      Type(kLPFAttack + 3, "0"), Type(kCutoff, "50"), Type(kLPFAttack, "30")}},
    {"Saw 2 and a vibrato without a program", {Type(kType, "Saw 2"), Type(kNoisy, "5"), Type(kVibratoSpeed, "5")}},
    // Edits that the slot alone already said.
    {"a program and edits", {Program("_Sine"), Type(kAttack, "39"), Type(kInterval, "-12")}},
    {"a program and edits, as a program chunk", {Program("_Brass 01"), Type(kAttack, "39"), Type(kLevel, "60")}, true},
    {"edits without a program", {Type(kAttack, "39"), Type(kInterval, "-12"), Type(kOsc2 + kType, "Sine")}},
    {"normalised values",
     {Normal(0, 4.0f / 9.0f), Normal(1, 0.39f), Normal(8, 0.38f), Normal(33, 172.0f / 254.0f), Normal(77, 0.75f),
      Normal(14, 0.546875f), Normal(100, 1.0f / 9.0f), Normal(850, 0.25f), Normal(853, 0.7f)}},
    {"a program and normalised values", {Program("_Analog 01"), Normal(1, 0.2f), Normal(54, 0.6f), Normal(850, 0.6f)}},
    {"a user sample by name", {Program("_Sine"), Type(kType, "Sample"), Type(kSample, "Strings")}},
    {"a user sample by name without a program", {Type(kType, "Sample"), Type(kSample, "Pad")}},
    {"a vibrato waveform by name",
     {Program("_Sine"), Type(kVibratoWaveForm, "Cello 01"), Type(kVibratoWaveForm - 1, "30"), Type(kVibratoSpeed, "40")}},
    {"the filter's waveform by name", {Program("_Analog 01"), Type(804, "Pad"), Type(805, "3")}},
    {"a built-in program alone", {Program("_AM 01")}},
    {"a shift start kept by the slot", {Program("_Sine"), Type(kType, "Saw 1"), Type(kShiftStart, "30")}},
};

class ChunkSound : public ::testing::TestWithParam<TFlow> {};

TEST_P(ChunkSound, TheRestoredInstancePlaysWhatTheUserHeard) {
  WriteSamples();
  const TFlow& flow = GetParam();
  render::TVst2Host host;
  auto live = OpenVornKv(host);
  for (const TStep& step : flow.Steps) {
    Apply(*live, step);
    if (HasFatalFailure()) return;
  }
  const std::string chunk = GetChunk(*live, flow.ProgramChunk);
  ASSERT_FALSE(chunk.empty());
  auto restored = OpenVornKv(host);
  ASSERT_EQ(restored->Dispatch(vst2::kSetChunk, flow.ProgramChunk ? 1 : 0, static_cast<vst2::IntPtr>(chunk.size()),
                               const_cast<char*>(chunk.data())),
            1);
  const std::vector<float> heard = Play(*live);
  const std::vector<float> reopened = Play(*restored);
  ASSERT_GT(Rms(heard), 1e-4) << "the flow must make a sound";
  EXPECT_TRUE(heard == reopened) << flow.Name << ": RMS " << Rms(heard) << " live, " << Rms(reopened) << " restored";
  EXPECT_EQ(GetChunk(*restored, flow.ProgramChunk), chunk) << "the restored instance saves the same project";
}

// A project saved before the live sound was carried reopens as it always did: to the slot
// applied, which is what choosing the program again gives.
TEST(ChunkSoundVersionOne, RestoresTheSlotApplied) {
  WriteSamples();
  render::TVst2Host host;
  auto live = OpenVornKv(host);
  for (const TStep& step : kFlows[0].Steps) Apply(*live, step);
  const std::string chunk = GetChunk(*live, false);
  const auto sections = chunk.find("\nosc 0\n");
  ASSERT_EQ(chunk.rfind("VornKv chunk 2\n", 0), 0u);
  ASSERT_NE(sections, std::string::npos);
  std::string slotsOnly = "VornKv chunk 1" + chunk.substr(14, sections + 1 - 14) + "end\n";
  auto restored = OpenVornKv(host);
  ASSERT_EQ(restored->Dispatch(vst2::kSetChunk, 0, static_cast<vst2::IntPtr>(slotsOnly.size()), slotsOnly.data()), 1);
  live->Dispatch(vst2::kSetProgram, 0, live->Dispatch(vst2::kGetProgram));
  const std::vector<float> reopened = Play(*restored);
  EXPECT_TRUE(Play(*live) == reopened);
  EXPECT_GT(Rms(reopened), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Flows, ChunkSound, ::testing::ValuesIn(kFlows), [](const auto& flow) {
  std::string name;
  for (const char* c = flow.param.Name; *c != '\0'; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
});

}  // namespace
}  // namespace vornkv::binarytest
