// A modulated, filtered program rendered by the DLL: a sine with AM1, tremolo, vibrato,
// phase inversion, high-pass, drive and the resonant low-pass, set in the rows' own units
// through the host's string-to-parameter call, then a held note. And a sine through the
// global swept low-pass: alike at two block sizes, fading out after controller 126. And a
// sine's release at two rates, and its cut by release 0.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <xmmintrin.h>

#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Oscillator 1's rows and the value the host types for them, in the rows' own units.
struct TRowValue {
  int Row;
  const char* Text;
};
constexpr TRowValue kModulatedSine[] = {
    {0, "Sine"},
    {14, "1"},  // AM1 1: a modulator at half the carrier
    {67, "1"},  // AM1 level 1 %
    {22, "1"},  // phase inverted
    {23, "1"},  // HPF 1
    {32, "1"},  // VCA depth 1
    {34, "1"},  // VCA speed 1
    {35, "1"},  // vibrato depth 1
    {37, "1"},  // vibrato speed 1
    {58, "1"},  // drive 1
    {54, "1"},  // cutoff 1 %: a low-pass far below the note
    {55, "1"},  // resonance
};

bool SetText(TPluginInstance& plugin, int row, const char* text) {
  std::string typed = text;
  return plugin.Dispatch(vst2::kString2Parameter, row, 0, typed.data()) == 1;
}

void SendNote(TPluginInstance& plugin, int status, int note, int velocity) {
  vst2::MidiEvent event{};
  event.type = vst2::kEventMidi;
  event.byteSize = sizeof event;
  event.midiData[0] = static_cast<char>(status);
  event.midiData[1] = static_cast<char>(note);
  event.midiData[2] = static_cast<char>(velocity);
  struct {
    vst2::Int32 numEvents;
    vst2::IntPtr reserved;
    vst2::Event* events[2];
  } list{1, 0, {reinterpret_cast<vst2::Event*>(&event), nullptr}};
  plugin.Dispatch(vst2::kProcessEvents, 0, 0, &list);
}

// The peak of a second of a held note A4, or −1 when a sample is not finite.
float RenderedPeak(TPluginInstance& plugin) {
  plugin.Resume(44100.0f, 512);
  SendNote(plugin, 0x90, 69, 100);
  std::vector<float> left(512), right(512);
  float* outputs[2] = {left.data(), right.data()};
  float peak = 0.0f;
  for (int block = 0; block < 86; ++block) {
    plugin.Effect()->processReplacing(plugin.Effect(), nullptr, outputs, 512);
    for (float x : left) {
      if (!std::isfinite(x)) return -1.0f;
      peak = std::max(peak, std::fabs(x));
    }
  }
  SendNote(plugin, 0x80, 69, 0);
  return peak;
}

// A held A4 sine through the global swept low-pass, rendered in blocks of `block` frames;
// controller 126 goes before the block that starts at `cutAt` (−1: never). Counts the calls
// after which the control bits of the floating-point mode differ from the host's.
std::vector<float> SweptSine(TPluginInstance& plugin, int block, int frames, int cutAt, int& modeChanges) {
  constexpr TRowValue kSweptSine[] = {{0, "Sine"}, {802, "60"}, {803, "40"}, {805, "50"}};
  for (const TRowValue& r : kSweptSine) Check(SetText(plugin, r.Row, r.Text), "row " + std::to_string(r.Row));
  plugin.Resume(44100.0f, block);
  SendNote(plugin, 0x90, 69, 100);
  constexpr unsigned kStatusFlags = 0x3F;
  const unsigned hostMode = _mm_getcsr() & ~kStatusFlags;
  std::vector<float> out, left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
  float* outputs[2] = {left.data(), right.data()};
  while (static_cast<int>(out.size()) < frames) {
    if (static_cast<int>(out.size()) == cutAt) {
      SendNote(plugin, 0xB0, 126, 0);
    }
    plugin.Effect()->processReplacing(plugin.Effect(), nullptr, outputs, block);
    modeChanges += (_mm_getcsr() & ~kStatusFlags) != hostMode;
    out.insert(out.end(), left.begin(), left.end());
  }
  out.resize(static_cast<std::size_t>(frames));
  return out;
}

float LargestStep(const std::vector<float>& x, std::size_t begin, std::size_t end) {
  float step = 0.0f;
  for (std::size_t i = begin + 1; i < end; ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

// A held A4 sine with the given release (row 6, in its own units) at `rate`: the note off
// goes before the block at 0.3 s. Returns channel 0 from the note off on, 0.2 s of it.
std::vector<float> ReleasedSine(TPluginInstance& plugin, float rate, const char* release, std::vector<float>& before) {
  Check(SetText(plugin, 0, "Sine"), "a sine typed in");
  Check(SetText(plugin, 6, release), "the release typed in");
  plugin.Resume(rate, 512);
  SendNote(plugin, 0x90, 69, 100);
  std::vector<float> left(512), right(512), after;
  float* outputs[2] = {left.data(), right.data()};
  const auto held = static_cast<std::size_t>(rate * 0.3f);
  before.clear();
  while (before.size() < held) {
    plugin.Effect()->processReplacing(plugin.Effect(), nullptr, outputs, 512);
    before.insert(before.end(), left.begin(), left.end());
  }
  SendNote(plugin, 0x80, 69, 0);
  while (after.size() < static_cast<std::size_t>(rate * 0.2f)) {
    plugin.Effect()->processReplacing(plugin.Effect(), nullptr, outputs, 512);
    after.insert(after.end(), left.begin(), left.end());
  }
  return after;
}

// Seconds from the note off to the last sample that sounds.
double SoundingSeconds(const std::vector<float>& after, float rate) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != 0.0f) last = i + 1;
  return static_cast<double>(last) / static_cast<double>(rate);
}

}  // namespace

void RunModulationCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  RunCase("sound: a modulated, filtered program renders", [&] {
    const TScenario s = MakeScenario(workRoot, L"modulation");
    const std::wstring user = JoinPath(s.Root, L"user");
    CreateFolders(user);
    WriteTempFile(s, user, MarkerFileTime());

    TPluginInstance bare(library);
    if (!Check(bare.IsValid(), "an instance")) return;
    OpenPlugin(bare, {});
    Check(SetText(bare, 0, "Sine"), "a sine typed in");
    const float barePeak = RenderedPeak(bare);

    TPluginInstance plugin(library);
    if (!Check(plugin.IsValid(), "a second instance")) return;
    OpenPlugin(plugin, {});
    for (const TRowValue& r : kModulatedSine) Check(SetText(plugin, r.Row, r.Text), "row " + std::to_string(r.Row));
    const float peak = RenderedPeak(plugin);
    Check(barePeak > 0.3f && barePeak < 0.5f, "the bare sine peaks at " + std::to_string(barePeak));
    Check(peak >= 0.0f, "every sample finite");
    Check(peak > 1e-5f, "the modulated sine sounds, peak " + std::to_string(peak));
    Check(peak < 0.1f * barePeak, "the low-pass far below the note takes most of it, peak " + std::to_string(peak));
  });

  RunCase("sound: a release lasts as long at 96 kHz as at 44.1 kHz; release 0 fades out without a click", [&] {
    const TScenario s = MakeScenario(workRoot, L"rates");
    const std::wstring user = JoinPath(s.Root, L"user");
    CreateFolders(user);
    WriteTempFile(s, user, MarkerFileTime());
    std::vector<float> before;
    double seconds[2] = {0.0, 0.0};
    const float rates[2] = {44100.0f, 96000.0f};
    for (int r = 0; r < 2; ++r) {
      TPluginInstance plugin(library);
      if (!Check(plugin.IsValid(), "an instance")) return;
      OpenPlugin(plugin, {});
      seconds[r] = SoundingSeconds(ReleasedSine(plugin, rates[r], "29", before), rates[r]);
    }
    Check(seconds[0] > 0.02 && std::fabs(seconds[1] / seconds[0] - 1.0) < 0.01,
          "release 29 sounds " + std::to_string(seconds[0]) + " s at 44.1 kHz, " + std::to_string(seconds[1]) + " s at 96 kHz");

    TPluginInstance plugin(library);
    if (!Check(plugin.IsValid(), "a third instance")) return;
    OpenPlugin(plugin, {});
    const auto after = ReleasedSine(plugin, 44100.0f, "0", before);
    const float own = LargestStep(before, before.size() - 4410, before.size());
    std::vector<float> joined(before.end() - 1, before.end());
    joined.insert(joined.end(), after.begin(), after.end());
    const float atCut = LargestStep(joined, 0, joined.size());
    Check(own > 0.01f && atCut < own, "largest step at the cut " + std::to_string(atCut) + ", the sine's own " + std::to_string(own));
    const double sounding = SoundingSeconds(after, 44100.0f);
    Check(sounding > 0.002 && sounding <= 0.005, "release 0 fades out over " + std::to_string(sounding * 1000.0) + " ms");
  });

  RunCase("sound: the swept low-pass alike at 100- and 512-frame blocks; controller 126 fades out", [&] {
    const TScenario s = MakeScenario(workRoot, L"sweep");
    const std::wstring user = JoinPath(s.Root, L"user");
    CreateFolders(user);
    WriteTempFile(s, user, MarkerFileTime());
    int modeChanges = 0;
    std::vector<float> renders[2];
    for (int b = 0; b < 2; ++b) {
      TPluginInstance plugin(library);
      if (!Check(plugin.IsValid(), "an instance")) return;
      OpenPlugin(plugin, {});
      renders[b] = SweptSine(plugin, b == 0 ? 512 : 100, 44100, -1, modeChanges);
    }
    float worst = 0.0f;
    for (std::size_t i = 0; i < renders[0].size(); ++i) worst = std::max(worst, std::fabs(renders[0][i] - renders[1][i]));
    Check(worst < 1e-5f, "100-frame blocks differ from 512 by " + std::to_string(worst));

    TPluginInstance plugin(library);
    if (!Check(plugin.IsValid(), "a third instance")) return;
    OpenPlugin(plugin, {});
    constexpr std::size_t kCut = 43 * 512;
    const auto out = SweptSine(plugin, 512, static_cast<int>(kCut) + 8 * 512, static_cast<int>(kCut), modeChanges);
    const float own = LargestStep(out, kCut - 4410, kCut);
    const float atCut = LargestStep(out, kCut - 1, out.size());
    Check(own > 0.001f && atCut <= own, "largest step after the cut " + std::to_string(atCut) + ", the sound's own " +
                                            std::to_string(own));
    float left = 0.0f;
    for (std::size_t i = kCut + 2205; i < out.size(); ++i) left = std::max(left, std::fabs(out[i]));
    Check(left == 0.0f, "silent from 50 ms after the cut, peak " + std::to_string(left));
    Check(modeChanges == 0, std::to_string(modeChanges) + " calls left the host's floating-point mode changed");
  });
}

}  // namespace wine_test
