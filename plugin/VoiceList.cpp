// TVoiceList: list order, removal back into the pool.
#include "VoiceList.h"

#include <algorithm>

namespace vornkv {

TVoiceList::TVoiceList() {
  pool_.reserve(kVoicePoolSize);
  free_.reserve(kVoicePoolSize);
  for (int i = 0; i < kVoicePoolSize; ++i) {
    pool_.push_back(std::make_unique<TVornKvVoice>());
    free_.push_back(pool_.back().get());
  }
  std::reverse(free_.begin(), free_.end());  // the first voices are handed out first
}

TVoiceList::~TVoiceList() = default;

int TVoiceList::Add(TVornKvVoice* voice) {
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
  std::copy(items_.begin() + position + 1, items_.begin() + count_, items_.begin() + position);
  items_[--count_] = nullptr;
  ReturnFreeVoice(voice);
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
  if (free_.empty()) return nullptr;
  TVornKvVoice* voice = free_.back();
  free_.pop_back();
  return voice;
}

void TVoiceList::ReturnFreeVoice(TVornKvVoice* voice) {
  if (voice == nullptr || free_.size() >= pool_.size()) return;
  voice->Destroy();
  free_.push_back(voice);  // never grows: the capacity holds the whole pool
}

}  // namespace vornkv
