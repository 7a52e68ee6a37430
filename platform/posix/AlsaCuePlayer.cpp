// The ALSA cue player: one thread that opens the "default" PCM for each cue, writes the
// cue's samples in short non-blocking steps (so that a newer cue or the stop cuts it off
// within a few milliseconds), lets the device play out and closes it again.
#include "AlsaCuePlayer.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CueSounds.h"

namespace vornkv {

// The few libasound entry points the player uses, declared here so that the build needs no
// ALSA headers. Handles are opaque; enumerations are passed as int, as the C ABI does.
struct TAlsaFunctions {
  using TPcm = void;
  int (*Open)(TPcm** pcm, const char* name, int stream, int mode);
  int (*SetParams)(TPcm* pcm, int format, int access, unsigned channels, unsigned rate, int softResample,
                   unsigned latencyMicroseconds);
  long (*WriteInterleaved)(TPcm* pcm, const void* buffer, unsigned long frames);
  int (*Wait)(TPcm* pcm, int timeoutMilliseconds);
  int (*Recover)(TPcm* pcm, int error, int silent);
  int (*Delay)(TPcm* pcm, long* frames);
  int (*NonBlock)(TPcm* pcm, int nonBlock);
  int (*Drop)(TPcm* pcm);
  int (*Drain)(TPcm* pcm);
  int (*Close)(TPcm* pcm);
};

namespace {

constexpr int kStreamPlayback = 0;       // SND_PCM_STREAM_PLAYBACK
constexpr int kOpenNonBlocking = 1;      // SND_PCM_NONBLOCK: a busy device fails instead of waiting
constexpr int kFormatS16LittleEndian = 2;  // SND_PCM_FORMAT_S16_LE
constexpr int kAccessInterleaved = 3;    // SND_PCM_ACCESS_RW_INTERLEAVED
constexpr unsigned kSampleRate = 8000;
constexpr unsigned kLatencyMicroseconds = 100000;
constexpr unsigned long kFramesPerWrite = 160;  // 20 ms: how soon a newer cue is noticed
constexpr int kWaitMilliseconds = 20;
// After the device could not be opened, later cues stay silent this long rather than
// retrying (and having ALSA print its complaint) for every cue.
constexpr auto kDeviceRetryInterval = std::chrono::seconds(2);
// A device that stops taking samples is given up this long after the cue should have ended.
constexpr auto kStallAllowance = std::chrono::seconds(2);

// The samples of a cue file: 16-bit mono PCM at 8000 Hz, little-endian as S16_LE wants.
struct TCueSamples {
  const unsigned char* Bytes = nullptr;
  unsigned long Frames = 0;
};

std::uint32_t ReadLittle32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadLittle16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Finds the samples in a RIFF WAVE image; empty unless it is the format the player opens.
TCueSamples CueSamples(const TCueSound& sound) {
  const unsigned char* bytes = sound.Bytes;
  const std::size_t size = sound.Size;
  if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return {};
  bool formatFits = false;
  for (std::size_t at = 12; at + 8 <= size;) {
    const std::uint32_t length = ReadLittle32(bytes + at + 4);
    const unsigned char* body = bytes + at + 8;
    if (length > size - at - 8) return {};
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && length >= 16) {
      formatFits = ReadLittle16(body) == 1 && ReadLittle16(body + 2) == 1 && ReadLittle32(body + 4) == kSampleRate &&
                   ReadLittle16(body + 14) == 16;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      if (!formatFits) return {};
      return {body, length / 2};
    }
    at += 8 + length + (length & 1);
  }
  return {};
}

template <typename T>
bool Resolve(void* library, const char* name, T& function) {
  function = reinterpret_cast<T>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace

TAlsaCuePlayer& TAlsaCuePlayer::Instance() {
  static TAlsaCuePlayer player;
  return player;
}

TAlsaCuePlayer::TAlsaCuePlayer(std::string libraryName) : libraryName_(std::move(libraryName)) {}

TAlsaCuePlayer::~TAlsaCuePlayer() {
  StopThread();
  // libasound stays loaded: the host may use it too, and at process exit its own
  // finalisers may already have run. A library loaded again later finds the same handle.
}

void TAlsaCuePlayer::AddUser() {
  {
    std::lock_guard life(lifeMutex_);
    ++users_;
  }
  StartThread();
}

void TAlsaCuePlayer::RemoveUser() {
  {
    std::lock_guard life(lifeMutex_);
    if (users_ == 0 || --users_ > 0) return;
  }
  StopThread();
}

bool TAlsaCuePlayer::StartThread() {
  std::lock_guard life(lifeMutex_);
  if (thread_.joinable()) return true;
  {
    std::lock_guard lock(mutex_);
    stopping_.store(false);
    accepting_ = true;
  }
  try {
    thread_ = std::thread(&TAlsaCuePlayer::Run, this);
  } catch (...) {
    std::lock_guard lock(mutex_);
    accepting_ = false;
    return false;
  }
  running_.store(true, std::memory_order_release);
  return true;
}

void TAlsaCuePlayer::StopThread() {
  std::lock_guard life(lifeMutex_);
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_.store(true);
    accepting_ = false;  // releases synchronous callers and refuses new cues
    pendingCue_ = -1;
  }
  wake_.notify_all();
  done_.notify_all();
  thread_.join();
  running_.store(false, std::memory_order_release);
}

void TAlsaCuePlayer::Play(TCue cue, bool synchronous) {
  const int index = static_cast<int>(cue);
  if (index < 0 || index >= kCueCount) return;
  if (!running_.load(std::memory_order_acquire) && !StartThread()) return;
  std::unique_lock lock(mutex_);
  if (!accepting_) return;
  const std::uint64_t serial = requested_.fetch_add(1) + 1;
  pendingCue_ = index;
  lock.unlock();
  wake_.notify_one();
  if (!synchronous) return;

  // Bounded, so that a device that hangs cannot hold the caller for ever.
  const auto cueLength = std::chrono::milliseconds(CueSamples(CueSound(index)).Frames * 1000 / kSampleRate);
  const auto deadline = std::chrono::steady_clock::now() + cueLength + 2 * kStallAllowance;
  lock.lock();
  done_.wait_until(lock, deadline, [&] { return finished_ >= serial || !accepting_; });
}

void TAlsaCuePlayer::Run() {
  for (;;) {
    int cue = -1;
    std::uint64_t serial = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_.load() || pendingCue_ >= 0; });
      if (stopping_.load()) return;
      cue = pendingCue_;
      pendingCue_ = -1;
      serial = requested_.load();
      finished_ = serial - 1;  // requests handed over before this one were superseded
    }
    done_.notify_all();
    Sound(cue, serial);
    {
      std::lock_guard lock(mutex_);
      finished_ = std::max(finished_, serial);
    }
    done_.notify_all();
  }
}

