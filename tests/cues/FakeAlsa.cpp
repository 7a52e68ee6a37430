// A stand-in for libasound with the entry points the cue player uses: a device that plays
// 8000 frames per second in real time from a 100 ms buffer, and a log of what was done
// to it, so that cut-off and timing can be tested on machines without sound hardware.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
// 800 frames is 100 ms at kRate; a write beyond that much unplayed audio waits, or fails with
// -EAGAIN when non-blocking.
constexpr long kRate = 8000;
constexpr long kBufferFrames = 800;

// The single device every handle points at; each open replaces it with a fresh one.
struct TDevice {
  bool Open = false;
  bool NonBlocking = false;
  bool Started = false;
  TClock::time_point StartedAt;
  long Written = 0;  // frames accepted since the open

  // Frames consumed since the first write, by elapsed time and capped at Written: 250 ms after the
  // start gives 2000, or 1500 if only 1500 were written.
  long Played(TClock::time_point now) const {
    if (!Started) return 0;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - StartedAt).count();
    return std::min(Written, static_cast<long>(elapsed * kRate / 1000000));
  }
};

// Guards device, log and frames; the waiting entry points release it between 1 ms sleeps so that a
// drop or close from another thread can run meanwhile.
std::mutex mutex;
TDevice device;
std::string log;           // one event per line
// Kept across opens until fake_alsa_reset, so a test sees the cut-off cue and its successor
// joined.
std::vector<short> frames;  // every frame accepted, across opens

void Note(const std::string& event) { log += event + "\n"; }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int snd_pcm_open(void** pcm, const char* name, int stream, int mode) {
  std::lock_guard lock(mutex);
  // One open at a time: a second open before the close gets -EBUSY.
  if (device.Open) return -EBUSY;
  device = TDevice{};
  device.Open = true;
  // Bit 0 of the mode selects non-blocking writes and drains.
  device.NonBlocking = (mode & 1) != 0;
  Note(std::string("open ") + name + " stream=" + std::to_string(stream));
  *pcm = &device;
  return 0;
}

__attribute__((visibility("default"))) int snd_pcm_set_params(void*, int format, int access, unsigned channels,
                                                              unsigned rate, int, unsigned) {
  std::lock_guard lock(mutex);
  Note("params format=" + std::to_string(format) + " access=" + std::to_string(access) +
       " channels=" + std::to_string(channels) + " rate=" + std::to_string(rate));
  return 0;
}

// Treats the buffer as mono 16-bit frames and starts the clock at the first write. With 800 frames
// written at the start, 50 ms later Played is 400, so room is 400 and at most 400 frames are
// taken.
__attribute__((visibility("default"))) long snd_pcm_writei(void*, const void* buffer, unsigned long size) {
  for (;;) {
    {
      std::lock_guard lock(mutex);
      const auto now = TClock::now();
      if (!device.Started) {
        device.Started = true;
        device.StartedAt = now;
      }
      const long room = kBufferFrames - (device.Written - device.Played(now));
      if (room > 0) {
        const long taken = std::min(room, static_cast<long>(size));
        const auto* samples = static_cast<const short*>(buffer);
        frames.insert(frames.end(), samples, samples + taken);
        device.Written += taken;
        return taken;
      }
      if (device.NonBlocking) return -EAGAIN;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Returns 1 once there is room in the buffer, or 0 when `timeout` ms pass without any.
__attribute__((visibility("default"))) int snd_pcm_wait(void*, int timeout) {
  const auto until = TClock::now() + std::chrono::milliseconds(timeout);
  while (TClock::now() < until) {
    {
      std::lock_guard lock(mutex);
      if (device.Written - device.Played(TClock::now()) < kBufferFrames) return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

// Hands the error back unchanged.
__attribute__((visibility("default"))) int snd_pcm_recover(void*, int error, int) { return error; }

__attribute__((visibility("default"))) int snd_pcm_delay(void*, long* delay) {
  std::lock_guard lock(mutex);
  *delay = device.Written - device.Played(TClock::now());
  return 0;
}

__attribute__((visibility("default"))) int snd_pcm_nonblock(void*, int nonBlocking) {
  std::lock_guard lock(mutex);
  device.NonBlocking = nonBlocking != 0;
  return 0;
}

__attribute__((visibility("default"))) int snd_pcm_drop(void*) {
  std::lock_guard lock(mutex);
  // Logs the frames accepted since the open; the tests read the number after "drop after" as the
  // cut-off point.
  Note("drop after " + std::to_string(device.Written));
  return 0;
}

__attribute__((visibility("default"))) int snd_pcm_drain(void*) {
  for (;;) {
    {
      std::lock_guard lock(mutex);
      // A non-blocking handle gets -EAGAIN at once; otherwise this polls until every written frame
      // has played.
      if (device.NonBlocking) return -EAGAIN;
      if (device.Played(TClock::now()) >= device.Written) {
        Note("drain after " + std::to_string(device.Written));
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

__attribute__((visibility("default"))) int snd_pcm_close(void*) {
  std::lock_guard lock(mutex);
  // Clearing Open lets the next snd_pcm_open succeed.
  device.Open = false;
  Note("close");
  return 0;
}

// For the tests: the log so far (one event a line) and every frame accepted since the reset.
__attribute__((visibility("default"))) void fake_alsa_read(std::string* events, std::vector<short>* accepted) {
  // The copies are taken under the lock, so the log and frames match each other.
  std::lock_guard lock(mutex);
  *events = log;
  *accepted = frames;
}

__attribute__((visibility("default"))) void fake_alsa_reset() {
  std::lock_guard lock(mutex);
  // Only the log and frames are cleared; the device's state stays as it is.
  log.clear();
  frames.clear();
}

}  // extern "C"
