// The table engine of every LFO: a four-value window over the table, read with the
// Catmull-Rom interpolation at the fractional position, advanced by a fixed increment per
// sample. The window starts as four zeros, so an LFO fades in over its first table steps.
#pragma once

#include <cmath>
#include <cstdint>

#include "EngineMath.h"
#include "Oscilator.h"

namespace vornkv::lfo {

// The LFO's value at its current position.
VORNKV_PER_SAMPLE float Value(const TLfoState& l) noexcept {
  return dsp::CatmullRom(l.Window[0], l.Window[1], l.Window[2], l.Window[3], static_cast<float>(l.Phase));
}

VORNKV_PER_SAMPLE void ShiftIn(TLfoState& l) noexcept {
  l.Window[0] = l.Window[1];
  l.Window[1] = l.Window[2];
  l.Window[2] = l.Window[3];
  l.Window[3] = l.Table.At(l.Index);
}

// One table step of Advance.
VORNKV_PER_SAMPLE void StepOnce(TLfoState& l, std::int32_t length, std::int32_t loopEnd) noexcept {
  ++l.Index;
  if (loopEnd > 0 && l.Index == loopEnd) l.Index = length - loopEnd;
  if (l.Index >= length) l.Index = 0;
  ShiftIn(l);
}

// One sample's advance of a table that wraps at its length, or, with loopEnd > 0, continues
// at length − loopEnd whenever the index reaches loopEnd (the vibrato spread).
VORNKV_PER_SAMPLE void Advance(TLfoState& l, std::int32_t loopEnd = 0) noexcept {
  l.Phase += l.Increment;
  if (l.Phase < 1.0) return;
  const std::int32_t length = l.Table.Length();
  double whole = std::floor(l.Phase);
  l.Phase -= whole;
  // Only the last four table steps reach the window: an increment of many entries per
  // sample (a cutoff LFO speed far beyond its list) skips the others.
  if (whole > 4.0 && loopEnd == 0) {
    const double skipped = std::fmod(whole - 4.0, static_cast<double>(length));
    l.Index = static_cast<std::int32_t>((l.Index + static_cast<std::int64_t>(skipped)) % length);
    whole = 4.0;
  }
  for (int step = 0; step < static_cast<int>(whole); ++step) StepOnce(l, length, loopEnd);
}

// One sample's advance of a one-shot table; false once its index reached the table's end
// (the table is then not read again).
VORNKV_PER_SAMPLE bool AdvanceOnce(TLfoState& l) noexcept {
  l.Phase += l.Increment;
  while (l.Phase >= 1.0) {
    l.Phase -= 1.0;
    if (++l.Index >= l.Table.Length()) return false;
    ShiftIn(l);
  }
  return true;
}

}  // namespace vornkv::lfo
