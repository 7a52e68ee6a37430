// The modulation stages of the pipeline: LFO advance, shift movement, modulator shaping,
// modulation before and after the filters, phase inversion, pitch AD, tremolo, vibrato and
// portamento. Each leaves the signal and the pitch untouched until its formula lands here;
// the class differences they need arrive through Traits (OscilatorTraits.h).
#pragma once

#include "SineOscilator.h"

namespace vornkv {

// Step 6: the value of every LFO for this sample (0 when off), advancing their positions.
template <class Traits>
inline TLfoValues TSineOscilator::AdvanceLfos() noexcept {
  return TLfoValues{};
}

// Step 7, at an upward zero crossing: the shift amount's movement.
inline void TSineOscilator::MoveShift() noexcept {}

// Step 10: the AM pulse shaping of the modulator values.
inline void TSineOscilator::ShapeModulators(double&, double&) noexcept {}

// Step 13: amplitude or ring modulation before the filters, and the AM1 amount ramp.
template <class Traits>
inline void TSineOscilator::ModulateBeforeFilters(float&, double, double) noexcept {}

// Step 14.
inline void TSineOscilator::InvertPhase(float&) noexcept {}

// Step 15: may call SetFrequency.
inline void TSineOscilator::ApplyPitchAD(float) noexcept {}

// Step 19.
template <class Traits>
inline void TSineOscilator::ApplyTremolo(float&, float) noexcept {}

// Step 20: may call SetFrequency.
inline void TSineOscilator::ApplyVibrato(float) noexcept {}

// Step 21, after the sample counter's increment: every 512 samples.
template <class Traits>
inline void TSineOscilator::ApplyPortamento() noexcept {}

// Step 24, after the filters and the level: modulation by the plain modulators.
inline void TSineOscilator::ModulateAfterFilters(float&, double, double) noexcept {}

}  // namespace vornkv
