// A waveform: samples as 32-bit floats in -1..1. Tables are built once at open and never
// change afterwards, so oscillators share them by reference.
#pragma once

#include <vector>

namespace vornkv {

using TWaveForm = std::vector<float>;

}  // namespace vornkv
