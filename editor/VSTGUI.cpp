// The editor's form: its state at creation, the section and parameter refreshes, the
// "General" values and the commands. Oscillator values are in OscilatorValues.cpp, the
// waveform parameter's editors in HarmonicEditor.cpp.
#include "VSTGUI.h"

#include "HelpText.h"
#include "ParameterTable.h"
#include "Rounding.h"
#include "ValueLists.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

// Transpose is the parameter right after the help language. SendGeneralValue releases every
// keyboard note before sending it.
constexpr int kTransposeIndex = kHelpLngIndex + 1;

constexpr int kFirstOscilatorSection = 1;  // "Osc 1"
// Only rows 0..87 get a List2 item. Any oscillator row above that has no entry in OscilatorItems.
constexpr int kEditorRows = 88;            // oscillator rows 0..87 have an editor item

// Parameter indexes of the "General" items, in item order.
const std::vector<int>& GeneralParameters() {
  // Built once, on the first call. Global rows with a null EditorName are skipped, so List2 item i
  // is the i-th named row, not row i. For example, if row 2 has no name, item 2 is parameter
  // kGlobalParameterBase + 3.
  static const std::vector<int> indexes = [] {
    std::vector<int> list;
    for (int i = 0; i < kGlobalRowCount; ++i)
      if (kGlobalRows[i].EditorName != nullptr) list.push_back(kGlobalParameterBase + i);
    return list;
  }();
  return indexes;
}

}  // namespace

const std::vector<std::string>& TVSTGUI::Sections() {
  static const std::vector<std::string> items = {"General", "Osc 1", "Osc 2", "Osc 3", "Osc 4", "Osc 5",
                                                 "Osc 6",   "Osc 7", "Osc 8", "Wav file...", "Save program"};
  return items;
}

const std::vector<std::string>& TVSTGUI::GeneralItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> list;
    // Same order as GeneralParameters, so one List2 index selects both the shown name and the
    // parameter it sends.
    for (int index : GeneralParameters()) list.push_back(kGlobalRows[index - kGlobalParameterBase].EditorName);
    return list;
  }();
  return items;
}

const std::vector<std::string>& TVSTGUI::OscilatorItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> list;
    for (int j = 0; j < kEditorRows; ++j) list.push_back(kOscilatorRows[j].EditorName);
    return list;
  }();
  return items;
}

TVSTGUI::TVSTGUI(TVSTSSModule& module, TEditorView& view) : module_(module), view_(view) {
  // The folder and the two name lists are read from the editor state from here on: the export
  // commands, the value lists and the merge list use these.
  state_.UserFolder = module.UserFolder;
  state_.ProgramNamesCopy = module.ProgramNames;
  state_.WaveFormNamesCopy = module.WaveFormNames;
  SetList(TListId::List1, Sections());
  Select(TListId::List1, kFirstOscilatorSection);
  SetList(TListId::List2, OscilatorItems());
  Select(TListId::List2, 0);
  view_.SetFocus(TListId::List1);
  // Recording the counter now makes FollowModule react only to outside changes made after the
  // editor opened.
  state_.SeenOutsideChanges = module.OutsideChanges();
  BuildOscilatorList(0);
  SetList3Index();  // the type oscillator 1 has: the next release resends what sounds
  state_.HelpLang = ModuleLanguage();
  view_.SetLanguage(state_.HelpLang);
}

// English only when the stored value is exactly 1.0. Any other value gives language 0.
std::uint8_t TVSTGUI::ModuleLanguage() const { return module_.HelpLanguage.Load() == 1.0f ? 1 : 0; }

void TVSTGUI::FollowModule() {
  const std::uint32_t changes = module_.OutsideChanges();
  // FollowModule only tests for inequality, so any move of the counter, even a wrap past zero,
  // triggers one refresh.
  if (changes == state_.SeenOutsideChanges) return;
  state_.SeenOutsideChanges = changes;
  if (ModuleLanguage() != state_.HelpLang) {
    state_.HelpLang = ModuleLanguage();
    view_.SetLanguage(state_.HelpLang);
  }
  // A waveform editor at work keeps its items; a pending merge keeps its marks.
  if (state_.SubMode == kHarmonicSlots || state_.SubMode == kHarmonicFormula) return;
  // A List2 that shows "(Nothing selected)" has no value to follow.
  if (ShowsNothingSelected(TListId::List2)) return;
  if (state_.OscIndex >= 0) {
    BuildOscilatorList(OscilatorRow());
  } else if (GeneralParameter() == kMergePGMsIndex) {
    return;
  }
  SetList3Index();
}

// ---- lists ----

void TVSTGUI::SetList(TListId list, const std::vector<std::string>& items) {
  // The editor keeps its own copy of each list's items. Items(), ShowsNothingSelected and
  // SelectedText read that copy, not the view.
  items_[static_cast<int>(list)] = items;
  view_.SetItems(list, items);
}

