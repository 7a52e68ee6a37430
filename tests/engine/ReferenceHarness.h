// Plays one note of up to eight oscillators twice: through the voice's reference, Process
// one sample at a time, and through its block renderer, ProcessAdding over runs of uneven
// lengths as a host's events split its blocks. Both start from the same random seed and
// clock. Also the measurements that compare renders which may not match sample for sample.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "EngineFixtures.h"
#include "Random.h"

namespace vornkv::test::reference {

constexpr int kRate = 44100;

enum TWave { kSineTable = 0, kOnesTable, kRecording, kCycle600, kForceWave401, kLoFi50, kWaveCount };

// Cycles peak below full scale: a louder sample trips the oscillators' output guard.
inline std::vector<TWaveForm> Waves() {
  std::vector<TWaveForm> waves(kWaveCount);
  const auto cycle = [&waves](TWave wave, std::size_t length, double third) {
    waves[wave].resize(length);
    for (std::size_t i = 0; i < length; ++i) {
      const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length);
      waves[wave][i] = static_cast<float>((std::sin(x) + third * std::sin(3.0 * x)) / (1.0 + std::fabs(third)));
    }
  };
  cycle(kSineTable, 256, 0.0);
  waves[kOnesTable].assign(8, 1.0f);
  waves[kRecording].resize(kRate);
  for (std::size_t i = 0; i < waves[kRecording].size(); ++i) {
    const double t = static_cast<double>(i);
    waves[kRecording][i] = static_cast<float>(0.7 * std::sin(0.0157 * t) + 0.25 * std::sin(0.00211 * t + 1.0));
  }
  cycle(kCycle600, 600, 0.3);
  cycle(kForceWave401, 401, -0.4);
  cycle(kLoFi50, 50, 0.2);
  return waves;
}

inline std::uint64_t FixedClock() noexcept { return 0x2545F4914F6CDD1DULL; }

inline float NoteHz(int note) { return static_cast<float>(440.0 * std::pow(2.0, (note - 69) / 12.0)); }

// One note: the blocks' settings (type None where unused), its number, and when it is
// released and the render ends, in samples.
struct TPlay {
  std::array<TOscilatorSettings, 8> Settings{};
  int Note = 57;
  int Velocity = 100;
  int Held = kRate * 3 / 2;
  int Length = kRate * 3;
  float Rate = kRate;  // the host's sample rate
  TPlay() {
    for (auto& s : Settings) s.Type = kTypeNone;
  }
};

struct TRender {
  std::vector<float> Samples;
  int FinishedAt = -1;   // reference: the sample after which the voice finished
  int FinishedRun = -1;  // the run in which it finished
};

// Uneven run lengths with one boundary at the note off.
inline std::vector<std::pair<int, int>> Runs(const TPlay& play) {
  static constexpr int kRuns[] = {1, 17, 64, 333, 512, 1000, 2, 127};
  std::vector<std::pair<int, int>> runs;
  std::size_t next = 0;
  for (int start = 0; start < play.Length;) {
    int end = std::min(start + kRuns[next++ % std::size(kRuns)], play.Length);
    if (start < play.Held && end > play.Held) end = play.Held;
    runs.emplace_back(start, end);
    start = end;
  }
  return runs;
}

struct TStartedNote {
  TFakeVoiceContext Context;
  TVornKvVoice Voice;
  explicit TStartedNote(const TPlay& play) {
    SetSeedClock(&FixedClock);
    SeedRandom(12345);
    Context.Waves = Waves();
    Context.LastNote = 220.0f;  // portamento glides from here
    Context.Settings = play.Settings;
    Context.Rate = play.Rate;
    Voice.Create(Context);
    Voice.NoteNumber = play.Note;
    Voice.VelocityByte = static_cast<std::uint8_t>(play.Velocity);
    Voice.NoteOn(NoteHz(play.Note), static_cast<float>(play.Velocity) / 128);
  }
  ~TStartedNote() { SetSeedClock(nullptr); }
  TStartedNote(const TStartedNote&) = delete;
  TStartedNote& operator=(const TStartedNote&) = delete;
};

