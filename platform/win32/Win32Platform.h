// TPlatform for the Windows DLLs: the current user's registry (read only), cues played
// from the DLL's own WAVE resources, message boxes, the input dialog and the message pump.
#pragma once

#include <array>
#include <string>

#include "AcmDecoder.h"
#include "Platform.h"
#include "Win32FileSystem.h"

namespace vornkv {

class TWin32Platform final : public TPlatform {
 public:
  TWin32Platform();

  TFileSystem& Files() override { return files_; }
  std::string DocumentsFolder() override;
  std::string TempSetting() override;
  // Any thread. Asynchronous cues return at once and cut off the cue playing.
  void PlayCue(TCue cue, TCueMode mode) override;
  void InformationBeep() override;
  void SystemBeep(std::uint32_t code) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& proposed) override;
  bool AskYesNo(const std::string& caption, const std::string& text, bool defaultYes) override;
  void ShowMessage(const std::string& text) override;
  void ShowInformation(const std::string& caption, const std::string& text) override;
  bool AskYesNoInformation(const std::string& caption, const std::string& text) override;
  // The user's locale's decimal separator when it is ',' or '.'; otherwise the comma.
  char DecimalSeparator() override;
  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t milliseconds) override;
  void ProcessMessages() override;
  TWaveDecoder* WaveDecoder() override { return &decoder_; }

 private:
  TWin32FileSystem files_;
  TAcmDecoder decoder_;
  void* module_ = nullptr;                            // the DLL holding the cue resources
  std::array<std::wstring, kCueCount> cueResources_;  // made once: playing allocates nothing
};

}  // namespace vornkv
