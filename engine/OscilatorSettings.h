// One oscillator block's settings: the type and 91 values named after their parameters.
// The module holds eight; parameter handlers write them; voices copy them by value when a
// note starts. Field order and widths are part of the engine's contract: keep them.
#pragma once

#include <cstdint>

namespace vornkv {

// Oscillator types, the values of TOscilatorSettings::Type.
enum TOscilatorType : std::uint8_t {
  kTypeNone = 0,
  kTypeSine = 1,
  kTypeTriangle = 2,
  kTypeSquare = 3,
  kTypeSaw1 = 4,
  kTypeSaw2 = 5,
  kTypeSample = 6,
  kTypeWhiteNoise = 7,
  kTypeAbsoluteSine = 8,
  kTypeSines = 9,
};

// Defaults are those an oscillator has at open (oscillator 0 then becomes Saw 1).
struct TOscilatorSettings {
  std::uint8_t Type = kTypeNone;
  float SinesString = 0.0f;
  float Attack = 0.15f;
  float Attack2 = 0.0f;
  float Decay = 0.5f;
  float BreakPoint = 1.0f;
  float SustainAttack = 0.5f;
  float Sustain = 1.0f;
  float Release = 0.29f;
  float Level = 0.9f;
  float Interval = 0.0f;
  float Detune = 0.0f;
  float Delay = 0.0f;
  float ShiftStart = 0.0f;
  float ShiftEnd = 0.0f;
  float ShiftSpeed = 0.0f;
  float AM1 = 0.0f;
  float AM2 = 0.0f;
  float FixedAM1 = 0.0f;
  float FixedAM2 = 0.0f;
  float VelocitySense = 6.0f;
  float AttackSense = 0.0f;
  float DecaySense = 0.0f;
  float SustainAttackSense = 0.0f;
  float PhaseInverted = 0.0f;
  float HPF = 0.0f;
  float HPFAttack = 0.0f;
  float HPFDecay = 0.0f;
  float HPFSustain = 0.0f;
  float HPFRelease = 0.0f;
  float HPFAttackSense = 0.0f;
  float HPFDecaySense = 0.0f;
  float HPFSustainSense = 0.0f;
  float HPFReleaseSense = 0.0f;
  float LoFiSampleIndex = 0.0f;
  float SampleFileIndex = 0.0f;
  float VCADepth = 0.0f;
  float VCAWaveForm = 0.0f;
  float VCASpeed = 0.0f;
  float VibratoDepth = 0.0f;
  float VibratoWaveForm = 0.0f;
  float VibratoSpeed = 0.0f;
  float LFODelay = 0.0f;
  float PortamentoTime = 0.0f;
  float Noisy = 0.0f;
  float ShiftTo = 0.0f;
  float AM1To = 0.0f;
  float LPFAttack = 0.15f;
  float LPFAttack2 = 0.0f;
  float LPFDecay = 0.5f;
  float LPFBreakPoint = 1.0f;
  float LPFSustainAttack = 0.5f;
  float LPFSustain = 1.0f;
  float LPFRelease = 1.0f;
  float LPFVelocitySense = 0.0f;
  float LPFAttackSense = 0.0f;
  float LPFDecaySense = 0.0f;
  float LPFSustainAttackSense = 0.0f;
  float LPFReleaseSense = 0.0f;
  float Cutoff = 0.0f;
  float Resonance = 0.0f;
  float ApplyAM1 = 0.0f;
  float ApplyAM2 = 0.0f;
  float Drive = 0.0f;
  float LPFWaveForm = 0.0f;
  float LPFSpeed = 0.0f;
  float RealSound = 0.0f;
  float LPFKeyTrack = 0.0f;
  float ADSRKeyTrack = 0.0f;
  float Split = 0.0f;
  float PitchADDepth = 0.0f;
  float PitchADWaveForm = 0.0f;
  float PitchADSpeed = 0.0f;
  float PitchADSense = 0.0f;
  float AM1Level = 0.0f;
  float AM2Level = 0.0f;
  float LFOAttack = 0.0f;
  float LPFCenterKey = 0.0f;
  float VelocityBounds = 0.0f;
  float SampleLoopStart = 0.0f;
  float LoFiStart = 0.0f;
  float QWaveForm = 0.0f;
  float QSpeed = 0.0f;
  float InvertCutoff = 0.0f;
  float SmoothCutoff = 0.0f;
  float SmoothCutoffHigh = 0.0f;
  float AMTrackOff = 0.0f;
  float AMModType = 0.0f;
  float ForceCycle = 0.0f;
  float ForceCycleFixed = 0.0f;
  float ReverseSample = 0.0f;
  float SampleLoopWave = 0.0f;
};

}  // namespace vornkv
