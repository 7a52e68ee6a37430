// The editors that replace the waveform type list in List3: the sample pick list, the
// harmonic slots ("Last = n" included) and the harmonic formula (X/Y items), entered and
// left with Enter or Delete, changed with Space, and the Sines string they send.
#include <algorithm>
#include <string>

#include "ParameterTable.h"
#include "VSTGUI.h"
#include "ValueLists.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr int kSlotCount = 7;  // harmonics 1..7
constexpr int kLastItem = 7;   // "Last = n" after the slots
constexpr int kSinesStringRow = 97;
constexpr const char* kInvertedPhase = " (-Ph)";

std::string LastText(int last) { return "Last = " + std::to_string(last); }

// One step of a formula digit: past 9 it wraps to `wrapTo` with "good1".
std::uint8_t NextDigit(std::uint8_t digit, std::uint8_t wrapTo, bool& wrapped) {
  wrapped = digit + 1 > 9;
  return wrapped ? wrapTo : static_cast<std::uint8_t>(digit + 1);
}

}  // namespace

// Enter or Delete without modifiers on the waveform parameter. True when the release goes
// on to send the selected value as any other key would.
bool TVSTGUI::SubModeEnterOrDelete() {
  const auto& items = Items(TListId::List3);
  switch (state_.SubMode) {
    case kValueList:
      if (items.empty() || items.front() != FixedListWords(TValueList::Types).front()) return true;
      if (Selected(TListId::List3) == kTypeSample) {
        EnterSamplePick();
        return true;  // the first sample is sent at once
      }
      if (Selected(TListId::List3) == kTypeSines) {
        EnterHarmonicSlots();
        return false;
      }
      return true;
    case kHarmonicSlots: {
      const bool anySlotOn = std::any_of(state_.SinesDigits.begin() + 1, state_.SinesDigits.end(),
                                         [](std::uint8_t digit) { return digit != 0; });
      if (!anySlotOn && items.size() == kLastItem + 1 && items[kLastItem].find('=', 1) != std::string::npos) {
        EnterHarmonicFormula();
        return false;
      }
      ShowTypeList();
      return false;
    }
    default:  // the sample pick list or the formula: back to the type list, nothing sent
      ShowTypeList();
      return false;
  }
}

void TVSTGUI::EnterSamplePick() {
  state_.SubMode = kSamplePick;
  SetList(TListId::List3, ValueListItems({TValueList::SampleNames}, state_.WaveFormNamesCopy));
  module_.PlayCue(TCue::Good2);
  Select(TListId::List3, 0);
}

void TVSTGUI::EnterHarmonicSlots() {
  state_.SinesLast = kSlotCount;
  std::fill(state_.SinesDigits.begin(), state_.SinesDigits.end(), 0);
  CBOscsSinesStringChange();
  state_.SubMode = kHarmonicSlots;
  std::vector<std::string> items(kSlotCount, "0");
  items.push_back(LastText(state_.SinesLast));
  SetList(TListId::List3, items);
  module_.PlayCue(TCue::Good2);
  Select(TListId::List3, 0);
}

void TVSTGUI::EnterHarmonicFormula() {
  state_.SinesDigits = {0, 1, 8, 0, 0, 8, 0, 1};
  state_.FormulaX = 1;
  state_.FormulaXStep = 0;
  state_.FormulaY = 0;
  state_.FormulaYStep = 0;
  state_.FormulaFirst = 1;
  SetList(TListId::List3, {"X = 1", "X + 0", "Y = 0", "Y + 0", "X +", "Y +", "First = 1"});
  state_.SubMode = kHarmonicFormula;
  Select(TListId::List3, 0);
  CBOscsSinesStringChange();
  module_.PlayCue(TCue::Good2);
}

