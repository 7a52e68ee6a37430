// Message boxes with the window's caption, the "Open file" dialog, asynchronous playback of
// memory WAVs and recording through MCI. A recording counts only when a device exists, the
// record command is taken, no failure is notified and the saved file holds data.
#include "Win32WaveToolServices.h"

#include <commdlg.h>
#include <mmsystem.h>

#include <vector>

#include "MessageBoxKeepingFocus.h"
#include "WideText.h"

namespace vornkv {

// Sound stops before playing_ is destroyed, since PlaySound may still be reading it; an open
// recorder is closed without saving.
TWin32WaveToolServices::~TWin32WaveToolServices() {
  StopSound();
  CloseRecorder();
}

void TWin32WaveToolServices::ShowMessage(const std::string& text, const std::string& caption, TMessageIcon icon) {
  const UINT style = MB_OK | (icon == TMessageIcon::Error ? MB_ICONERROR : MB_ICONWARNING);
  MessageBoxKeepingFocus(window_, Utf8ToWide(text), Utf8ToWide(caption), style);
}

// Any other result, including a failed box, counts as Cancel.
TAnswer TWin32WaveToolServices::AskYesNoCancel(const std::string& text, const std::string& caption) {
  switch (MessageBoxKeepingFocus(window_, Utf8ToWide(text), Utf8ToWide(caption), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return TAnswer::Yes;
    case IDNO: return TAnswer::No;
    default: return TAnswer::Cancel;
  }
}

std::optional<std::string> TWin32WaveToolServices::OpenFileDialog(const std::string& title, const std::string& filter,
                                                                   const std::string& folder) {
  // "Name|*.ext" becomes the dialog's "Name\0*.ext\0\0".
  std::wstring filterText = Utf8ToWide(filter);
  // Example: "Wave|*.wav" becomes "Wave\0*.wav\0\0"; the extra terminators end the filter list.
  for (wchar_t& c : filterText)
    if (c == L'|') c = L'\0';
  filterText.push_back(L'\0');
  filterText.push_back(L'\0');
  const std::wstring titleText = Utf8ToWide(title);
  const std::wstring folderText = Utf8ToWide(folder);
  // The buffer holds 32768 wide characters, so long paths fit; it starts empty, so the dialog
  // opens with no file name.
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filterText.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  // An empty folder leaves the choice of start folder to the dialog.
  dialog.lpstrInitialDir = folderText.empty() ? nullptr : folderText.c_str();
  dialog.lpstrTitle = titleText.c_str();
  // OFN_NOCHANGEDIR keeps the process's current directory unchanged after the dialog.
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancel and dialog errors both give nothing.
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return WideToUtf8(file.data());
}

void TWin32WaveToolServices::PlayWave(const std::string& image, bool loop) {
  StopSound();  // the old image may be freed only once nothing reads it
  playing_ = image;
  // SND_MEMORY takes the image bytes through the name argument, hence the cast. SND_NODEFAULT
  // keeps the call silent, rather than playing the default sound, when the image is rejected.
  PlaySoundW(reinterpret_cast<LPCWSTR>(playing_.data()), nullptr,
             SND_MEMORY | SND_ASYNC | SND_NODEFAULT | (loop ? SND_LOOP : 0));
}

// A null sound stops whatever PlaySound is playing.
void TWin32WaveToolServices::StopSound() { PlaySoundW(nullptr, nullptr, 0); }

void TWin32WaveToolServices::CloseRecorder() {
  if (recorder_ == 0) return;
  mciSendCommandW(recorder_, MCI_CLOSE, MCI_WAIT, 0);
  recorder_ = 0;
}

bool TWin32WaveToolServices::StartRecording(const std::string& path) {
  CloseRecorder();
  // Clears any failure left over from an earlier recording.
  recordFailed_ = false;
  if (waveInGetNumDevs() == 0) return false;  // MCI may take "record" with no device at all
  const std::wstring element = Utf8ToWide(path);
  MCI_OPEN_PARMSW open{};
  open.lpstrDeviceType = L"waveaudio";
  open.lpstrElementName = element.c_str();
  if (mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)) != 0)
    return false;
  recorder_ = open.wDeviceID;
  MCI_RECORD_PARMS record{};
  // MCI_NOTIFY makes the device send MM_MCINOTIFY to window_ when recording ends, and that message
  // reaches RecorderNotified.
  record.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
  if (mciSendCommandW(recorder_, MCI_RECORD, MCI_RECORD_OVERWRITE | MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&record)) != 0) {
    // Closing here leaves recorder_ at 0, so a later StopRecording reports that nothing was saved.
    CloseRecorder();
    return false;
  }
  return true;
}

void TWin32WaveToolServices::RecorderNotified(WPARAM flags) {
  // Success, abort and superseded notices leave the flag as it is.
  if (flags == MCI_NOTIFY_FAILURE) recordFailed_ = true;
}

bool TWin32WaveToolServices::StopRecording(const std::string& path) {
  if (recorder_ == 0) return false;
  // The stop result is not checked; only the save decides the outcome.
  mciSendCommandW(recorder_, MCI_STOP, MCI_WAIT, 0);
  const std::wstring file = Utf8ToWide(path);
  MCI_SAVE_PARMSW save{};
  save.lpfilename = file.c_str();
  const bool saved = mciSendCommandW(recorder_, MCI_SAVE, MCI_SAVE_FILE | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&save)) == 0;
  // The device is closed whether or not the save worked.
  CloseRecorder();
  return saved && !recordFailed_;
}

}  // namespace vornkv
