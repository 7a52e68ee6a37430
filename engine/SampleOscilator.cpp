// TSampleOscilator: table preparation at every SetFrequency, the end-of-table rules and
// the force cycle; Process is the shared pipeline with the sample's description.
#include "SampleOscilator.h"

#include <bit>
#include <cmath>

#include "EngineMath.h"
#include "ForceCycle.h"
#include "OscilatorPipeline.h"
#include "OscilatorTraits.h"

namespace vornkv {

float TSampleOscilator::Process() noexcept { return RunPipeline<TSampleTraits>(); }

void TSampleOscilator::ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept {
  RunPipelineOver<TSampleTraits>(sum, sounding, frames);
}

std::int32_t TSampleOscilator::LoopStart() const noexcept {
  const std::int32_t start = dsp::RoundToInt(Settings.SampleLoopStart);
  return start > 0 ? start : 0;
}

double TSampleOscilator::IncrementFor(double cycle) const noexcept {
  return static_cast<double>(CurrentFrequency) / (static_cast<double>(SampleRate) / cycle);
}

void TSampleOscilator::PrepareTables(bool firstCall) noexcept {
  if (firstCall) Table.Reset(SampleTable);
  directFrom_ = ReadIndex + 1;
  if (Table.Length <= 0) return;
  if (static_cast<double>(Table.Length) <= static_cast<double>(Settings.SampleLoopStart)) Settings.SampleLoopStart = 0.0f;
  if (firstCall && dsp::RoundToInt(Settings.ReverseSample) == 1) Table.Reverse();
  // Delay settings 101..199 start reading 1..99 % into the table.
  const std::int32_t startPercent = dsp::RoundToInt(static_cast<double>(Settings.Delay) - 10000.0);
  const bool startOffset = firstCall && startPercent >= 1 && startPercent <= 99;
  double cycle;
  if (Table.Length > kLongestCycle) {
    if (startOffset) ReadIndex = dsp::RoundToInt(Table.Length * (static_cast<double>(Settings.Delay) - 10000.0) / 100.0);
    cycle = kRecordingCycle;
  } else {
    if (firstCall) {
      if (ForceCycleActs(dsp::RoundToInt(Settings.ForceCycle))) ForceCycle();
      if (startOffset) ReadIndex = dsp::RoundToInt(Table.Length * (static_cast<double>(Settings.Delay) - 10000.0) / 100.0);
    }
    if (Settings.RealSound != 0.0f) Table.SetLength(RealSoundCycleLength);
    cycle = Table.Length;
  }
  ReadIncrement = IncrementFor(cycle);
  directFrom_ = ReadIndex + 1;  // a start offset moved the reader
}

void TSampleOscilator::ForceCycle() noexcept {
  const TSampleTable source = Table;
  const auto sourceAt = [&source](std::int32_t i) { return source[i]; };
  std::int32_t length;
  if (!ForceCycleWave.Empty()) {
    const TTableView force = ForceCycleWave;
    length = ApplyForceCycle(dsp::RoundToInt(Settings.ForceCycle), sourceAt, source.Length,
                             [&force](std::int32_t i) { return force[i]; }, force.Length, forced_, kForceCycleCapacity);
  } else {
    length = ApplyForceCycle(dsp::RoundToInt(Settings.ForceCycle), sourceAt, source.Length, sourceAt, source.Length,
                             forced_, kForceCycleCapacity);
  }
  Table.Reset(forced_, length);
}

void TSampleOscilator::StepOneByOne() noexcept {
  // A sample that ended in silence, once its window has emptied, reads 0 at every step and
  // every step ends the table again, back at position 0 where the reader already is: only
  // the phase moves on.
  // (+0 bit for bit: a window still holding a recording's -0 shifts it out as before.)
  const auto bits = [this](int k) { return std::bit_cast<std::uint32_t>(Window[k]); };
  if (Table.EndedInSilence() && ReadPhase >= 0.0 && ReadPhase < kDirectPhase && (bits(0) | bits(1) | bits(2) | bits(3)) == 0) {
    ReadPhase -= static_cast<double>(static_cast<std::int32_t>(ReadPhase));
    return;
  }
  // Only the last four positions a sample reaches fill the window: the others are passed
  // over in a few steps whatever the read rate, with the same result as one by one.
  if (ReadPhase >= dsp::kSkipFromPhase) SkipPassedPositions();
  while (ReadPhase >= 1.0) {
    if (++ReadIndex >= Table.Length) EndOfTable();
    ReadPhase -= 1.0;
    Window[0] = Window[1];
    Window[1] = Window[2];
    Window[2] = Window[3];
    float value = Table[ReadIndex];
    // "Real sound" fades the last 15 values of the cycle out.
    if (Settings.RealSound != 0.0f && ReadIndex >= Table.Length - 15)
      value = static_cast<float>(static_cast<double>(value) * ((Table.Length - ReadIndex) * 0.0666));
    Window[3] = value;
  }
  BeepBeyondFullScale();
}

void TSampleOscilator::EndOfTable() noexcept {
  const std::int32_t loopStart = LoopStart();
  if (LoopEntered == 0) {
    if (!LoopWave.Empty()) {
      Table.Reset(LoopWave);
      ReadIncrement = IncrementFor(Table.Length);
    } else if (Table.Length - loopStart <= kLongestCycle && loopStart < Table.Length) {
      // The loop part is played as one cycle of the note from now on.
      Table.KeepPartFrom(loopStart);
      ReadIncrement = IncrementFor(Table.Length);
    }
    LoopEntered = 1;
  }
  if (Table.Length > kLongestCycle) {
    if (loopStart == 0) {
      Table.BecomeSilence();
      ReadIndex = 0;
    } else if (Settings.ReverseSample == 2.0f) {
      Table.StartNextPass(loopStart);
    }
  }
  ReadIndex = loopStart < Table.Length ? loopStart : 0;
  directFrom_ = ReadIndex;  // the window still holds the table before
}

void TSampleOscilator::SkipPassedPositions() noexcept {
  if (!(ReadPhase < dsp::kFarthestPhase)) {  // beyond any note: start afresh
    ReadPhase = 0.0;
    return;
  }
  const double passed = std::floor(ReadPhase) - 4.0;
  SkipPositions(static_cast<std::int64_t>(passed));
  ReadPhase -= passed;
}

void TSampleOscilator::SkipPositions(std::int64_t steps) noexcept {
  while (steps > 0) {
    const std::int64_t beforeEnd = static_cast<std::int64_t>(Table.Length) - 1 - ReadIndex;
    if (steps <= beforeEnd) {
      ReadIndex += static_cast<std::int32_t>(steps);
      return;
    }
    if (beforeEnd > 0) {
      ReadIndex = Table.Length - 1;
      steps -= beforeEnd;
    }
    ++ReadIndex;  // the step that reaches the end
    EndOfTable();
    steps = SkipWholeRepeats(steps - 1);
  }
}

std::int64_t TSampleOscilator::SkipWholeRepeats(std::int64_t steps) noexcept {
  if (LoopEntered == 0) return steps;  // the next end still changes the table
  const std::int64_t length = Table.Length;
  const std::int64_t from = ReadIndex;  // where every end sends the reader back
  if (Table.Length > kLongestCycle && Settings.ReverseSample == 2.0f && LoopStart() != 0) {
    // Each pass from `from` to the end is one step longer than the one before: n passes
    // take n·d + n(n − 1)/2 steps.
    const std::int64_t d = length - from;
    const auto cost = [d](std::int64_t n) { return n * d + n * (n - 1) / 2; };
    const double b = static_cast<double>(2 * d - 1);
    auto n = static_cast<std::int64_t>((std::sqrt(b * b + 8.0 * static_cast<double>(steps)) - b) / 2.0);
    while (n > 0 && cost(n) > steps) --n;
    while (cost(n + 1) <= steps) ++n;
    if (n > 0) Table.StartMorePasses(static_cast<std::int32_t>(n));
    return steps - cost(n);
  }
  // A recording without a loop falls silent at its next end; anything else repeats the
  // same reading from `from` for ever.
  if (Table.Length > kLongestCycle && LoopStart() == 0) return steps;
  const std::int64_t period = length - from > 0 ? length - from : 1;
  return steps % period;
}

}  // namespace vornkv
