// The built-in programs that are named after an instrument or a feature, measured through
// the plug-in binary: sample instruments play the note's pitch (or their designed
// interval), the split demonstrations change instrument at the split key, the wah moves
// the brightness while a note is held, portamento glides into the note, and brass swells in
// about a fifth of a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ProgramPlay.h"

namespace vornkv::binarytest {
namespace {

// Holds one note of a program for `seconds` and returns what it played.
std::vector<float> ProgramNote(render::TPluginInstance& plugin, int slot, int note, double seconds) {
  plugin.Dispatch(vst2::kSetProgram, 0, slot);
  return HeldNote(plugin, note, seconds);
}

double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct TPitchCase {
  const char* Name;
  int Note;
  double Ratio;  // the designed pitch over the note's (0.5: a rank an octave below sets the period)
};

// Instruments that play one recorded waveform, and programs whose lowest layer fixes the
// period; measured over 2048 samples from a quarter second into the held note.
TEST(BuiltInProgramFeatures, SampleInstrumentsPlayTheirDesignedPitch) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  const TPitchCase cases[] = {
      {"Clarinet", 69, 1.0},        {"Violin 01", 69, 1.0},   {"Viola", 57, 1.0},
      {"Cello 01", 57, 1.0},        {"Trumpet 01", 69, 1.0},  {"Tuba", 45, 1.0},
      {"Electric gtr 01", 57, 1.0}, {"Acoustic gtr 01", 57, 1.0}, {"Harp", 69, 1.0},
      {"Piano 01", 69, 1.0},        {"Sax 01", 69, 1.0},      {"Accordion 01", 69, 1.0},
      {"Bass 01", 45, 1.0},         {"English horn", 69, 1.0}, {"Organ 01", 69, 0.5},
      {"_Saw organ", 69, 0.5},      {"Transverse flute", 69, 1.0},
  };
  for (const TPitchCase& c : cases) {
    const int slot = SlotOf(names, c.Name);
    ASSERT_LT(slot, 269) << c.Name;
    const std::vector<float> played = ProgramNote(*plugin, slot, c.Note, 0.6);
    const double expected = NoteHz(c.Note) * c.Ratio;
    const double measured = PitchHz(played, 11025, 2048, static_cast<int>(kRate / expected / 2.5), static_cast<int>(kRate / expected * 1.5));
    EXPECT_NEAR(measured / expected, 1.0, 0.03) << c.Name << ": " << measured << " Hz, designed " << expected << " Hz";
  }
}

// Below and above the split key the demonstrations play different instruments: the
// brightness of a held note differs by far more than a semitone's change explains.
TEST(BuiltInProgramFeatures, SplitDemosChangeInstrumentAtTheSplitKey) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  for (const char* name : {"Split demo 01", "Split demo 02"}) {
    const int slot = SlotOf(names, name);
    ASSERT_LT(slot, 269) << name;
    const std::vector<float> below = ProgramNote(*plugin, slot, 60, 0.4);
    const std::vector<float> above = ProgramNote(*plugin, slot, 61, 0.4);
    const double low = Brightness(below, 4410, 8192), high = Brightness(above, 4410, 8192);
    ASSERT_GT(low, 0.0) << name << ": the key at the split is silent";
    ASSERT_GT(high, 0.0) << name << ": the key above the split is silent";
    EXPECT_GT(std::max(low, high) / std::min(low, high), 1.5) << name << ": " << low << " below, " << high << " above";
  }
}

// The wah programs move their cutoff with an LFO: over a held note the brightness of short
// stretches swings widely, where the program without filter changes stays steady.
TEST(BuiltInProgramFeatures, WahMovesTheBrightnessOfAHeldNote) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  auto swing = [&](const char* name) {
    const std::vector<float> played = ProgramNote(*plugin, SlotOf(names, name), 57, 2.0);
    double lowest = 1e9, highest = 0.0;
    for (std::size_t from = 8820; from + 1764 < played.size(); from += 1764) {
      const double b = Brightness(played, from, 1764);
      lowest = std::min(lowest, b);
      highest = std::max(highest, b);
    }
    return lowest > 0.0 ? highest / lowest : 0.0;
  };
  EXPECT_GT(swing("LFO wah 01"), 1.4);
  EXPECT_GT(swing("LFO wah 02"), 1.4);
  EXPECT_GT(swing("Filters 03"), 1.4);
  EXPECT_LT(swing("_No LPF changes"), 1.1);
}

