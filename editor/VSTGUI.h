// TVSTGUI, the editor's model: three lists (sections, parameters, values) driven from the
// keyboard. It fills the lists from the module, shows each parameter's current value and
// sends the value chosen in the third list to the module as an automated parameter, so
// the host records it. It talks to a window only through TEditorView.
// Threads: the host's window thread only. Everything it changes in the sound goes through
// the module's parameter path, the same thread-safe path as host automation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Announcements.h"
#include "EditorView.h"

namespace vornkv {

class TVSTSSModule;

inline constexpr const char* kNothingSelected = "(Nothing selected)";

// What List3 shows for the waveform parameter.
enum TSubMode : std::uint8_t {
  kValueList = 0,       // the waveform type list
  kSamplePick = 1,      // the sample pick list
  kHarmonicSlots = 2,   // seven harmonic slots and "Last = n"
  kHarmonicFormula = 3, // the X/Y formula items
};

// The form's own state, with its values at creation.
struct TEditorState {
  std::int16_t OscIndex = 0;  // 0..7 for "Osc 1".."Osc 8", −1 for the other sections
  std::uint8_t SubMode = kValueList;
  std::int32_t ParamValue = 0;
  float PendingCopySource = -1.0f;
  float MergeFirst = -1.0f;
  float MergeSecond = 0.0f;
  std::uint8_t OffOnCode = 1;
  std::uint8_t SaveMode = 0;
  std::uint8_t HelpLang = 0;  // 0 Español, 1 English: the module's, taken at creation
  bool EnterDownSeen = false;  // an Enter release acts only after the form saw its press
  std::uint32_t SeenOutsideChanges = 0;  // the module's count of outside changes last shown
  std::string Typed;          // characters typed quickly in a list, lower case
  std::uint32_t TypedTick = 0;
  std::uint8_t ExportKeyCount = 0;
  std::uint32_t LastKeyDownTick = 0;
  std::uint8_t KeyBase = 12;
  std::uint8_t KeyNote = 0;
  std::int8_t SinesLast = 7;
  std::array<std::uint8_t, 8> SinesDigits{};  // entries 1..7 are used
  std::uint8_t FormulaX = 1, FormulaXStep = 0, FormulaY = 0, FormulaYStep = 0, FormulaFirst = 1;
  std::vector<std::string> ProgramNamesCopy;
  std::vector<std::string> WaveFormNamesCopy;
  std::vector<std::string> LoopPoints;
  std::string UserFolder;
};

class TVSTGUI {
 public:
  // FormCreate: the lists show "Osc 1", "Waveform" and oscillator 1's type as the module
  // holds it, in the module's help language; the focus is on List1.
  TVSTGUI(TVSTSSModule& module, TEditorView& view);

  // Called on the window's timer: after a change that did not come from the editor's keys
  // (a program applied by the host or MIDI, a restored project, a host's value) the value
  // list shows the sound again, so the next release resends the live value.
  void FollowModule();

  // A character typed in the parameter or value list: characters typed within a second of
  // each other select by what they spell, digits the number ("5", "5": 55), letters the
  // first item beginning with them ("lpf c": "LPF Cutoff"). True when an item was selected;
  // the key's release then sends it as any other release does.
  bool TypeAhead(TListId list, char character);

  // The form sees every key before the focused list. Key-down may set `key` to 0 so the
  // list ignores it; key-up runs after the list has moved its selection.
  void FormKeyDown(TListId focus, int& key, TShiftState shift);
  void FormKeyUp(TListId focus, int key, TShiftState shift);
  // The focus leaves List1 for another list.
  void List1Exit();

  // The commands, each one parameter of the module.
  void SBOscilatorsOffOn();
  void SBCopyOscilator();
  void SBMergePGMs();
  void SBSaveProgram();

  // Selects the item of the current value of the selected parameter (building List3 for a
  // "General" parameter).
  void SetList3Index();
  // LoopPoints := "0", "1" and the zero crossings of the oscillator's sample.
  void FillSampleLoopList();

  const TEditorState& State() const { return state_; }
  const std::vector<std::string>& Items(TListId list) const { return items_[static_cast<int>(list)]; }

  // The lists' fixed items.
  static const std::vector<std::string>& Sections();
  static const std::vector<std::string>& GeneralItems();
  static const std::vector<std::string>& OscilatorItems();

 private:
  std::uint8_t ModuleLanguage() const;  // the module's help language, 0 or 1
  // The "bad" cue, and its words.
  void Refuse();
  void Say(TSaid what, int a = 0, int b = 0, const std::string& name = {});
  void SayOffOn(std::uint8_t code);

  // ---- lists ----
  void SetList(TListId list, const std::vector<std::string>& items);
  void Select(TListId list, int index);
  int Selected(TListId list) const { return view_.Selected(list); }
  bool ShowsNothingSelected(TListId list) const;
  std::string SelectedText(TListId list) const;

  // ---- the three refreshes ----
  void SectionRefresh();
  void ParameterRefresh();
  // False when the release stops before the closing steps.
  bool List3KeyUp(int key, TShiftState shift);

  // ---- key commands (KeyCommands.cpp) ----
  bool List1KeyUp(int key, TShiftState shift);
  bool List1Command(int section, TShiftState shift);  // Enter's command on a section
  bool List2KeyUp(int key);
  bool DeleteKeyUp(TListId focus, TShiftState shift);
  void ClosingSteps(TListId focus, int key);
  bool CopyStep();
  void SaveStep(std::uint8_t mode);
  void SendOffOn(std::uint8_t code);
  // Shows a help pair in the language chosen; an empty text shows nothing.
  void ShowHelp(int pair);
  bool OpensOrClosesSubMode() const;  // List3 is in a sub-mode or on "Sample"/"Sines"

  // ---- notes of the computer keyboard ----
  void StartKeyboardNote(int key);
  void StopKeyboardNote();
  void ClearVoices();
  void ReleaseAllKeyboardNotes();  // before a transposition

  // ---- "General" ----
  int GeneralParameter() const;  // parameter index of List2's item, −1 for none
  void ShowGeneralValue();
  bool SendGeneralValue(int key, TShiftState shift);
  bool MergeStep();

  // ---- oscillator parameters (value lists, showing, sending) ----
  int OscilatorRow() const;  // j of List2's item, −1 for none
  void BuildOscilatorList(int j);
  void ShowOscilatorValue();
  int LiveOscilatorItem(int j) const;  // the item of the value oscillator OscIndex has in row j
  void SendOscilatorValue(TShiftState shift);
  void SendToOscilator(int row, float value);
  void ShowTypeList();  // the waveform type list with the oscillator's type selected

  // ---- the waveform parameter's editors ----
  bool SubModeEnterOrDelete();  // true when the release goes on to be sent
  void EnterSamplePick();
  void EnterHarmonicSlots();
  void EnterHarmonicFormula();
  void SpaceInSlots();
  void SpaceInFormula();
  void CBOscsSinesStringChange();

  TVSTSSModule& module_;
  TEditorView& view_;
  TEditorState state_;
  std::array<std::vector<std::string>, 3> items_;
};

}  // namespace vornkv
