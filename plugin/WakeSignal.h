// Wakes a thread of the module's own when work arrives, so that it sleeps without a timer
// while there is none. Signalling neither waits nor allocates (the audio thread signals);
// signals given while the thread is busy are not lost: each lets one wait return.
#pragma once

#include <chrono>
#include <cstddef>
#include <semaphore>

namespace vornkv {

class TWakeSignal {
 public:
  void Signal() noexcept { signals_.release(); }
  void Wait() { signals_.acquire(); }
  // False when the time came first.
  bool WaitUntil(std::chrono::steady_clock::time_point time) { return signals_.try_acquire_until(time); }

 private:
  std::counting_semaphore<> signals_{0};
};

}  // namespace vornkv
