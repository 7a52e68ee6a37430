// TVornKvVoice: one sounding note with its eight oscillators, one per oscillator block,
// each of the class its block's type names and with its own copy of the block's settings.
// A voice object is made once and reused note after note: Create builds the oscillators in
// storage the voice already holds, so starting a note allocates nothing.
// Threads: the caller serialises every call on one voice (the module's voice list lock).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "ComputedOscilators.h"
#include "SampleOscilator.h"
#include "SinesOscilator.h"
#include "VoiceContext.h"
#include "WhiteNoiseOscilator.h"

namespace vornkv {

inline constexpr int kOscilatorsPerVoice = 8;

// Room for the largest oscillator class.
inline constexpr std::size_t kOscilatorStorageSize =
    std::max({sizeof(TOscilator), sizeof(TSineOscilator), sizeof(TTriangleOscilator), sizeof(TSquareOscilator),
              sizeof(TSaw1Oscilator), sizeof(TSaw2Oscilator), sizeof(TSampleOscilator),
              sizeof(TWhiteNoiseOscilator), sizeof(TAbsoluteSineOscilator), sizeof(TSinesOscilator)});
inline constexpr std::size_t kOscilatorStorageAlign =
    std::max({alignof(TOscilator), alignof(TSineOscilator), alignof(TSinesOscilator), alignof(TSampleOscilator)});

// The voice limit that a program with `active` non-empty oscillators allows.
inline constexpr std::uint8_t MaxVoicesFor(int active) {
  return static_cast<std::uint8_t>(active >= kOscilatorsPerVoice ? 8 : 40 - 4 * active);
}

class TVornKvVoice {
 public:
  TVornKvVoice() noexcept = default;
  ~TVornKvVoice() { Destroy(); }
  TVornKvVoice(const TVornKvVoice&) = delete;
  TVornKvVoice& operator=(const TVornKvVoice&) = delete;

  // Builds the eight oscillators from the context's current settings; no sound yet. A
  // voice that was created before is destroyed first.
  void Create(TVoiceContext& context) noexcept;
  // Ends the oscillators; the voice may be created again.
  void Destroy() noexcept;

  // Frequency in Hz, velocity 0..1. The caller sets NoteNumber and VelocityByte first.
  void NoteOn(float frequency, float velocity) noexcept;
  // What the note start cost, in harmonics summed at one position of a cycle (about 0.65 ns
  // each on a current machine): a Sines cycle's synthesis, and about 2000 for setting up
  // any oscillator.
  std::int64_t StartWork() const noexcept;
  // Note off: releases every oscillator, the first time only.
  void Release() noexcept;
  // The next sample: the sum of the eight oscillators. The voice finishes (velocity byte 0)
  // once every oscillator's amplitude is 0.
  float Process() noexcept;
  // Adds `frames` samples into `out`: each oscillator renders runs of samples in turn,
  // which sounds the same as calling Process `frames` times.
  void ProcessAdding(float* out, int frames) noexcept;

  // ProcessAdding in pieces, for the voices rendered side by side (VoiceLanes.h): each
  // piece of at most kRunFrames gets the sounding oscillators' runs in order into `sum`
  // and `sounding` (cleared), then EndRun adds it to `out`; after the block, EndBlock.
  static constexpr int kRunFrames = 256;
  bool RendersNothing() const noexcept { return finished_; }
  int SoundingCount() const noexcept { return soundingCount_; }
  TOscilator& SoundingOscilator(int k) noexcept { return *sounding_[k]; }
  // Whether an oscillator draws from the shared random sequence while it plays, so that
  // the order of the voices' runs decides which values each receives.
  bool DrawsRandom() const noexcept;
  void EndRun(const float* sum, const std::uint8_t* sounding, int frames, float* out) noexcept;
  void EndBlock() noexcept;

  float GetSampleRate() const noexcept { return sampleRate_; }
  void SetSampleRate(float rate) noexcept {
    if (rate > 0.0f) sampleRate_ = rate;
  }

  TOscilator& Oscilator(int k) noexcept { return *oscilators_[k]; }
  const TOscilator& Oscilator(int k) const noexcept { return *oscilators_[k]; }
  bool IsCreated() const noexcept { return oscilators_[0] != nullptr; }
  bool IsFinished() const noexcept { return VelocityByte == 0; }

  std::int32_t NoteNumber = 0;   // after transposition, 0..127
  std::int32_t Key = -1;         // the key that started the note, before transposition
  std::int32_t VelocityByte = 0;  // MIDI velocity; 0 once finished
  float Velocity = 0.0f;          // MIDI velocity × 0.0078125
  bool Released = false;
  bool VibratoSpread = false;  // the blocks' vibrato speeds differ

 private:
  TOscilator* Build(int k, std::uint8_t type) noexcept;
  // Every level reached 0: the oscillators are released and the voice is done.
  void Finish() noexcept;
  void AttachLfoTables(TOscilator& oscilator) noexcept;
  TTableView WaveForm(std::int64_t index) const noexcept;

  struct alignas(kOscilatorStorageAlign) TSlot {
    std::byte Bytes[kOscilatorStorageSize];
  };
  TSlot slots_[kOscilatorsPerVoice];
  TOscilator* oscilators_[kOscilatorsPerVoice] = {};
  TOscilator* sounding_[kOscilatorsPerVoice] = {};  // the oscillators of sounding classes
  int soundingCount_ = 0;
  bool finished_ = false;  // set by Finish, cleared when the voice is created again
  float sampleRate_ = 44100.0f;
  TVoiceContext* context_ = nullptr;
};

}  // namespace vornkv
