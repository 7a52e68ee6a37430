// The wave tool's keys. The window hands every key to the model first; list movement that a
// list box does by itself is done here too, so that the model alone decides the cursor.
#include "GetWave.h"

#include <algorithm>

#include "WavImage.h"

namespace vornkv {

using namespace wavekeys;

namespace {

constexpr std::uint32_t kKeyRepeatFilterMs = 50;
constexpr int kPageItems = 8;  // items a page key moves a list cursor

// The key is cast straight to a char in MoveListCursor, so a digit key's code is compared with the
// first character of the item text.
bool IsDigit(int key) { return key >= kDigit0 && key <= kDigit9; }
// Keys that FormKeyUp hands to Navigate: arrows, page keys, Home, End and digits.
bool IsNavigation(int key) {
  return key == kPageUp || key == kPageDown || key == kEnd || key == kHome || key == kLeft || key == kUp ||
         key == kRight || key == kDown || IsDigit(key);
}

}  // namespace

// "Play loop" has no list, and any value outside the enum also gives nullptr.
TCheckList* TGetWave::FocusedList() {
  switch (Focus) {
    case TWaveToolControl::OptionsList: return &OptionsList;
    case TWaveToolControl::FirstPoints: return &fpList;
    case TWaveToolControl::LastPoints: return &lpList;
    case TWaveToolControl::SampleList: return &SampleList;
    case TWaveToolControl::PlayLoop: return nullptr;
  }
  return nullptr;
}

// What a list box does with a key by itself: arrows and page keys move the cursor, a digit
// goes to the next item starting with it.
void TGetWave::MoveListCursor(TCheckList& list, int key) {
  // Example: Index 3 with Page Up gives -5, which is clamped to 0; Page Down on a 6-item list
  // gives 11, which is clamped to 5.
  int index = list.Index;
  if (key == kUp || key == kLeft) index -= 1;
  else if (key == kDown || key == kRight) index += 1;
  else if (key == kPageUp) index -= kPageItems;
  else if (key == kPageDown) index += kPageItems;
  else if (IsDigit(key)) {
    const char digit = static_cast<char>(key);
    // The search starts just after the cursor and wraps, so the current item is tried last; with 5
    // items and Index 3 the order is 4, 0, 1, 2, 3. With no match the cursor stays put.
    for (int step = 1; step <= list.Last() + 1; ++step) {
      const int candidate = (list.Index + step) % (list.Last() + 1);
      if (!list.Items[candidate].empty() && list.Items[candidate][0] == digit) {
        index = candidate;
        break;
      }
    }
  }
  list.Index = std::clamp(index, 0, list.Last());
}

bool TGetWave::FormKeyDown(int key, TKeyShift shift) {
  (void)shift;
  TCheckList* list = FocusedList();
  // An empty focused list swallows every key, Escape and Control included.
  if (list && list->Empty()) return true;
  if (key == kControl || key == kEscape) StopPlaying();
  if (list) {
    if (key == kEnter) StopPlaying();
    if (key == kHome || key == kEnd) {
      // Home and End jump to the first or last item and report the key handled.
      list->Index = key == kHome ? 0 : list->Last();
      return true;
    }
    // The sample list's cursor is not moved here; on key-up, Navigate shifts both point lists
    // instead.
    if (list != &SampleList) MoveListCursor(*list, key);
    return false;
  }
  // With "Play loop" focused, Home and End toggle its check.
  if (key == kHome || key == kEnd) {
    PlayLoopChecked = !PlayLoopChecked;
    return true;
  }
  return false;
}

void TGetWave::FormKeyUp(int key, TKeyShift shift) {
  TCheckList* list = FocusedList();
  if (!list || list->Empty()) return;
  // The tick is set before the repeat filter, so even a filtered key-up marks the item.
  list->Checked[list->Index] = true;  // every visited item stays ticked
  const std::uint32_t now = platform_.TickCount();
  // Unsigned subtraction keeps the gap right across a tick-count wrap. Example: last 1000 and now
  // 1030 gives 30 < 50, so the key is ignored. Until a time is known, nothing is filtered.
  if (keyTimeKnown_ && now - lastKeyTime_ < kKeyRepeatFilterMs) return;
  keyTimeKnown_ = true;
  lastKeyTime_ = now;

  const bool pointList = Focus == TWaveToolControl::FirstPoints || Focus == TWaveToolControl::LastPoints;
  // Ctrl+Delete only asks in a point list with a partial selection. Shift picks mode 1, deleting
  // the selection; otherwise mode 0 deletes what lies outside it.
  if (key == kDelete && shift.Ctrl) {
    if (pointList && !SelectionIsWholeWave())
      AskAndDelete(shift.Shift ? "Delete selection?" : "Delete out of selection?", shift.Shift ? 1 : 0);
  } else if (key == kEnter) {
    if (Focus != TWaveToolControl::OptionsList) return;
    // Options by position: 0 opens a file, 1 starts a recording or saves the one in progress, 2
    // saves the selection.
    if (OptionsList.Index == 0) OpenFile();
    else if (OptionsList.Index == 1) recording_ ? SaveRecordedChunk() : RecordChunk();
    else if (OptionsList.Index == 2) SaveSelection(SaveName);
  } else if (key == kSpace) {
    // Space with any modifier plays the test loop; otherwise it plays the selection.
    Play(shift.Any() ? TestLoop : Selection);
  } else if (key == kT) {
    PlayTestLoop();
  } else if (key == kV) {
    // V with Shift runs ZeroToWMS before selecting, and V alone selects and normalises. Any other
    // modifier does nothing and plays nothing.
    if (shift.Shift) {
      ZeroToWMS();
      MakeSelection();
    } else if (!shift.Any()) {
      MakeSelection();
      NormaliseWav(Selection, 99);
    } else {
      return;
    }
    Play(Selection);
  } else if (IsNavigation(key) && Focus != TWaveToolControl::OptionsList) {
    Navigate(key);
  }
}

bool TGetWave::SelectionIsWholeWave() const { return fpList.Index == 0 && lpList.Index == lpList.Last(); }

void TGetWave::AskAndDelete(const std::string& question, int mode) {
  // Any answer but Yes, Cancel included, leaves the data untouched.
  if (view_.AskYesNoCancel(question, kCaption) != TAnswer::Yes) return;
  DeleteWMSData(mode);
  // The cut points are read again after the deletion.
  GetCutPoints();
}

void TGetWave::Navigate(int key) {
  // While the points are crossed (last before first), every key but a digit is refused with the
  // bad cue.
  if (!IsDigit(key) && lpList.Index < fpList.Index) {
    platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
    return;
  }
  if (Focus == TWaveToolControl::SampleList) {
    // Digits count as a step back, but at the start they stay silent.
    const bool back = key == kLeft || key == kUp || IsDigit(key);
    const bool forward = key == kRight || key == kDown;
    if (back) {
      const bool atStart = fpList.Index <= 0 || lpList.Index <= 0;
      if (atStart) {
        if (!IsDigit(key)) platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
        return;
      }
      // Both point lists move together, so the distance between the points is kept.
      --fpList.Index;
      --lpList.Index;
    } else if (forward) {
      if (fpList.Index >= fpList.Last() || lpList.Index >= lpList.Last()) {
        platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
        return;
      }
      ++fpList.Index;
      ++lpList.Index;
    }
  }
  // Keys that move neither way (page keys, Home, End, and every key outside the sample list) still
  // refresh the sample list and the selection, then play.
  FillSampleList();
  MakeSelection();
  Play(Selection);
}

}  // namespace vornkv
