// The module as its voices see it: the engine's TVoiceContext answered from the module's
// settings, shared values and waveform tables; the amplitude guard goes to the notices.
#pragma once

#include "AudioNotices.h"
#include "VoiceContext.h"

namespace vornkv {

class TVSTSSModule;

class TModuleVoiceContext final : public TVoiceContext {
 public:
  TModuleVoiceContext(TVSTSSModule& module, TAudioNotices& notices) : module_(module), notices_(notices) {}

  TOscilatorSettings OscilatorSettings(int k) const override;
  float SampleRate() const override;
  float GlobalDetune() const override;
  float LastNoteFrequency() const override;
  void SetLastNoteFrequency(float frequency) override;
  void SetMaxVoices(std::uint8_t count) override;
  const std::vector<TWaveForm>& WaveForms() const override;
  int WhiteNoiseWaveForm() const override;
  std::uint32_t TickCount() override;
  void ReportAmplitudeGuard(const char* prefix, float value) noexcept override;
  void RequestSampleBeep() noexcept override;

 private:
  TVSTSSModule& module_;
  TAudioNotices& notices_;
};

}  // namespace vornkv