void TVSTGUI::Select(TListId list, int index) {
  const int count = static_cast<int>(Items(list).size());
  // An index outside the list, including -1 or any index on an empty list, clears the view's
  // selection instead.
  view_.SetSelected(list, index >= 0 && index < count ? index : -1);
}

bool TVSTGUI::ShowsNothingSelected(TListId list) const {
  // An empty list counts as not showing "(Nothing selected)".
  return !Items(list).empty() && Items(list).front() == kNothingSelected;
}

std::string TVSTGUI::SelectedText(TListId list) const {
  const int index = Selected(list);
  const auto& items = Items(list);
  return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
}

void TVSTGUI::List1Exit() {
  if (state_.OscIndex < 0 || state_.OscIndex >= kOscilatorCount) return;
  // Only a switched-off oscillator (nonzero OscOff) is refused. Its List2 is replaced by the
  // single "(Nothing selected)" row, so its parameters cannot be reached.
  if (module_.OscOff[state_.OscIndex] == 0) return;
  Refuse();
  SetList(TListId::List2, {kNothingSelected});
  Select(TListId::List2, 0);
}

// ---- refreshes ----

void TVSTGUI::SectionRefresh() {
  const int section = Selected(TListId::List1);
  // Section 0 and sections above the oscillators set OscIndex to -1. Section 3 ("Osc 3") sets
  // OscIndex to 2. A missing selection (-1) also takes the "Wav file..." branch below.
  if (section - 1 < 0 || section - 1 >= kOscilatorCount) state_.OscIndex = -1;
  if (section == 0) {
    SetList(TListId::List2, GeneralItems());
  } else if (section < 0 || section > kOscilatorCount) {  // "Wav file...", "Save program"
    SetList(TListId::List2, {kNothingSelected});
    SetList(TListId::List3, {kNothingSelected});
    Select(TListId::List3, 0);
  } else {
    state_.OscIndex = static_cast<std::int16_t>(section - 1);
    SetList(TListId::List2, OscilatorItems());
    // The first parameter is the waveform: List3 shows its list, not the one of the
    // parameter chosen before, whose items would send the wrong kind of value.
    BuildOscilatorList(0);
  }
  // Every branch leaves List2 on its first item before List3 follows it.
  Select(TListId::List2, 0);
  SetList3Index();
}

void TVSTGUI::ParameterRefresh() {
  if (ShowsNothingSelected(TListId::List2)) {
    // List3 is rebuilt only when it does not already hold the "(Nothing selected)" row. It is
    // reselected and refused either way.
    if (!ShowsNothingSelected(TListId::List3)) SetList(TListId::List3, {kNothingSelected});
    Select(TListId::List3, 0);
    Refuse();
    return;
  }
  if (state_.OscIndex < 0) {
    // For "General", List3 is emptied first, then filled by SetList3Index through
    // ShowGeneralValue.
    SetList(TListId::List3, {});
  } else {
    BuildOscilatorList(OscilatorRow());
  }
  SetList3Index();
  // When the live value matches no item, the first item is chosen so List3 never stays unselected.
  if (Selected(TListId::List3) < 0) Select(TListId::List3, 0);
}

void TVSTGUI::SetList3Index() {
  if (state_.OscIndex >= 0) {
    ShowOscilatorValue();
    return;
  }
  // The last two sections get the "(Nothing selected)" row. With 11 sections the limit is 11 - 3 =
  // 8, so only sections 9 and 10 pass this test.
  if (Selected(TListId::List1) > static_cast<int>(Items(TListId::List1).size()) - 3) {
    SetList(TListId::List3, {kNothingSelected});
    Select(TListId::List3, 0);
    return;
  }
  ShowGeneralValue();
}

bool TVSTGUI::List3KeyUp(int key, TShiftState shift) {
  if (ShowsNothingSelected(TListId::List3)) {
    Refuse();
    return false;
  }
  if (state_.OscIndex < 0) return SendGeneralValue(key, shift);
  const bool enterOrDelete = (key == keys::kEnter || key == keys::kDelete) && shift.None();
  if (enterOrDelete && OscilatorRow() == 0 && OpensOrClosesSubMode()) {
    // When the sub-mode step returns false, the release ends here with closing steps still run.
    // When it returns true, the value is sent below.
    if (!SubModeEnterOrDelete()) return true;
  }
  if (key == keys::kSpace && shift.None() && state_.SubMode == kHarmonicSlots) {
    SpaceInSlots();
    return true;
  }
  if (key == keys::kSpace && shift.None() && state_.SubMode == kHarmonicFormula) {
    SpaceInFormula();
    return true;
  }
  if (key == keys::kF1 && state_.SubMode == kHarmonicSlots) {
    // F1 in a waveform editor shows the help of the selected item. It returns false, so closing
    // steps are skipped.
    ShowHelp(HarmonicSlotsHelpPair(Selected(TListId::List3)));
    return false;
  }
  if (key == keys::kF1 && state_.SubMode == kHarmonicFormula) {
    ShowHelp(HarmonicFormulaHelpPair(Selected(TListId::List3)));
    return false;
  }
  // Every other release sends, including arrow releases that only moved the selection.
  SendOscilatorValue(shift);
  return true;
}

