// TVoiceLanes: pieces, places and the lanes' schedule.
#include "VoiceLanes.h"

#include <algorithm>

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
  kernel_ = lanes::Kernel(lanes_);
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
  // The oscillators that can take lanes wait for one; the others render their piece now.
  place_ = k;
  queueCount_ = queueNext_ = 0;
  for (int v = 0; v < playingCount_; ++v) {
    if (k >= playing_[v]->SoundingCount()) continue;
    TOscilator& oscilator = playing_[v]->SoundingOscilator(k);
    if (oscilator.RunsInLanes()) {
      queue_[queueCount_++] = v;
    } else {
      oscilator.ProcessRun(sum_[v], sounding_[v], frames);
    }
  }
  if (queueCount_ < 2) {
    // One alone gains nothing from the lanes: its own run form is faster.
    for (int q = 0; q < queueCount_; ++q) playing_[queue_[q]]->SoundingOscilator(k).ProcessRun(sum_[queue_[q]], sounding_[queue_[q]], frames);
    return;
  }
  ring_.Lanes = lanes_;
  time_ = 0;
  int active = 0;
  for (int lane = 0; lane < lanes_; ++lane) {
    lane_[lane] = TLane{};
    if (Refill(lane, frames)) ++active;
  }
  while (active > 0) {
    int end = time_ + kLaneRing;
    for (int lane = 0; lane < lanes_; ++lane)
      if (lane_[lane].Oscilator != nullptr) end = std::min(end, lane_[lane].RunEnd);
    kernel_(ring_, time_, end);
    time_ = end;
    for (int lane = 0; lane < lanes_; ++lane) {
      if (lane_[lane].Oscilator == nullptr || lane_[lane].RunEnd != time_) continue;
      EndRun(lane);
      if (!Refill(lane, frames)) --active;
    }
  }
}

bool TVoiceLanes::Refill(int lane, int frames) noexcept {
  TLane& l = lane_[lane];
  for (;;) {
    if (l.Oscilator == nullptr || l.Position >= frames) {
      if (queueNext_ >= queueCount_) {
        // An idle lane turns zeros.
        l.Oscilator = nullptr;
        ring_.B0[lane] = ring_.B1[lane] = ring_.B2[lane] = 0.0f;
        return false;
      }
      const int v = queue_[queueNext_++];
      l.Oscilator = &playing_[v]->SoundingOscilator(place_);
      l.Sum = sum_[v];
      l.Sounding = sounding_[v];
      l.Position = 0;
      l.Step = TLaneStep{};
    }
    while (l.Position < frames) {
      l.Step.Inputs = TLaneInputs{ring_.X, ring_.F, ring_.Feedback, ring_.Level, lanes_, lane, time_};
      const int n = l.Oscilator->LaneStep(l.Sum + l.Position, l.Sounding + l.Position, frames - l.Position, l.Step);
      if (l.Step.Deferred) {
        l.RunStart = time_;
        l.RunEnd = time_ + n;
        ring_.B0[lane] = l.Step.Memory->B0;
        ring_.B1[lane] = l.Step.Memory->B1;
        ring_.B2[lane] = l.Step.Memory->B2;
        ring_.OutputLevel[lane] = l.Step.OutputLevel;
        ring_.Invert[lane] = l.Step.Invert ? -1 : 0;
        return true;
      }
      l.Position += n;
    }
  }
}

void TVoiceLanes::EndRun(int lane) noexcept {
  TLane& l = lane_[lane];
  TLowPassMemory& memory = *l.Step.Memory;
  memory.B0 = ring_.B0[lane];
  memory.B1 = ring_.B1[lane];
  memory.B2 = ring_.B2[lane];
  float* sum = l.Sum + l.Position;
  for (int t = l.RunStart; t < l.RunEnd; ++t) *sum++ += ring_.Out[(t & (kLaneRing - 1)) * lanes_ + lane];
  l.Position += l.RunEnd - l.RunStart;
}

}  // namespace vornkv
