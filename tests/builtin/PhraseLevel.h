// How the built-in program tests judge a program's level, shared by the native test and the
// Windows test host (each brings its own way of reaching the plug-in): the phrase a player
// meets and its integrated loudness (K-weighted and gated, in LUFS), then the loudest
// things a player holds and their peaks, whether the audio stayed finite, and when it fell
// silent after the last note off. data/programs/loudness.py plays and measures the same
// for balance.py; the two must agree.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Vst2Abi.h"

namespace vornkv::phraselevel {

constexpr int kBlockFrames = 512;
constexpr double kRate = 44100.0;
constexpr int kMaxReleaseBlocks = 345;  // about 4 s: the longest release of the store
constexpr float kSilence = 1e-4f;       // -80 dBFS
constexpr double kTargetLufs = -24.0;
constexpr double kToleranceDb = 3.0;
constexpr double kExceptionToleranceDb = 6.0;  // the named exceptions below
constexpr double kNeighbourJumpDb = 6.0;
constexpr int kPlaysOfRandomSound = 15;

// Quieter or louder than the bank on purpose, with how far they may be from its target
// (named in data/programs/README.md): "_Sine" keeps its published level; percussion, a
// pizzicato, the noises and the door's creak are a strike over a short body, which the
// ceilings hold under the target, since a sharp attack at velocity 127 in eight voices
// peaks far above a short body's loudness.
inline const std::map<std::string, double> kLevelExceptions{
    {"_Sine", kExceptionToleranceDb},           {"_1-osc White noise 01", kExceptionToleranceDb},
    {"_Finger noise", kExceptionToleranceDb},   {"_Percussion 02", kExceptionToleranceDb},
    {"_Percussion 03", kExceptionToleranceDb},  {"_Pizzicato", kExceptionToleranceDb},
    {"1-osc tom and saw", kExceptionToleranceDb}, {"Door bass", kExceptionToleranceDb},
    {"OrchHits", kExceptionToleranceDb},
};

inline double LevelToleranceDb(const std::string& name) {
  const auto exception = kLevelExceptions.find(name);
  return exception != kLevelExceptions.end() ? exception->second : kToleranceDb;
}

// Note-ons at `velocity` (0: note-offs) for up to eight notes, in one event list through
// the plug-in's `Dispatch`.
template <class Plugin>
void SendNotes(Plugin& plugin, const std::vector<int>& notes, int velocity) {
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
    events[i].midiData[0] = static_cast<char>(velocity > 0 ? 0x90 : 0x80);
    events[i].midiData[1] = static_cast<char>(notes[i]);
    events[i].midiData[2] = static_cast<char>(velocity);
    list.events[i] = reinterpret_cast<vst2::Event*>(&events[i]);
  }
  plugin.Dispatch(vst2::kProcessEvents, 0, 0, &list);
}

// The phrase (seconds, offsets from C4): polyphonic programs hold C4 2.5 s, then the triad
// and a single G3, 2 s each; monophonic ones hold C4, then a legato melody. Basses play two
// octaves lower. After a silence for the release, the loud part: four-note chords in the
// bass register and the middle and eight notes, velocity 127, 4 s each; a monophonic
// program plays its phrase again at 127.
struct TNotes {
  double Start;
  std::vector<int> Offsets;
  double Length;
};
inline const std::vector<TNotes> kPolyPhrase{{0.0, {0}, 2.5}, {2.5, {0, 4, 7}, 2.0}, {4.5, {-5}, 2.0}};
inline const std::vector<TNotes> kMonoPhrase{{0.0, {0}, 2.5}, {2.5, {4}, 0.5}, {3.0, {7}, 0.5}, {3.5, {5}, 0.5},
                                             {4.0, {4}, 0.5}, {4.5, {2}, 0.5}, {5.0, {0}, 1.5}};
constexpr int kPhraseNote = 60;
constexpr double kPhraseEnd = 6.5, kReleaseGap = 3.0, kLoudHold = 4.0, kLoudGap = 2.5;

struct TSection {
  std::string Label;
  double From, To;  // seconds
  double LimitDb;   // the highest peak allowed (the phrase: none)
};

struct TEvent {
  long Frame;
  std::vector<int> Notes;
  int Velocity;  // 0: off
};

struct TScore {
  std::vector<TEvent> Events;  // in time order
  std::vector<TSection> Sections;
};

