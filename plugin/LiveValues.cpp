// Each parameter's value as the sound holds it now, in the parameter's own units: read back
// from the oscillators' settings and the module-wide values rather than from a program
// slot. The editor shows these, and the host reads them until a program is applied.
#include "ParameterTable.h"
#include "Rounding.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr int kSmoothCutoffRow = 77;  // one parameter for two fields

double OscilatorRowValue(const TOscilatorSettings& settings, int j) {
  if (j == 0) return settings.Type;
  if (j == kSmoothCutoffRow) {  // the module keeps 101..200 as 1..100 in the upper field
    const auto high = RoundedWhole(settings.SmoothCutoffHigh);
    if (high && *high >= 1 && *high <= 100) return static_cast<double>(*high + 100);
    return static_cast<double>(settings.SmoothCutoff) * 100.0;
  }
  const TOscilatorRow& row = kOscilatorRows[j];
  if (row.Field == nullptr) return 0.0;
  const double field = settings.*row.Field;
  switch (row.Conversion) {
    case TConversion::Scaled:
    case TConversion::Resonance: return field * 100.0;
    case TConversion::MinusFour: return field + 4.0;
    default: return field;
  }
}

}  // namespace

double TVSTSSModule::LiveParameterValue(int index) const {
  const int k = VSTSSModuleOscilatorNumber(index);
  if (k >= 0) return OscilatorRowValue(OscilatorSettings(k), index - kOscilatorRowCount * k);
  const auto read = [](const TRelaxed<float>& field) { return static_cast<double>(field.Load()); };
  switch (index) {
    case kMonophonicIndex: return read(Monophonic);
    case kMonophonicIndex + 1: return read(ModuleDrive);
    case kMonophonicIndex + 2: return read(GlobalLPFCutoff);
    case kMonophonicIndex + 3: return read(GlobalLPFResonanceTarget) * 100.0;
    case kLPFWaveFormIndex: return read(GlobalLPFWaveForm);
    case kLPFWaveFormIndex + 1: return read(GlobalLPFSpeed);
    case kHelpLngIndex: return read(HelpLanguage);
    case kHelpLngIndex + 1: return read(Transpose);
    case kHelpLngIndex + 2: return read(GlobalDetune);
    case kLevelWarningIndex: return read(LevelWarning);
    case kOutputLevelIndex: return read(OutputLevel) * 100.0;
    default: return 0.0;  // unused rows and the commands
  }
}

void TVSTSSModule::TakeStartUpValues() {
  for (int index = 0; index < ParameterCount(); ++index)
    SetStartUpValue(index, static_cast<float>(LiveParameterValue(index)));
}

}  // namespace vornkv