bool TAlsaCuePlayer::CutOff(std::uint64_t serial) const {
  return stopping_.load() || requested_.load() != serial;
}

void TAlsaCuePlayer::WaitUnlessCutOff(std::uint64_t serial, std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, time, [&] { return CutOff(serial); });
}

const TAlsaFunctions* TAlsaCuePlayer::Library() {
  if (libraryTried_) return alsa_.get();
  libraryTried_ = true;
  void* library = ::dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto functions = std::make_unique<TAlsaFunctions>();
  const bool complete =
      Resolve(library, "snd_pcm_open", functions->Open) && Resolve(library, "snd_pcm_set_params", functions->SetParams) &&
      Resolve(library, "snd_pcm_writei", functions->WriteInterleaved) &&
      Resolve(library, "snd_pcm_wait", functions->Wait) && Resolve(library, "snd_pcm_recover", functions->Recover) &&
      Resolve(library, "snd_pcm_delay", functions->Delay) && Resolve(library, "snd_pcm_nonblock", functions->NonBlock) &&
      Resolve(library, "snd_pcm_drop", functions->Drop) && Resolve(library, "snd_pcm_drain", functions->Drain) &&
      Resolve(library, "snd_pcm_close", functions->Close);
  if (!complete) {
    ::dlclose(library);
    return nullptr;
  }
  alsa_ = std::move(functions);
  return alsa_.get();
}

void TAlsaCuePlayer::Sound(int cue, std::uint64_t serial) {
  const TAlsaFunctions* alsa = Library();
  const TCueSamples samples = CueSamples(CueSound(cue));
  if (alsa == nullptr || samples.Frames == 0) return;
  const auto start = std::chrono::steady_clock::now();
  if (start < retryDeviceAt_) return;

  TAlsaFunctions::TPcm* pcm = nullptr;
  if (alsa->Open(&pcm, "default", kStreamPlayback, kOpenNonBlocking) < 0 || pcm == nullptr) {
    retryDeviceAt_ = start + kDeviceRetryInterval;
    return;
  }
  if (alsa->SetParams(pcm, kFormatS16LittleEndian, kAccessInterleaved, 1, kSampleRate, 1, kLatencyMicroseconds) < 0) {
    alsa->Close(pcm);
    retryDeviceAt_ = start + kDeviceRetryInterval;
    return;
  }
  const auto deadline = start + std::chrono::milliseconds(samples.Frames * 1000 / kSampleRate) + kStallAllowance;
  const auto cutOff = [&] {
    alsa->Drop(pcm);
    alsa->Close(pcm);
  };

  for (unsigned long written = 0; written < samples.Frames;) {
    if (CutOff(serial) || std::chrono::steady_clock::now() > deadline) return cutOff();
    const unsigned long frames = std::min(kFramesPerWrite, samples.Frames - written);
    const long result = alsa->WriteInterleaved(pcm, samples.Bytes + 2 * written, frames);
    if (result == -EAGAIN) {
      alsa->Wait(pcm, kWaitMilliseconds);
    } else if (result < 0) {
      if (alsa->Recover(pcm, static_cast<int>(result), 1) < 0) return cutOff();
    } else {
      written += static_cast<unsigned long>(result);
    }
  }

  // The device still holds up to the latency's worth: let it play, but stay ready to cut.
  long pending = 0;
  if (alsa->Delay(pcm, &pending) == 0 && pending > 0)
    WaitUnlessCutOff(serial, std::chrono::milliseconds(pending * 1000 / kSampleRate));
  if (CutOff(serial)) return cutOff();
  alsa->NonBlock(pcm, 0);
  alsa->Drain(pcm);
  alsa->Close(pcm);
}

}  // namespace vornkv
