// The input dialog's template, written word by word, and its dialog procedure.
#include "InputDialog.h"

#include <windows.h>

#include <vector>

#include "WideText.h"

namespace vornkv {
namespace {

// Predefined window classes of dialog items, by atom.
constexpr WORD kButtonClass = 0x0080;
// Each class atom is written after an 0xFFFF marker in an item's class field.
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

// Layout in dialog units.
constexpr short kWidth = 260;
// Height in dialog units; the buttons are placed from the bottom edge.
constexpr short kHeight = 64;
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;

// A DLGTEMPLATE with its items: WORD-aligned fields, each item starting on a DWORD.
class TTemplateWriter {
 public:
  // Fields go in DLGTEMPLATE order, and itemCount must match the number of Item calls that follow.
  void Header(DWORD style, WORD itemCount, short cx, short cy, const std::wstring& caption) {
    DWord(style);
    DWord(0);  // extended style
    Word(itemCount);
    Rect(0, 0, cx, cy);
    Word(0);  // no menu
    Word(0);  // the standard dialog class
    Text(caption);
    // With DS_SETFONT, a point size and a typeface name must follow the caption.
    Word(8);  // point size of the DS_SETFONT font
    Text(L"MS Shell Dlg");
  }

  void Item(DWORD style, short x, short y, short cx, short cy, int id, WORD windowClass,
            const std::wstring& text) {
    // An odd word count means the next item would start two bytes past a DWORD boundary, so one
    // padding word goes in first.
    if (words_.size() % 2 != 0) Word(0);
    DWord(style | WS_CHILD | WS_VISIBLE);
    DWord(0);
    Rect(x, y, cx, cy);
    Word(static_cast<WORD>(id));
    // The 0xFFFF word marks the next word as a class atom, not a class name.
    Word(0xFFFF);
    Word(windowClass);
    Text(text);
    Word(0);  // no creation data
  }

  // The pointer is valid only while the writer lives and no more words are added.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD value) { words_.push_back(value); }
  void DWord(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Rect(short x, short y, short cx, short cy) {
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
  }
  void Text(const std::wstring& text) {
    // wchar_t is 16 bits on Windows, so each character becomes one WORD.
    words_.insert(words_.end(), text.begin(), text.end());
    Word(0);
  }

  std::vector<WORD> words_;  // the allocator's alignment gives the DWORD start
};

// Travels to the dialog procedure as lParam, carrying the proposal in and the entered text out.
struct TDialogState {
  std::wstring Proposed;
  std::wstring Entered;
};

std::wstring ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  const int length = control == nullptr ? 0 : GetWindowTextLengthW(control);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The text is trimmed to what GetWindowTextW actually copied, which is nothing when the call
  // fails.
  const int got = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

INT_PTR CALLBACK InputDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Stored so that later WM_COMMAND messages can reach the same state.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      const auto* state = reinterpret_cast<const TDialogState*>(lParam);
      SetDlgItemTextW(dialog, kInputDialogEditId, state->Proposed.c_str());
      HWND edit = GetDlgItem(dialog, kInputDialogEditId);
      // Selecting all the text lets typing replace the proposal at once.
      SendMessageW(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      // The text is read only on OK, and before EndDialog, while the edit box still exists.
      if (LOWORD(wParam) == IDOK) {
        auto* state = reinterpret_cast<TDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
        state->Entered = ControlText(dialog, kInputDialogEditId);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      // FALSE leaves every other command and message to the default dialog handling.
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Shows a modal dialog and blocks until it closes; Cancel, closing the window or a failure to
// create the dialog all give nothing.
std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                           const std::string& proposed) {
  // inner = 260 - 14 = 246 and buttonsTop = 64 - 7 - 14 = 43.
  constexpr short inner = kWidth - 2 * kMargin;
  constexpr short buttonsTop = kHeight - kMargin - kButtonHeight;
  TTemplateWriter writer;
  writer.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 4, kWidth,
                kHeight, Utf8ToWide(caption));
  // The label comes first so that a screen reader names the edit box by it.
  writer.Item(SS_LEFT | SS_NOPREFIX, kMargin, kMargin, inner, 9, kInputDialogPromptId, kStaticClass,
              Utf8ToWide(prompt));
  // The edit box starts 11 units down, 2 below the 9-unit label.
  writer.Item(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kMargin, kMargin + 11, inner, 14,
              kInputDialogEditId, kEditClass, L"");
  // OK sits at x = 260 - 7 - 100 - 4 = 149 and ends at 199, 4 units left of Cancel at 260 - 7 - 50
  // = 203.
  writer.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, kWidth - kMargin - 2 * kButtonWidth - 4, buttonsTop, kButtonWidth,
              kButtonHeight, IDOK, kButtonClass, L"OK");
  writer.Item(BS_PUSHBUTTON | WS_TABSTOP, kWidth - kMargin - kButtonWidth, buttonsTop, kButtonWidth,
              kButtonHeight, IDCANCEL, kButtonClass, L"Cancel");

  TDialogState state{Utf8ToWide(proposed), {}};
  // The currently active window owns the dialog, and the template's memory lives in writer until
  // the call returns.
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), writer.Get(), GetActiveWindow(),
                                                 &InputDialogProc, reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return std::nullopt;
  return WideToUtf8(state.Entered);
}

}  // namespace vornkv
