// The modulation parts of a note's set-up (first SetFrequency): modulation set-up, the
// shift start, the LFO increments and the modulator frequencies.
#include "SineOscilator.h"

namespace vornkv {

// Vibrato spread, cutoff and resonance limits, AM pulse shaping, LFO validity, the AM1
// amount start and the LFO depth starts.
void TSineOscilator::SetUpModulation() noexcept {}

// The shift amount starts at "Shift start", moving up; with an end not above the start it
// never moves.
void TSineOscilator::SetUpShift() noexcept {
  ShiftAmount = Settings.ShiftStart;
  ShiftUp = true;
  if (Settings.ShiftEnd <= Settings.ShiftStart) Settings.ShiftSpeed = 0.0f;
  ShiftSpeedCopy = Settings.ShiftSpeed;
}

void TSineOscilator::SetUpLfoIncrements() noexcept {}

// Frequency step 12: AM1 and AM2 rotations (on the first call, then only while the
// modulators track the pitch).
void TSineOscilator::SetModulatorFrequencies() noexcept {}

}  // namespace vornkv
