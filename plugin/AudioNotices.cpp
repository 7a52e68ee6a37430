// TAudioNotices: slots the audio thread fills, a thread that empties them.
#include "AudioNotices.h"

#include <cstdio>

namespace vornkv {
namespace {

constexpr std::chrono::milliseconds kDeliveryInterval{20};

}  // namespace

TAudioNotices::TAudioNotices(TPlatform& platform) : platform_(platform), thread_([this] { Run(); }) {}

TAudioNotices::~TAudioNotices() { StopThread(); }

void TAudioNotices::StopThread() {
  {
    std::lock_guard lock(wakeMutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TAudioNotices::Run() {
  std::unique_lock lock(wakeMutex_);
  while (!wake_.wait_for(lock, kDeliveryInterval, [this] { return stopping_; })) {
    lock.unlock();
    Deliver();
    lock.lock();
  }
}

void TAudioNotices::RequestWarningCue() noexcept { warningCue_.store(true, std::memory_order_relaxed); }

void TAudioNotices::RequestSampleBeep() noexcept { sampleBeep_.store(true, std::memory_order_relaxed); }

void TAudioNotices::ReportAmplitudeGuard(const char* prefix, float value) noexcept {
  for (TGuardSlot& slot : guards_) {
    int expected = kEmpty;
    if (!slot.State.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) continue;
    slot.Prefix.store(prefix, std::memory_order_relaxed);
    slot.Value.store(value, std::memory_order_relaxed);
    slot.State.store(kFull, std::memory_order_release);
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

void TAudioNotices::Deliver() {
  std::lock_guard lock(deliverMutex_);
  const auto now = std::chrono::steady_clock::now();
  if (warningCue_.load(std::memory_order_relaxed) && now - lastWarningCue_ >= kWarningCueSpacing) {
    warningCue_.store(false, std::memory_order_relaxed);
    lastWarningCue_ = now;
    platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
  }
  if (sampleBeep_.load(std::memory_order_relaxed) && now - lastSampleBeep_ >= kSampleBeepSpacing) {
    sampleBeep_.store(false, std::memory_order_relaxed);
    lastSampleBeep_ = now;
    platform_.SystemBeep(kSampleBeepCode);
  }
  for (TGuardSlot& slot : guards_) {
    if (slot.State.load(std::memory_order_acquire) != kFull) continue;
    const std::string message =
        GuardMessage(slot.Prefix.load(std::memory_order_relaxed), slot.Value.load(std::memory_order_relaxed));
    slot.State.store(kEmpty, std::memory_order_release);
    platform_.InformationBeep();
    platform_.ShowMessage(message);  // modal where the platform has dialogs: this thread waits, not the audio
  }
}

}  // namespace vornkv
