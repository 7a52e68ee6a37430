// TSineOscilator: the frequency computation, the note set-up and the sine's pipeline.
#include "SineOscilator.h"

#include <cmath>
#include <numbers>

#include "EngineMath.h"
#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"
#include "Random.h"

namespace vornkv {

TSineOscilator::TSineOscilator() noexcept { ReseedRandom(); }

void TSineOscilator::SetFrequency(float frequency) noexcept {
  if (frequency == 0.0f || Settings.Level == 0.0f) return;
  const bool first = FirstCall();
  // Each step stores the current frequency as the float it is.
  float current = frequency;
  if (GlobalDetune != 0.0f) current = static_cast<float>(current * GlobalDetunePower.Of(GlobalDetune / 100.0L));
  // Random detune: a detune that is a multiple of 4 together with any delay.
  if (Settings.Detune != 0.0f && dsp::IsMultipleOf4(dsp::RoundToInt(std::fabs(Settings.Detune))) && Settings.Delay > 0.0f) {
    const std::int32_t k = Random(3);
    if (k != 0) {
      const long double step = dsp::SemitonePower((Random(2) + 1) / 100.0L);
      current = static_cast<float>(k == 1 ? current * step : current / step);
    }
  }
  if (BaseFrequency == 0.0f) BaseFrequency = frequency;
  if (Settings.PortamentoTime == 0.0f) PreviousNoteFrequency = 0.0f;
  if (Settings.PhaseInverted > 1.0f) current *= Settings.PhaseInverted;
  // Interval: 1..25 semitones, 26..50 whole multiples (26 is the unison), and the same
  // downwards for negative settings.
  const float g = Settings.Interval;
  const std::int32_t n = dsp::RoundToInt(g);
  if (n >= 1 && n <= 25) {
    current = static_cast<float>(current * IntervalPower.Of(g));
  } else if (g > 0.0f) {
    current = current * (g - 25.0f);
  } else if (n >= -25 && n <= -1) {
    current = static_cast<float>(current / IntervalPower.Of(std::fabs(g)));
  } else if (g < 0.0f) {
    current = -current / (g + 25.0f);
  }
  if (Settings.Detune != 0.0f) current = static_cast<float>(current * DetunePower.Of(Settings.Detune / 100.0L));
  CurrentFrequency = current;

  if (first) SetUpNote(frequency);
  PrepareTables(first);
  if (first || Settings.AMTrackOff == 0.0f) SetModulatorFrequencies();

  const double perSample = static_cast<double>(CurrentFrequency) / static_cast<double>(SampleRate);
  CycleRampStep = 2.0 * perSample;
  const double w = 2.0 * std::numbers::pi * perSample;
  Main.Cos = std::cos(w);
  Main.Sin = std::sin(w);
}

void TSineOscilator::SetUpNote(float noteFrequency) noexcept {
  // 1. A glide starts at the previous note's plain frequency.
  const float glideFrom = PreviousNoteFrequency;
  if (glideFrom > 0.0f) {
    CurrentFrequency = glideFrom;
    PortamentoStep = static_cast<float>(static_cast<double>(std::fabs(glideFrom - BaseFrequency)) /
                                        std::pow(static_cast<double>(Settings.PortamentoTime), 1.5));
  }
  // 2.
  ConvertEnvelopeTimes();
  // 3. Split: a positive split sounds above its key, a negative one at and below it.
  const std::int32_t note = dsp::RoundToInt(NoteNumber);
  const float split = Settings.Split;
  const std::int32_t key = dsp::RoundToInt(split);
  if ((split > 0.0f && !(key >= 1 && key <= note - 1)) || (split < 0.0f && !(note <= -key && -key <= 127)))
    CurrentFrequency = 0.0f;
  // 4.
  if (Settings.SinesString > 0.0f) SynthesizeHarmonics();
  // 5 and 6.
  SetUpModulation();
  SetUpFilters();
  // 7.
  NoiseBaseFrequency = noteFrequency;
  // 8. Start delay: a wait (counted in samples of audio, so that a rendering faster than
  // real time waits as long as playing live), or (setting 100) a random part of the first
  // cycle. The LFO delay is counted the same way.
  const float delay = Settings.Delay;
  if (delay > 0.0f && delay <= 9999.0f) DelaySamples = MillisecondsToSamples(delay);
  if (delay == 10000.0f)
    RandomStartCountdown = dsp::RoundToInt((Random(99) + 1) * (static_cast<double>(SampleRate) / static_cast<double>(CurrentFrequency)) / 100.0);
  if (Settings.LFODelay > 0.0f) {
    Modulation.LfoDelaySamples = MillisecondsToSamples(static_cast<double>(Settings.LFODelay) * static_cast<double>(Settings.LFODelay) / 5.0);
    Modulation.LfosWaiting = true;
  }
  CountingDelays = DelaySamples > 0 || Modulation.LfosWaiting;
  // 9.
  HPFValue = Settings.HPF;
  // 10 and 11.
  SetUpShift();
  SetUpLfoIncrements();
  // Whether any modulation or filter stage has work in this note.
  const TModulationState& m = Modulation;
  Modulation.Any = m.Lfos != 0 || m.ShapeModulators || m.AM1BeforeFilters || m.PhaseInversionPeriod != 0 || HPFValue > 0.0 ||
                   PreviousNoteFrequency > 0.0f || m.DriveGain != 0.0 || PeakCutoff >= 0.01f;
  // Constant for the note: the square's drive into its limits.
  SquareGain = dsp::SemitonePower(dsp::RoundToInt(128.0 - static_cast<double>(NoteNumber)));
  SquareGainInRuns = static_cast<double>(SquareGain);
}

std::uint32_t TSineOscilator::MillisecondsToSamples(double milliseconds) const noexcept {
  const double samples = milliseconds * static_cast<double>(SampleRate) / 1000.0;
  if (!(samples > 0.0)) return 0;
  return samples >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(dsp::RoundHalfEven(samples));
}

float TSineOscilator::Process() noexcept { return RunPipeline<TSineTraits>(); }

void TSineOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TSineTraits>(sum, sounding, frames);
}

}  // namespace vornkv
