// Recovery from non-finite state: a filter, envelope, LFO or phasor that once holds inf or
// NaN would keep it for the rest of the note (every recursive step feeds it back). The
// pipeline's output guard silences such samples; once per block the voice calls these to
// put each poisoned state back to where it starts.
#include <cmath>
#include <initializer_list>

#include "SampleOscilator.h"
#include "SineOscilator.h"
#include "SinesOscilator.h"

namespace vornkv {
namespace {

template <class... T>
bool AllFinite(T... values) noexcept {
  return (std::isfinite(static_cast<double>(values)) && ...);
}

template <class T, std::size_t N>
bool AllFinite(const T (&values)[N]) noexcept {
  for (const T& v : values)
    if (!std::isfinite(static_cast<double>(v))) return false;
  return true;
}

template <class T, std::size_t N>
void Clear(T (&values)[N]) noexcept {
  for (T& v : values) v = T{};
}

}  // namespace

bool TOscilator::RecoverNonFiniteState() noexcept {
  bool reset = false;
  // The amplitude: a poisoned envelope ends the oscillator's sound, as its release would.
  if (!AllFinite(Amplitude)) {
    Amplitude = 0.0f;
    AmplitudeStep = kStepRelease;
    Released = true;
    reset = true;
  }
  if (!AllFinite(CutoffValue, ResonanceValue, HPFValue, PeakCutoff)) {
    CutoffValue = ResonanceValue = PeakCutoff = 0.0f;
    HPFValue = 0.0;
    reset = true;
  }
  if (!AllFinite(LowPass.B0, LowPass.B1, LowPass.B2, LowPass.Bend[0], LowPass.Bend[1], LowPass.Bend[2], LowPass.Delay)) {
    LowPass.Clear();
    reset = true;
  }
  if (!AllFinite(SmoothLowPass.S1, SmoothLowPass.S2, SmoothLowPass.Bend[0], SmoothLowPass.Bend[1])) {
    SmoothLowPass.Clear();
    reset = true;
  }
  if (!AllFinite(HighPass.NegatedInput)) {
    HighPass.Clear();
    reset = true;
  }
  for (TLfoState& lfo : Lfos) {
    if (AllFinite(lfo.Window) && AllFinite(lfo.Phase, lfo.Increment)) continue;
    Clear(lfo.Window);
    lfo.Phase = 0.0;
    if (!AllFinite(lfo.Increment)) lfo.Increment = 0.0;
    lfo.Index = 0;
    reset = true;
  }
  if (!AllFinite(ResonanceRamp, VCARamp, VibratoRamp, CutoffRamp, AM1Amount)) {
    ResonanceRamp = VCARamp = VibratoRamp = CutoffRamp = 0.0;
    AM1Amount = 0.0f;
    reset = true;
  }
  // A pitch that went non-finite cannot be turned back into the note's: silence it.
  if (!AllFinite(CurrentFrequency, PreviousNoteFrequency, PortamentoStep)) {
    CurrentFrequency = 0.0f;
    PreviousNoteFrequency = BaseFrequency;
    PortamentoStep = 0.0f;
    reset = true;
  }
  return reset;
}

bool TSineOscilator::RecoverNonFiniteState() noexcept {
  bool reset = TOscilator::RecoverNonFiniteState();
  if (!AllFinite(Main.Cos, Main.Sin)) {
    CurrentFrequency = 0.0f;  // no rotation to turn with
    reset = true;
  }
  if (!AllFinite(Main.X, Main.Y)) {
    Main.X = 0.0f;
    Main.Y = -1.0;
    reset = true;
  }
  for (TPhasor* modulator : {&AM1, &AM2}) {
    if (AllFinite(modulator->X, modulator->Y, modulator->Cos, modulator->Sin)) continue;
    *modulator = TPhasor{};  // a modulator without rotation stays idle
    reset = true;
  }
  if (!AllFinite(PreviousOutput, CycleRamp, ShiftAmount, ShiftCrossings)) {
    PreviousOutput = 0.0f;
    CycleRamp = 0.0;
    ShiftAmount = 0.0f;
    ShiftCrossings = 0.0f;
    reset = true;
  }
  return reset;
}

namespace {

// The table readers of the sample and sines classes: their window and position.
template <class Reader>
bool RecoverReader(Reader& r) noexcept {
  bool reset = false;
  if (!AllFinite(r.Window) || !AllFinite(r.ReadPhase)) {
    Clear(r.Window);
    r.ReadPhase = 0.0;
    reset = true;
  }
  if (!AllFinite(r.ReadIncrement)) {
    r.ReadIncrement = 0.0;
    r.CurrentFrequency = 0.0f;
    reset = true;
  }
  return reset;
}

}  // namespace

bool TSampleOscilator::RecoverNonFiniteState() noexcept {
  const bool reset = TSineOscilator::RecoverNonFiniteState();
  if (!RecoverReader(*this)) return reset;
  directFrom_ = ReadIndex + 1;  // the window was cleared
  return true;
}

bool TSinesOscilator::RecoverNonFiniteState() noexcept {
  const bool reset = TSineOscilator::RecoverNonFiniteState();
  return RecoverReader(*this) || reset;
}

}  // namespace vornkv