void TVSTGUI::SpaceInSlots() {
  const int item = Selected(TListId::List3);
  std::vector<std::string> items = Items(TListId::List3);
  if (item < 0 || item >= static_cast<int>(items.size())) return;
  if (item == kLastItem) {
    if (state_.SinesLast == 0) {
      state_.SinesLast = kSlotCount;
      module_.PlayCue(TCue::Good1);
    } else {
      --state_.SinesLast;
    }
    items[item] = LastText(state_.SinesLast);
  } else if (state_.SinesLast != 0 && item >= state_.SinesLast) {
    Refuse();  // beyond the last harmonic
  } else {
    const std::string number = std::to_string(item + 1);
    std::uint8_t& digit = state_.SinesDigits[item + 1];
    if (items[item] == "0") {
      items[item] = number;
      digit = 1;
    } else if (items[item] == number && item > 0) {  // harmonic 1 never takes inverted phase
      items[item] = number + kInvertedPhase;
      digit = 2;
    } else {
      items[item] = std::string(1, '0');
      digit = 0;
    }
  }
  SetList(TListId::List3, items);
  Select(TListId::List3, item);
  CBOscsSinesStringChange();
}

void TVSTGUI::SpaceInFormula() {
  const int item = Selected(TListId::List3);
  std::vector<std::string> items = Items(TListId::List3);
  if (item < 0 || item >= static_cast<int>(items.size()) || items.size() != 7) return;
  const auto multiplies = [&](int operatorItem) { return items[operatorItem].find('*', 1) != std::string::npos; };
  bool wrapped = false;
  switch (item) {
    case 0: state_.FormulaX = NextDigit(state_.FormulaX, 1, wrapped); break;
    case 1:
      state_.FormulaXStep = NextDigit(state_.FormulaXStep, 0, wrapped);
      if (state_.FormulaXStep == 0 && multiplies(4)) state_.FormulaXStep = 1;
      break;
    case 2: state_.FormulaY = NextDigit(state_.FormulaY, 0, wrapped); break;
    case 3:
      state_.FormulaYStep = NextDigit(state_.FormulaYStep, 0, wrapped);
      if (state_.FormulaYStep == 0 && multiplies(5)) state_.FormulaYStep = 1;
      break;
    case 4:
    case 5: {  // the operator of X (Y), shown in its step item too
      std::string& step = items[item == 4 ? 1 : 3];
      const char sign = items[item].back() == '+' ? '*' : '+';
      items[item].back() = sign;
      step[2] = sign;
      if (sign == '*' && step.back() == '0') {
        step.back() = '1';
        (item == 4 ? state_.FormulaXStep : state_.FormulaYStep) = 1;
      }
      break;
    }
    default: state_.FormulaFirst = NextDigit(state_.FormulaFirst, 1, wrapped); break;
  }
  if (wrapped) module_.PlayCue(TCue::Good1);
  const std::uint8_t digits[] = {state_.FormulaX, state_.FormulaXStep, state_.FormulaY, state_.FormulaYStep,
                                 0, 0, state_.FormulaFirst};
  if (item != 4 && item != 5) items[item].back() = static_cast<char>('0' + digits[item]);
  state_.SinesDigits = {0,
                        state_.FormulaX,
                        static_cast<std::uint8_t>(items[1][2] == '+' ? 8 : 9),
                        state_.FormulaXStep,
                        state_.FormulaY,
                        static_cast<std::uint8_t>(items[3][2] == '+' ? 8 : 9),
                        state_.FormulaYStep,
                        state_.FormulaFirst};
  SetList(TListId::List3, items);
  Select(TListId::List3, item);
  CBOscsSinesStringChange();
}

// The harmonic string as a number: the slots' digits up to the last harmonic without
// leading zeros, then "Last" + 2; the formula's seven digits as they stand.
void TVSTGUI::CBOscsSinesStringChange() {
  const bool formula = state_.SubMode == kHarmonicFormula;
  const int count = formula || state_.SinesLast == 0 ? kSlotCount : state_.SinesLast;
  std::string text;
  for (int i = 1; i <= count; ++i) text += static_cast<char>('0' + state_.SinesDigits[i]);
  text.erase(0, text.find_first_not_of('0') == std::string::npos ? text.size() : text.find_first_not_of('0'));
  if (!formula) text += std::to_string(state_.SinesLast + 2);
  const float value = text.empty() ? 0.0f : std::stof(text);
  SendToOscilator(kSinesStringRow, value);
}

}  // namespace vornkv
