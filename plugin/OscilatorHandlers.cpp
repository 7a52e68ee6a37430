// The oscillator rows' handlers: the scoped and direct rules that the parameter table
// describes row by row, and the rows with rules of their own (type, smooth cutoff, sines
// string). Rows 98 and 99 (sample choice) are in SampleIndexHandlers.cpp.
#include <cmath>
#include <cstdint>

#include "ParameterTable.h"
#include "Rounding.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

// The field's new value from the row's conversion. Percent steps are computed in double
// and stored once as float, so 30 keeps 0.3 exactly as a float can hold it.
float Converted(TConversion conversion, float amount) {
  // The field's value comes from the amount the user gave. Scaled turns a percent into a fraction
  // (30 gives 0.3). Resonance does the same but caps anything above 99 at 0.998 (99 gives 0.99,
  // 99.5 gives 0.998). MinusFour shifts down by 4 (7 gives 3), which LiveParameterValue undoes by
  // adding 4.
  switch (conversion) {
    case TConversion::Plain: return amount;
    case TConversion::Scaled: return static_cast<float>(static_cast<double>(amount) * 0.01);
    case TConversion::Resonance:
      return amount > 99.0f ? 0.998f : static_cast<float>(static_cast<double>(amount) * 0.01);
    case TConversion::MinusFour: return amount - 4.0f;
    // Rounded rounds through RoundHalfEven and keeps the whole number as a float.
    case TConversion::Rounded: return static_cast<float>(RoundHalfEven(amount));
  }
  // Reached only for a conversion outside the enumerators above; the amount passes through
  // unchanged.
  return amount;
}

// Runs for each target after its field has been written. magnitude is the user's amount without
// its sign, used for the rounding tests; stored is the converted value just written.
void ApplySideEffect(TSideEffect effect, TOscilatorSettings& settings, float magnitude, float stored) {
  switch (effect) {
    case TSideEffect::None: break;
    // A shift that does not move (ShiftSpeed 0) also gets the stored value as its end; a moving
    // one keeps its end.
    case TSideEffect::ShiftEndFollows:
      if (settings.ShiftSpeed == 0.0f) settings.ShiftEnd = stored;
      break;
    // Only an HPFSustain still at 0 takes the stored value; one already set is kept.
    case TSideEffect::HPFSustainFollows:
      if (settings.HPFSustain == 0.0f) settings.HPFSustain = stored;
      break;
    // Any magnitude that rounds into 1..100 switches Noisy off; 0 leaves it as it was.
    case TSideEffect::ClearsNoisy:
      if (RoundsInto(magnitude, 1, 100)) settings.Noisy = 0.0f;
      break;
    // A magnitude rounding into 1..18 zeroes both VibratoSpeed and PortamentoTime; zero or larger
    // magnitudes change neither.
    case TSideEffect::ClearsVibratoAndPortamento:
      if (RoundsInto(magnitude, 1, 18)) {
        settings.VibratoSpeed = 0.0f;
        settings.PortamentoTime = 0.0f;
      }
      break;
    // A blank LPF envelope is one whose attack, decay, break point and sustain attack are all 0.
    // Only then is the whole shape written, and LPFAttack2, LPFSustain and LPFRelease are
    // overwritten even though the test does not look at them.
    case TSideEffect::StandardLPFEnvelope:
      if (settings.LPFAttack == 0.0f && settings.LPFDecay == 0.0f && settings.LPFBreakPoint == 0.0f &&
          settings.LPFSustainAttack == 0.0f) {
        settings.LPFAttack = 0.0f;
        settings.LPFAttack2 = 0.0f;
        settings.LPFDecay = 0.5f;
        settings.LPFBreakPoint = 1.0f;
        settings.LPFSustainAttack = 0.5f;
        settings.LPFSustain = 1.0f;
        settings.LPFRelease = 1.0f;
      }
      break;
  }
}

// The oscillators a scoped value reaches: k alone for 0 or more, all eight when negative.
struct TTargets {
  // First and Last are inclusive oscillator numbers, walked by the handlers' for loops.
  int First, Last;
};
// Only a value below 0 reaches all oscillators; 0 and -0.0 both compare as not below 0.0 and reach
// k alone.
TTargets ScopeOf(double value, int k) { return value < 0.0 ? TTargets{0, kOscilatorCount - 1} : TTargets{k, k}; }

}  // namespace

