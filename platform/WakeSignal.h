// Wakes a thread of the module's own when work arrives, so that it sleeps without a timer
// while there is none. Signalling neither waits nor allocates (the audio thread signals);
// signals given while the thread is busy are not lost: each lets one wait return.
//
// Each system gives its own semaphore: the Windows builds' C++ runtime implements
// std::counting_semaphore over a fallback that loses wake-ups (two threads passing a
// signal back and forth stop within a hundred rounds), which would leave a save undone or
// a closing instance waiting for its thread forever.
#pragma once

#include <chrono>
#include <memory>

namespace vornkv {

class TWakeSignal {
 public:
  TWakeSignal();
  ~TWakeSignal();
  TWakeSignal(const TWakeSignal&) = delete;
  TWakeSignal& operator=(const TWakeSignal&) = delete;

  void Signal() noexcept;
  void Wait();
  // False when the time came first.
  bool WaitUntil(std::chrono::steady_clock::time_point time);

 private:
  struct TSemaphore;
  std::unique_ptr<TSemaphore> semaphore_;
};

}  // namespace vornkv
