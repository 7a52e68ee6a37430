// Notes the editor plays from the computer keyboard. The window thread never touches the
// voice list: it posts requests here, and the audio call carries them out at the start of
// its next block and reports the notes to the host's MIDI output from there. The queue is a
// fixed ring for one producer (the window thread) and one consumer (the audio call): no
// lock, no allocation, neither side ever waits.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vornkv {

struct TEditorNoteRequest {
  enum TKind : std::uint8_t {
    Start,         // a voice for Note unless one already plays it; note-on to the host
    Stop,          // note-off to the host; the first voice playing Note is removed at once
    ReleaseNewest, // note-off (velocity 0) to the host; the newest unreleased voice of Note releases
    Clear,         // every voice stops at once
  };
  TKind Kind = Clear;
  std::uint8_t Note = 0;
};

class TEditorNoteQueue {
 public:
  static constexpr std::size_t kCapacity = 512;  // a transposition posts 127 at once

  // Window thread. False when the queue is full (the audio call has not run for long):
  // the request is dropped.
  bool Post(const TEditorNoteRequest& request) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % kCapacity;
    if (next == head_.load(std::memory_order_acquire)) return false;
    items_[tail] = request;
    tail_.store(next, std::memory_order_release);
    return true;
  }

  // Audio thread. False when nothing is waiting.
  bool Take(TEditorNoteRequest& request) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    request = items_[head];
    head_.store((head + 1) % kCapacity, std::memory_order_release);
    return true;
  }

 private:
  std::array<TEditorNoteRequest, kCapacity> items_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace vornkv
