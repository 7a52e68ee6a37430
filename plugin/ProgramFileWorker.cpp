// TProgramFileWorker: counters the audio thread raises, a thread that acts on them.
#include "ProgramFileWorker.h"

#include "ProgramFiles.h"

namespace vornkv {

// The thread starts in the constructor, which is safe to do here because thread_ is declared last,
// so every member Run uses is built first.
TProgramFileWorker::TProgramFileWorker(TVSTSSModule& module) : module_(module), thread_([this] { Run(); }) {}

TProgramFileWorker::~TProgramFileWorker() { StopThread(); }

void TProgramFileWorker::StopThread() {
  // The exchange lets only the first stop send a signal, and joinable lets StopThread run again
  // from the destructor.
  if (!stopping_.exchange(true)) wake_.Signal();
  if (thread_.joinable()) thread_.join();
  // Runs requests that arrived too late for the thread to see.
  RunPending();
}

// Asleep until a request (or the stop) arrives: an idle instance costs no processor time.
void TProgramFileWorker::Run() {
  for (;;) {
    wake_.Wait();
    if (stopping_.load()) return;
    RunPending();
  }
}

void TProgramFileWorker::RequestSave(bool named) noexcept {
  (named ? namedSaves_ : numberedSaves_).fetch_add(1, std::memory_order_release);
  wake_.Signal();
}

void TProgramFileWorker::RequestMerge(int a, int b) noexcept {
  // For example, a=3 and b=5 pack to 0x0000000300000005; the uint32 cast keeps a negative b from
  // sign-filling the high half.
  const auto slots = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
  mergeSlots_.store(slots, std::memory_order_relaxed);
  // The release pairs with RunPending's acquire exchange, so the slots stored just before are
  // seen.
  mergePending_.store(true, std::memory_order_release);
  wake_.Signal();
}

void TProgramFileWorker::RunPending() {
  std::lock_guard lock(runMutex_);
  // exchange(0) takes every counted request at once; numbered saves run before named ones,
  // whatever their request order.
  for (int n = numberedSaves_.exchange(0, std::memory_order_acquire); n > 0; --n) SaveProgramFile(module_, false);
  for (int n = namedSaves_.exchange(0, std::memory_order_acquire); n > 0; --n) SaveProgramFile(module_, true);
  if (mergePending_.exchange(false, std::memory_order_acquire)) {
    const std::uint64_t slots = mergeSlots_.load(std::memory_order_relaxed);
    MergeProgramSlots(module_, static_cast<std::int32_t>(slots >> 32), static_cast<std::int32_t>(slots & 0xFFFFFFFFu));
  }
}

}  // namespace vornkv