// Portamento: after A3, the next note A4 starts near A3's pitch and arrives at its designed
// pitch (440 Hz, or 220 Hz where a layer an octave below sets the period).
TEST(BuiltInProgramFeatures, PortamentoGlidesIntoTheNextNote) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  const TPitchCase cases[] = {{"_Portamento 01", 69, 1.0}, {"_Portamento 02", 69, 0.5}, {"Portamento 03", 69, 1.0}, {"_Lucky man", 69, 0.5}};
  for (const TPitchCase& c : cases) {
    const char* name = c.Name;
    const double designed = NoteHz(c.Note) * c.Ratio;
    const int slot = SlotOf(names, name);
    ASSERT_LT(slot, 269) << name;
    plugin->Dispatch(vst2::kSetProgram, 0, slot);
    std::vector<float> played;
    SendNotes(*plugin, {57}, true);
    RenderBlocks(*plugin, 26, played);
    SendNotes(*plugin, {57}, false);
    SendNotes(*plugin, {c.Note}, true);
    played.clear();
    RenderBlocks(*plugin, 130, played);  // 1.5 s
    SendNotes(*plugin, {c.Note}, false);
    Silence(*plugin);
    const int minLag = static_cast<int>(kRate / designed / 2.5), maxLag = static_cast<int>(kRate / designed * 2.2);
    const double start = PitchHz(played, 1024, 2048, minLag, maxLag);
    const double end = PitchHz(played, played.size() - 2048 - static_cast<std::size_t>(maxLag) - 1, 2048, minLag, maxLag);
    EXPECT_GT(start, 0.0) << name;
    EXPECT_LT(start, 0.85 * designed) << name << ": starts at " << start << " Hz";
    EXPECT_NEAR(end / designed, 1.0, 0.02) << name << ": ends at " << end << " Hz";
  }
}

// Brass swells into its note: a held C4 reaches 90 % of its held level (the RMS from 1 s to
// 2.5 s) within 0.15-0.25 s, in 10 ms steps; quicker is a stab, slower a pad. The detuned
// copies of a stack are tuned together for the measure (Detune 0 through the parameters):
// copies that start in phase and drift apart beat, which lifts the first tenth of a second
// and dips the next few whatever the envelope does.
TEST(BuiltInProgramFeatures, BrassSwellsIntoItsNoteInAFifthOfASecond) {
  const std::vector<std::string> names = StoreNames();
  render::TVst2Host host;
  auto plugin = OpenVornKv(host);
  for (const char* name : {"_Brass 01", "_Brass 02", "Brass", "Syn brass", "2-oct saw brass", "_Saw trumpet",
                           "_Saw trombone", "_Jump", "_Analog 05", "Trumpet 01", "French horn"}) {
    const int slot = SlotOf(names, name);
    ASSERT_LT(slot, 269) << name;
    plugin->Dispatch(vst2::kSetProgram, 0, slot);
    vst2::Effect& effect = plugin->Effect();
    for (int oscillator = 0; oscillator < 8; ++oscillator) effect.setParameter(&effect, 100 * oscillator + 9, 0.5f);  // Detune 0
    const std::vector<float> played = HeldNote(*plugin, 60, 2.5);
    const auto rms = [&](std::size_t from, std::size_t length) {
      double energy = 0.0;
      for (std::size_t i = from; i < from + length; ++i) energy += static_cast<double>(played[i]) * static_cast<double>(played[i]);
      return std::sqrt(energy / static_cast<double>(length));
    };
    const double held = rms(44100, 66150);
    ASSERT_GT(held, 0.0) << name;
    const std::size_t step = 441;
    std::size_t from = 0;
    while (from + step <= 44100 && rms(from, step) < 0.9 * held) from += step;
    const double seconds = static_cast<double>(from) / kRate;
    EXPECT_GE(seconds, 0.15) << name;
    EXPECT_LE(seconds, 0.25) << name;
  }
}

}  // namespace
}  // namespace vornkv::binarytest
