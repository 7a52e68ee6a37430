// TSinesOscilator: synthesis at the first SetFrequency, the force cycle and start offset
// on the cycle, the reading speed; Process is the shared pipeline with its description.
#include "SinesOscilator.h"

#include <cmath>

#include "ForceCycle.h"
#include "HarmonicSynthesis.h"
#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TSinesOscilator::Process() noexcept { return RunPipeline<TSinesTraits>(); }

void TSinesOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TSinesTraits>(sum, sounding, frames);
}

void TSinesOscilator::SynthesizeHarmonics() noexcept {
  // Only once per note: the one-value marker says it is still due.
  if (HarmonicsLength != 1) return;
  SampleTable = {};
  harmonics_ = buffers_[0];
  const double frequency = CurrentFrequency;
  // The cycle is laid out as at 44.1 kHz (its harmonics, its length limit) and read at the
  // running rate, so the same notes sound with the same harmonics at every rate.
  const THarmonicPlan plan = PlanHarmonics(Settings.SinesString, frequency, dsp::kReferenceRate);
  HarmonicsLength = SynthesizeCycle(plan, frequency, dsp::kReferenceRate, harmonics_);
  StartWork = static_cast<std::int64_t>(plan.Count) * plan.Length;
}

void TSinesOscilator::PrepareTables(bool firstCall) noexcept {
  if (HarmonicsLength <= 0) return;
  if (firstCall) {
    const std::int32_t force = dsp::RoundToInt(Settings.ForceCycle);
    if (ForceCycleActs(force)) {
      const float* source = harmonics_;
      float* result = harmonics_ == buffers_[0] ? buffers_[1] : buffers_[0];
      const auto sourceAt = [source](std::int32_t i) { return source[i]; };
      if (!ForceCycleWave.Empty()) {
        const TTableView wave = ForceCycleWave;
        HarmonicsLength = ApplyForceCycle(force, sourceAt, HarmonicsLength, [wave](std::int32_t i) { return wave[i]; },
                                          wave.Length, result, kMaxHarmonicsLength);
      } else {
        HarmonicsLength = ApplyForceCycle(force, sourceAt, HarmonicsLength, sourceAt, HarmonicsLength, result,
                                          kMaxHarmonicsLength);
      }
      harmonics_ = result;
      if (HarmonicsLength <= 0) return;
    }
    // Delay settings 101..199 start reading 1..99 % into the cycle.
    const double percent = static_cast<double>(Settings.Delay) - 10000.0;
    if (dsp::RoundsInto(percent, 1, 99)) ReadIndex = dsp::RoundToInt(HarmonicsLength * percent / 100.0);
  }
  ReadIncrement = static_cast<double>(CurrentFrequency) / (static_cast<double>(SampleRate) / HarmonicsLength);
}

void TSinesOscilator::SkipPassedPositions() noexcept {
  if (HarmonicsLength <= 0) return;
  if (!(ReadPhase < dsp::kFarthestPhase)) {  // beyond any note: start afresh
    ReadPhase = 0.0;
    return;
  }
  const double passed = std::floor(ReadPhase) - 4.0;
  // The first step may bring the reader back from beyond the cycle's end; from there every
  // HarmonicsLength steps return to the same place.
  if (++ReadIndex >= HarmonicsLength) ReadIndex = 0;
  ReadIndex = static_cast<std::int32_t>((ReadIndex + static_cast<std::int64_t>(passed) - 1) % HarmonicsLength);
  ReadPhase -= passed;
}

}  // namespace vornkv
