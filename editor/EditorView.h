// What the editor's model needs of a window: three lists it fills and reads, the focus,
// and the language of the lists' names. A Win32 window implements it (editor/win32); the
// tests use a double that moves selections as list boxes do.
#pragma once

#include <string>
#include <vector>

namespace vornkv {

enum class TListId : int { List1 = 0, List2 = 1, List3 = 2 };

// Modifier keys held with a key.
struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool None() const { return !Shift && !Ctrl && !Alt; }
  bool ShiftOnly() const { return Shift && !Ctrl && !Alt; }
  bool CtrlOnly() const { return Ctrl && !Shift && !Alt; }
  bool AltOnly() const { return Alt && !Shift && !Ctrl; }
  bool CtrlShiftOnly() const { return Ctrl && Shift && !Alt; }
};

class TEditorView {
 public:
  virtual ~TEditorView() = default;
  // Replaces a list's items; afterwards no item is selected.
  virtual void SetItems(TListId list, const std::vector<std::string>& items) = 0;
  // Selects an item, or none with −1.
  virtual void SetSelected(TListId list, int index) = 0;
  // The selected item, −1 for none: the user moves it in the window between key events.
  virtual int Selected(TListId list) const = 0;
  virtual void SetFocus(TListId list) = 0;
  // The lists' accessible names follow the help language: 0 Spanish, 1 English.
  virtual void SetLanguage(int helpLanguage) = 0;
  // Says a command's result through the platform's accessibility layer (the cue is played
  // as well); UTF-8.
  virtual void Announce(const std::string& text) { (void)text; }
  // The editor changed a list's items or selection by itself (not the user's own key): the
  // focused list tells a screen reader its selection as a key would.
  virtual void ListsChangedByEditor() {}
  // Shows the wave file tool modally over the editor, working in the user folder's "kvWav",
  // and returns when it closes; false where this front end has no wave tool.
  virtual bool OpenWaveTool(const std::string& userFolder) {
    (void)userFolder;
    return false;
  }
};

// Key codes the model tells apart: the platform's virtual-key codes.
namespace keys {
inline constexpr int kTab = 0x09;
inline constexpr int kEnter = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPageUp = 0x21;
inline constexpr int kPageDown = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kDelete = 0x2E;
inline constexpr int kF1 = 0x70;
inline constexpr int kF2 = 0x71;
inline constexpr int kF4 = 0x73;
inline constexpr int kF9 = 0x78;
inline constexpr int kF11 = 0x7A;
}  // namespace keys

}  // namespace vornkv
