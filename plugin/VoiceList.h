// TVoiceList: the sounding voices, oldest first, and the pool they come from. Every voice is
// made when the module is created, so starting a note never allocates; a voice removed from
// the list returns to the pool. One mutex serialises the list and its voices between the
// event thread, the editor's thread and the audio thread; nobody holds it for slow work
// (voices are built outside it), so the audio thread never waits long.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "VoiceLanes.h"
#include "VornKvVoice.h"

namespace vornkv {

// Voices made up front: the MIDI path keeps at most 40 in the list (the highest voice
// limit); the rest leave room for notes started from the editor.
inline constexpr int kVoicePoolSize = 64;
static_assert(kVoicePoolSize <= TVoiceLanes::kMaxVoices);

class TVoiceList {
 public:
  TVoiceList();
  ~TVoiceList();
  TVoiceList(const TVoiceList&) = delete;
  TVoiceList& operator=(const TVoiceList&) = delete;

  // Hold it for every call below, and while driving the listed voices.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }

  // ---- the list ----
  // Appends a voice taken from this list's pool; returns its position (−1 if it cannot).
  int Add(TVornKvVoice* voice);
  // The voice at a position, or null outside 0..Count() − 1.
  TVornKvVoice* Get(int position) const;
  // Removes the voice at a position (ignored outside the list); it returns to the pool,
  // after its fade if it still sounds.
  void Delete(int position);
  int IndexOf(const TVornKvVoice* voice) const;
  void Remove(TVornKvVoice* voice) { Delete(IndexOf(voice)); }
  // Removes every voice, last to first.
  void Clear();
  int Count() const { return count_; }
  // Adds `frames` samples of every listed voice to `out`, side by side (TVoiceLanes): per
  // sample the same as each voice's ProcessAdding in list order.
  void ProcessAdding(float* out, int frames) { lanes_->ProcessAdding(items_.data(), count_, out, frames); }

  // ---- the pool ----
  // A voice that is in no list, ready for TVornKvVoice::Create; null when all are in use.
  // With none free, the voice fading out longest is ended and handed out.
  TVornKvVoice* TakeFreeVoice();
  // Gives back a taken voice that did not join the list.
  void ReturnFreeVoice(TVornKvVoice* voice);

  // ---- voices cut while sounding ----
  // A voice removed from the list while it still sounds is no longer a note (no note-off,
  // limit or editor key finds it) but fades to silence over 5 ms (engine/CutFade.h) before
  // it returns to the pool: an instant cut would be a click.
  // Adds the fading voices to `out` and returns the finished fades to the pool.
  void MixFading(float* out, int frames);
  int FadingCount() const { return fadingCount_; }

 private:
  struct TFading {
    TVornKvVoice* Voice;
    int Left;    // frames of the fade still to play
    int Length;  // the whole fade in frames
  };
  void Cut(TVornKvVoice* voice);

  std::mutex mutex_;
  std::vector<std::unique_ptr<TVornKvVoice>> pool_;
  std::vector<TVornKvVoice*> free_;
  std::array<TVornKvVoice*, kVoicePoolSize> items_{};
  int count_ = 0;
  std::array<TFading, kVoicePoolSize> fading_{};  // oldest first
  int fadingCount_ = 0;
  std::array<float, 256> fadeScratch_{};
  std::unique_ptr<TVoiceLanes> lanes_ = std::make_unique<TVoiceLanes>();
};

}  // namespace vornkv
