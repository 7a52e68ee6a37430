// A voice context for benchmarks and probes: one oscillator block of a given type, held in
// its sustain for as long as it is played.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "VornKvVoice.h"

namespace vornkv::bench {

class TSteadyContext final : public TVoiceContext {
 public:
  explicit TSteadyContext(std::uint8_t type, float rate = 44100.0f) : rate_(rate) {
    for (auto& s : settings_) s.Type = kTypeNone;
    settings_[0].Type = type;
  }
  // One block with the given settings; waveform 0 is one sine cycle for its LFOs.
  explicit TSteadyContext(const TOscilatorSettings& settings, float rate = 44100.0f) : rate_(rate) {
    for (auto& s : settings_) s.Type = kTypeNone;
    settings_[0] = settings;
    TWaveForm sine(401);
    for (std::size_t i = 0; i < sine.size(); ++i)
      sine[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 401.0));
    waves_.push_back(sine);
  }
  TOscilatorSettings OscilatorSettings(int k) const override { return settings_[k]; }
  float SampleRate() const override { return rate_; }
  float GlobalDetune() const override { return 0.0f; }
  float LastNoteFrequency() const override { return 0.0f; }
  void SetLastNoteFrequency(float) override {}
  void SetMaxVoices(std::uint8_t) override {}
  const std::vector<TWaveForm>& WaveForms() const override { return waves_; }
  int WhiteNoiseWaveForm() const override { return 0; }
  std::uint32_t TickCount() override { return 0; }
  void ReportAmplitudeGuard(const char*, float) noexcept override {}

 private:
  std::array<TOscilatorSettings, 8> settings_{};
  std::vector<TWaveForm> waves_;
  float rate_ = 44100.0f;
};

// A started voice of one oscillator of `type` at 440 Hz (or another note).
struct TSteadyVoice {
  TSteadyContext Context;
  TVornKvVoice Voice;
  explicit TSteadyVoice(std::uint8_t type, int note = 69, float frequency = 440.0f, float rate = 44100.0f)
      : Context(type, rate) {
    Start(note, frequency);
  }
  explicit TSteadyVoice(const TOscilatorSettings& settings, int note = 69, float frequency = 440.0f,
                        float rate = 44100.0f)
      : Context(settings, rate) {
    Start(note, frequency);
  }
  void Start(int note, float frequency) {
    Voice.Create(Context);
    Voice.NoteNumber = note;
    Voice.VelocityByte = 100;
    Voice.NoteOn(frequency, 100 * 0.0078125f);
  }
  TOscilator& Oscilator() { return Voice.Oscilator(0); }
};

struct TNamedType {
  const char* Name;
  std::uint8_t Type;
};
// Modulated and filtered oscillators, beside the bare classes.
struct TNamedSettings {
  const char* Name;
  TOscilatorSettings Settings;
};
inline std::vector<TNamedSettings> ModulatedOscilators() {
  TOscilatorSettings sine;  // vibrato + tremolo + resonant LPF with its envelope
  sine.Type = kTypeSine;
  sine.VibratoDepth = 20.0f;
  sine.VibratoSpeed = 50.0f;
  sine.VCADepth = 50.0f;
  sine.VCASpeed = 40.0f;
  sine.Cutoff = 0.6f;
  sine.Resonance = 0.5f;
  sine.LPFSustain = 0.3f;
  sine.LPFSustainAttack = 1.0f;  // the LPF envelope still moving while measured
  TOscilatorSettings saw;  // AM1 + HPF + drive
  saw.Type = kTypeSaw1;
  saw.AM1 = 4.0f;
  saw.AM1Level = 60.0f;
  saw.HPF = 40.0f;
  saw.HPFSustain = 40.0f;
  saw.Drive = 50.0f;
  TOscilatorSettings filtered;  // the resonant LPF with its envelope alone, as "Vantorio" without its vibrato
  filtered.Type = kTypeSaw1;
  filtered.Cutoff = 0.6f;
  filtered.Resonance = 0.2f;
  filtered.LPFSustain = 0.6f;
  filtered.LPFSustainAttack = 1.0f;  // the LPF envelope still moving while measured
  return {{"SineVibratoTremoloLPF", sine}, {"Saw1AM1HPFDrive", saw}, {"Saw1ResonantLPF", filtered}};
}

inline constexpr TNamedType kComputedTypes[] = {{"Sine", kTypeSine},         {"Triangle", kTypeTriangle},
                                                {"Square", kTypeSquare},     {"Saw1", kTypeSaw1},
                                                {"Saw2", kTypeSaw2},         {"AbsoluteSine", kTypeAbsoluteSine}};

}  // namespace vornkv::bench
