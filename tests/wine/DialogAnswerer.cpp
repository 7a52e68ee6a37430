// The dialog-answering thread. Messages to the dialog go through SendMessageTimeout, so a
// dialog whose thread stopped pumping fails the test instead of hanging it.
#include "DialogAnswerer.h"

#include <algorithm>

#include "InputDialog.h"

namespace wine_test {
namespace {

// With SMTO_ABORTIFHUNG, a window that does not answer within 5 s makes the send fail instead of
// blocking the thread.
constexpr UINT kSendTimeoutMs = 5000;
constexpr int kMessageBoxTextId = 0xFFFF;

// Asks for the length, then reads into a buffer one longer to hold the terminator; a null window
// or a failed length query gives an empty string, and the text is cut to the smaller of the two
// counts.
std::wstring WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (window == nullptr ||
      !SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length))
    return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      kSendTimeoutMs, &got);
  text.resize(std::min<std::size_t>(got, length));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

void Click(HWND dialog, int buttonId) {
  DWORD_PTR ignored = 0;
  if (HWND button = GetDlgItem(dialog, buttonId))
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &ignored);
}

// EnumWindows visits top-level windows only; this keeps the visible ones of this process whose
// class is the dialog class, and returning TRUE lets the enumeration go on.
BOOL CALLBACK CollectDialog(HWND window, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && ClassName(window) == L"#32770")
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The visible dialog boxes of this process.
std::vector<HWND> VisibleDialogs() {
  std::vector<HWND> found;
  EnumWindows(&CollectDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

// thread_ is declared last, so script_, seen_ and stop_ are all constructed before the watching
// thread starts.
TDialogAnswerer::TDialogAnswerer(TDialogScript script) : script_(std::move(script)) {
  thread_ = std::thread([this] { Watch(); });
}

TDialogAnswerer::~TDialogAnswerer() { Finish(); }

// After the join the thread no longer writes seen_, so the returned log can be read; a second call
// finds the thread not joinable and just returns the log.
const std::vector<TSeenDialog>& TDialogAnswerer::Finish() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return seen_;
}

void TDialogAnswerer::Watch() {
  while (!stop_) {
    for (HWND dialog : VisibleDialogs()) Answer(dialog);
    Sleep(15);
  }
}

void TDialogAnswerer::Answer(HWND dialog) {
  TSeenDialog seen;
  seen.Caption = WindowText(dialog);
  HWND edit = GetDlgItem(dialog, vornkv::kInputDialogEditId);
  // The input dialog is recognised by an Edit control under its edit id; any other dialog is
  // treated as a message box, and as a Yes/No box when it has a No button.
  seen.IsInputDialog = edit != nullptr && ClassName(edit) == L"Edit";
  if (seen.IsInputDialog) {
    seen.Text = WindowText(GetDlgItem(dialog, vornkv::kInputDialogPromptId));
    seen.Proposed = WindowText(edit);
    if (script_.ConfirmFolder) {
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(script_.FolderEntry.c_str()), SMTO_ABORTIFHUNG,
                          kSendTimeoutMs, &ignored);
      Click(dialog, IDOK);
    } else {
      Click(dialog, IDCANCEL);
    }
  } else {
    seen.Text = WindowText(GetDlgItem(dialog, kMessageBoxTextId));
    if (GetDlgItem(dialog, IDNO) != nullptr)
      Click(dialog, script_.AnswerYes ? IDYES : IDNO);
    else
      Click(dialog, IDOK);
  }
  seen_.push_back(std::move(seen));
  // Wait for the dialog to go, so that it is answered once.
  for (int i = 0; i < 200 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(10);
}

}  // namespace wine_test
