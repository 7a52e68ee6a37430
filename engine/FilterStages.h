// The filter stages of the pipeline: high-pass, the cutoff and resonance LFOs, drive and
// the low-pass filters. Each passes the signal through unchanged until its formula lands
// here. The filter envelopes are in FilterEnvelopes.h.
#pragma once

#include "SineOscilator.h"

namespace vornkv {

// Step 16.
inline void TSineOscilator::ApplyHighPass(float&) noexcept {}

// Step 17: the cutoff LFO sets the cutoff.
inline void TSineOscilator::ApplyCutoffLfo(float) noexcept {}

// Step 18: the resonance LFO sets the resonance.
inline void TSineOscilator::ApplyResonanceLfo(float) noexcept {}

// Step 23.
inline void TSineOscilator::ApplyDrive(float&) noexcept {}

// Step 24, only while the peak cutoff is at least 0.01: second low-pass, then the main
// low-pass (or its inverse).
inline void TSineOscilator::ApplyLowPassFilters(float&) noexcept {}

}  // namespace vornkv
