// How the waveform classes differ, in one place. Every sounding class runs the same
// pipeline (OscilatorPipeline.h) with one of these descriptions: its waveform step, its
// shift step, which value feeds the next zero-crossing test, when its shift step reads the
// cycle ramp, its AM1 amount constants, its decay gate for modulation before the filters,
// how its portamento arrives, and the stages it lacks. Absolute sine runs the sine's.
#pragma once

#include <cmath>

#include "ComputedOscilators.h"
#include "EngineMath.h"
#include "Random.h"
#include "SampleOscilator.h"
#include "SinesOscilator.h"
#include "TriangleShape.h"
#include "WhiteNoiseOscilator.h"

namespace vornkv {

// What a class keeps unless its description says otherwise.
struct TWaveformTraitsDefaults {
  // The zero-crossing test compares the sine value (false) or the waveform's value (true).
  static constexpr bool kPreviousOutputIsWaveform = false;
  // The shift step reads the cycle ramp after this sample's decrement (true) or before.
  static constexpr bool kShiftReadsRampAfterDecrement = false;
  // The shift step runs with a shift amount of 0 too (Saw 2).
  static constexpr bool kShiftWithoutAmount = false;
  // AM1 amount ramp: the fall rate factor with "AM1 to" 1, the rise rate factor with 2.
  static constexpr double kAM1FallFactor = 25.0;
  static constexpr double kAM1RiseFactor = 70.0;
  // In the decay step, modulation before the filters applies for "AM1 to" ≥ 2 (false) or ≤ 2.
  static constexpr bool kDecayGateAtMost2 = false;
  static constexpr TPortamentoArrival kArrival = TPortamentoArrival::StrictlyPast;
  static constexpr bool kRectifiedTremolo = false;      // the VCA LFO value is taken as |v|
  static constexpr bool kLimitAfterPortamento = false;  // x held to ±1.0 after the portamento step
  static constexpr bool kHasPhaseInversion = true;
  static constexpr bool kHasPitchAD = true;
  static constexpr bool kHasNoisy = true;

  // A class whose table is empty returns 0 before anything else.
  static bool SilentWithoutTable(const TSineOscilator&) noexcept { return false; }
  // Step 9, on the sine value x. A class may give the run form a cheaper RunWaveform,
  // held to this one within the run form's tolerance.
  static void Waveform(TSineOscilator&, float&) noexcept {}
  // Right after the modulator shaping (step 10): the table readers and the noise levels.
  static void WaveformAfterShaping(TSineOscilator&, float&) noexcept {}
};

struct TSineTraits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "SineOscilator: amplitude ";
  static constexpr double kAM1FallFactor = 10.0;
  static constexpr double kAM1RiseFactor = 250.0;
  static constexpr TPortamentoArrival kArrival = TPortamentoArrival::AtOrPast;
  // Inside the window the sine is inverted; outside it holds at ∓G.
  static void Shift(const TSineOscilator& o, float& x, double ramp) noexcept {
    const double g = o.ShiftFraction();
    if (-g < ramp && ramp < g) {
      x = -x;
    } else {
      x = static_cast<float>(ramp >= 0.0 ? -g : g);
    }
  }
};

struct TTriangleTraits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "TriangleOscilator: amplitude ";
  static constexpr bool kDecayGateAtMost2 = true;
  static void Waveform(TSineOscilator&, float& x) noexcept { x = static_cast<float>(ExactTriangleShape(x)); }
  // The run form reads the shape from its table.
  static void RunWaveform(TSineOscilator&, float& x) noexcept { x = TriangleShape(x); }
  static void Shift(const TSineOscilator& o, float& x, double ramp) noexcept {
    const double amount = o.ShiftAmount;
    const double g = amount / 100.0;
    if (amount <= 50.0) {
      if (std::fabs(ramp) <= g) {
        x = static_cast<float>(ramp > 0.0 ? 1.75 * g : -1.75 * g);
      } else {
        x = static_cast<float>(ramp);
      }
      return;
    }
    const double t = amount / 50.0;
    const double y = ramp * t;
    if (y >= 1.0) {
      x = static_cast<float>(t - y);
    } else if (y <= -1.0) {
      x = static_cast<float>(-(t + y));
    } else {
      x = static_cast<float>(y);
    }
  }
};

struct TSquareTraits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "SquareOscilator: amplitude ";
  static constexpr bool kShiftReadsRampAfterDecrement = true;
  // A gain that grows toward low notes drives the sine into its limits: nearly square at
  // the bottom of the keyboard, nearly sine at the top.
  static void Waveform(TSineOscilator& o, float& x) noexcept {
    x = static_cast<float>(static_cast<long double>(x) * o.SquareGain);
    Limit(x);
  }
  // The run form multiplies in double precision: the float product differs in its last
  // bit at most, and only where the exact product lies on a rounding boundary. Its limits
  // are selects rather than branches.
  static void RunWaveform(TSineOscilator& o, float& x) noexcept {
    const float y = static_cast<float>(static_cast<double>(x) * o.SquareGainInRuns);
    const float high = y >= 1.0f ? 0.998f : y;
    x = high <= -1.0f ? -0.998f : high;
  }
  static void Limit(float& x) noexcept {
    if (x >= 1.0f) {
      x = 0.998f;
    } else if (x <= -1.0f) {
      x = -0.998f;
    }
  }
  // A pulse whose width shrinks as the shift amount grows.
  static void Shift(const TSineOscilator& o, float& x, double ramp) noexcept {
    x = ramp > o.ShiftFraction() ? 0.998f : -0.998f;
  }
};

