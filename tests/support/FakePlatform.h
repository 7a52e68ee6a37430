// The platform double of the tests: the real POSIX file system, everything else recorded
// (cues, beeps, messages, questions) and questions answered from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Platform.h"
#include "PosixFileSystem.h"

namespace vornkv {

struct TPlayedCue {
  TCue Cue;
  TCueMode Mode;
};

class TFakePlatform final : public TPlatform {
 public:
  TFileSystem& Files() override { return files_; }
  std::string DocumentsFolder() override { return Documents; }
  std::string TempSetting() override { return Temp; }
  void PlayCue(TCue cue, TCueMode mode) override { Cues.push_back({cue, mode}); }
  void InformationBeep() override { ++Beeps; }
  void SystemBeep(std::uint32_t code) override { SystemBeeps.push_back(code); }
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& proposed) override;
  bool AskYesNo(const std::string& caption, const std::string& text, bool defaultYes) override;
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void ShowInformation(const std::string& caption, const std::string& text) override {
    InformationBoxes.push_back({caption, text, {}});
  }
  bool AskYesNoInformation(const std::string& caption, const std::string& text) override {
    return AskYesNo(caption, text, true);
  }
  std::uint32_t TickCount() override { return Tick += TickStep; }
  void Sleep(std::uint32_t milliseconds) override { Tick += milliseconds; }
  void ProcessMessages() override { ++MessagePumps; }
  TWaveDecoder* WaveDecoder() override { return Decoder; }
  char DecimalSeparator() override { return Separator; }

  std::vector<TCue> CueNames() const;

  // Settings the module reads.
  std::string Documents;
  std::string Temp;
  TWaveDecoder* Decoder = nullptr;  // compressed files refused unless a test sets one
  char Separator = ',';  // what program texts are written with

  // What happened.
  std::vector<TPlayedCue> Cues;
  std::vector<std::string> Messages;
  struct TQuestion {
    std::string Caption, Prompt, Proposed;
  };
  std::vector<TQuestion> Questions;  // the text input dialogs
  std::vector<TQuestion> YesNoQuestions;  // Caption and the question in Prompt
  std::vector<TQuestion> InformationBoxes;  // Caption and the text in Prompt
  int Beeps = 0;
  std::vector<std::uint32_t> SystemBeeps;
  int MessagePumps = 0;

  // Scripted answers, first in first out. With none left, AskText confirms the proposed
  // text and AskYesNo takes the default.
  std::deque<std::optional<std::string>> TextAnswers;
  std::deque<bool> YesNoAnswers;

  // The clock: every TickCount() call advances it by TickStep milliseconds.
  std::uint32_t Tick = 0;
  std::uint32_t TickStep = 0;

 private:
  TPosixFileSystem files_;
};

}  // namespace vornkv
