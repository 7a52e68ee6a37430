// Test doubles for the engine: a voice context with settings records, waveform tables, a
// clock the test moves, and a record of amplitude guard reports; and helpers that build
// and run single oscillators.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Oscilator.h"
#include "VoiceContext.h"
#include "VornKvVoice.h"

namespace vornkv::test {

class TFakeVoiceContext final : public TVoiceContext {
 public:
  TFakeVoiceContext() {
    for (auto& s : Settings) s.Type = kTypeNone;
  }
  TOscilatorSettings OscilatorSettings(int k) const override { return Settings[k]; }
  float SampleRate() const override { return Rate; }
  float GlobalDetune() const override { return Detune; }
  float LastNoteFrequency() const override { return LastNote; }
  void SetLastNoteFrequency(float frequency) override { LastNote = frequency; }
  void SetMaxVoices(std::uint8_t count) override { MaxVoices = count; }
  const std::vector<TWaveForm>& WaveForms() const override { return Waves; }
  int WhiteNoiseWaveForm() const override { return static_cast<int>(Waves.size()); }
  std::uint32_t TickCount() override { return Tick; }
  void ReportAmplitudeGuard(const char* prefix, float value) noexcept override {
    Guards.push_back(std::string(prefix) + std::to_string(value));
  }
  void RequestSampleBeep() noexcept override { ++SampleBeeps; }

  std::array<TOscilatorSettings, 8> Settings{};
  float Rate = 44100.0f;
  float Detune = 0.0f;
  float LastNote = 0.0f;
  int MaxVoices = -1;
  std::vector<TWaveForm> Waves;
  std::uint32_t Tick = 1000;
  std::vector<std::string> Guards;
  int SampleBeeps = 0;
};

// A float taken as a double, where a test computes in double.
inline double Wide(float x) { return x; }

// A settings record of the given type with the defaults of an open module.
inline TOscilatorSettings SettingsOf(std::uint8_t type) {
  TOscilatorSettings s;
  s.Type = type;
  return s;
}

// A block whose envelope settles at 0.9999 within a few samples.
inline TOscilatorSettings Steady(std::uint8_t type) {
  TOscilatorSettings s = SettingsOf(type);
  s.Attack = 0.0f;
  s.Decay = 0.5f;
  s.BreakPoint = 1.0f;
  s.SustainAttack = 0.0f;
  s.Sustain = 1.0f;
  s.Level = 1.0f;
  return s;
}

// A single oscillator of `settings.Type` started on a note as a voice would start it:
// note number, SetFrequency, SetVelocity.
struct TStartedOscilator {
  TFakeVoiceContext Context;
  TVornKvVoice Voice;
  TOscilator* Oscilator = nullptr;

  TStartedOscilator(const TOscilatorSettings& settings, int note, float frequency, float velocity = 100.0f / 128) {
    Context.Settings[0] = settings;
    Voice.Create(Context);
    Voice.NoteNumber = note;
    Voice.VelocityByte = 100;
    Voice.NoteOn(frequency, velocity);
    Oscilator = &Voice.Oscilator(0);
  }
  float Next() { return Oscilator->Process(); }
  std::vector<float> Render(int count) {
    std::vector<float> out(static_cast<std::size_t>(count));
    for (auto& x : out) x = Next();
    return out;
  }
};

}  // namespace vornkv::test
