// How the built-in program tests judge a program by a chord, shared by the native test
// and the Windows test host (each brings its own way of reaching the plug-in): the chord
// held about 0.3 s and released, its peak, whether it stayed finite, when it fell silent,
// and the level of a random sound as the median of several plays.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Vst2Abi.h"

namespace vornkv::chordlevel {

constexpr int kBlockFrames = 512;
constexpr int kHeldBlocks = 26;         // about 0.3 s at 44100 Hz
constexpr int kMaxReleaseBlocks = 345;  // about 4 s: the longest release of the store
constexpr float kSilence = 1e-4f;       // -80 dBFS
constexpr double kLowestPeakDb = -9.5;  // the level window, with room for the level's step and noise
constexpr double kHighestPeakDb = -2.5;
constexpr int kPlaysOfRandomSound = 15;

// Note-ons at velocity 100 (on) or note-offs for up to eight notes, in one event list
// through the plug-in's `Dispatch`.
template <class Plugin>
void SendNotes(Plugin& plugin, const std::vector<int>& notes, bool on) {
  constexpr std::size_t kMost = 8;
  vst2::MidiEvent events[kMost] = {};
  struct {
    vst2::Int32 numEvents;
    vst2::IntPtr reserved;
    vst2::Event* events[kMost];
  } list{static_cast<vst2::Int32>(std::min(notes.size(), kMost)), 0, {}};
  for (std::size_t i = 0; i < notes.size() && i < kMost; ++i) {
    events[i].type = vst2::kEventMidi;
    events[i].byteSize = sizeof(vst2::MidiEvent);
    events[i].midiData[0] = static_cast<char>(on ? 0x90 : 0x80);
    events[i].midiData[1] = static_cast<char>(notes[i]);
    events[i].midiData[2] = static_cast<char>(on ? 100 : 0);
    list.events[i] = reinterpret_cast<vst2::Event*>(&events[i]);
  }
  plugin.Dispatch(vst2::kProcessEvents, 0, 0, &list);
}

struct TChordPlay {
  double PeakDb = -200.0;
  bool Finite = true;
  int ReleaseBlocks = -1;  // blocks after note off until a silent one; -1: never silent
  std::uint64_t Digest = 14695981039346656037u;  // FNV-1a over the samples' bits: equal plays, equal digests
};

// `send(on)` sends the chord's note-ons (true) or note-offs; `render(left, right)` renders
// kBlockFrames frames into them.
template <class Send, class Render>
TChordPlay PlayChord(Send send, Render render) {
  std::vector<float> left(kBlockFrames), right(kBlockFrames);
  TChordPlay play;
  float peak = 0.0f;
  const auto block = [&] {
    render(left.data(), right.data());
    float blockPeak = 0.0f;
    for (int i = 0; i < kBlockFrames; ++i) {
      if (!std::isfinite(left[i]) || !std::isfinite(right[i])) play.Finite = false;
      play.Digest = (play.Digest ^ std::bit_cast<std::uint32_t>(left[i])) * 1099511628211u;
      blockPeak = std::max({blockPeak, std::fabs(left[i]), std::fabs(right[i])});
    }
    peak = std::max(peak, blockPeak);
    return blockPeak;
  };
  send(true);
  for (int b = 0; b < kHeldBlocks; ++b) block();
  send(false);
  for (int b = 0; b < kMaxReleaseBlocks && play.Finite; ++b) {
    if (block() < kSilence) {
      play.ReleaseBlocks = b;
      break;
    }
  }
  play.PeakDb = peak > 0.0f ? 20.0 * std::log10(static_cast<double>(peak)) : -200.0;
  return play;
}

// The engine seeds its random generator from the clock, so a noise program peaks
// differently at every play: "_Finger noise" starts each note with its two-level noise
// through a wide-open filter, and when the four voices' first samples share a sign (one
// play in eight) the chord peaks 6 dB above its usual level, at the same value each time.
// When a second play differs (in its samples, not only in its peak), the level is the
// median of fifteen plays, which the tail moves only when most plays land in it.
// `playAgain()` plays the chord once more; `random` (in: whether the program is known to
// vary, out: whether it does) spares the second play of a program already measured.
template <class Play>
double LevelPeakDb(const TChordPlay& first, Play playAgain, bool& random) {
  std::vector<double> peaks{first.PeakDb};
  if (!random) {
    const TChordPlay second = playAgain();
    random = second.Digest != first.Digest;
    if (!random) return first.PeakDb;
    peaks.push_back(second.PeakDb);
  }
  while (peaks.size() < kPlaysOfRandomSound) peaks.push_back(playAgain().PeakDb);
  std::nth_element(peaks.begin(), peaks.begin() + kPlaysOfRandomSound / 2, peaks.end());
  return peaks[kPlaysOfRandomSound / 2];
}

}  // namespace vornkv::chordlevel
