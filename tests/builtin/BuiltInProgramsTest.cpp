// Every built-in program played through the plug-in binary as a host plays it: selected by
// its slot, a four-note chord at velocity 100 held briefly and released. Each must load in
// store order, give finite audio, sound, peak inside the level window and fall silent after
// its release; an eight-note chord stays below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ChordLevel.h"
#include "ProgramPlay.h"

namespace vornkv::binarytest {
namespace {

using chordlevel::kHighestPeakDb;
using chordlevel::kLowestPeakDb;
using chordlevel::kMaxReleaseBlocks;
using chordlevel::TChordPlay;

// Under the sanitizers the plug-in runs many times slower: every ninth program is played.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kProgramStride = 9;
#else
constexpr int kProgramStride = 1;
#endif

TChordPlay PlayChord(render::TPluginInstance& plugin, const std::vector<int>& notes) {
  static_assert(chordlevel::kBlockFrames == kBlock);
  std::vector<float> in(kBlock, 0.0f);
  return chordlevel::PlayChord([&](bool on) { SendNotes(plugin, notes, on); },
                               [&](float* left, float* right) {
                                 float* inputs[2] = {in.data(), in.data()};
                                 float* outputs[2] = {left, right};
                                 plugin.Process(inputs, outputs, kBlock);
                               });
}

double LevelPeakDb(render::TPluginInstance& plugin, const TChordPlay& first, const std::vector<int>& notes, bool& random) {
  return chordlevel::LevelPeakDb(first, [&] { return PlayChord(plugin, notes); }, random);
}

TEST(BuiltInPrograms, EveryProgramLoadsInStoreOrderSoundsInItsWindowAndEnds) {
  const std::vector<std::string> names = StoreNames();
  ASSERT_EQ(names.size(), 269u);
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  ASSERT_EQ(plugin->Effect().numPrograms, 270);
  EXPECT_EQ(plugin->String(vst2::kGetProgramNameIndexed, 269), "Merge PGMs");
  for (int slot = 0; slot < 269; ++slot)  // cut to the interface's size
    EXPECT_EQ(plugin->String(vst2::kGetProgramNameIndexed, slot), names[static_cast<std::size_t>(slot)].substr(0, 23));
  for (int slot = 0; slot < 269; slot += kProgramStride) {
    const std::string& name = names[static_cast<std::size_t>(slot)];
    plugin->Dispatch(vst2::kSetProgram, 0, slot);
    const TChordPlay chord = PlayChord(*plugin, {60, 64, 67, 72});
    EXPECT_TRUE(chord.Finite) << name;
    bool random = false;
    const double peakDb = LevelPeakDb(*plugin, chord, {60, 64, 67, 72}, random);
    EXPECT_GE(peakDb, kLowestPeakDb) << name << ": chord peak in dBFS";
    EXPECT_LE(peakDb, kHighestPeakDb) << name << ": chord peak in dBFS";
    EXPECT_GE(chord.ReleaseBlocks, 0) << name << ": still sounding 4 s after note off";
    // Eight notes over two octaves at once never reach full scale (a level property: the
    // sanitizer builds, many times slower, leave it to the plain build).
    if (kProgramStride != 1) continue;
    const std::vector<int> eight{48, 52, 55, 60, 64, 67, 72, 76};
    const TChordPlay wide = PlayChord(*plugin, eight);
    EXPECT_TRUE(wide.Finite) << name;
    EXPECT_LT(random ? LevelPeakDb(*plugin, wide, eight, random) : wide.PeakDb, 0.0) << name << ": eight-note chord peak in dBFS";
  }
}

// The plain waveform programs play the note's own pitch: upward zero crossings of A4 held
// for half a second (after the attack) count 440 per second.
TEST(BuiltInPrograms, PlainWaveformsPlayThePitchOfTheNote) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  for (const char* name : {"_Sine", "_Triangle", "_Square", "_Saw1", "_Det sine"}) {
    const auto slot = std::find(names.begin(), names.end(), name) - names.begin();
    ASSERT_LT(slot, 269) << name;
    plugin->Dispatch(vst2::kSetProgram, 0, slot);
    std::vector<float> in(kBlock, 0.0f), left(kBlock), right(kBlock), played;
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    SendNotes(*plugin, {69}, true);
    for (int b = 0; b < 60; ++b) {
      plugin->Process(inputs, outputs, kBlock);
      played.insert(played.end(), left.begin(), left.end());
    }
    SendNotes(*plugin, {69}, false);
    for (int b = 0; b < kMaxReleaseBlocks; ++b) plugin->Process(inputs, outputs, kBlock);
    const std::size_t from = played.size() - 22050;  // the last half second
    int crossings = 0;
    for (std::size_t i = from + 1; i < played.size(); ++i)
      if (played[i - 1] < 0.0f && played[i] >= 0.0f) ++crossings;
    EXPECT_NEAR(crossings * 2, 440, 6) << name;
  }
}

}  // namespace
}  // namespace vornkv::binarytest