struct TSaw1Traits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "Saw1Oscilator: amplitude ";
  static constexpr bool kShiftReadsRampAfterDecrement = true;
  static constexpr bool kRectifiedTremolo = true;
  static constexpr bool kLimitAfterPortamento = true;
  static void Waveform(TSineOscilator& o, float& x) noexcept { x = static_cast<float>(o.CycleRamp); }
  static void Shift(const TSineOscilator& o, float& x, double ramp) noexcept {
    const double g = o.ShiftFraction();
    if (-g < ramp && ramp < g) {
      x = static_cast<float>(-2.0 * ramp);
      while (std::fabs(x) > 1.0f) x *= 0.5f;
    }
  }
};

struct TSaw2Traits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "Saw2Oscilator: amplitude ";
  static constexpr bool kPreviousOutputIsWaveform = true;
  static constexpr bool kShiftReadsRampAfterDecrement = true;
  static constexpr bool kShiftWithoutAmount = true;
  static void Waveform(TSineOscilator& o, float& x) noexcept { x = static_cast<float>(o.CycleRamp); }
  // With the amount 50 the falling ramp becomes four rising segments per cycle.
  static void Shift(const TSineOscilator& o, float& x, double r) noexcept {
    const double amount = o.ShiftAmount;
    const double g = amount / 100.0;
    double y;
    if (r >= 0.0) {
      y = r > g ? 0.999999 + g - r : g - r;
    } else {
      y = r <= -g ? -(0.999999 + g + r) : -(g + r);
    }
    if (std::fabs(y) < 0.5) y = y >= 0.0 ? y + (amount - 50.0) / 100.0 : y - (amount - 50.0) / 100.0;
    x = static_cast<float>(y);
  }
};

struct TSampleTraits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "SampleOscilator: amplitude ";
  static constexpr bool kRectifiedTremolo = true;
  static bool SilentWithoutTable(const TSineOscilator& o) noexcept {
    return static_cast<const TSampleOscilator&>(o).TableEmpty();
  }
  VORNKV_PER_SAMPLE static void WaveformAfterShaping(TSineOscilator& o, float& x) noexcept {
    static_cast<TSampleOscilator&>(o).ReadTable(x);
  }
  static void Shift(const TSineOscilator& o, float& x, double ramp) noexcept {
    const double g = o.ShiftFraction();
    if (-g < ramp && ramp < g) x = static_cast<float>(x >= 0.0f ? -g : g);
  }
};

struct TSinesTraits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "SinesOscilator: amplitude ";
  static constexpr bool kRectifiedTremolo = true;
  static bool SilentWithoutTable(const TSineOscilator& o) noexcept {
    return static_cast<const TSinesOscilator&>(o).TableEmpty();
  }
  VORNKV_PER_SAMPLE static void WaveformAfterShaping(TSineOscilator& o, float& x) noexcept {
    static_cast<TSinesOscilator&>(o).ReadTable(x);
  }
  static void Shift(const TSineOscilator& o, float& x, double ramp) noexcept {
    const double g = o.ShiftFraction();
    if (-g < ramp && ramp < g) {
      x = static_cast<float>(-ramp);
    } else {
      x = static_cast<float>(ramp >= 0.0 ? g : -g);
    }
  }
};

struct TWhiteNoiseTraits : TWaveformTraitsDefaults {
  static constexpr const char* kGuardMessage = "WhiteNoiseOscilator: amplitude ";
  static constexpr bool kPreviousOutputIsWaveform = true;
  static constexpr bool kShiftReadsRampAfterDecrement = true;
  static constexpr TPortamentoArrival kArrival = TPortamentoArrival::None;
  static constexpr bool kHasPhaseInversion = false;
  static constexpr bool kHasPitchAD = false;
  static constexpr bool kHasNoisy = false;
  static void Waveform(TSineOscilator&, float& x) noexcept { x = static_cast<float>(2.0 * RandomReal() - 1.0); }
  // A random two-level signal.
  static void WaveformAfterShaping(TSineOscilator&, float& x) noexcept { x = x > 0.0f ? 0.85f : -0.85f; }
  static void Shift(const TSineOscilator& o, float& x, double ramp) noexcept {
    x = ramp > o.ShiftFraction() ? 0.85f : -0.85f;
  }
};

}  // namespace vornkv
