// TVoiceList: list order, removal back into the pool.
#include "VoiceList.h"

#include <algorithm>

#include "CutFade.h"

namespace vornkv {

// Every voice is made here; free_ reserves the whole pool, so ReturnFreeVoice's push_back never
// reallocates.
TVoiceList::TVoiceList() {
  pool_.reserve(kVoicePoolSize);
  free_.reserve(kVoicePoolSize);
  for (int i = 0; i < kVoicePoolSize; ++i) {
    pool_.push_back(std::make_unique<TVornKvVoice>());
    free_.push_back(pool_.back().get());
  }
  // TakeFreeVoice pops from the back, so after the reversal pool_[0] is handed out first.
  std::reverse(free_.begin(), free_.end());  // the first voices are handed out first
}

TVoiceList::~TVoiceList() = default;

int TVoiceList::Add(TVornKvVoice* voice) {
  // Rejects null, a full list and a voice already listed (a linear search).
  if (voice == nullptr || count_ >= kVoicePoolSize || IndexOf(voice) >= 0) return -1;
  items_[count_] = voice;
  return count_++;
}

TVornKvVoice* TVoiceList::Get(int position) const {
  return position >= 0 && position < count_ ? items_[position] : nullptr;
}

void TVoiceList::Delete(int position) {
  if (position < 0 || position >= count_) return;
  TVornKvVoice* voice = items_[position];
  // Shifting down keeps the list oldest first.
  std::copy(items_.begin() + position + 1, items_.begin() + count_, items_.begin() + position);
  items_[--count_] = nullptr;
  Cut(voice);
}

void TVoiceList::Cut(TVornKvVoice* voice) {
  // A voice never created or already finished, or one with no fade slot left, goes straight back
  // to the pool.
  if (!voice->IsCreated() || voice->IsFinished() || fadingCount_ >= kVoicePoolSize) {
    ReturnFreeVoice(voice);
    return;
  }
  const int length = dsp::CutFadeLength(static_cast<double>(voice->GetSampleRate()));
  // Left starts at Length and counts down in MixFading.
  fading_[static_cast<std::size_t>(fadingCount_++)] = {voice, length, length};
}

void TVoiceList::MixFading(float* out, int frames) {
  for (int f = 0; f < fadingCount_;) {
    TFading& fade = fading_[static_cast<std::size_t>(f)];
    for (int start = 0; start < frames && fade.Left > 0;) {
      // Each run is bounded by the block's remaining frames, the frames left in the fade and the
      // 256-sample scratch.
      const int run = std::min({frames - start, fade.Left, static_cast<int>(fadeScratch_.size())});
      std::fill_n(fadeScratch_.begin(), run, 0.0f);
      fade.Voice->ProcessAdding(fadeScratch_.data(), run);
      for (int i = 0; i < run; ++i) {
        // Across the whole fade the first argument runs from Length - 1 down to 0, continuing
        // across blocks.
        const double gain = dsp::CutFadeGain(fade.Left - i - 1, fade.Length);
        out[start + i] += static_cast<float>(gain) * fadeScratch_[static_cast<std::size_t>(i)];
      }
      fade.Left -= run;
      start += run;
    }
    // f advances only when the fade is kept; after a removal the next fade slides into slot f.
    if (fade.Left > 0 && !fade.Voice->IsFinished()) {
      ++f;
      continue;
    }
    TVornKvVoice* done = fade.Voice;
    std::copy(fading_.begin() + f + 1, fading_.begin() + fadingCount_, fading_.begin() + f);
    --fadingCount_;
    ReturnFreeVoice(done);
  }
}

int TVoiceList::IndexOf(const TVornKvVoice* voice) const {
  for (int i = 0; i < count_; ++i)
    if (items_[i] == voice) return i;
  return -1;
}

void TVoiceList::Clear() {
  while (count_ > 0) Delete(count_ - 1);
}

TVornKvVoice* TVoiceList::TakeFreeVoice() {
  // With the pool empty, the oldest fade is ended at once so that its voice can be reused.
  if (free_.empty() && fadingCount_ > 0) {
    TVornKvVoice* oldest = fading_[0].Voice;
    std::copy(fading_.begin() + 1, fading_.begin() + fadingCount_, fading_.begin());
    --fadingCount_;
    ReturnFreeVoice(oldest);
  }
  if (free_.empty()) return nullptr;
  TVornKvVoice* voice = free_.back();
  free_.pop_back();
  return voice;
}

void TVoiceList::ReturnFreeVoice(TVornKvVoice* voice) {
  // Refuses null, and refuses to hold more voices than the pool has; Destroy runs before the voice
  // becomes free.
  if (voice == nullptr || free_.size() >= pool_.size()) return;
  voice->Destroy();
  free_.push_back(voice);  // never grows: the capacity holds the whole pool
}

}  // namespace vornkv
