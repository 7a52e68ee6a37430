// The form's two key handlers. Key-down does what must happen at once (silencing, the
// keyboard notes, ending a pending copy or a waveform editor); key-up runs after the list
// has moved its selection and does everything else: the list's refresh, the Enter
// commands of the section list, help boxes, and the closing steps.
#include <algorithm>
#include <cctype>

#include "HelpText.h"
#include "ParameterTable.h"
#include "SourceExportCommands.h"
#include "VSTGUI.h"
#include "ValueLists.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr std::uint32_t kKeyDownFilter = 20;  // ms: a key-down this close to the last does nothing
constexpr std::uint32_t kTypeAheadPause = 1000;  // ms: a longer pause starts a new search
constexpr std::uint8_t kLowestKeyBase = 12;
constexpr std::uint8_t kHighestKeyBase = 23;
constexpr int kExportKeyReleases = 3;
constexpr int kGeneralSection = 0;
constexpr int kWavFileSection = 9;
constexpr int kSaveProgramSection = 10;
constexpr const char* kForgetFolderCaption = "Vorn Kvs";
constexpr const char* kForgetFolderQuestion = "Delete Pgm and Wav path?";

bool IsOscilatorSection(int section) { return section >= 1 && section <= kOscilatorCount; }

}  // namespace

void TVSTGUI::FormKeyDown(TListId focus, int& key, TShiftState shift) {
  if (key == keys::kEscape || (key == keys::kF4 && shift.AltOnly())) {
    ClearVoices();  // the key goes on to the platform
    return;
  }
  if (key == keys::kEnter) state_.EnterDownSeen = true;
  if (key < keys::kEscape) return;  // Tab, Enter, the modifier keys and the like
  const std::uint32_t now = module_.Platform().TickCount();
  if (now - state_.LastKeyDownTick <= kKeyDownFilter) return;
  state_.LastKeyDownTick = now;
  if (state_.KeyNote == 0) state_.KeyNote = kLowestKeyBase;
  if (focus != TListId::List1) state_.PendingCopySource = -1.0f;
  // Leaving List3 ends a waveform editor: the type list comes back with the type selected.
  if (focus != TListId::List3 && state_.SubMode != kValueList) ShowTypeList();
  if (key == keys::kLeft || key == keys::kRight) {
    ClearVoices();
    if (shift.None()) {
      if (key == keys::kLeft && state_.KeyBase > kLowestKeyBase) {
        --state_.KeyBase;
      } else if (key == keys::kRight && state_.KeyBase < kHighestKeyBase) {
        ++state_.KeyBase;
      } else {
        module_.Platform().SystemBeep(0);
      }
    }
    key = 0;  // the arrows choose the keyboard's notes and never move a list
    return;
  }
  if (key >= keys::kF2 && key <= keys::kF9) StartKeyboardNote(key);
}

void TVSTGUI::FormKeyUp(TListId focus, int key, TShiftState shift) {
  if (key < keys::kEscape && key != keys::kEnter) return;  // Tab and the modifiers do nothing
  if (key == keys::kEnter) {
    // The release of an Enter pressed elsewhere (the one that closed a message box, or
    // opened the editor) is not a command here.
    if (!state_.EnterDownSeen) return;
    state_.EnterDownSeen = false;
  }
  if (key == keys::kF11 && (shift.ShiftOnly() || shift.CtrlOnly() || shift.CtrlShiftOnly())) {
    if (++state_.ExportKeyCount >= kExportKeyReleases) {
      // The maintenance export: Ctrl+Shift the source tables, Ctrl the folders' date stamp.
      if (shift.CtrlShiftOnly()) {
        PgmToInternalPgm(module_.Platform(), state_.UserFolder, state_.ProgramNamesCopy);
        WavToInternalWav(module_.Platform(), state_.UserFolder, state_.WaveFormNamesCopy);
      } else if (shift.CtrlOnly()) {
        FilesAndDirsDateTime(module_.Platform(), state_.UserFolder);
      }
      state_.ExportKeyCount = 0;
      return;
    }
  }
  if (key == keys::kDelete && !DeleteKeyUp(focus, shift)) return;
  bool goOn = true;
  switch (focus) {
    case TListId::List1: goOn = List1KeyUp(key, shift); break;
    case TListId::List2: goOn = List2KeyUp(key); break;
    case TListId::List3: goOn = List3KeyUp(key, shift); break;
  }
  if (goOn) ClosingSteps(focus, key);
}

