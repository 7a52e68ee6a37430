// Every built-in program played through the plug-in binary as a host plays it: selected by
// its slot, a four-note chord at velocity 100 held briefly and released. Each must load in
// store order, give finite audio, sound, peak inside the level window and fall silent after
// its release; an eight-note chord stays below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramPlay.h"

namespace vornkv::binarytest {
namespace {

constexpr int kHeldBlocks = 26;          // about 0.3 s at 44100 Hz
constexpr int kMaxReleaseBlocks = 345;   // about 4 s: the longest release of the store
constexpr float kSilence = 1e-4f;        // -80 dBFS
// Under the sanitizers the plug-in runs many times slower: every ninth program is played.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kProgramStride = 9;
#else
constexpr int kProgramStride = 1;
#endif
constexpr double kLowestPeakDb = -9.5;   // the window, with room for the level line's step and noise
constexpr double kHighestPeakDb = -2.5;

struct TChordRender {
  double PeakDb = -200.0;
  bool Finite = true;
  int ReleaseBlocks = -1;  // blocks after note off until a silent block; -1: never silent
  std::uint64_t Digest = 14695981039346656037u;  // FNV-1a over the samples' bits: equal plays, equal digests
};

TChordRender PlayChord(render::TPluginInstance& plugin, const std::vector<int>& notes) {
  std::vector<float> in(kBlock, 0.0f), left(kBlock), right(kBlock);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {left.data(), right.data()};
  TChordRender result;
  float peak = 0.0f;
  auto block = [&]() {
    plugin.Process(inputs, outputs, kBlock);
    float blockPeak = 0.0f;
    for (int i = 0; i < kBlock; ++i) {
      if (!std::isfinite(left[i]) || !std::isfinite(right[i])) result.Finite = false;
      result.Digest = (result.Digest ^ std::bit_cast<std::uint32_t>(left[i])) * 1099511628211u;
      blockPeak = std::max({blockPeak, std::fabs(left[i]), std::fabs(right[i])});
    }
    peak = std::max(peak, blockPeak);
    return blockPeak;
  };
  SendNotes(plugin, notes, true);
  for (int b = 0; b < kHeldBlocks; ++b) block();
  SendNotes(plugin, notes, false);
  for (int b = 0; b < kMaxReleaseBlocks && result.Finite; ++b) {
    if (block() < kSilence) {
      result.ReleaseBlocks = b;
      break;
    }
  }
  result.PeakDb = peak > 0.0f ? 20.0 * std::log10(static_cast<double>(peak)) : -200.0;
  return result;
}

// A noise program peaks differently at every play: "_Finger noise" starts each note with
// its two-level noise through a wide-open filter, and when the four voices' first samples
// share a sign (one play in eight) the chord peaks 6 dB above its usual level, at the same
// value each time. When a second play differs (in its samples, not only in its peak), the
// level is the median of fifteen plays, which the tail moves only when most plays land in it.
// `random` (in: whether the program is known to vary, out: whether it does) spares the
// second play of a program already measured.
double LevelPeakDb(render::TPluginInstance& plugin, const TChordRender& first, const std::vector<int>& notes, bool& random) {
  constexpr int kPlaysOfRandomSound = 15;
  std::vector<double> peaks{first.PeakDb};
  if (!random) {
    const TChordRender second = PlayChord(plugin, notes);
    random = second.Digest != first.Digest;
    if (!random) return first.PeakDb;
    peaks.push_back(second.PeakDb);
  }
  while (peaks.size() < kPlaysOfRandomSound) peaks.push_back(PlayChord(plugin, notes).PeakDb);
  std::nth_element(peaks.begin(), peaks.begin() + kPlaysOfRandomSound / 2, peaks.end());
  return peaks[kPlaysOfRandomSound / 2];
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
    const TChordRender chord = PlayChord(*plugin, {60, 64, 67, 72});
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
    const TChordRender wide = PlayChord(*plugin, eight);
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
