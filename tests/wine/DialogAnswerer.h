// Answers the plug-in's modal dialogs from a second thread while the main thread is inside
// a plug-in call: the folder input dialog as scripted, Yes/No boxes with a fixed answer and
// any other message box with OK. Everything it saw is logged.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace wine_test {

struct TDialogScript {
  bool ConfirmFolder = false;  // OK with FolderEntry typed in; false: Cancel
  std::wstring FolderEntry;
  bool AnswerYes = false;  // for Yes/No boxes ("Load programs?" answered No keeps opens quick)
};

struct TSeenDialog {
  std::wstring Caption;
  std::wstring Text;      // the prompt of the input dialog, the text of a message box
  std::wstring Proposed;  // the input dialog's edit box as it came up
  bool IsInputDialog = false;
};

class TDialogAnswerer {
 public:
  explicit TDialogAnswerer(TDialogScript script);
  ~TDialogAnswerer();
  TDialogAnswerer(const TDialogAnswerer&) = delete;
  TDialogAnswerer& operator=(const TDialogAnswerer&) = delete;

  // Stops watching and returns every dialog answered.
  const std::vector<TSeenDialog>& Finish();

 private:
  void Watch();
  void Answer(HWND dialog);

  TDialogScript script_;
  std::vector<TSeenDialog> seen_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace wine_test
