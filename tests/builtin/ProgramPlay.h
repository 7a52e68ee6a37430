// Playing built-in programs through the plug-in binary as a host does: the store's names,
// notes sent as MIDI events, blocks rendered into a buffer, and the measures the built-in
// program tests judge (pitch by the difference function, brightness).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "PhraseLevel.h"

namespace vornkv::binarytest {

constexpr int kBlock = 512;
constexpr double kRate = 44100.0;

inline std::vector<std::string> StoreNames() {
  std::string text;
  if (std::FILE* file = std::fopen(VORNKV_PROGRAM_NAMES_PATH, "rb")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
  }
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    names.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return names;
}

inline int SlotOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// Note-ons at velocity 100 (on) or note-offs.
inline void SendNotes(render::TPluginInstance& plugin, const std::vector<int>& notes, bool on) {
  phraselevel::SendNotes(plugin, notes, on ? 100 : 0);
}

// Renders `blocks` blocks and appends the left channel to `played`.
inline void RenderBlocks(render::TPluginInstance& plugin, int blocks, std::vector<float>& played) {
  std::vector<float> in(kBlock, 0.0f), left(kBlock), right(kBlock);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {left.data(), right.data()};
  for (int b = 0; b < blocks; ++b) {
    plugin.Process(inputs, outputs, kBlock);
    played.insert(played.end(), left.begin(), left.end());
  }
}

// Releases every note and renders until the voices have ended, so the next play starts clean.
inline void Silence(render::TPluginInstance& plugin) {
  std::vector<int> all(8);
  for (int first = 0; first < 128; first += 8) {
    for (int i = 0; i < 8; ++i) all[static_cast<std::size_t>(i)] = first + i;
    SendNotes(plugin, all, false);
  }
  std::vector<float> tail;
  RenderBlocks(plugin, 345, tail);
}

// Plays `note` for `seconds` on the program already selected, then silences it.
inline std::vector<float> HeldNote(render::TPluginInstance& plugin, int note, double seconds) {
  std::vector<float> played;
  SendNotes(plugin, {note}, true);
  RenderBlocks(plugin, static_cast<int>(seconds * kRate / kBlock) + 1, played);
  SendNotes(plugin, {note}, false);
  Silence(plugin);
  return played;
}

// The fundamental frequency of x[from, from + length) by the cumulative mean normalised
// difference function: the smallest lag in [minLag, maxLag] whose value dips below the
// threshold, refined to its local minimum; 0 when none dips.
inline double PitchHz(const std::vector<float>& x, std::size_t from, std::size_t length, int minLag, int maxLag) {
  if (from + length + static_cast<std::size_t>(maxLag) + 1 > x.size()) return 0.0;
  std::vector<double> d(static_cast<std::size_t>(maxLag) + 2, 0.0);
  double running = 0.0;
  for (int lag = 1; lag <= maxLag + 1; ++lag) {
    double sum = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
      const double e = static_cast<double>(x[from + i]) - static_cast<double>(x[from + i + static_cast<std::size_t>(lag)]);
      sum += e * e;
    }
    running += sum;
    d[static_cast<std::size_t>(lag)] = running > 0.0 ? sum * lag / running : 1.0;
  }
  for (int lag = std::max(minLag, 2); lag <= maxLag; ++lag) {
    if (d[static_cast<std::size_t>(lag)] >= 0.2) continue;
    while (lag < maxLag && d[static_cast<std::size_t>(lag) + 1] < d[static_cast<std::size_t>(lag)]) ++lag;
    // A parabola through the minimum and its neighbours places the period between samples.
    const double a = d[static_cast<std::size_t>(lag) - 1], b = d[static_cast<std::size_t>(lag)], c = d[static_cast<std::size_t>(lag) + 1];
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return kRate / (lag + offset);
  }
  return 0.0;
}

// Brightness of a stretch: the RMS of the first difference over the RMS of the signal (it
// grows with the weight of the upper partials; a sine at f gives about 2 pi f / rate).
inline double Brightness(const std::vector<float>& x, std::size_t from, std::size_t length) {
  double energy = 0.0, slope = 0.0;
  for (std::size_t i = from + 1; i < from + length && i < x.size(); ++i) {
    energy += static_cast<double>(x[i]) * static_cast<double>(x[i]);
    const double step = static_cast<double>(x[i]) - static_cast<double>(x[i - 1]);
    slope += step * step;
  }
  return energy > 0.0 ? std::sqrt(slope / energy) : 0.0;
}

}  // namespace vornkv::binarytest
