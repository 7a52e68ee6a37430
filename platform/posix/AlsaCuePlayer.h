// Plays the embedded cue sounds through ALSA, loaded at run time so that the plug-in needs
// no ALSA at link time and stays silent where there is no library or no device.
// One player thread per process: a new cue cuts off the one playing, as on Windows.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Platform.h"

namespace vornkv {

struct TAlsaFunctions;

class TAlsaCuePlayer {
 public:
  // The process-wide player the platform plays through.
  static TAlsaCuePlayer& Instance();

  // libraryName: the ALSA library loaded (on the player thread) when the first cue plays.
  explicit TAlsaCuePlayer(std::string libraryName = "libasound.so.2");
  ~TAlsaCuePlayer();  // cuts off the sound playing and joins the thread
  TAlsaCuePlayer(const TAlsaCuePlayer&) = delete;
  TAlsaCuePlayer& operator=(const TAlsaCuePlayer&) = delete;

  // Any thread, never throws. Asynchronous: hands the cue over under a short lock that the
  // player never holds while it talks to the device, and returns. Synchronous: returns when
  // the sound has ended, was cut off by a newer cue, or could not play.
  void Play(TCue cue, bool synchronous);

  // Plug-in instances hold the thread; the last one to go stops and joins it, in the host's
  // close call. Joining in a static destructor during dlclose would run under the loader's
  // lock, which the player thread may need inside ALSA (it loads its plug-ins with dlopen).
  void AddUser();
  void RemoveUser();

 private:
  bool StartThread();
  void StopThread();
  void Run();
  void Sound(int cue, std::uint64_t serial);
  bool CutOff(std::uint64_t serial) const;
  void WaitUnlessCutOff(std::uint64_t serial, std::chrono::milliseconds time);
  const TAlsaFunctions* Library();

  const std::string libraryName_;

  // Thread lifetime: starting, stopping, users. Never taken by the player thread.
  std::mutex lifeMutex_;
  int users_ = 0;
  std::thread thread_;
  std::atomic<bool> running_{false};

  // Hand-over between callers and the player thread, held only for these few fields.
  std::mutex mutex_;
  std::condition_variable wake_;  // the player waits for a cue or the stop
  std::condition_variable done_;  // synchronous callers wait for their cue to end
  bool accepting_ = false;        // a thread is there to play what is handed over
  int pendingCue_ = -1;
  std::uint64_t finished_ = 0;  // every request up to this serial has ended
  std::atomic<std::uint64_t> requested_{0};
  std::atomic<bool> stopping_{false};

  // Player thread only.
  bool libraryTried_ = false;
  std::unique_ptr<TAlsaFunctions> alsa_;
  std::chrono::steady_clock::time_point retryDeviceAt_{};
};

// Holds the process-wide player's thread for the lifetime of a plug-in instance.
class TCuePlayerUse {
 public:
  TCuePlayerUse() { TAlsaCuePlayer::Instance().AddUser(); }
  ~TCuePlayerUse() { TAlsaCuePlayer::Instance().RemoveUser(); }
  TCuePlayerUse(const TCuePlayerUse&) = delete;
  TCuePlayerUse& operator=(const TCuePlayerUse&) = delete;
};

}  // namespace vornkv
