// TVoiceLanes: pieces, places and the lanes' schedule.
#include "VoiceLanes.h"

#include <algorithm>
#include <limits>

namespace vornkv {

void TVoiceLanes::ProcessAdding(TVornKvVoice* const* voices, int count, float* out, int frames) noexcept {
  // Side by side only where two voices or more may share the lanes, and where the order of
  // the runs cannot change which random values a voice draws.
  int candidates = 0;
  bool random = false;
  for (int v = 0; v < count && v < kMaxVoices; ++v) {
    if (voices[v]->RendersNothing()) continue;
    ++candidates;
    random = random || voices[v]->DrawsRandom();
  }
  if (candidates < 2 || random || count > kMaxVoices) {
    for (int v = 0; v < count; ++v) voices[v]->ProcessAdding(out, frames);
    return;
  }
  lanes_ = lanes::LaneCount();
  // The voices that play in this block: a finished voice renders nothing, not even its
  // state's recovery.
  TVornKvVoice* block[kMaxVoices];
  int blockCount = 0;
  for (int v = 0; v < count; ++v)
    if (!voices[v]->RendersNothing()) block[blockCount++] = voices[v];
  for (int start = 0; start < frames; start += TVornKvVoice::kRunFrames) {
    const int n = std::min(TVornKvVoice::kRunFrames, frames - start);
    playingCount_ = 0;
    int places = 0;
    for (int v = 0; v < blockCount; ++v) {
      if (block[v]->RendersNothing()) continue;
      std::fill_n(sum_[playingCount_], n, 0.0f);
      std::fill_n(sounding_[playingCount_], n, std::uint8_t{0});
      places = std::max(places, block[v]->SoundingCount());
      playing_[playingCount_++] = block[v];
    }
    if (playingCount_ == 0) break;
    for (int k = 0; k < places; ++k) RunPlace(k, n);
    for (int v = 0; v < playingCount_; ++v) playing_[v]->EndRun(sum_[v], sounding_[v], n, out + start);
  }
  for (int v = 0; v < blockCount; ++v) block[v]->EndBlock();
}

void TVoiceLanes::RunPlace(int k, int frames) noexcept {
  // The oscillators that can take lanes wait for one, by waveform; the others render their
  // piece now.
  place_ = k;
  std::fill_n(waveCount_, kLaneWaves, 0);
  for (int v = 0; v < playingCount_; ++v) {
    if (k >= playing_[v]->SoundingCount()) continue;
    TOscilator& oscilator = playing_[v]->SoundingOscilator(k);
    const TLaneWave wave = oscilator.LaneWave();
    if (wave != kLaneWaves) {
      waves_[wave][waveCount_[wave]++] = v;
    } else {
      oscilator.ProcessRun(sum_[v], sounding_[v], frames);
    }
  }
  for (int w = 0; w < kLaneWaves; ++w) {
    if (waveCount_[w] >= 2) {
      RunOscilators(waves_[w], waveCount_[w], static_cast<TLaneWave>(w), frames);
    } else if (waveCount_[w] == 1) {
      // One alone gains nothing from the lanes: its own run form is faster.
      const int v = waves_[w][0];
      playing_[v]->SoundingOscilator(k).ProcessRun(sum_[v], sounding_[v], frames);
    }
  }
}

void TVoiceLanes::RunOscilators(const int* queue, int count, TLaneWave wave, int frames) noexcept {
  const lanes::TOscilatorKernel kernel = lanes::OscilatorKernel(wave, lanes_);
  ring_.Lanes = lanes_;
  oscilatorQueue_ = queue;
  oscilatorCount_ = count;
  oscilatorNext_ = 0;
  time_ = 0;
  int active = 0;
  for (int lane = 0; lane < lanes_; ++lane) {
    lane_[lane] = TLane{};
    if (RefillOscilator(lane, frames)) ++active;
  }
  while (active > 0) {
    int end = time_ + kLaneRing;
    for (int lane = 0; lane < lanes_; ++lane)
      if (lane_[lane].Oscilator != nullptr) end = std::min(end, lane_[lane].RunEnd);
    // The kernel returns early after a sample where a lane's run ended.
    time_ = kernel(ring_, oscilators_, time_, end);
    for (int lane = 0; lane < lanes_; ++lane) {
      if (lane_[lane].Oscilator == nullptr || (lane_[lane].RunEnd != time_ && oscilators_.Stopped[lane] == 0)) continue;
      EndOscilatorRun(lane, frames);
      if (!RefillOscilator(lane, frames)) --active;
    }
  }
}

bool TVoiceLanes::RefillOscilator(int lane, int frames) noexcept {
  TLane& l = lane_[lane];
  for (;;) {
    if (l.Oscilator == nullptr || l.Position >= frames) {
      if (oscilatorNext_ >= oscilatorCount_) {
        l.Oscilator = nullptr;
        IdleOscilatorLane(lane);
        return false;
      }
      const int v = oscilatorQueue_[oscilatorNext_++];
      l.Oscilator = &playing_[v]->SoundingOscilator(place_);
      l.Sum = sum_[v];
      l.Sounding = sounding_[v];
      l.Position = 0;
      l.Step = TLaneStep{};
    }
    while (l.Position < frames) {
      const int n = l.Oscilator->OscilatorLaneStep(l.Sum + l.Position, l.Sounding + l.Position, frames - l.Position, l.Step,
                                                   oscilators_, lane);
      if (l.Step.Deferred) {
        l.RunStart = time_;
        l.RunEnd = time_ + n;
        return true;
      }
      l.Position += n;
    }
  }
}

void TVoiceLanes::EndOscilatorRun(int lane, int frames) noexcept {
  TLane& l = lane_[lane];
  const int n = time_ - l.RunStart;
  l.Oscilator->EndLaneRun(oscilators_, lane, n, l.Step);
  // Locals and restrict: the marks' byte stores could otherwise alias the ring and bounds.
  float* __restrict sum = l.Sum + l.Position;
  std::uint8_t* __restrict sounding = l.Sounding + l.Position;
  const float* __restrict out = ring_.Out;
  const float* __restrict level = ring_.Level;
  const int stride = lanes_;
  // The rows run in at most two stretches, split where the ring wraps.
  for (int i = 0, t = l.RunStart; i < n;) {
    const int row = t & (kLaneRing - 1);
    const int stretch = std::min(n - i, kLaneRing - row);
    const float* o = out + row * stride + lane;
    const float* a = level + row * stride + lane;
    for (int k = 0; k < stretch; ++k) sum[i + k] += o[k * stride];
    if (oscilators_.Silent[lane] == 0) {
      for (int k = 0; k < stretch; ++k) sounding[i + k] = 1;
    } else {
      for (int k = 0; k < stretch; ++k) sounding[i + k] |= static_cast<std::uint8_t>(a[k * stride] != 0.0f);
    }
    i += stretch;
    t += stretch;
  }
  l.Position += n;
  // A run that stopped before the piece's end is followed by one sample of the reference path.
  l.Step.AfterRun = l.Position < frames;
}

void TVoiceLanes::IdleOscilatorLane(int lane) noexcept {
  // An idle lane turns a silent, held note that never stops.
  TOscilatorLanes& o = oscilators_;
  o.MainX[lane] = o.Previous[lane] = o.Amplitude[lane] = o.Level[lane] = 0.0f;
  o.MainY[lane] = o.Cos[lane] = o.Sin[lane] = o.Ramp[lane] = o.RampStep[lane] = 0.0;
  o.Gain[lane] = o.ShiftFraction[lane] = o.ShiftAmount[lane] = 0.0;
  o.Rate[lane] = o.Target[lane] = 0.0;
  o.High[lane] = o.Low[lane] = o.ClampAt[lane] = o.EndLevel[lane] = 0.0f;
  o.Shift[lane] = o.Replace[lane] = o.Stopped[lane] = o.Silent[lane] = 0;
  o.Held[lane] = -1;
  // Nor does its cutoff move or end.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  o.Drive[lane] = o.VibratoPhase[lane] = o.VibratoIncrement[lane] = 0.0;
  o.Driven[lane] = o.Invert[lane] = o.VibratoSteps[lane] = 0;
  o.B0[lane] = o.B1[lane] = o.B2[lane] = o.Cutoff[lane] = o.Feedback[lane] = o.Resonance[lane] = 0.0f;
  o.Top[lane] = o.Bottom[lane] = o.Fall[lane] = o.Rise[lane] = 0.0;
  o.Pivot[lane] = o.EndAbove[lane] = kInfinity;
  o.EndBelow[lane] = -kInfinity;
  o.CutoffHeld[lane] = -1;
  o.Bent[lane] = 0;
}

}  // namespace vornkv