inline bool IsBass(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("bass") != std::string::npos && name.find("split") == std::string::npos;
}

inline TScore PhraseScore(bool mono, bool bass) {
  TScore score;
  std::vector<std::pair<double, TEvent>> timed;
  const auto add = [&](double start, const std::vector<int>& notes, double length, int velocity) {
    timed.push_back({start, {std::lround(start * kRate), notes, velocity}});
    timed.push_back({start + length, {std::lround((start + length) * kRate), notes, 0}});
  };
  const int base = kPhraseNote - (bass ? 24 : 0);
  const auto play = [&](double at, int velocity) {
    for (const TNotes& n : mono ? kMonoPhrase : kPolyPhrase) {
      std::vector<int> notes;
      for (int offset : n.Offsets) notes.push_back(base + offset);
      add(at + n.Start, notes, n.Length, velocity);
    }
  };
  play(0.0, 100);
  double at = kPhraseEnd + kReleaseGap;
  score.Sections.push_back({"phrase", 0.0, at, 1e9});
  if (mono) {
    play(at, 127);
    score.Sections.push_back({"melody at 127", at, at + kPhraseEnd + kReleaseGap, -1.0});
  } else {
    const std::pair<const char*, std::vector<int>> chords[] = {{"bass chord at 127", {36, 40, 43, 48}},
                                                              {"middle chord at 127", {60, 64, 67, 72}},
                                                              {"eight notes at 127", {48, 52, 55, 60, 64, 67, 72, 76}}};
    for (const auto& [label, notes] : chords) {
      add(at, notes, kLoudHold, 127);
      score.Sections.push_back({label, at, at + kLoudHold + kLoudGap, notes.size() == 8 ? 0.0 : -1.0});
      at += kLoudHold + kLoudGap;
    }
  }
  // Offs before ons at the same frame: a legato melody's next note follows its last.
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) {
    return a.second.Frame != b.second.Frame ? a.second.Frame < b.second.Frame : a.second.Velocity < b.second.Velocity;
  });
  for (auto& t : timed) score.Events.push_back(std::move(t.second));
  return score;
}

// A biquad in direct form I, in double precision.
struct TBiquad {
  double B0, B1, B2, A1, A2;
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double operator()(double x) {
    const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
    X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
    return y;
  }
};

// The K-weighting: a high shelf of about +4 dB above 1.7 kHz, then a high-pass near 38 Hz,
// from their analogue prototypes at this rate.
inline std::array<TBiquad, 2> KWeighting() {
  const double pi = std::acos(-1.0);
  double k = std::tan(pi * 1681.974450955533 / kRate), q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  const TBiquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                      2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(pi * 38.13547087602444 / kRate), q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  const TBiquad highPass{1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  return {shelf, highPass};
}

// Gated loudness of per-100-ms sums of K-weighted power (both channels): 400 ms blocks
// every 100 ms, those under -70 LUFS dropped, then those 10 LU under the rest. -200: silence.
inline double IntegratedLufs(const std::vector<double>& stepPower, int stepFrames) {
  std::vector<double> blocks;
  for (std::size_t i = 0; i + 4 <= stepPower.size(); ++i)
    blocks.push_back((stepPower[i] + stepPower[i + 1] + stepPower[i + 2] + stepPower[i + 3]) / (4.0 * stepFrames));
  const auto lufs = [](double mean) { return mean > 0 ? -0.691 + 10 * std::log10(mean) : -200.0; };
  const auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double b : blocks)
      if (lufs(b) > gate) sum += b, ++n;
    return n ? sum / n : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -200.0;
  return lufs(gatedMean(lufs(absolute) - 10.0));
}

struct TPhrasePlay {
  double Lufs = -200.0;  // of the phrase
  std::vector<double> PeakDb;  // of each section after the phrase, in TScore order
  bool Finite = true;
  int ReleaseBlocks = -1;  // blocks after the last note off until a silent one; -1: never silent
  std::uint64_t Digest = 14695981039346656037u;  // FNV-1a over the samples' bits: equal plays, equal digests
};

