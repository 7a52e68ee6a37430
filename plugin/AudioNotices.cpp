// TAudioNotices: slots the audio thread fills, a thread that empties them.
#include "AudioNotices.h"

#include <cstdio>

namespace vornkv {

TAudioNotices::TAudioNotices(TPlatform& platform) : platform_(platform), thread_([this] { Run(); }) {}

TAudioNotices::~TAudioNotices() { StopThread(); }

void TAudioNotices::StopThread() {
  if (!stopping_.exchange(true)) wake_.Signal();
  if (thread_.joinable()) thread_.join();
}

// Asleep until a request arrives (or a held-back cue's time comes): an idle instance costs
// no processor time.
void TAudioNotices::Run() {
  std::optional<std::chrono::steady_clock::time_point> next;
  for (;;) {
    if (next) {
      wake_.WaitUntil(*next);
    } else {
      wake_.Wait();
    }
    if (stopping_.load()) return;
    next = Deliver();
  }
}

// Only the request that finds nothing pending wakes the thread: a reader asking at every
// sample signals once until the beep is delivered.
void TAudioNotices::RequestWarningCue() noexcept {
  if (!warningCue_.exchange(true, std::memory_order_relaxed)) wake_.Signal();
}

void TAudioNotices::RequestSampleBeep() noexcept {
  if (!sampleBeep_.exchange(true, std::memory_order_relaxed)) wake_.Signal();
}

void TAudioNotices::ReportAmplitudeGuard(const char* prefix, float value) noexcept {
  for (TGuardSlot& slot : guards_) {
    int expected = kEmpty;
    if (!slot.State.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) continue;
    slot.Prefix.store(prefix, std::memory_order_relaxed);
    slot.Value.store(value, std::memory_order_relaxed);
    slot.State.store(kFull, std::memory_order_release);
    wake_.Signal();
    return;
  }
  // Every slot is waiting for delivery: this report is dropped (the oscillator is disabled
  // all the same).
}

std::string TAudioNotices::GuardMessage(const char* prefix, float value) {
  char number[32];
  std::snprintf(number, sizeof number, "%.15g", static_cast<double>(value));
  return std::string(prefix) + number;
}

std::optional<std::chrono::steady_clock::time_point> TAudioNotices::Deliver() {
  std::lock_guard lock(deliverMutex_);
  const auto now = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> heldBack;
  const auto holdUntil = [&heldBack](std::chrono::steady_clock::time_point time) {
    if (!heldBack || time < *heldBack) heldBack = time;
  };
  if (warningCue_.load(std::memory_order_relaxed)) {
    if (now - lastWarningCue_ >= kWarningCueSpacing) {
      warningCue_.store(false, std::memory_order_relaxed);
      lastWarningCue_ = now;
      platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
    } else {
      holdUntil(lastWarningCue_ + kWarningCueSpacing);
    }
  }
  if (sampleBeep_.load(std::memory_order_relaxed)) {
    if (now - lastSampleBeep_ >= kSampleBeepSpacing) {
      sampleBeep_.store(false, std::memory_order_relaxed);
      lastSampleBeep_ = now;
      platform_.SystemBeep(kSampleBeepCode);
    } else {
      holdUntil(lastSampleBeep_ + kSampleBeepSpacing);
    }
  }
  for (TGuardSlot& slot : guards_) {
    if (slot.State.load(std::memory_order_acquire) != kFull) continue;
    const std::string message =
        GuardMessage(slot.Prefix.load(std::memory_order_relaxed), slot.Value.load(std::memory_order_relaxed));
    slot.State.store(kEmpty, std::memory_order_release);
    platform_.InformationBeep();
    platform_.ShowMessage(message);  // modal where the platform has dialogs: this thread waits, not the audio
  }
  return heldBack;
}

}  // namespace vornkv