// ---- "General" ----

int TVSTGUI::GeneralParameter() const {
  const int item = Selected(TListId::List2);
  const auto& indexes = GeneralParameters();
  // -1 when List2 holds the "(Nothing selected)" row, has no selection, or points past the named
  // global rows.
  if (ShowsNothingSelected(TListId::List2) || item < 0 || item >= static_cast<int>(indexes.size())) return -1;
  return indexes[item];
}

void TVSTGUI::ShowGeneralValue() {
  const int index = GeneralParameter();
  if (index < 0) {
    SetList(TListId::List3, {});
    return;
  }
  if (index == kMergePGMsIndex) {
    // With no program names, "Init" is the only item. Showing this row always clears both merge
    // marks.
    SetList(TListId::List3, state_.ProgramNamesCopy.empty() ? std::vector<std::string>{"Init"} : state_.ProgramNamesCopy);
    state_.MergeFirst = -1.0f;
    state_.MergeSecond = -1.0f;
    return;
  }
  const TValueListSpec list = ParameterValueList(index);
  SetList(TListId::List3, ValueListItems(list, state_.WaveFormNamesCopy));
  Select(TListId::List3, ValueItem(list, module_.LiveParameterValue(index), Items(TListId::List3)));
}

// Every release sends the selected value, whatever the key; "Merge PGMs" acts on Enter only.
// False when the release stops here.
bool TVSTGUI::SendGeneralValue(int key, TShiftState shift) {
  const int index = GeneralParameter();
  const int item = Selected(TListId::List3);
  if (index < 0) return true;
  // Only an unmodified Enter reaches MergeStep. Every other key goes on to the closing steps.
  if (index == kMergePGMsIndex) return key == keys::kEnter && shift.None() ? MergeStep() : true;
  if (item < 0) return true;
  const float value = ItemValue(ParameterValueList(index), item, Items(TListId::List3));
  if (index == kTransposeIndex) ReleaseAllKeyboardNotes();  // notes end on the key they began
  module_.SetParameterAutomated(index, value);
  if (index == kHelpLngIndex) {
    const bool changed = state_.HelpLang != item;
    // The selected item index is the language itself: 0 Español, 1 English. The view is updated
    // even when the language is unchanged, but the announcement plays only on a change.
    state_.HelpLang = static_cast<std::uint8_t>(item);
    view_.SetLanguage(state_.HelpLang);
    if (changed) Say(TSaid::Language);
  }
  return true;
}

// The first Enter marks a program, an Enter on another one merges the two (and stops the
// release: false).
bool TVSTGUI::MergeStep() {
  const int item = Selected(TListId::List3);
  if (item < 0) return true;
  // -1 means no program is marked yet.
  if (state_.MergeFirst == -1.0f) {
    state_.MergeFirst = static_cast<float>(item);
    module_.PlayCue(TCue::Good2);
    Say(TSaid::MergeMarked);
    return true;
  }
  // Enter on the marked program again keeps the mark and sends nothing.
  if (static_cast<float>(item) == state_.MergeFirst) return true;
  state_.MergeSecond = static_cast<float>(item);
  const std::uint32_t before = module_.OutsideChanges();
  SBMergePGMs();
  // The merge is announced only if the module's outside-change counter moved during the call.
  if (module_.OutsideChanges() != before) Say(TSaid::Merged);  // the merged program was applied
  state_.MergeFirst = -1.0f;
  state_.MergeSecond = -1.0f;
  return false;
}

// ---- commands ----

void TVSTGUI::SBOscilatorsOffOn() { module_.SetParameterAutomated(kOscsOffOnIndex, static_cast<float>(state_.OffOnCode)); }

void TVSTGUI::SBCopyOscilator() {
  // Source and destination travel in module fields set before the trigger. The parameter itself is
  // sent with 0.
  module_.CopySource = state_.PendingCopySource;
  module_.CopyDestination = static_cast<float>(state_.OscIndex);
  module_.SetParameterAutomated(kCopyOscIndex, 0.0f);
}

void TVSTGUI::SBMergePGMs() {
  // Same pattern as the copy: both marks are stored in the module before kMergePGMsIndex is
  // triggered with 0.
  module_.MergeProgramA = state_.MergeFirst;
  module_.MergeProgramB = state_.MergeSecond;
  module_.SetParameterAutomated(kMergePGMsIndex, 0.0f);
}

void TVSTGUI::SBSaveProgram() {
  // Every oscillator is switched back on before the save. SaveMode (1 or 2, from SaveStep) is sent
  // as the parameter value.
  for (int k = 0; k < kOscilatorCount; ++k) module_.OscOff[k] = 0;
  module_.SetParameterAutomated(kSaveProgramIndex, static_cast<float>(state_.SaveMode));
}

}  // namespace vornkv
