// What the modulation and filter stages decide once per note (at the note's set-up) so
// that the per-sample path only tests a flag for a stage that is off.
#pragma once

#include <cstdint>

namespace vornkv {

struct TModulationState {
  // Some stage below has work in this note; without, the pipeline leaves them all out.
  bool Any = false;
  // One bit per LFO kind (TLfoKind) whose table is attached and valid for the note.
  std::uint8_t Lfos = 0;
  // The LFO delay, in samples of audio from the note's first processed sample; the cutoff,
  // resonance, VCA and vibrato LFOs wait while LfosWaiting is set.
  std::uint32_t LfoDelaySamples = 0;
  bool LfosWaiting = false;
  // With the vibrato spread: the index at which the vibrato table continues at its length
  // minus this value (0: the table wraps at its length).
  std::int32_t VibratoLoopEnd = 0;
  // Samples between pitch updates of the vibrato and the pitch AD (112..508 at 44.1 kHz).
  std::int32_t VibratoInterval = 512;
  std::int32_t PitchADInterval = 512;
  // Samples between the portamento's steps (512 at 44.1 kHz).
  std::uint32_t PortamentoInterval = 512;
  // Growth of the LFO depth ramps per application (0 without an LFO attack).
  double VCARampStep = 0.0;
  double VibratoRampStep = 0.0;
  double CutoffRampStep = 0.0;
  double ResonanceRampStep = 0.0;
  // 0: no phase inversion; 1: every cycle; n: cycles whose counter is a multiple of n.
  std::int32_t PhaseInversionPeriod = 0;
  // Amplitude modulation before the filters (AM1, and AM2 acting on AM1) and after them.
  bool AM1BeforeFilters = false;
  bool AM2BeforeFilters = false;
  bool AM1AfterFilters = false;
  bool AM2AfterFilters = false;
  // Either modulator is shaped by "AM Pulse mod" (step 10).
  bool ShapeModulators = false;
  // Drive × 0.125, or 0 when the drive is off.
  double DriveGain = 0.0;
  // The second low-pass runs ("Smooth Cutoff").
  bool SmoothLowPass = false;
};

}  // namespace vornkv