bool TVSTGUI::TypeAhead(TListId list, char character) {
  if (list == TListId::List1 || static_cast<unsigned char>(character) < 0x20) return false;
  const std::uint32_t now = module_.Platform().TickCount();
  if (now - state_.TypedTick > kTypeAheadPause) state_.Typed.clear();
  state_.TypedTick = now;
  state_.Typed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
  const auto& items = Items(list);
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const bool number = std::all_of(state_.Typed.begin(), state_.Typed.end(),
                                  [](char c) { return c >= '0' && c <= '9'; });
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const std::string item = lower(items[i]);
    if (number ? item == state_.Typed : item.rfind(state_.Typed, 0) == 0) {
      view_.SetSelected(list, i);
      return true;
    }
  }
  return false;
}

// Ctrl+Shift+Delete forgets the remembered folder; Delete alone silences. False: stop.
bool TVSTGUI::DeleteKeyUp(TListId focus, TShiftState shift) {
  if (shift.CtrlShiftOnly()) {
    const int item = Selected(TListId::List3);
    if (focus == TListId::List1 || (focus == TListId::List3 && (item == 6 || item == 9))) {
      Refuse();
      return false;
    }
    TFileSystem& files = module_.Files();
    if (!module_.TempFile.empty() && files.FileExists(module_.TempFile) &&
        module_.Platform().AskYesNoInformation(kForgetFolderCaption, kForgetFolderQuestion)) {
      // The next instance asks for the folder of programs and samples again.
      if (files.DeleteFile(module_.TempFile)) module_.PlayCue(TCue::Good1);
    }
  } else if (shift.None()) {
    ClearVoices();
    state_.KeyNote = kLowestKeyBase;
  }
  return true;
}

bool TVSTGUI::List1KeyUp(int key, TShiftState shift) {
  const int section = Selected(TListId::List1);
  if (key == keys::kF1) {
    if (section == kGeneralSection) {
      Refuse();
    } else {
      ShowHelp(kHelpOscilatorCommands);
    }
    return true;
  }
  SectionRefresh();
  if (key != keys::kEnter) return true;
  const bool goOn = List1Command(section, shift);
  // The lists show the state after the command: an oscillator switched off shows "(None)"
  // at once, a copy the copied type.
  if (IsOscilatorSection(Selected(TListId::List1))) {
    SectionRefresh();
    view_.ListsChangedByEditor();
  }
  return goOn;
}

bool TVSTGUI::List1Command(int section, TShiftState shift) {
  const int k = state_.OscIndex;
  if (shift.None()) {
    if (section == kSaveProgramSection) {
      SaveStep(1);
      return false;
    }
    if (section == kWavFileSection) {
      if (!view_.OpenWaveTool(state_.UserFolder)) Refuse();
      return false;
    }
    if (IsOscilatorSection(section)) return CopyStep();
  } else if (shift.ShiftOnly()) {
    if (section == kSaveProgramSection) {
      SaveStep(2);
      return false;
    }
    if (section == kWavFileSection) {
      Refuse();
      return false;
    }
    if (IsOscilatorSection(section)) SendOffOn(static_cast<std::uint8_t>(k + 9));
  } else if (shift.CtrlOnly()) {
    if (IsOscilatorSection(section)) SendOffOn(static_cast<std::uint8_t>(k + 1));
    if (section == kWavFileSection || section == kSaveProgramSection) SendOffOn(0);  // ignored by the module
  }
  return true;
}

bool TVSTGUI::List2KeyUp(int key) {
  if (key != keys::kF1) {
    ParameterRefresh();
    return true;
  }
  if (Selected(TListId::List1) == kGeneralSection) {
    ShowHelp(kHelpGeneral);
  } else {
    // "Wav file..." and "Save program" hold "(Nothing selected)": the pair of offset 0.
    const int j = ShowsNothingSelected(TListId::List2) ? 0 : Selected(TListId::List2);
    ShowHelp(OscilatorHelpPair(j));
  }
  return true;
}

