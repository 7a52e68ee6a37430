// Twenty built-in programs through the Windows DLL, played as the Linux build plays every
// one: each selected by its slot, found by name among the DLL's program names (so a change
// of store order moves the slot, not the test), the chord C4 E4 G4 C5 at velocity 100 held
// about 0.3 s and released. Each must give finite audio, peak inside the level window and
// fall below -80 dBFS within 4 s of note off.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ChordLevel.h"
#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Spread over the families: noise, plain and feature demonstrations, Sines, recorded
// instruments, pads and stacks of many oscillators, monophonic leads and basses, songs.
constexpr const char* kSampledPrograms[] = {
    "_1-osc White noise 01",  // noise alone: a random peak, judged by its median
    "Noise and saws",         // noise under a saw stack
    "_Sine",
    "_Det saw1",
    "_AM 03",
    "_Filters 02",            // a saw through a falling resonant low-pass
    "_Harmonics",             // two Sines oscillators
    "Sitar",                  // Sines with a drone
    "Clarinet",               // a Sample oscillator, monophonic
    "Acoustic gtr 01",        // a plucked Sample oscillator
    "Violin 01",              // a bowed Sample oscillator with vibrato
    "Bell 03",                // a recording with a loop start
    "Organ 01",
    "String octaves",         // a pad of eight Sample oscillators
    "_Money for saw",         // a pad of five saws and a square
    "Smalltown boy",          // a monophonic lead
    "_Lucky man",             // a monophonic gliding lead
    "_Syn bass 01",           // a monophonic synth bass
    "_Jump",                  // eight detuned saws
    "Split demo 01",
};

using vornkv::chordlevel::kBlockFrames;
using vornkv::chordlevel::kHighestPeakDb;
using vornkv::chordlevel::kLowestPeakDb;
using vornkv::chordlevel::TChordPlay;

const std::vector<int> kChord{60, 64, 67, 72};

TChordPlay PlayChord(TPluginInstance& plugin) {
  vst2::Effect* e = plugin.Effect();
  return vornkv::chordlevel::PlayChord([&](bool on) { vornkv::chordlevel::SendNotes(plugin, kChord, on); },
                                       [&](float* left, float* right) {
                                         float* outputs[2] = {left, right};
                                         e->processReplacing(e, nullptr, outputs, kBlockFrames);
                                       });
}

double LevelPeakDb(TPluginInstance& plugin, const TChordPlay& first) {
  bool random = false;
  return vornkv::chordlevel::LevelPeakDb(first, [&] { return PlayChord(plugin); }, random);
}

}  // namespace

void RunBuiltInProgramCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  RunCase("built-in programs: twenty across the families play the chord in the level window and end", [&] {
    const TScenario s = MakeScenario(workRoot, L"built-in-programs");
    const std::wstring user = JoinPath(s.Root, L"user");
    CreateFolders(user);
    WriteTempFile(s, user, MarkerFileTime());
    TPluginInstance plugin(library);
    if (!Check(plugin.IsValid(), "an instance")) return;
    OpenPlugin(plugin, {false, L"", true});  // "Load programs?" answered Yes: the built-ins load
    if (!Check(plugin.Effect()->numPrograms == 270, "the 269 built-ins and Merge PGMs, " +
                                                         std::to_string(plugin.Effect()->numPrograms)))
      return;
    plugin.Resume(44100.0f, kBlockFrames);
    std::vector<std::string> names;
    for (int slot = 0; slot < plugin.Effect()->numPrograms; ++slot)
      names.push_back(CallString(plugin, vst2::kGetProgramNameIndexed, slot, 64).Text);
    for (const char* name : kSampledPrograms) {
      const auto slot = std::find(names.begin(), names.end(), name) - names.begin();
      if (!Check(slot < static_cast<std::ptrdiff_t>(names.size()), std::string("a program named ") + name)) continue;
      plugin.Dispatch(vst2::kSetProgram, 0, slot);
      const TChordPlay play = PlayChord(plugin);
      const std::string label = std::string(name) + " (slot " + std::to_string(slot) + ")";
      Check(play.Finite, label + ": finite output");
      const double peakDb = LevelPeakDb(plugin, play);
      char level[80];
      std::snprintf(level, sizeof level, ": chord peak %.2f dBFS, outside %.1f .. %.1f", peakDb, kLowestPeakDb,
                    kHighestPeakDb);
      Check(peakDb >= kLowestPeakDb && peakDb <= kHighestPeakDb, label + level);
      Check(play.ReleaseBlocks >= 0, label + ": still above -80 dBFS 4 s after note off");
    }
  });
}

}  // namespace wine_test
