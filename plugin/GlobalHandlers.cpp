// The handlers of the global rows 800..853: each sets one module-wide value (and the
// output stage's filter targets that follow from it). None is scoped; values are stored
// unchanged unless a conversion is named.
#include <cmath>

#include "ParameterTable.h"
#include "Rounding.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr double kSemitone = 1.0594631;
// The modulator's phase step at speed 0, per frame: 0.0741560107726359 / 600.
constexpr double kLFOBaseStep = 0.0741560107726359 / 600.0;
constexpr double kResonanceScale = 0.00999;

}  // namespace

void TVSTSSModule::VSTSSModuleMonophonicParameterChange(int, float& value) { Monophonic = value; }

void TVSTSSModule::VSTSSModuleDriveParameterChange(int, float& value) { ModuleDrive = value; }

// A new cutoff restarts the filter's sweep from closed.
void TVSTSSModule::VSTSSModuleLPFCutoffParameterChange(int, float& value) {
  GlobalLPFCutoff = value;
  GlobalLPFCutoffTarget = 0.0f;
}

void TVSTSSModule::VSTSSModuleLPFResonanceParameterChange(int, float& value) {
  GlobalLPFResonanceTarget = static_cast<float>(static_cast<double>(value) * kResonanceScale);
}

// The modulator reads the chosen waveform. A number with no waveform behind it (beyond the
// table, or "White noise", which has no samples) leaves the modulator an empty table,
// which the output stage treats as "hold the cutoff": it never reads out of range.
void TVSTSSModule::VSTSSModuleLPFWaveFormParameterChange(int, float& value) {
  GlobalLPFWaveForm = value;
  const auto waveForm = RoundedIndex(value, WaveForms.size());
  LFOTable.store(waveForm ? &WaveForms[*waveForm] : nullptr, std::memory_order_release);
}

void TVSTSSModule::VSTSSModuleLPFSpeedParameterChange(int, float& value) {
  GlobalLPFSpeed = value;
  LFOIncrement = static_cast<float>(std::pow(kSemitone, static_cast<double>(value)) * kLFOBaseStep);
}

void TVSTSSModule::VSTSSModuleNotUsed1ParameterChange(int, float&) {}

void TVSTSSModule::VSTSSModuleHelpLngParameterChange(int, float& value) { HelpLanguage = value; }

void TVSTSSModule::VSTSSModuleTransposeParameterChange(int, float& value) { Transpose = value; }

void TVSTSSModule::VSTSSModuleGlobalDetuneParameterChange(int, float& value) { GlobalDetune = value; }

void TVSTSSModule::VSTSSModuleLevelWarningParameterChange(int, float& value) { LevelWarning = value; }

void TVSTSSModule::VSTSSModuleLevelParameterChange(int, float& value) {
  OutputLevel = static_cast<float>(static_cast<double>(value) * 0.01);
}

}  // namespace vornkv
