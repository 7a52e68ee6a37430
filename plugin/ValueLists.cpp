// The value lists: their items, the value each item sends, and a value's words.
#include "ValueLists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Rounding.h"

namespace vornkv {
namespace {

// The empty list that FixedListWords gives for kinds without fixed words; being a namespace-scope
// object, the returned reference stays valid.
const std::vector<std::string> kNoWords;
// Item i of the Types list is the word at index i, and a Types value is that index; ValueWords
// drops the " (Enter)" suffix before the host sees it.
const std::vector<std::string> kTypeWords = {"(None)", "Sine",     "Triangle",    "Square",        "Saw 1",
                                             "Saw 2",  "Sample (Enter)", "White noise", "Absolute sine", "Sines (Enter)"};
// Twenty-one items, so Word accepts indices 0..20 only and other values fall back to NumberText.
const std::vector<std::string> kVelocityBoundWords = {
    "0",       "1 - 21",   "1 - 42",   "1 - 63",   "1 - 84",   "1 - 105",  "22 - 42",
    "22 - 63", "22 - 84",  "22 - 105", "22 - 127", "43 - 63",  "43 - 84",  "43 - 105",
    "43 - 127", "64 - 84", "64 - 105", "64 - 127", "85 - 105", "85 - 127", "106 - 127"};
const std::vector<std::string> kNoYesWords = {"No", "Yes"};
const std::vector<std::string> kPhaseInvertedWords = {"No", "Yes", "1", "2", "3", "4", "5", "6", "7"};
const std::vector<std::string> kShiftTargetWords = {"All ADSR", "Attack", "Decay", "Sustain Attack", "Sustain", "Release"};
const std::vector<std::string> kApplyTargetWords = {"All", "Cutoff & resonance"};
const std::vector<std::string> kReverseModeWords = {"(None)", "Sample", "Loops"};
const std::vector<std::string> kHelpLanguageWords = {"Espa\xC3\xB1ol", "English"};

// Besides the square items, this count bounds DelayWords: item 50 reads 2500/1000 = "2.5", and
// items 101..199 read "1".."99", so 2 · 100 is the first value past the list.
constexpr int kDelaySquares = 100;  // items 0..99 are i²/1000 seconds
// The item index of "Random"; any item 100 + n reads n.
constexpr int kDelayRandom = 100;   // then "Random", then "1".."99"
// Each side covers 0..160 tenths, 0 to 16; the positive side begins at item 161, which ValueItem
// relies on.
constexpr int kAMStepsPerSide = 161;

// The editor's form of a fractional item: up to 15 significant digits, shortest form.
std::string ItemNumber(double value) {
  // An exact zero is answered here, so the -0.0 that 0 · -0.1 yields for AMSteps item 0 reads "0"
  // and not "-0".
  if (value == 0.0) return "0";
  char text[32];
  // Fifteen digits hide binary noise: 3 · 0.1 is 0.30000000000000004 in double, yet prints as
  // "0.3", which is what ValueItem and ItemValue then read back.
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string Whole(std::int64_t value) { return std::to_string(value); }

// Item i of a fixed word list, or nothing outside it.
std::optional<std::string> Word(const std::vector<std::string>& words, double value) {
  // Word relies on RoundedIndex to judge the value against the list's size; with no index it gives
  // nothing and the caller falls back to the number.
  const auto index = RoundedIndex(value, words.size());
  if (!index) return std::nullopt;
  return words[*index];
}

// The host names a list item without the editor's key hint.
std::string WithoutKeyHint(std::string word) {
  const std::string hint = " (Enter)";
  // The suffix goes only when the word is longer than the hint: "Sample (Enter)" becomes "Sample",
  // while a word that is just " (Enter)" stays.
  if (word.size() > hint.size() && word.compare(word.size() - hint.size(), hint.size(), hint) == 0)
    word.resize(word.size() - hint.size());
  return word;
}

// A Delays value is the item index, not seconds, so these words follow ValueListItems' item order.
std::string DelayWords(float value) {
  const auto whole = RoundedWhole(value);
  // Only an exact whole value names an item: 10.5 reads "10.5", while 10 reads 100/1000 = "0.1".
  if (!whole || static_cast<double>(*whole) != static_cast<double>(value)) return NumberText(value);
  if (*whole >= 0 && *whole < kDelaySquares) return ItemNumber(static_cast<double>(*whole * *whole) / 1000.0);
  if (*whole == kDelayRandom) return "Random";
  if (*whole > kDelayRandom && *whole < 2 * kDelaySquares) return Whole(*whole - kDelayRandom);
  // Negative wholes and wholes from 200 up stand for no item.
  return NumberText(value);
}

}  // namespace

// NaN reads "?". Whole values take std::to_string because %.4g would write 12345 as "1.234e+04";
// fractions keep four significant digits, so 1/3 reads "0.3333".
std::string NumberText(double value) {
  if (std::isnan(value)) return "?";
  const auto whole = RoundedWhole(value);
  if (whole && static_cast<double>(*whole) == value) return Whole(*whole);
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  std::string result = text;
  // Catches a "-0" from a value the whole-number path did not take.
  if (result == "-0") result = "0";
  return result;
}

// Only these eight kinds have fixed words; lists computed in ValueListItems, and None, get the
// empty list.
const std::vector<std::string>& FixedListWords(TValueList kind) {
  switch (kind) {
    case TValueList::Types: return kTypeWords;
    case TValueList::VelocityBounds: return kVelocityBoundWords;
    case TValueList::NoYes: return kNoYesWords;
    case TValueList::PhaseInverted: return kPhaseInvertedWords;
    case TValueList::ShiftTargets: return kShiftTargetWords;
    case TValueList::ApplyTargets: return kApplyTargetWords;
    case TValueList::ReverseModes: return kReverseModeWords;
    case TValueList::HelpLanguages: return kHelpLanguageWords;
    default: return kNoWords;
  }
}

// With no separator the entry comes back whole, dots included. After the last '/' or '\\' the text
// from the last dot is dropped: "waves\\piano.wav" gives "piano", "a/b.c.wav" gives "b.c".
std::string WaveFormListName(const std::string& entry) {
  const auto slash = entry.find_last_of("/\\");
  if (slash == std::string::npos) return entry;
  std::string name = entry.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

std::vector<std::string> ValueListItems(const TValueListSpec& list, const std::vector<std::string>& waveFormNames) {
  std::vector<std::string> items;
  switch (list.Kind) {
    case TValueList::Numbers:
      // First..Last inclusive; First greater than Last gives no items.
      for (int n = list.First; n <= list.Last; ++n) items.push_back(Whole(n));
      break;
    case TValueList::Delays:
      // 100 + 1 + 99 = 200 items, the range DelayWords names.
      for (int i = 0; i < kDelaySquares; ++i) items.push_back(ItemNumber(static_cast<double>(i * i) / 1000.0));
      items.push_back("Random");
      for (int i = 1; i < kDelaySquares; ++i) items.push_back(Whole(i));
      break;
    case TValueList::AMSteps:
      // 322 items: item 0 "0", item 160 "-16", item 161 "0" again, item 321 "16".
      for (int i = 0; i < kAMStepsPerSide; ++i) items.push_back(ItemNumber(i * -0.1));
      for (int i = 0; i < kAMStepsPerSide; ++i) items.push_back(ItemNumber(i * 0.1));
      break;
    case TValueList::Splits:
      items.push_back("0");
      // 1 + 49 + 49 = 99 items: item 1 "-40", item 49 "-88", item 50 "40", item 98 "88".
      for (int n = -40; n >= -88; --n) items.push_back(Whole(n));
      for (int n = 40; n <= 88; ++n) items.push_back(Whole(n));
      break;
    case TValueList::CenterKeys:
      items.push_back("0");
      // 102 items; item k ≥ 1 reads k + 12, matching ItemValue's item + 12.
      for (int n = 13; n <= 113; ++n) items.push_back(Whole(n));
      break;
    case TValueList::WaveFormNames:
    case TValueList::SampleNames:
      for (const auto& entry : waveFormNames) items.push_back(WaveFormListName(entry));
      // SampleNames is the same list with its last entry dropped; an empty table stays empty.
      if (list.Kind == TValueList::SampleNames && !items.empty()) items.pop_back();  // "White noise"
      break;
    case TValueList::BuiltInWaves:
      items.push_back("(None)");
      // Names are kept as they stand, without WaveFormListName, and item i + 1 is name i.
      for (std::size_t i = 0; i < waveFormNames.size() && i < kBuiltInWaveChoices; ++i) items.push_back(waveFormNames[i]);
      break;
    case TValueList::None:
    case TValueList::LoopPoints:
      break;
    default:
      // A copy of the fixed words; a kind without them gives no items.
      items = FixedListWords(list.Kind);
      break;
  }
  return items;
}

float ItemValue(const TValueListSpec& list, int item, const std::vector<std::string>& items) {
  switch (list.Kind) {
    // For example, First 0 and Offset 5 make item 3 send 8. Numbers and CenterKeys do no range
    // check on item.
    case TValueList::Numbers: return static_cast<float>(list.First + item + list.Offset);
    case TValueList::CenterKeys: return static_cast<float>(item + 12);
    case TValueList::AMSteps:
    case TValueList::Splits:
    case TValueList::LoopPoints:
      // For the text-read kinds, an item outside the list sends 0.
      if (item < 0 || item >= static_cast<int>(items.size())) return 0.0f;
      // The item's own text is the value, so "-0.1" sends -0.1.
      return std::strtof(items[item].c_str(), nullptr);
    default: return static_cast<float>(item);
  }
}

// Inverse of ItemValue: Numbers value 8 with Offset 5 and First 0 gives item 3; CenterKeys 12
// gives item 0.
int ValueItem(const TValueListSpec& list, double value, const std::vector<std::string>& items) {
  std::optional<std::int64_t> item;
  switch (list.Kind) {
    case TValueList::Numbers:
      if (const auto number = RoundedWhole(value - list.Offset)) item = *number - list.First;
      break;
    case TValueList::CenterKeys:
      item = RoundedWhole(value - 12.0);
      break;
    case TValueList::AMSteps:  // the negative side first, then the positive side from its own "0"
      // For example, -1.5 gives item 15 and 1.5 gives 15 + 161 = 176, whose text is "1.5". Zero,
      // and -0.0 alike, picks item 161, the positive side's "0", never item 0. NaN matches no
      // branch and yields -1.
      if (value < 0.0) item = RoundedWhole(-value * 10.0);
      else if (value > 0.0) item = RoundedWhole(value * 10.0 + kAMStepsPerSide);
      else if (value == 0.0) item = kAMStepsPerSide;
      break;
    case TValueList::Splits:  // the item that reads as the value itself
      for (std::size_t i = 0; i < items.size(); ++i)
        if (std::strtod(items[i].c_str(), nullptr) == value) return static_cast<int>(i);
      return -1;
    case TValueList::LoopPoints:  // the item naming the rounded position
      if (const auto position = RoundedWhole(value)) {
        // The items must hold positions as Whole prints them; the first match wins.
        const auto found = std::find(items.begin(), items.end(), Whole(*position));
        if (found != items.end()) return static_cast<int>(found - items.begin());
      }
      return -1;
    case TValueList::None:
      return -1;
    default:
      item = RoundedWhole(value);
      break;
  }
  // One range check for every computed index, made against the items passed in, which must be this
  // list's items.
  if (!item || *item < 0 || static_cast<std::uint64_t>(*item) >= items.size()) return -1;
  return static_cast<int>(*item);
}

std::string ValueWords(const TValueListSpec& list, float value, const std::vector<std::string>& waveFormNames) {
  std::optional<std::string> words;
  switch (list.Kind) {
    case TValueList::Numbers:
      // The inverse of ItemValue's Offset: value 8 with Offset 5 reads "3".
      return NumberText(static_cast<double>(value) - list.Offset);
    case TValueList::Types:
      words = Word(kTypeWords, value);
      if (words) words = WithoutKeyHint(*words);
      break;
    case TValueList::Delays:
      return DelayWords(value);
    case TValueList::CenterKeys:
      // 12 is item 0's "0"; any other value reads as its own number, e.g. 13 as "13".
      return value == 12.0f ? std::string("0") : NumberText(value);
    case TValueList::WaveFormNames:
    case TValueList::SampleNames:
      if (const auto index = RoundedIndex(value, waveFormNames.size())) words = WaveFormListName(waveFormNames[*index]);
      break;
    case TValueList::BuiltInWaves:
      // RoundsInto(value, 0, 0) stands for item 0, "(None)"; other values shift down one, so value
      // 1 names waveform 0, within the first min(size, 214) names.
      if (RoundsInto(value, 0, 0)) {
        words = "(None)";
      } else if (const auto index = RoundedIndex(static_cast<double>(value) - 1.0,
                                                std::min<std::size_t>(waveFormNames.size(), kBuiltInWaveChoices))) {
        words = waveFormNames[*index];
      }
      break;
    case TValueList::None:
    case TValueList::AMSteps:
    case TValueList::Splits:
    case TValueList::LoopPoints:
      return NumberText(value);
    default:
      words = Word(FixedListWords(list.Kind), value);
      break;
  }
  // A value that names no item reads as its number.
  return words ? *words : NumberText(value);
}

}  // namespace vornkv
