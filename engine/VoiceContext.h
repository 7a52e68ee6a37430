// What a voice and its oscillators need of the module that owns them: the settings
// records, the sample rate, a few shared values, the waveform tables, a millisecond clock
// and a way to report the amplitude guard. The module implements it; tests use a double.
#pragma once

#include <cstdint>
#include <vector>

#include "OscilatorSettings.h"
#include "WaveForm.h"

namespace vornkv {

class TVoiceContext {
 public:
  virtual ~TVoiceContext() = default;

  // Read when a voice is built (the thread that starts the note).
  virtual TOscilatorSettings OscilatorSettings(int k) const = 0;
  virtual float SampleRate() const = 0;
  virtual float GlobalDetune() const = 0;  // hundredths of a semitone
  // The previous note's frequency in Hz (the portamento start); 0 when no voice sounded.
  virtual float LastNoteFrequency() const = 0;
  virtual void SetLastNoteFrequency(float frequency) = 0;
  virtual void SetMaxVoices(std::uint8_t count) = 0;
  // Waveform number → samples; fixed once the module is open.
  virtual const std::vector<TWaveForm>& WaveForms() const = 0;
  // The number of the "White noise" name, the last waveform name, which has no samples.
  virtual int WhiteNoiseWaveForm() const = 0;

  // Any thread, the audio thread included; must not block.
  virtual std::uint32_t TickCount() = 0;  // milliseconds, wrapping
  // An oscillator disabled itself: `prefix` is the message's fixed text (a static string
  // such as "SineOscilator: amplitude "), `value` the amplitude that tripped the guard.
  // Called on the audio thread: hand the beep and the message to another thread.
  virtual void ReportAmplitudeGuard(const char* prefix, float value) noexcept = 0;
  // A sample oscillator read a value beyond full scale: the system beep with code 66.
  // Called on the audio thread, possibly every sample: only note the request.
  virtual void RequestSampleBeep() noexcept {}
};

}  // namespace vornkv
