// TModuleVoiceContext: forwards to the module.
#include "ModuleVoiceContext.h"

#include "VornKvModule.h"

namespace vornkv {

// Returns the module's record for oscillator k by value, so the voice works on its own copy of the
// settings.
TOscilatorSettings TModuleVoiceContext::OscilatorSettings(int k) const { return module_.OscilatorSettings(k); }

float TModuleVoiceContext::SampleRate() const { return module_.SampleRate(); }

float TModuleVoiceContext::GlobalDetune() const { return module_.GlobalDetune; }

float TModuleVoiceContext::LastNoteFrequency() const { return module_.LastNoteFrequency; }

// HandleMidi sets this same field to 0 when its voice list is empty.
void TModuleVoiceContext::SetLastNoteFrequency(float frequency) { module_.LastNoteFrequency = frequency; }

// HandleMidi deletes the oldest voice once the list holds this many.
void TModuleVoiceContext::SetMaxVoices(std::uint8_t count) { module_.MaxVoices = count; }

const std::vector<TWaveForm>& TModuleVoiceContext::WaveForms() const { return module_.WaveForms; }

// White noise is the last waveform name, so its index is one less than the count of names.
int TModuleVoiceContext::WhiteNoiseWaveForm() const { return static_cast<int>(module_.WaveFormNames.size()) - 1; }

std::uint32_t TModuleVoiceContext::TickCount() { return module_.Platform().TickCount(); }

void TModuleVoiceContext::RequestSampleBeep() noexcept { notices_.RequestSampleBeep(); }

void TModuleVoiceContext::ReportAmplitudeGuard(const char* prefix, float value) noexcept {
  notices_.ReportAmplitudeGuard(prefix, value);
}

}  // namespace vornkv
