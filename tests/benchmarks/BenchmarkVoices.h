// A voice context for benchmarks and probes: one oscillator block of a given type, held in
// its sustain for as long as it is played.
#pragma once

#include <array>
#include <vector>

#include "VornKvVoice.h"

namespace vornkv::bench {

class TSteadyContext final : public TVoiceContext {
 public:
  explicit TSteadyContext(std::uint8_t type) {
    for (auto& s : settings_) s.Type = kTypeNone;
    settings_[0].Type = type;
  }
  TOscilatorSettings OscilatorSettings(int k) const override { return settings_[k]; }
  float SampleRate() const override { return 44100.0f; }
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
};

// A started voice of one oscillator of `type` at 440 Hz.
struct TSteadyVoice {
  TSteadyContext Context;
  TVornKvVoice Voice;
  explicit TSteadyVoice(std::uint8_t type) : Context(type) {
    Voice.Create(Context);
    Voice.NoteNumber = 69;
    Voice.VelocityByte = 100;
    Voice.NoteOn(440.0f, 100 * 0.0078125f);
  }
  TOscilator& Oscilator() { return Voice.Oscilator(0); }
};

struct TNamedType {
  const char* Name;
  std::uint8_t Type;
};
inline constexpr TNamedType kComputedTypes[] = {{"Sine", kTypeSine},         {"Triangle", kTypeTriangle},
                                                {"Square", kTypeSquare},     {"Saw1", kTypeSaw1},
                                                {"Saw2", kTypeSaw2},         {"AbsoluteSine", kTypeAbsoluteSine}};

}  // namespace vornkv::bench
