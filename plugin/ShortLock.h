// A spin lock for critical sections of a few hundred nanoseconds that never allocate, wait
// or call out: the audio thread may take it, since whoever holds it finishes at once.
#pragma once

#include <atomic>
#include <thread>

namespace vornkv {

class TShortLock {
 public:
  void lock() noexcept {
    for (int spins = 0; locked_.exchange(true, std::memory_order_acquire); ++spins) {
      // A holder that lost its time slice is let run rather than spun against.
      while (locked_.load(std::memory_order_relaxed))
        if (++spins > 64) std::this_thread::yield();
    }
  }
  bool try_lock() noexcept { return !locked_.exchange(true, std::memory_order_acquire); }
  void unlock() noexcept { locked_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> locked_{false};
};

}  // namespace vornkv
