// The LPF and HPF envelopes, advanced once per sample before the amplitude envelope.
// Until the filters are built they leave the filter state as note start set it.
#pragma once

#include "Oscilator.h"

namespace vornkv {

inline void TOscilator::AdvanceLPFEnvelope() noexcept {}

inline void TOscilator::AdvanceHPFEnvelope() noexcept {}

}  // namespace vornkv
