// The oscillator parameters: the value list of each row, the item showing the oscillator's
// current value, the value a chosen item sends (to one oscillator, or with Shift to every
// oscillator in use), and the loop-start candidates of a sample.
#include "ParameterTable.h"
#include "Rounding.h"
#include "VSTGUI.h"
#include "ValueLists.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr int kKeyTrackRow = 62;      // "-3".."3" send 1..7
constexpr int kPhaseInvertedRow = 22;
constexpr int kSplitRow = 87;
constexpr int kSampleFileRow = 99;
constexpr std::size_t kShortestScannedSample = 1605;  // shorter samples offer only "0"
constexpr int kLoopPointSpacing = 50;                 // samples between two listed crossings
constexpr std::uint32_t kBusyCueInterval = 1000;      // ms between two "filllists" cues

// Rows whose module handler sets only the one oscillator: Shift cannot send them to all.
bool RefusesAllOscilators(int j) {
  return kOscilatorRows[j].Scope == TScope::Direct && j != kPhaseInvertedRow && j != kSplitRow;
}

}  // namespace

int TVSTGUI::OscilatorRow() const {
  const int item = Selected(TListId::List2);
  if (state_.OscIndex < 0 || ShowsNothingSelected(TListId::List2)) return -1;
  return item >= 0 && item < static_cast<int>(OscilatorItems().size()) ? item : -1;
}

void TVSTGUI::BuildOscilatorList(int j) {
  state_.SubMode = kValueList;
  if (j < 0) {
    SetList(TListId::List3, {});
  } else if (kOscilatorRows[j].List.Kind == TValueList::LoopPoints) {
    FillSampleLoopList();
    SetList(TListId::List3, state_.LoopPoints);
  } else {
    SetList(TListId::List3, ValueListItems(kOscilatorRows[j].List, state_.WaveFormNamesCopy));
  }
}

void TVSTGUI::ShowOscilatorValue() {
  const int j = OscilatorRow();
  if (j < 0) return;
  const TOscilatorSettings settings = module_.OscilatorSettings(state_.OscIndex);
  if (j == 0 && settings.Type == kTypeNone) {
    state_.SubMode = kValueList;
    SetList(TListId::List3, FixedListWords(TValueList::Types));
    Select(TListId::List3, 0);
    return;
  }
  if (j == 0 && settings.Type == kTypeSample) {  // a sample oscillator shows its sample
    state_.SubMode = kSamplePick;
    SetList(TListId::List3, ValueListItems({TValueList::SampleNames}, state_.WaveFormNamesCopy));
    const auto sample = RoundedIndex(settings.SampleFileIndex, Items(TListId::List3).size());
    Select(TListId::List3, sample ? static_cast<int>(*sample) : 0);
    return;
  }
  Select(TListId::List3, LiveOscilatorItem(j));
}

int TVSTGUI::LiveOscilatorItem(int j) const {
  const double value = module_.LiveParameterValue(kOscilatorRowCount * state_.OscIndex + j);
  return ValueItem(kOscilatorRows[j].List, value, Items(TListId::List3));
}

void TVSTGUI::ShowTypeList() {
  state_.SubMode = kValueList;
  SetList(TListId::List3, FixedListWords(TValueList::Types));
  if (state_.OscIndex >= 0) Select(TListId::List3, module_.OscilatorSettings(state_.OscIndex).Type);
}

// Every release sends: a moved selection sends the new value, any other key the same again.
void TVSTGUI::SendOscilatorValue(TShiftState shift) {
  const int j = OscilatorRow();
  const int item = Selected(TListId::List3);
  if (j < 0 || item < 0) return;
  state_.ParamValue = item + (j == kKeyTrackRow ? 1 : 0);
  // An empty oscillator takes no value of its own (its handlers pass it by): refused as
  // other refusals are, so the user never believes in a change that did not happen. A row
  // that stores whatever the type is, and Shift's send to the oscillators in use, act.
  if (j > 0 && !shift.ShiftOnly() && kOscilatorRows[j].Scope != TScope::Direct &&
      module_.OscilatorSettings(state_.OscIndex).Type == kTypeNone) {
    if (item != LiveOscilatorItem(j)) {
      Refuse();
      Select(TListId::List3, LiveOscilatorItem(j));
    }
    return;
  }
  bool toAll = false;
  if (shift.ShiftOnly()) {
    const bool noneType = j == 0 && state_.SubMode == kValueList && item == kTypeNone;
    if (RefusesAllOscilators(j) || noneType) {
      Refuse();
      return;
    }
    // Phase inversion and split keep their one oscillator: Shift changes nothing there.
    toAll = j != kPhaseInvertedRow && j != kSplitRow;
    if (toAll) state_.ParamValue = -state_.ParamValue;
  }
  if (j == 0 && state_.SubMode == kValueList) {
    SendToOscilator(0, static_cast<float>(state_.ParamValue));
  } else if (j > 0) {
    const float value = ItemValue(kOscilatorRows[j].List, item, Items(TListId::List3));
    SendToOscilator(j, toAll ? -value : value);
  }
  if (j == 0 && state_.SubMode == kSamplePick) SendToOscilator(kSampleFileRow, static_cast<float>(state_.ParamValue));
}

void TVSTGUI::SendToOscilator(int row, float value) {
  module_.SetParameterAutomated(kOscilatorRowCount * state_.OscIndex + row, value);
}

void TVSTGUI::FillSampleLoopList() {
  state_.LoopPoints = {"0"};
  if (state_.OscIndex < 0) return;
  const TOscilatorSettings settings = module_.OscilatorSettings(state_.OscIndex);
  const auto waveForm = RoundedIndex(settings.SampleFileIndex, module_.WaveForms.size());
  if (!waveForm || module_.WaveForms[*waveForm].size() < kShortestScannedSample) return;
  const TWaveForm& samples = module_.WaveForms[*waveForm];
  TPlatform& platform = module_.Platform();
  // The scan takes milliseconds, so it runs without handing the window's messages on: a
  // message handled in the middle could close the editor or rebuild the list being built.
  float previous = 0.0f;
  std::size_t last = 0;
  std::uint32_t cueTime = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float current = samples[i];
    const std::uint32_t now = platform.TickCount();
    if (now - cueTime >= kBusyCueInterval) {
      platform.PlayCue(TCue::FillLists, TCueMode::Asynchronous);
      cueTime = now;
    }
    const bool upward = previous <= 0.0f && current >= 0.0f && current > previous;
    const bool downward = previous >= 0.0f && current <= 0.0f && current < previous;
    if (i > last + kLoopPointSpacing && (upward || downward)) {
      state_.LoopPoints.push_back(std::to_string(i));
      last = i;
    }
    previous = current;
  }
  if (state_.LoopPoints.size() > 2) state_.LoopPoints.insert(state_.LoopPoints.begin() + 1, "1");
}

}  // namespace vornkv
