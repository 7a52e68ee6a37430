// Program file work that a host asked for on its audio thread ("Save Program" and
// "Merge PGMs" set by automation): the audio call only records the request in atomics; a
// thread of the module's own does the file work, so the audio thread never touches a file.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "WakeSignal.h"

namespace vornkv {

class TVSTSSModule;

class TProgramFileWorker {
 public:
  explicit TProgramFileWorker(TVSTSSModule& module);  // starts the worker thread
  ~TProgramFileWorker();                              // does what is pending, then stops
  TProgramFileWorker(const TProgramFileWorker&) = delete;
  TProgramFileWorker& operator=(const TProgramFileWorker&) = delete;

  // ---- audio thread: lock-free, never waits ----
  void RequestSave(bool named) noexcept;  // named: under the current program's name
  void RequestMerge(int a, int b) noexcept;  // a later request replaces one not yet done

  // ---- any other thread ----
  // Does the pending saves and merge; the worker thread calls it when a request arrives.
  void RunPending();
  // Does what is pending and ends the thread (tests then call RunPending themselves).
  void StopThread();

 private:
  void Run();

  TVSTSSModule& module_;
  std::atomic<int> namedSaves_{0};
  std::atomic<int> numberedSaves_{0};
  std::atomic<bool> mergePending_{false};
  std::atomic<std::uint64_t> mergeSlots_{0};  // a in the high half, b in the low half
  std::mutex runMutex_;  // one runner at a time
  TWakeSignal wake_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace vornkv
