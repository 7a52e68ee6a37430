// TVornKvVoice: building the oscillators, note start, release and rendering.
#include "VornKvVoice.h"

#include <algorithm>
#include <new>

#include "EngineMath.h"
#include "NoteFrequencies.h"
#include "Random.h"

namespace vornkv {
namespace {

// Waveform settings 1..214 name a force-cycle or loop wave (1-based).
constexpr std::int32_t kHighestCompanionWave = 214;
// The waveform setting that marks an LFO reading a random table.
constexpr float kRandomTableSetting = 32767.0f;

}  // namespace

TOscilator* TVornKvVoice::Build(int k, std::uint8_t type) noexcept {
  void* at = slots_[k].Bytes;
  switch (type) {
    case kTypeSine: return new (at) TSineOscilator();
    case kTypeTriangle: return new (at) TTriangleOscilator();
    case kTypeSquare: return new (at) TSquareOscilator();
    case kTypeSaw1: return new (at) TSaw1Oscilator();
    case kTypeSaw2: return new (at) TSaw2Oscilator();
    case kTypeSample: return new (at) TSampleOscilator();
    case kTypeWhiteNoise: return new (at) TWhiteNoiseOscilator();
    case kTypeAbsoluteSine: return new (at) TAbsoluteSineOscilator();
    case kTypeSines: return new (at) TSinesOscilator();
    default: return new (at) TOscilator();  // "(None)", and any unknown type: silent
  }
}

void TVornKvVoice::Destroy() noexcept {
  for (TOscilator*& oscilator : oscilators_) {
    if (oscilator != nullptr) oscilator->~TOscilator();
    oscilator = nullptr;
  }
  soundingCount_ = 0;
  finished_ = false;
  context_ = nullptr;
}

TTableView TVornKvVoice::WaveForm(std::int64_t index) const noexcept {
  const auto& waves = context_->WaveForms();
  if (index < 0 || index >= static_cast<std::int64_t>(waves.size())) return {};
  return TTableView::Of(waves[static_cast<std::size_t>(index)]);
}

void TVornKvVoice::Create(TVoiceContext& context) noexcept {
  Destroy();
  context_ = &context;
  Released = false;
  NoteNumber = 0;
  Key = -1;
  VelocityByte = 0;
  Velocity = 0.0f;
  const float moduleRate = context.SampleRate();
  SetSampleRate(moduleRate == 0.0f ? 44100.0f : moduleRate);

  TOscilatorSettings settings[kOscilatorsPerVoice];
  int active = 0;
  int delayed = 0;
  int speedCount = 0;
  int speedSum = 0;
  int firstSpeed = 0;
  for (int k = 0; k < kOscilatorsPerVoice; ++k) {
    settings[k] = context.OscilatorSettings(k);
    const TOscilatorSettings& s = settings[k];
    if (s.Type == kTypeNone) continue;
    ++active;
    if (s.Delay != 0.0f) ++delayed;
    if (dsp::RoundsInto(s.VibratoDepth, 1, 100) && dsp::RoundsInto(s.VibratoSpeed, 1, 100)) {
      const int speed = dsp::RoundToInt(s.VibratoSpeed);
      if (speedCount == 0) firstSpeed = speed;
      ++speedCount;
      speedSum += speed;
    }
  }
  context.SetMaxVoices(MaxVoicesFor(active));
  // Vibratos spread when the first speed differs from the mean of all of them.
  VibratoSpread = speedCount > 0 && static_cast<double>(firstSpeed) != static_cast<double>(speedSum) / speedCount;

  for (int k = 0; k < kOscilatorsPerVoice; ++k) {
    const TOscilatorSettings& s = settings[k];
    TOscilator& oscilator = *(oscilators_[k] = Build(k, s.Type));
    oscilator.Context = &context;
    if (s.Type == kTypeSample) {
      oscilator.LoadSettings(s);
      if (dsp::RoundsInto(s.ForceCycleFixed, 1, kHighestCompanionWave))
        oscilator.ForceCycleWave = WaveForm(dsp::RoundToInt(s.ForceCycleFixed) - 1);
      if (dsp::RoundsInto(s.SampleLoopWave, 1, kHighestCompanionWave))
        oscilator.LoopWave = WaveForm(dsp::RoundToInt(s.SampleLoopWave) - 1);
    }
    if (s.Type == kTypeSines) static_cast<TSinesOscilator&>(oscilator).MarkSynthesisDue();
    oscilator.SetSampleRate(sampleRate_);
    if (s.Type == kTypeNone || s.Type > kTypeSines) continue;
    sounding_[soundingCount_++] = &oscilator;
    oscilator.GlobalDetune = context.GlobalDetune();
    oscilator.PreviousNoteFrequency = context.LastNoteFrequency();
    if (s.Type != kTypeSample) oscilator.LoadSettings(s);
    oscilator.VibratoSpread = VibratoSpread;
    // When every active block is delayed, none of them waits.
    if (delayed == active && oscilator.Settings.Delay != 0.0f) oscilator.Settings.Delay = 0.0f;
    AttachLfoTables(oscilator);
  }
}

void TVornKvVoice::AttachLfoTables(TOscilator& oscilator) noexcept {
  TOscilatorSettings& s = oscilator.Settings;
  const auto& waves = context_->WaveForms();
  const std::int32_t randomLength = waves.empty() ? 0 : static_cast<std::int32_t>(waves[0].size());
  const auto attach = [&](TLfoKind kind, float& waveformSetting) {
    const std::int32_t index = dsp::RoundToInt(waveformSetting);
    TLfoTable& table = oscilator.Lfos[kind].Table;
    if (index == context_->WhiteNoiseWaveForm()) {
      waveformSetting = kRandomTableSetting;
      table = TLfoTable::Random(randomLength, static_cast<std::uint32_t>(RandomReal() * 4294967296.0));
    } else {
      table = TLfoTable{WaveForm(index), 0, false};
    }
  };
  if (s.LPFSpeed > 0.0f) attach(kLfoCutoff, s.LPFWaveForm);
  if (dsp::RoundsInto(s.PitchADDepth, 1, 100) && dsp::RoundsInto(s.PitchADSpeed, 1, 100)) attach(kLfoPitchAD, s.PitchADWaveForm);
  if (dsp::RoundsInto(static_cast<double>(s.Resonance) * 100.0, 1, 100) && dsp::RoundsInto(s.QSpeed, 1, 100)) attach(kLfoResonance, s.QWaveForm);
  if (dsp::RoundsInto(s.VCADepth, 1, 100) && dsp::RoundsInto(s.VCASpeed, 1, 100)) attach(kLfoVCA, s.VCAWaveForm);
  if (dsp::RoundsInto(s.VibratoDepth, 1, 100) && dsp::RoundsInto(s.VibratoSpeed, 1, 100)) attach(kLfoVibrato, s.VibratoWaveForm);
}

void TVornKvVoice::NoteOn(float frequency, float velocity) noexcept {
  Velocity = velocity;
  context_->SetLastNoteFrequency(frequency);
  for (TOscilator* oscilator : oscilators_) {
    const TOscilatorSettings& s = oscilator->Settings;
    // Every oscillator receives a sample table; only the sample oscillator plays it.
    if (static_cast<float>(NoteNumber) >= s.LoFiStart && s.LoFiStart > 0.0f) {
      if (s.LoFiSampleIndex > 0.0f) oscilator->SampleTable = WaveForm(dsp::RoundToInt(s.LoFiSampleIndex));
    } else {
      oscilator->SampleTable = WaveForm(dsp::RoundToInt(s.SampleFileIndex));
    }
    if (s.RealSound != 0.0f)
      oscilator->RealSoundCycleLength = dsp::RoundToInt(static_cast<double>(sampleRate_) / NoteFrequency(NoteNumber));
    oscilator->NoteNumber = static_cast<float>(NoteNumber);
    // SetVelocity may silence the oscillator by clearing the frequency just set.
    oscilator->SetFrequency(frequency);
    oscilator->SetVelocity(velocity);
  }
}

std::int64_t TVornKvVoice::StartWork() const noexcept {
  constexpr std::int64_t kOscilatorSetUp = 2000;
  std::int64_t work = 0;
  for (const TOscilator* oscilator : oscilators_) work += kOscilatorSetUp + oscilator->StartWork;
  return work;
}

void TVornKvVoice::Finish() noexcept {
  Release();
  VelocityByte = 0;
  finished_ = true;
}

void TVornKvVoice::Release() noexcept {
  if (Released) return;
  for (TOscilator* oscilator : oscilators_) oscilator->Release();
  Released = true;
}

float TVornKvVoice::Process() noexcept {
  float sum = 0.0f;
  int silent = kOscilatorsPerVoice - soundingCount_;  // empty blocks keep a level of 0
  for (int i = 0; i < soundingCount_; ++i) {
    sum += sounding_[i]->Process();
    if (sounding_[i]->Amplitude == 0.0f) ++silent;
  }
  if (silent == kOscilatorsPerVoice) Finish();
  return sum;
}

void TVornKvVoice::ProcessAdding(float* out, int frames) noexcept {
  // A finished voice has released every oscillator at a level of 0: each returns 0 from
  // then on without moving, so there is nothing to render.
  if (finished_) return;
  // Each oscillator renders a run into the voice's sum, then the sum is added to the block
  // (the same additions per sample as the sample-by-sample voice). The voice finishes at
  // the first sample after which every level is 0; what its oscillators rendered beyond it
  // in that run is dropped, as sample by sample they would have been released and silent.
  float sum[kRunFrames];
  std::uint8_t sounding[kRunFrames];
  for (int start = 0; start < frames && !finished_; start += kRunFrames) {
    const int n = std::min(kRunFrames, frames - start);
    std::fill_n(sum, n, 0.0f);
    std::fill_n(sounding, n, std::uint8_t{0});
    for (int k = 0; k < soundingCount_; ++k) sounding_[k]->ProcessRun(sum, sounding, n);
    EndRun(sum, sounding, n, out + start);
  }
  EndBlock();
}

void TVornKvVoice::EndRun(const float* sum, const std::uint8_t* sounding, int frames, float* out) noexcept {
  const int end = static_cast<int>(std::find(sounding, sounding + frames, std::uint8_t{0}) - sounding);
  const int last = end < frames ? end + 1 : frames;
  for (int i = 0; i < last; ++i) out[i] += sum[i];
  if (end < frames) Finish();
}

void TVornKvVoice::EndBlock() noexcept {
  for (int i = 0; i < soundingCount_; ++i) sounding_[i]->RecoverNonFiniteState();
}

bool TVornKvVoice::DrawsRandom() const noexcept {
  for (int i = 0; i < soundingCount_; ++i) {
    const TOscilatorSettings& s = sounding_[i]->Settings;
    if (s.Type == kTypeWhiteNoise || s.Noisy != 0.0f) return true;
  }
  return false;
}

}  // namespace vornkv
