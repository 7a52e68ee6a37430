// What the host shows for a parameter: its value in the words of its value list, and
// whole-number steps for parameters whose values are list positions or codes.
#include <cctype>
#include <string_view>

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

std::optional<float> TVSTSSModule::ParameterValueOfText(int index, const std::string& text) const {
  if (!IsParameter(index)) return std::nullopt;
  if (const auto number = TVSTModule::ParameterValueOfText(index, text)) return number;
  const auto sameWords = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
  };
  const TValueListSpec list = ParameterValueList(index);
  const std::vector<std::string> items = ValueListItems(list, WaveFormNames);
  constexpr std::string_view kEnterMark = " (Enter)";  // the editor's hint on two types
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string_view item = items[i];
    if (sameWords(item, text) ||
        (item.ends_with(kEnterMark) && sameWords(item.substr(0, item.size() - kEnterMark.size()), text)))
      return ItemValue(list, static_cast<int>(i), items);
  }
  return std::nullopt;
}

}  // namespace vornkv
