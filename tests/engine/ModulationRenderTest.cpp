// Modulation and filters heard through the plug-in module, output stage included: the vibrato's
// rate and depth from the pitch track of a render, the tremolo's rate from its envelope,
// the low-pass's spectral tilt falling as its envelope closes, and no NaN or infinity with
// any modulation or filter parameter at either end of its range, for every waveform class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OpenedModule.h"
#include "ParameterTable.h"
#include "ValueLists.h"

namespace vornkv {
namespace {

constexpr double kRate = 44100.0;

// Oscillator block rows, as the parameter table numbers them.
enum TRow : int {
  kRowType = 0,
  kRowVCADepth = 32,
  kRowVCAWaveForm = 33,
  kRowVCASpeed = 34,
  kRowVibratoDepth = 35,
  kRowVibratoWaveForm = 36,
  kRowVibratoSpeed = 37,
  kRowLPFSustainAttack = 46,
  kRowLPFSustain = 47,
  kRowCutoff = 54,
};

// The module as the plug-in's binary holds it, with parameters set in their own units (the
// host's interface reaches most rows only over 0..1).
struct TPlugin {
  TOpenedModule Opened;

  void Set(int index, float value) { Opened.M().SetParameter(index, value); }
  int WaveFormNumber(const std::string& name) {
    const auto& names = Opened.M().WaveFormNames;
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
  }
  void NoteOn(int note, int velocity = 100) { Opened.NoteOn(note, velocity); }
  void NoteOff(int note) { Opened.NoteOff(note); }
  std::vector<float> Render(int frames) {
    std::vector<float> out;
    while (static_cast<int>(out.size()) < frames) {
      const auto block = Opened.Render(512);
      out.insert(out.end(), block[0].begin(), block[0].end());
    }
    out.resize(static_cast<std::size_t>(frames));
    return out;
  }
};

// Upward zero crossings, interpolated between samples.
std::vector<double> UpwardCrossings(const std::vector<float>& x) {
  std::vector<double> at;
  for (std::size_t i = 1; i < x.size(); ++i)
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) at.push_back(static_cast<double>(i - 1) + static_cast<double>(x[i - 1] / (x[i - 1] - x[i])));
  return at;
}

// How often a slowly varying track rises through `level` (with some hysteresis), per second.
double RisesPerSecond(const std::vector<double>& times, const std::vector<double>& values, double level, double hysteresis) {
  std::vector<double> rises;
  bool low = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < level - hysteresis) low = true;
    if (low && values[i] > level + hysteresis) {
      rises.push_back(times[i]);
      low = false;
    }
  }
  if (rises.size() < 3) return 0.0;
  return static_cast<double>(rises.size() - 1) / ((rises.back() - rises.front()) / kRate);
}

// Table steps per sample of an LFO speed, and that LFO's rate over a table of `length`.
double LfoRate(int speed, int length) {
  return std::pow(1.0594631, speed) * 0.0741560107726359 / 75.0 * kRate / length;
}

TEST(ModulationRender, VibratoRateAndDepthFromThePitchTrack) {
  TPlugin plugin;
  plugin.Set(kRowType, 1);  // Sine
  const int sine = plugin.WaveFormNumber("LFO sin");
  ASSERT_GE(sine, 0);
  plugin.Set(kRowVibratoWaveForm, static_cast<float>(sine));
  plugin.Set(kRowVibratoDepth, 30);
  plugin.Set(kRowVibratoSpeed, 60);
  plugin.NoteOn(69);
  const std::vector<float> out = plugin.Render(3 * 44100);
  const std::vector<double> crossings = UpwardCrossings(out);
  std::vector<double> times, pitch;
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    times.push_back(crossings[i]);
    pitch.push_back(kRate / (crossings[i] - crossings[i - 1]));
  }
  ASSERT_GT(pitch.size(), 1000u);
  const double highest = *std::max_element(pitch.begin(), pitch.end());
  const double lowest = *std::min_element(pitch.begin(), pitch.end());
  // ±30 / 8.3 semitones, times the table's peak of 0.99.
  const double ratio = std::pow(1.0594631, 30 / 8.3);
  EXPECT_NEAR(highest, 440.0 * (1 + 0.99 * (ratio - 1)), 440.0 * 0.02);
  EXPECT_NEAR(lowest, 440.0 - 0.99 * (440.0 - 440.0 / ratio), 440.0 * 0.02);
  EXPECT_NEAR(RisesPerSecond(times, pitch, 440.0, 20.0), LfoRate(60, 401), 0.05 * LfoRate(60, 401));
}

TEST(ModulationRender, TremoloRateFromTheEnvelope) {
  TPlugin plugin;
  plugin.Set(kRowType, 1);  // Sine
  const int sine = plugin.WaveFormNumber("LFO sin");
  ASSERT_GE(sine, 0);
  plugin.Set(kRowVCAWaveForm, static_cast<float>(sine));
  plugin.Set(kRowVCADepth, 100);  // x × v: the envelope is |v|, dipping twice per LFO cycle
  plugin.Set(kRowVCASpeed, 60);
  plugin.NoteOn(69);
  const std::vector<float> out = plugin.Render(3 * 44100);
  std::vector<double> times, envelope;
  for (std::size_t start = 0; start + 100 <= out.size(); start += 100) {  // one carrier cycle
    float peak = 0.0f;
    for (std::size_t i = start; i < start + 100; ++i) peak = std::max(peak, std::fabs(out[i]));
    times.push_back(static_cast<double>(start));
    envelope.push_back(-static_cast<double>(peak));  // dips become rises
  }
  const double top = -*std::min_element(envelope.begin(), envelope.end());
  EXPECT_NEAR(RisesPerSecond(times, envelope, -0.5 * top, 0.2 * top), 2 * LfoRate(60, 401), 0.05 * 2 * LfoRate(60, 401));
}

