// Every built-in program played through the plug-in binary as a host plays it: selected by
// its slot, the phrase a player meets (PhraseLevel.h), then the loudest chords a player
// holds. Each must load in store order, give finite audio, sound at the bank's loudness,
// stay under its ceilings and fall silent after its last release; neighbours in the store
// sound alike in loudness, so stepping through them never jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PhraseLevel.h"
#include "ProgramPlay.h"

namespace vornkv::binarytest {
namespace {

using phraselevel::kMaxReleaseBlocks;
using phraselevel::TPhrasePlay;

// Under the sanitizers the plug-in runs many times slower: every ninth program is played.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kProgramStride = 9;
#else
constexpr int kProgramStride = 1;
#endif

TPhrasePlay PlayPhrase(render::TPluginInstance& plugin, const phraselevel::TScore& score) {
  std::vector<float> in(kBlock, 0.0f);
  return phraselevel::PlayPhrase(score, [&](const std::vector<int>& notes, int velocity) { phraselevel::SendNotes(plugin, notes, velocity); },
                                 [&](float* left, float* right, int frames) {
                                   float* inputs[2] = {in.data(), in.data()};
                                   float* outputs[2] = {left, right};
                                   plugin.Process(inputs, outputs, frames);
                                 });
}

TEST(BuiltInPrograms, EveryProgramLoadsInStoreOrderSoundsAtTheBankLevelUnderItsCeilingAndEnds) {
  const std::vector<std::string> names = StoreNames();
  ASSERT_EQ(names.size(), 269u);
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  ASSERT_EQ(plugin->Effect().numPrograms, 270);
  EXPECT_EQ(plugin->String(vst2::kGetProgramNameIndexed, 269), "Merge PGMs");
  for (int slot = 0; slot < 269; ++slot)  // cut to the interface's size
    EXPECT_EQ(plugin->String(vst2::kGetProgramNameIndexed, slot), names[static_cast<std::size_t>(slot)].substr(0, 23));
  std::vector<double> loudness(269, 0.0);
  for (int slot = 0; slot < 269; slot += kProgramStride) {
    const std::string& name = names[static_cast<std::size_t>(slot)];
    plugin->Dispatch(vst2::kSetProgram, 0, slot);
    vst2::Effect& effect = plugin->Effect();
    const bool mono = effect.getParameter(&effect, 800) > 0.5f;  // "Monophonic"
    const phraselevel::TScore score = phraselevel::PhraseScore(mono, phraselevel::IsBass(name));
    const TPhrasePlay first = PlayPhrase(*plugin, score);
    EXPECT_TRUE(first.Finite) << name;
    EXPECT_GE(first.ReleaseBlocks, 0) << name << ": still sounding 4 s after the last note off";
    bool random = false;
    const TPhrasePlay play = phraselevel::MedianPlay(first, [&] { return PlayPhrase(*plugin, score); }, random);
    loudness[static_cast<std::size_t>(slot)] = play.Lufs;
    const double tolerance = phraselevel::LevelToleranceDb(name);
    EXPECT_NEAR(play.Lufs, phraselevel::kTargetLufs, tolerance) << name << ": phrase loudness in LUFS";
    for (std::size_t s = 1; s < score.Sections.size(); ++s)
      EXPECT_LE(play.PeakDb[s - 1], score.Sections[s].LimitDb) << name << ": " << score.Sections[s].Label << ", peak in dBFS";
  }
  if (kProgramStride != 1) return;
  // A player stepping through the store hears no jump, except next to a named exception.
  for (std::size_t slot = 1; slot < 269; ++slot) {
    if (phraselevel::kLevelExceptions.count(names[slot]) || phraselevel::kLevelExceptions.count(names[slot - 1])) continue;
    EXPECT_LE(std::fabs(loudness[slot] - loudness[slot - 1]), phraselevel::kNeighbourJumpDb)
        << names[slot - 1] << " to " << names[slot] << ": " << loudness[slot - 1] << " and " << loudness[slot] << " LUFS";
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
