// The voices of one audio call rendered side by side: piece by piece (256 frames), the
// oscillators at the same place in every voice take their runs together: the runs of a
// computed waveform, alone or through the drive and the resonant low-pass, turn whole,
// several at a time in SIMD lanes (LaneOscilator.h). Each voice gets the same samples as
// rendered alone (TVornKvVoice::ProcessAdding), and the voices are added to the output in
// the same order. Voices whose oscillators draw from the
// shared random sequence, and a lone voice, render alone.
// Made once with the voice list; audio thread: no allocation, no waiting.
#pragma once

#include <cstdint>

#include "LaneRing.h"
#include "LaneOscilator.h"
#include "VornKvVoice.h"

namespace vornkv {

class TVoiceLanes {
 public:
  static constexpr int kMaxVoices = 64;

  // Adds `frames` samples of each of `count` voices (at most kMaxVoices) to `out`.
  void ProcessAdding(TVornKvVoice* const* voices, int count, float* out, int frames) noexcept;

 private:
  struct TLane {
    TOscilator* Oscilator = nullptr;
    float* Sum = nullptr;
    std::uint8_t* Sounding = nullptr;
    int Position = 0;  // in the piece
    int RunStart = 0;  // ring time
    int RunEnd = 0;
    TLaneStep Step;
  };
  // The oscillators at place `k` of the playing voices over `frames` of the piece.
  void RunPlace(int k, int frames) noexcept;
  // The oscillators `queue` (voice indices) of one waveform in the oscillator lanes.
  void RunOscilators(const int* queue, int count, TLaneWave wave, int frames) noexcept;
  // Gives `lane` its next run; false when no oscillator of the queue has one left.
  bool RefillOscilator(int lane, int frames) noexcept;
  void EndOscilatorRun(int lane, int frames) noexcept;
  void IdleOscilatorLane(int lane) noexcept;

  TLaneRing ring_;
  int lanes_ = 4;
  int time_ = 0;  // ring time
  TLane lane_[kMaxLanes];
  // The playing voices of the piece, their sums and marks.
  TVornKvVoice* playing_[kMaxVoices] = {};
  int playingCount_ = 0;
  float sum_[kMaxVoices][TVornKvVoice::kRunFrames] = {};
  std::uint8_t sounding_[kMaxVoices][TVornKvVoice::kRunFrames] = {};
  int place_ = 0;
  // The oscillator lanes: their state and, per waveform, the voices waiting for them.
  TOscilatorLanes oscilators_;
  int waves_[kLaneWaves][kMaxVoices] = {};
  int waveCount_[kLaneWaves] = {};
  const int* oscilatorQueue_ = nullptr;
  int oscilatorCount_ = 0;
  int oscilatorNext_ = 0;
};

}  // namespace vornkv