// Oscillator k's row is the index less k whole blocks of kOscilatorRowCount rows: index
// kOscilatorRowCount * 2 + 5 is row 5 of oscillator 2.
void TVSTSSModule::ApplyOscilatorRow(int index, float& value) {
  const int k = VSTSSModuleOscilatorNumber(index);
  // An index outside every oscillator block changes nothing.
  if (k < 0) return;
  const TOscilatorRow& row = kOscilatorRows[index - kOscilatorRowCount * k];
  // Rows with no field or no scope change nothing and open no edit.
  if (row.Field == nullptr || row.Scope == TScope::None) return;
  // Every write below, on both the direct and the scoped path, goes through this one edit.
  TSettingsEdit settings(*this);
  // A direct row writes the signed, converted value to oscillator k alone, even when it is empty,
  // and runs no side effect: -2 on a MinusFour row stores -6.
  if (row.Scope == TScope::Direct) {
    settings[k].*row.Field = Converted(row.Conversion, value);
    return;
  }
  // A scoped row converts the magnitude once and lets the sign pick the targets: -30 on a Scaled
  // row stores 0.3 in every non-empty oscillator.
  const float magnitude = std::fabs(value);
  const float stored = Converted(row.Conversion, magnitude);
  const TTargets targets = ScopeOf(value, k);
  for (int t = targets.First; t <= targets.Last; ++t) {
    TOscilatorSettings& target = settings[t];
    // Empty oscillators never take a scoped value, k itself included.
    if (target.Type == kTypeNone) continue;
    target.*row.Field = stored;
    // The side effect follows the write, so a test such as ShiftSpeed being 0 reads the target as
    // it stands after this row's value.
    ApplySideEffect(row.SideEffect, target, magnitude, stored);
  }
}

// Type: 0 or more sets oscillator k even when empty; negative sets every non-empty one.
// Saw 2 on an oscillator without any shift gets its standard shift of 50; any other type
// clears a shift that does not move.
void TVSTSSModule::VSTSSModuleOscsTypeChange(int index, float& value) {
  const int k = VSTSSModuleOscilatorNumber(index);
  // The type comes from the magnitude; the sign only picks the scope.
  const auto whole = RoundedWhole(std::fabs(value));
  if (k < 0 || !whole) return;  // not a number: no type to take
  // A byte holds the type; beyond it the value stays out of range rather than wrapping.
  const auto type = static_cast<std::uint8_t>(*whole > 255 ? 255 : *whole);
  TSettingsEdit settings(*this);
  // Value -3 sets type 3 on every oscillator that has a type; 3 sets it on k alone.
  const TTargets targets = ScopeOf(value, k);
  for (int t = targets.First; t <= targets.Last; ++t) {
    TOscilatorSettings& target = settings[t];
    if (value < 0.0f && target.Type == kTypeNone) continue;
    target.Type = type;
    // The standard shift needs all three shift fields at 0. A shift with a nonzero ShiftSpeed is
    // left untouched by any type change.
    if (type == kTypeSaw2 && target.ShiftStart == 0.0f && target.ShiftEnd == 0.0f && target.ShiftSpeed == 0.0f) {
      target.ShiftStart = 50.0f;
      target.ShiftEnd = 50.0f;
    } else if (target.ShiftSpeed == 0.0f) {
      target.ShiftStart = 0.0f;
      target.ShiftEnd = 0.0f;
    }
  }
}

// Smooth cutoff: the rounded value n (0 beyond ±200) picks the scope by its sign; up to
// 100 it is a fraction of SmoothCutoff, above 100 the excess goes to SmoothCutoffHigh.
void TVSTSSModule::VSTSSModuleOscsSmoothCutoffChange(int index, float& value) {
  const int k = VSTSSModuleOscilatorNumber(index);
  if (k < 0) return;
  // A value that gives no whole number counts as 0, which selects k alone and clears both of its
  // cutoff fields.
  std::int64_t n = RoundedWhole(value).value_or(0);
  // -250 therefore clears both fields of k alone instead of reaching every oscillator.
  if (n > 200 || n < -200) n = 0;
  const std::int64_t m = n < 0 ? -n : n;
  TSettingsEdit settings(*this);
  // The scope follows the rounded n, so anything that ended up as 0 above reaches only k.
  const TTargets targets = ScopeOf(static_cast<double>(n), k);
  for (int t = targets.First; t <= targets.Last; ++t) {
    TOscilatorSettings& target = settings[t];
    if (target.Type == kTypeNone) continue;
    // The two fields never both hold a value: 40 stores SmoothCutoff 0.4 with no high part, and
    // 150 stores SmoothCutoffHigh 50 with SmoothCutoff 0, which LiveParameterValue reads back as
    // 150.
    if (m <= 100) {
      target.SmoothCutoff = static_cast<float>(static_cast<double>(m) * 0.01);
      target.SmoothCutoffHigh = 0.0f;
    } else {
      target.SmoothCutoff = 0.0f;
      target.SmoothCutoffHigh = static_cast<float>(m - 100);
    }
  }
}

