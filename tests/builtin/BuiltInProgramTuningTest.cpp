// Every built-in program in tune and unlike every other: C4 held 2.5 s sits on its pitch
// once the attack is over (vibrato and chorus average out), and no two programs play the
// same sound at another level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ProgramPlay.h"

namespace vornkv::binarytest {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kProgramStride = 9;
#else
constexpr int kProgramStride = 1;
#endif

constexpr double kInTuneCents = 5.0;
const double kNoPitch = std::nan("");

// Sounds tuned away from the note on purpose, with their measured mean offset in cents
// (detuned stacks and choruses, AM sidebands, bells' partials, effects), and sounds
// without one pitch (noise, strikes): kNoPitch. data/programs/README.md names them with why.
const std::map<std::string, double> kTuningExceptions{
    {"_1-osc White noise 01", kNoPitch}, {"_1-osc White noise 02", kNoPitch}, {"_1-osc White noise 03", kNoPitch},
    {"_1-osc White noise 04", kNoPitch}, {"_Noise 01", kNoPitch},             {"_Noise 02", kNoPitch},
    {"_Noise 03", kNoPitch},             {"Noise", kNoPitch},                 {"_Finger noise", kNoPitch},
    {"_Percussion 02", kNoPitch},        {"_Percussion 03", kNoPitch},        {"OrchHit", kNoPitch},
    {"OrchHits", kNoPitch},              {"_Door bell (AM)", kNoPitch},       {"_Syn bell 01", kNoPitch},
    {"_Syn bells 01", kNoPitch},         {"Syn bell 03", kNoPitch},           {"_AM 04", -63.3},
    {"_AM 06", 31.1},               {"_AM 07", 71.1},               {"_Dark AM bell", 168.6},
    {"_Metallophone (AM)", -13.4},  {"AM agogo", -54.8},            {"AM tabla", 39.1},
    {"_Glass 01", 157.1},           {"_Glass 02", -17.8},           {"_Steel", -14.0},
    {"Syn bell 02", 15.4},          {"Bell 03", -95.1},             {"Syn e piano", 29.3},
    {"_Analog 01", -31.8},          {"_Analog 05", -41.2},          {"_Choice 01", -12.0},
    {"_I am the city", 5.2},        {"Accordion 02", 5.0},          {"Accordion 03", -43.1},
    {"Bass 07", 5.4},               {"Det 3-oct saw (1-osc)", 7.1}, {"Fantasy 02", 11.9},
    {"Fantasy 03", 30.3},           {"Fantasy 04", 9.6},            {"Door bass", 132.9},
    {"Muted trumpet 01", 504.1},    {"Strawberry fields", 5.6},     {"Noise and saws", 3.6},
};

// The mean offset from `note` in cents of 1024-sample frames every 2048 samples from 0.3 s
// on, each folded into one octave (a layer an octave below may set the period); kNoPitch when
// fewer than half the frames have a pitch.
double MeanOffsetCents(const std::vector<float>& played, int note) {
  const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
  const int minLag = static_cast<int>(kRate / hz / 2.5), maxLag = static_cast<int>(kRate / hz * 2.2);
  double sum = 0.0;
  int found = 0, frames = 0;
  for (std::size_t from = static_cast<std::size_t>(0.3 * kRate); from + 1024 + maxLag + 1 < played.size(); from += 2048, ++frames) {
    const double f = PitchHz(played, from, 1024, minLag, maxLag);
    if (f <= 0.0) continue;
    const double cents = 1200.0 * std::log2(f / hz);
    sum += cents - 1200.0 * std::round(cents / 1200.0);
    ++found;
  }
  return found * 2 >= frames && found > 0 ? sum / found : kNoPitch;
}

TEST(BuiltInProgramTuning, HeldNotesSitOnTheirPitchExceptTheNamedOnes) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  for (int slot = 0; slot < 269; slot += kProgramStride) {
    const std::string& name = names[static_cast<std::size_t>(slot)];
    plugin->Dispatch(vst2::kSetProgram, 0, slot);
    const int note = phraselevel::IsBass(name) ? 36 : 60;
    const std::vector<float> played = HeldNote(*plugin, note, 2.5);
    double cents = MeanOffsetCents(played, note);
    // A pitched sound with a noise layer measures a little differently at each play: its
    // offset is the median of five plays.
    if (HeldNote(*plugin, note, 2.5) != played) {
      std::vector<double> plays{cents};
      while (plays.size() < 5) plays.push_back(MeanOffsetCents(HeldNote(*plugin, note, 2.5), note));
      std::nth_element(plays.begin(), plays.begin() + 2, plays.end());
      cents = plays[2];
    }
    const auto exception = kTuningExceptions.find(name);
    if (exception == kTuningExceptions.end()) {
      EXPECT_NEAR(cents, 0.0, kInTuneCents) << name << ": mean offset in cents";
    } else if (!std::isnan(exception->second)) {
      EXPECT_NEAR(cents, exception->second, kInTuneCents) << name << ": mean offset in cents, designed about " << exception->second;
    }
  }
}

// One note of each program whose plays repeat exactly (noise varies), scaled to unit
// energy: no two correlate above 0.999, so none is another at a different level.
TEST(BuiltInProgramTuning, NoTwoProgramsPlayTheSameSound) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  std::vector<int> slots;
  std::vector<std::vector<float>> sounds;
  for (int slot = 0; slot < 269; slot += kProgramStride) {
    plugin->Dispatch(vst2::kSetProgram, 0, slot);
    std::vector<float> first = HeldNote(*plugin, 60, 0.8);
    if (HeldNote(*plugin, 60, 0.8) != first) continue;  // random: never a copy of another
    double energy = 0.0;
    for (float v : first) energy += static_cast<double>(v) * static_cast<double>(v);
    if (energy <= 0.0) continue;
    const float scale = static_cast<float>(1.0 / std::sqrt(energy));
    for (float& v : first) v *= scale;
    slots.push_back(slot);
    sounds.push_back(std::move(first));
  }
  for (std::size_t a = 0; a < sounds.size(); ++a)
    for (std::size_t b = a + 1; b < sounds.size(); ++b) {
      double dot = 0.0;
      for (std::size_t i = 0; i < sounds[a].size() && i < sounds[b].size(); ++i) dot += static_cast<double>(sounds[a][i]) * static_cast<double>(sounds[b][i]);
      EXPECT_LT(dot, 0.999) << names[static_cast<std::size_t>(slots[a])] << " and " << names[static_cast<std::size_t>(slots[b])];
    }
}

}  // namespace
}  // namespace vornkv::binarytest
