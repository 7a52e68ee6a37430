// TPlatform for Linux hosts: XDG documents and configuration folders, TMPDIR, cues through ALSA where a device
// exists. There is no dialog: questions take their default answer, messages go to stderr.
#pragma once

#include "AlsaCuePlayer.h"
#include "Platform.h"
#include "PosixFileSystem.h"
#include "SndFileDecoder.h"

namespace vornkv {

class TPosixPlatform final : public TPlatform {
 public:
  TFileSystem& Files() override { return files_; }
  std::string DocumentsFolder() override;
  std::string TempSetting() override;
  void PlayCue(TCue cue, TCueMode mode) override;
  void InformationBeep() override {}
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& proposed) override;
  bool AskYesNo(const std::string& caption, const std::string& text, bool defaultYes) override;
  void ShowMessage(const std::string& text) override;
  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t milliseconds) override;
  void ProcessMessages() override {}
  TWaveDecoder* WaveDecoder() override { return &decoder_; }

 private:
  TPosixFileSystem files_;
  TSndFileDecoder decoder_;
  TCuePlayerUse cueUse_;  // keeps the cue player's thread while this instance lives
};

}  // namespace vornkv
