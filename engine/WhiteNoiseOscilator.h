// TWhiteNoiseOscilator: a random two-level signal (±0.85) drawn every sample from the
// process-wide generator; zero crossings, and with them the shift, happen at random.
#pragma once

#include "SineOscilator.h"

namespace vornkv {

class TWhiteNoiseOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
  void ProcessRun(float* sum, std::uint8_t* sounding, int frames) noexcept override;
};

}  // namespace vornkv