// The energy of the first difference over the energy of the signal: a measure of how much
// of the sound lies high in the spectrum.
double Brightness(const std::vector<float>& x, std::size_t from, std::size_t count) {
  double signal = 0.0, difference = 0.0;
  for (std::size_t i = from + 1; i < from + count; ++i) {
    signal += static_cast<double>(x[i]) * static_cast<double>(x[i]);
    const double d = static_cast<double>(x[i]) - static_cast<double>(x[i - 1]);
    difference += d * d;
  }
  return difference / signal;
}

TEST(ModulationRender, LowPassTiltFallsAsItsEnvelopeCloses) {
  TPlugin plugin;
  plugin.Set(kRowType, 4);               // Saw 1
  plugin.Set(kRowCutoff, 60);            // installs the standard LPF envelope
  plugin.Set(kRowLPFSustain, 10);        // closing to a tenth of the peak
  plugin.Set(kRowLPFSustainAttack, 60);  // over about 0.8 s
  plugin.NoteOn(57);
  const std::vector<float> out = plugin.Render(44100 + 4410);
  std::vector<double> brightness;
  for (std::size_t w = 0; w < 10; ++w) brightness.push_back(Brightness(out, 4410 * (w + 1), 4410));
  for (std::size_t w = 1; w < 8; ++w) EXPECT_LT(brightness[w], brightness[w - 1]) << "window " << w;
  EXPECT_LT(brightness.back(), 0.3 * brightness.front());
}

// How long the range-ends test holds its notes: 2 s, shortened under the sanitizers, which
// slow the per-sample path many times over.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kHeldFrames = 44100 / 5;
#else
constexpr int kHeldFrames = 2 * 44100;
#endif

// Every modulation and filter row at both ends of its value list on all eight blocks, one
// class per block: two notes (one per end) held, then released, stay finite.
TEST(ModulationRender, NoNaNOrInfinityWithAnyParameterAtARangeEnd) {
  std::vector<int> rows;
  for (int j = 10; j <= 17; ++j) rows.push_back(j);  // delay, shift, AM
  for (int j = 22; j <= 39; ++j) rows.push_back(j);  // phase, HPF, VCA, vibrato, LFO delay, portamento
  for (int j = 41; j <= 60; ++j) rows.push_back(j);  // shift to, AM1 to, LPF envelope, cutoff, Q, apply, drive, LPF LFO
  for (int j = 62; j <= 70; ++j) rows.push_back(j);  // key track, pitch AD, AM levels, LFO attack, centre key
  for (int j = 74; j <= 79; ++j) rows.push_back(j);  // Q LFO, invert, smooth, AM track, AM pulse mod
  rows.push_back(85);                                 // LPF attack 2
  const int types[8] = {1, 2, 3, 4, 5, 6, 7, 9};     // every class but the absolute sine (the sine's pipeline)
  for (int row : rows) {
    TPlugin plugin;
    const TValueListSpec list = ParameterValueList(row);
    const std::vector<std::string> items = ValueListItems(list, plugin.Opened.M().WaveFormNames);
    const auto end = [&](bool last) {
      if (items.empty()) return static_cast<float>(last ? list.Last + list.Offset : list.First + list.Offset);
      return ItemValue(list, last ? static_cast<int>(items.size()) - 1 : 0, items);
    };
    for (int k = 0; k < 8; ++k) {
      plugin.Set(100 * k + kRowType, static_cast<float>(types[k]));
      plugin.Set(100 * k + kRowCutoff, 50.0f);  // the filters engaged, so that their rows act
      plugin.Set(100 * k + kRowVibratoDepth, 40.0f);  // and some LFOs running
      plugin.Set(100 * k + kRowVibratoSpeed, 70.0f);
      plugin.Set(100 * k + kRowVCADepth, 40.0f);
      plugin.Set(100 * k + kRowVCASpeed, 70.0f);
    }
    // A voice copies the settings when it starts: one note per end of the range.
    for (int k = 0; k < 8; ++k) plugin.Set(100 * k + row, end(false));
    plugin.NoteOn(60, 127);
    for (int k = 0; k < 8; ++k) plugin.Set(100 * k + row, end(true));
    plugin.NoteOn(67, 127);
    std::vector<float> out = plugin.Render(kHeldFrames);
    plugin.NoteOff(60);
    plugin.NoteOff(67);
    const std::vector<float> tail = plugin.Render(kHeldFrames / 8);
    out.insert(out.end(), tail.begin(), tail.end());
    for (std::size_t i = 0; i < out.size(); ++i)
      ASSERT_TRUE(std::isfinite(out[i])) << "row " << row << " at " << end(false) << " and " << end(true) << ", sample " << i;
  }
}

}  // namespace
}  // namespace vornkv
