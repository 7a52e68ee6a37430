// Twenty built-in programs through the Windows DLL, played as the Linux build plays every
// one: each selected by its slot, found by name among the DLL's program names (so a change
// of store order moves the slot, not the test), the phrase of PhraseLevel.h and the loud
// chords after it. Each must give finite audio, sound at the bank's loudness, stay under
// its ceilings and fall below -80 dBFS within 4 s of its last note off.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PhraseLevel.h"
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

using vornkv::phraselevel::kBlockFrames;
using vornkv::phraselevel::TPhrasePlay;
using vornkv::phraselevel::TScore;

TPhrasePlay PlayPhrase(TPluginInstance& plugin, const TScore& score) {
  vst2::Effect* e = plugin.Effect();
  return vornkv::phraselevel::PlayPhrase(
      score, [&](const std::vector<int>& notes, int velocity) { vornkv::phraselevel::SendNotes(plugin, notes, velocity); },
      [&](float* left, float* right, int frames) {
        float* outputs[2] = {left, right};
        e->processReplacing(e, nullptr, outputs, frames);
      });
}

}  // namespace

void RunBuiltInProgramCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  RunCase("built-in programs: twenty across the families sound at the bank level under their ceilings and end", [&] {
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
      const TScore score = vornkv::phraselevel::PhraseScore(plugin.GetParameter(800) > 0.5f,  // "Monophonic"
                                                           vornkv::phraselevel::IsBass(name));
      const TPhrasePlay first = PlayPhrase(plugin, score);
      const std::string label = std::string(name) + " (slot " + std::to_string(slot) + ")";
      Check(first.Finite, label + ": finite output");
      Check(first.ReleaseBlocks >= 0, label + ": still above -80 dBFS 4 s after the last note off");
      bool random = false;
      const TPhrasePlay play = vornkv::phraselevel::MedianPlay(first, [&] { return PlayPhrase(plugin, score); }, random);
      const double tolerance = vornkv::phraselevel::LevelToleranceDb(name);
      char level[96];
      std::snprintf(level, sizeof level, ": phrase loudness %.2f LUFS, more than %.0f dB from %.0f", play.Lufs, tolerance,
                    vornkv::phraselevel::kTargetLufs);
      Check(std::fabs(play.Lufs - vornkv::phraselevel::kTargetLufs) <= tolerance, label + level);
      for (std::size_t i = 1; i < score.Sections.size(); ++i) {
        std::snprintf(level, sizeof level, ": peak %.2f dBFS over %.1f", play.PeakDb[i - 1], score.Sections[i].LimitDb);
        Check(play.PeakDb[i - 1] <= score.Sections[i].LimitDb, label + ", " + score.Sections[i].Label + level);
      }
    }
  });
}

}  // namespace wine_test