// Sines string: 3..9 (rounded) encode no harmonic at all and become 0, which the program
// keeps; only Sines oscillators take the number.
void TVSTSSModule::VSTSSModuleOscsSinesStringChange(int index, float& value) {
  const int k = VSTSSModuleOscilatorNumber(index);
  if (k < 0) return;
  // The caller's value itself becomes 0 here, so it also loses its sign: -5 ends up setting
  // SinesString 0 on oscillator k alone, not on every oscillator.
  if (RoundsInto(value, 3, 9)) value = 0.0f;
  // The magnitude is taken after that rewrite, so it is 0 for any value that rounds into 3..9.
  const float magnitude = std::fabs(value);
  TSettingsEdit settings(*this);
  const TTargets targets = ScopeOf(value, k);
  // Oscillators of any other type keep their SinesString, k included; empty ones fail the same
  // test and are skipped.
  for (int t = targets.First; t <= targets.Last; ++t)
    if (settings[t].Type == kTypeSines) settings[t].SinesString = magnitude;
}

// The nine unused rows of each block.
void TVSTSSModule::VSTSSModuleOscsNotUsed1Change(int, float&) {}

// Every other row follows its table row.
void TVSTSSModule::VSTSSModuleOscsAttackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
// These handlers only pass on the index and value. ApplyOscilatorRow reads the value and never
// writes it, so the caller keeps what it sent, unlike with the sines string handler.
void TVSTSSModule::VSTSSModuleOscsDecayChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsBreakPointChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsSustainAttackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsSustainChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsReleaseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLevelChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsIntervalChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsDetuneChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsDelayChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsShiftStartChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsShiftEndChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsShiftSpeedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAM1Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAM2Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsFixedAM1Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsFixedAM2Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVelocitySenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAttackSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsDecaySenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsSustainAttackSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsPhaseInvertedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFAttackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFDecayChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFSustainChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFReleaseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFAttackSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFDecaySenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFSustainSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsHPFReleaseSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVCADepthChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVCAWaveFormChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVCASpeedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVibratoDepthChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVibratoWaveFormChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVibratoSpeedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLFODelayChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsPortamentoTimeChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsNoisyChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsShiftToChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAM1ToChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFAttackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFDecayChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFBreakPointChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFSustainAttackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFSustainChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFReleaseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFVelocitySenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFAttackSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFDecaySenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFSustainAttackSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFReleaseSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsCutoffChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsResonanceChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsApplyAM1Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsApplyAM2Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsDriveChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFWaveFormChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFSpeedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsRealSoundChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFKeyTrackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsPitchADDepthChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsPitchADWaveFormChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsPitchADSpeedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsPitchADSenseChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAM1LevelChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAM2LevelChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLFOAttackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFCenterKeyChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsVelocityBoundsChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsSampleLoopStartChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLoFiStartChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsQWaveFormChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsQSpeedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsInvertCutoffChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAMTrackOffChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAMModTypeChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsForceCycleChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsForceCycleFixedChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsReverseSampleChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsSampleLoopWaveChange(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsAttack2Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsLPFAttack2Change(int index, float& value) { ApplyOscilatorRow(index, value); }
void TVSTSSModule::VSTSSModuleOscsADSRKeyTrackChange(int index, float& value) { ApplyOscilatorRow(index, value); }
// The table row is found from the index alone, so which of these handlers receives an index makes
// no difference to what it changes.
void TVSTSSModule::VSTSSModuleOscsSplitChange(int index, float& value) { ApplyOscilatorRow(index, value); }

}  // namespace vornkv
