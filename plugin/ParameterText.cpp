// What the host shows for a parameter: its value in the words of its value list.
#include "ParameterTable.h"
#include "VornKvModule.h"

namespace vornkv {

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

}  // namespace vornkv
