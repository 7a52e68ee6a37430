// The Win32 side of TWaveToolView: message boxes, the open-file dialog, PlaySound from
// memory and an MCI wave recorder. Window thread only.
#pragma once

#include <windows.h>

#include <string>

#include "WaveToolView.h"

namespace vornkv {

class TWin32WaveToolServices : public TWaveToolView {
 public:
  ~TWin32WaveToolServices() override;

  void ShowMessage(const std::string& text, const std::string& caption, TMessageIcon icon) override;
  TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;
  std::optional<std::string> OpenFileDialog(const std::string& title, const std::string& filter,
                                            const std::string& folder) override;
  void PlayWave(const std::string& image, bool loop) override;
  void StopSound() override;
  bool StartRecording(const std::string& path) override;
  bool StopRecording(const std::string& path) override;

  // MM_MCINOTIFY from the recorder: a failure notice marks the recording failed.
  void RecorderNotified(WPARAM flags);

 protected:
  HWND window_ = nullptr;  // owner of boxes and dialogs, target of MCI notices

 private:
  void CloseRecorder();

  std::string playing_;  // PlaySound reads the image while it plays
  UINT recorder_ = 0;    // the open MCI device, 0 when none
  bool recordFailed_ = false;
};

}  // namespace vornkv
