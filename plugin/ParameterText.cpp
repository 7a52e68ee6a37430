// What the host shows for a parameter: its value in the words of its value list, and
// whole-number steps for parameters whose values are list positions or codes.
#include "ParameterTable.h"
#include "Rounding.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

// Lists whose values are positions or codes: a value between two of them means nothing.
bool MovesInWholeSteps(TValueList kind) {
  switch (kind) {
    case TValueList::Types:
    case TValueList::Delays:
    case TValueList::VelocityBounds:
    case TValueList::WaveFormNames:
    case TValueList::SampleNames:
    case TValueList::NoYes:
    case TValueList::PhaseInverted:
    case TValueList::ShiftTargets:
    case TValueList::ApplyTargets:
    case TValueList::CenterKeys:
    case TValueList::BuiltInWaves:
    case TValueList::ReverseModes:
    case TValueList::HelpLanguages:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string TVSTSSModule::ParameterDisplay(int index, float value) const {
  if (!IsParameter(index)) return {};
  // A negative value on an oscillator row that reaches every oscillator stands for the
  // amount each one takes; the words name that amount.
  const TScope scope = ParameterScope(index);
  if ((scope == TScope::Scoped || scope == TScope::Own) && value < 0.0f) value = -value;
  // Two global switches are on by a rule of their own rather than by rounding.
  if (index == kMonophonicIndex) return value > 0.0f ? "Yes" : "No";
  if (index == kLevelWarningIndex) return value == 1.0f ? "Yes" : "No";
  return ValueWords(ParameterValueList(index), value, WaveFormNames);
}

bool TVSTSSModule::ParameterIntegerRange(int index, int& min, int& max) const {
  if (!IsParameter(index) || !MovesInWholeSteps(ParameterValueList(index).Kind)) return false;
  const TParameterProperties& properties = ParameterProperties(index);
  min = static_cast<int>(RoundedWhole(properties.Min).value_or(0));
  max = static_cast<int>(RoundedWhole(properties.Max).value_or(0));
  return true;
}

}  // namespace vornkv