inline TRender Reference(const TPlay& play, const std::vector<std::pair<int, int>>& runs) {
  TStartedNote note(play);
  TRender r;
  r.Samples.resize(static_cast<std::size_t>(play.Length));
  for (int i = 0; i < play.Length; ++i) {
    if (i == play.Held) note.Voice.Release();
    r.Samples[static_cast<std::size_t>(i)] = note.Voice.Process();
    if (r.FinishedAt < 0 && note.Voice.IsFinished()) r.FinishedAt = i;
  }
  for (std::size_t k = 0; k < runs.size() && r.FinishedAt >= 0; ++k)
    if (runs[k].first <= r.FinishedAt && r.FinishedAt < runs[k].second) r.FinishedRun = static_cast<int>(k);
  return r;
}

inline TRender Blocks(const TPlay& play, const std::vector<std::pair<int, int>>& runs) {
  TStartedNote note(play);
  TRender r;
  r.Samples.assign(static_cast<std::size_t>(play.Length), 0.0f);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].first == play.Held) note.Voice.Release();
    note.Voice.ProcessAdding(r.Samples.data() + runs[k].first, runs[k].second - runs[k].first);
    if (r.FinishedRun < 0 && note.Voice.IsFinished()) {
      r.FinishedRun = static_cast<int>(k);
      r.FinishedAt = runs[k].second - 1;
    }
  }
  return r;
}

inline double Rms(const std::vector<float>& x, int from, int to) {
  double sum = 0.0;
  for (int i = from; i < to; ++i) {
    const double v = x[static_cast<std::size_t>(i)];
    sum += v * v;
  }
  return std::sqrt(sum / std::max(1, to - from));
}

// The largest difference between two renders of equal length, and where it is.
inline std::pair<float, int> WorstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  std::pair<float, int> worst{0.0f, 0};
  for (std::size_t i = 0; i < a.size(); ++i) {
    const float d = std::fabs(a[i] - b[i]);
    if (d > worst.first) worst = {d, static_cast<int>(i)};
  }
  return worst;
}

// The pitch in Hz from upward crossings through a band of ±`band` (so that ripple near
// zero is not counted), from the first crossing to the last in from..to.
inline double CrossingPitch(const std::vector<float>& x, int from, int to, float band) {
  int first = -1, last = -1, count = 0;
  bool below = false;
  for (int i = from; i < to; ++i) {
    const float v = x[static_cast<std::size_t>(i)];
    if (v < -band) below = true;
    if (below && v > band) {
      below = false;
      if (first < 0) first = i;
      else ++count;
      last = i;
    }
  }
  return count > 0 ? static_cast<double>(count) * kRate / (last - first) : 0.0;
}

// Envelope times from the level in 10 ms windows: the first window that reaches 90 % of
// the loudest, and the last that is above −60 dB of it (the audible end), in samples.
struct TEnvelopeTimes {
  int Rise = -1;
  int End = -1;
};
inline TEnvelopeTimes EnvelopeTimes(const std::vector<float>& x) {
  constexpr int kWindow = kRate / 100;
  std::vector<double> level;
  for (int from = 0; from + kWindow <= static_cast<int>(x.size()); from += kWindow) level.push_back(Rms(x, from, from + kWindow));
  const double loudest = level.empty() ? 0.0 : *std::max_element(level.begin(), level.end());
  TEnvelopeTimes t;
  for (std::size_t w = 0; w < level.size(); ++w) {
    if (t.Rise < 0 && level[w] >= 0.9 * loudest) t.Rise = static_cast<int>(w) * kWindow;
    if (level[w] > 1e-3 * loudest) t.End = static_cast<int>(w + 1) * kWindow;
  }
  return t;
}

}  // namespace vornkv::test::reference
