// What the audio thread wants the user to hear or see, delivered from another thread: the
// level warning's "bad" cue and the amplitude guard's beep and message. The audio thread
// only sets atomics; a delivery thread of the module's own plays and shows them, so the
// audio thread never sleeps, never plays a sound itself and never waits for a dialog.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Platform.h"
#include "WakeSignal.h"

namespace vornkv {

class TAudioNotices {
 public:
  // The shortest time between two warning cues (the audio thread used to wait this long
  // before each one).
  static constexpr std::chrono::milliseconds kWarningCueSpacing{50};
  // The same for the sample beep, which a table reader could ask for at every sample.
  static constexpr std::chrono::milliseconds kSampleBeepSpacing{50};
  static constexpr std::uint32_t kSampleBeepCode = 66;

  explicit TAudioNotices(TPlatform& platform);  // starts the delivery thread
  ~TAudioNotices();                             // stops it
  TAudioNotices(const TAudioNotices&) = delete;
  TAudioNotices& operator=(const TAudioNotices&) = delete;

  // ---- audio thread: lock-free, never waits ----
  void RequestWarningCue() noexcept;
  // A sample oscillator read a value beyond full scale: the system beep 66.
  void RequestSampleBeep() noexcept;
  // `prefix` must be a static string ("SineOscilator: amplitude ").
  void ReportAmplitudeGuard(const char* prefix, float value) noexcept;

  // ---- any other thread ----
  // Plays and shows what is pending; the delivery thread calls it when a request arrives,
  // and again when a cue held back by its spacing may sound. Returns that time, if any.
  std::optional<std::chrono::steady_clock::time_point> Deliver();
  // Ends the delivery thread (tests then call Deliver themselves).
  void StopThread();

  // The message the guard shows: prefix + the value in general floating-point notation.
  static std::string GuardMessage(const char* prefix, float value);

 private:
  enum TSlotState : int { kEmpty = 0, kWriting = 1, kFull = 2 };
  struct TGuardSlot {
    std::atomic<int> State{kEmpty};
    std::atomic<const char*> Prefix{nullptr};
    std::atomic<float> Value{0.0f};
  };

  void Run();

  TPlatform& platform_;
  std::array<TGuardSlot, 16> guards_;
  std::atomic<bool> warningCue_{false};
  std::atomic<bool> sampleBeep_{false};
  std::chrono::steady_clock::time_point lastSampleBeep_{};
  std::mutex deliverMutex_;  // one deliverer at a time
  std::chrono::steady_clock::time_point lastWarningCue_{};
  TWakeSignal wake_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace vornkv
