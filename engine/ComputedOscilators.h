// The computed waveforms besides the sine: triangle, square, the two saws and the absolute
// sine. Each overrides only Process; what makes them differ is in OscilatorTraits.h.
#pragma once

#include "SineOscilator.h"

namespace vornkv {

class TTriangleOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
};

class TSquareOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
};

class TSaw1Oscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
};

class TSaw2Oscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
};

// A rectified sine at half the frequency: on its first sample it halves its own frequency
// (applying interval and detune to the half once more), then returns |sine pipeline|.
class TAbsoluteSineOscilator final : public TSineOscilator {
 public:
  float Process() noexcept override;
};

}  // namespace vornkv