// Enter on an oscillator section: marks the copy source, cancels it, or copies it here.
bool TVSTGUI::CopyStep() {
  const float k = static_cast<float>(state_.OscIndex);
  if (state_.PendingCopySource == -1.0f) {
    state_.PendingCopySource = k;
    module_.PlayCue(TCue::Good2);
    Say(TSaid::CopyMarked, state_.OscIndex + 1);
    return true;
  }
  if (state_.PendingCopySource == k) {
    state_.PendingCopySource = -1.0f;
    module_.PlayCue(TCue::Bad);
    Say(TSaid::CopyCancelled);
    return false;
  }
  SBCopyOscilator();
  module_.PlayCue(TCue::Good1);
  Say(TSaid::Copied, static_cast<int>(state_.PendingCopySource) + 1, state_.OscIndex + 1);
  state_.PendingCopySource = -1.0f;
  return false;
}

void TVSTGUI::SaveStep(std::uint8_t mode) {
  state_.SaveMode = mode;
  module_.LastEditorSave.clear();
  SBSaveProgram();
  if (!module_.LastEditorSave.empty()) Say(TSaid::Saved, 0, 0, module_.LastEditorSave);
  // Back on "Osc 1", with its parameters, so the three lists agree again.
  Select(TListId::List1, 1);
  SectionRefresh();
  view_.ListsChangedByEditor();
}

void TVSTGUI::SendOffOn(std::uint8_t code) {
  state_.OffOnCode = code;
  SBOscilatorsOffOn();
  SayOffOn(code);
}

// Codes 9..16 switch one oscillator off or on, 1..8 leave one sounding alone or all on
// again; 0 does nothing.
void TVSTGUI::SayOffOn(std::uint8_t code) {
  if (code == 0) {
    Say(TSaid::NotAvailable);
    return;
  }
  const int k = (code - 1) % kOscilatorCount;
  if (code > kOscilatorCount) {
    Say(module_.OscOff[k] != 0 ? TSaid::OscOff : TSaid::OscOn, k + 1);
    return;
  }
  bool othersOff = false;
  for (int other = 0; other < kOscilatorCount; ++other) othersOff = othersOff || (other != k && module_.OscOff[other] != 0);
  Say(othersOff ? TSaid::OscAlone : TSaid::AllOscsOn, k + 1);
}

void TVSTGUI::Refuse() {
  module_.PlayCue(TCue::Bad);
  Say(TSaid::NotAvailable);
}

void TVSTGUI::Say(TSaid what, int a, int b, const std::string& name) {
  view_.Announce(AnnouncementText(what, state_.HelpLang, a, b, name));
}

void TVSTGUI::ClosingSteps(TListId focus, int key) {
  if (focus == TListId::List1 && IsOscilatorSection(Selected(TListId::List1)) && key != keys::kEnter &&
      SelectedText(TListId::List3) != FixedListWords(TValueList::Types).front())
    module_.PlayCue(TCue::FindFiles);  // the oscillator is in use
  StopKeyboardNote();
}

void TVSTGUI::ShowHelp(int pair) {
  const std::string text = HelpTextUtf8(pair, state_.HelpLang);
  if (text.empty()) return;
  module_.Platform().ShowInformation(kHelpCaption, text);
}

bool TVSTGUI::OpensOrClosesSubMode() const {
  if (state_.SubMode != kValueList) return true;
  const auto& items = Items(TListId::List3);
  if (items.empty() || items.front() != FixedListWords(TValueList::Types).front()) return false;
  const int item = Selected(TListId::List3);
  return item == kTypeSample || item == kTypeSines;
}

// ---- notes of the computer keyboard: requests the audio call carries out ----

void TVSTGUI::StartKeyboardNote(int key) {
  state_.KeyNote = static_cast<std::uint8_t>((key - keys::kF2) * 12 + state_.KeyBase);
  module_.PostEditorNote(TEditorNoteRequest::Start, state_.KeyNote);
}

void TVSTGUI::StopKeyboardNote() {
  if (state_.KeyNote != 0) module_.PostEditorNote(TEditorNoteRequest::Stop, state_.KeyNote);
}

void TVSTGUI::ClearVoices() { module_.PostEditorNote(TEditorNoteRequest::Clear); }

void TVSTGUI::ReleaseAllKeyboardNotes() {
  for (int note = 1; note <= 127; ++note) module_.PostEditorNote(TEditorNoteRequest::ReleaseNewest, note);
}

}  // namespace vornkv
