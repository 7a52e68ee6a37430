// The MIDI events the host delivered for the coming audio block, waiting for their frame.
// The audio call ends each run of samples at the next event's frame and applies the event
// there, so a note starts where the host placed it rather than at the block's start.
// Fixed size: queueing and taking never allocate. A short lock serialises the host's event
// thread (normally the audio thread itself) and the audio call. An audio call takes only
// the events queued before it began (its cut): events a host's other thread sends while it
// runs wait for the next call, so a steady stream of them cannot keep one call going. A call
// may also stop early (its share of work is done): the events it left behind are due at the
// next call's start. No event is lost or reordered.
#pragma once

#include <algorithm>
#include <array>
#include <mutex>

#include "HostCallbacks.h"
#include "ShortLock.h"

namespace vornkv {

class TMidiEventQueue {
 public:
  // Far more than a block's worth of notes and controllers from any real host.
  static constexpr int kCapacity = 1024;

  // Appends an event. When the queue is full the oldest waiting event is taken out to make
  // room and handed back in `displaced` (true returned): the caller applies it at once, so
  // the order of events survives an overflow and only that event's timing is lost.
  bool Push(const TMidiEvent& event, TMidiEvent& displaced) {
    std::lock_guard<TShortLock> lock(lock_);
    bool full = count_ == kCapacity;
    if (full) {
      displaced = events_[static_cast<std::size_t>(head_)];
      head_ = (head_ + 1) % kCapacity;
      --count_;
    }
    events_[static_cast<std::size_t>((head_ + count_) % kCapacity)] = event;
    ++count_;
    ++pushed_;
    return full;
  }

  // The cut of an audio call that begins now: what has been queued so far, but no more than
  // `most` of the waiting events (0: none of them, to end the call's taking).
  using TCut = unsigned long long;
  TCut Cut(int most = kCapacity) {
    std::lock_guard<TShortLock> lock(lock_);
    return std::min(pushed_, pushed_ - static_cast<TCut>(count_) + static_cast<TCut>(std::max(most, 0)));
  }

  // Makes the events still waiting that were queued before `cut` due at once: a call that
  // left them behind ends with this, so they open the next call instead of waiting for
  // their frame in it.
  void MarkLate(TCut cut) {
    std::lock_guard<TShortLock> lock(lock_);
    const TCut first = pushed_ - static_cast<TCut>(count_);
    for (int i = 0; i < count_ && first + static_cast<TCut>(i) < cut; ++i)
      events_[static_cast<std::size_t>((head_ + i) % kCapacity)].DeltaFrames = 0;
  }

  // Takes the first waiting event if it was queued before `cut` and is due at `frame` of a
  // block of `frames` frames. An event's frame is its delta clamped into the block; an event
  // placed before one already taken (out of order) is due at once.
  bool TakeDue(int frame, int frames, TCut cut, TMidiEvent& event) {
    std::lock_guard<TShortLock> lock(lock_);
    if (!HeadBefore(cut) || FrameOf(events_[static_cast<std::size_t>(head_)], frames) > frame) return false;
    event = events_[static_cast<std::size_t>(head_)];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return true;
  }

  // Where the run that starts at `frame` ends: the frame of the first event queued before
  // `cut` (always after `frame`), or the block's end when none waits.
  int RunEnd(int frame, int frames, TCut cut) {
    std::lock_guard<TShortLock> lock(lock_);
    if (!HeadBefore(cut)) return frames;
    return std::clamp(FrameOf(events_[static_cast<std::size_t>(head_)], frames), frame + 1, frames);
  }

  bool Empty() {
    std::lock_guard<TShortLock> lock(lock_);
    return count_ == 0;
  }

 private:
  static int FrameOf(const TMidiEvent& event, int frames) {
    return std::clamp(event.DeltaFrames, 0, std::max(frames - 1, 0));
  }

  // The first waiting event is number pushed_ - count_ of all ever queued.
  bool HeadBefore(TCut cut) const { return count_ > 0 && pushed_ - static_cast<TCut>(count_) < cut; }

  TShortLock lock_;
  std::array<TMidiEvent, kCapacity> events_{};
  int head_ = 0;
  int count_ = 0;
  TCut pushed_ = 0;  // events ever queued
};

}  // namespace vornkv