// Plays `score`: `send(notes, velocity)` sends note-ons (velocity 0: offs); `render(left,
// right, frames)` renders up to kBlockFrames frames into them.
template <class Send, class Render>
TPhrasePlay PlayPhrase(const TScore& score, Send send, Render render) {
  std::vector<float> left(kBlockFrames), right(kBlockFrames);
  TPhrasePlay play;
  std::array<TBiquad, 2> kLeft = KWeighting(), kRight = KWeighting();
  const int stepFrames = static_cast<int>(kRate / 10);
  std::vector<double> stepPower;
  std::vector<float> peaks(score.Sections.size(), 0.0f);
  const long phraseEnd = std::lround(score.Sections[0].To * kRate);
  const long lastOff = score.Events.back().Frame;
  const long end = std::lround(score.Sections.back().To * kRate);
  long frame = 0;
  std::size_t next = 0;
  while (play.Finite) {
    while (next < score.Events.size() && score.Events[next].Frame <= frame) {
      send(score.Events[next].Notes, score.Events[next].Velocity);
      ++next;
    }
    long frames = kBlockFrames;
    if (next < score.Events.size()) frames = std::min<long>(frames, score.Events[next].Frame - frame);
    render(left.data(), right.data(), static_cast<int>(frames));
    float blockPeak = 0.0f;
    for (long i = 0; i < frames; ++i) {
      const float l = left[static_cast<std::size_t>(i)], r = right[static_cast<std::size_t>(i)];
      if (!std::isfinite(l) || !std::isfinite(r)) play.Finite = false;
      play.Digest = (play.Digest ^ std::bit_cast<std::uint32_t>(l)) * 1099511628211u;
      blockPeak = std::max({blockPeak, std::fabs(l), std::fabs(r)});
      const long at = frame + i;
      if (at < phraseEnd) {
        const double kl = kLeft[1](kLeft[0](l)), kr = kRight[1](kRight[0](r));
        if (at % stepFrames == 0) stepPower.push_back(0.0);
        stepPower.back() += kl * kl + kr * kr;
      }
      for (std::size_t s = 1; s < score.Sections.size(); ++s)
        if (at >= std::lround(score.Sections[s].From * kRate) && at < std::lround(score.Sections[s].To * kRate))
          peaks[s] = std::max({peaks[s], std::fabs(l), std::fabs(r)});
    }
    frame += frames;
    if (frame > lastOff && play.ReleaseBlocks < 0 && frames == kBlockFrames && blockPeak < kSilence)
      play.ReleaseBlocks = static_cast<int>((frame - lastOff) / kBlockFrames);
    if (frame >= end && (play.ReleaseBlocks >= 0 || frame - lastOff > kMaxReleaseBlocks * kBlockFrames)) break;
  }
  if (!stepPower.empty() && static_cast<int>(phraseEnd % stepFrames) != 0) stepPower.pop_back();  // a partial step
  play.Lufs = IntegratedLufs(stepPower, stepFrames);
  for (std::size_t s = 1; s < score.Sections.size(); ++s)
    play.PeakDb.push_back(peaks[s] > 0.0f ? 20.0 * std::log10(static_cast<double>(peaks[s])) : -200.0);
  return play;
}

// The engine seeds its random generator from the clock, so a noise program sounds
// differently at every play ("_Finger noise" peaks 6 dB higher in one play of eight).
// When a second play differs (in its samples), each measure is the median of fifteen
// plays, which a rare play moves only when most plays land in it. `playAgain()` plays once
// more; `random` tells whether the program varies.
template <class Play>
TPhrasePlay MedianPlay(const TPhrasePlay& first, Play playAgain, bool& random) {
  const TPhrasePlay second = playAgain();
  random = second.Digest != first.Digest;
  if (!random) return first;
  std::vector<TPhrasePlay> plays{first, second};
  while (plays.size() < kPlaysOfRandomSound) plays.push_back(playAgain());
  const auto median = [&](auto measure) {
    std::array<double, kPlaysOfRandomSound> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = measure(plays[i]);
    std::nth_element(v.begin(), v.begin() + kPlaysOfRandomSound / 2, v.end());
    return v[kPlaysOfRandomSound / 2];
  };
  TPhrasePlay result = first;
  result.Lufs = median([](const TPhrasePlay& p) { return p.Lufs; });
  for (std::size_t s = 0; s < result.PeakDb.size(); ++s)
    result.PeakDb[s] = median([s](const TPhrasePlay& p) { return p.PeakDb[s]; });
  for (const TPhrasePlay& p : plays) result.Finite = result.Finite && p.Finite;
  return result;
}

}  // namespace vornkv::phraselevel
