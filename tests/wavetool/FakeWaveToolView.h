// The wave tool window's double: records messages, questions and sounds, answers from a
// script, and records by writing a prepared file.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "WaveToolView.h"

namespace vornkv {

class TFakeWaveToolView final : public TWaveToolView {
 public:
  struct TMessage {
    std::string Text, Caption;
    TMessageIcon Icon;
  };
  void ShowMessage(const std::string& text, const std::string& caption, TMessageIcon icon) override {
    Messages.push_back({text, caption, icon});
  }
  TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override {
    Questions.push_back(text + "|" + caption);
    if (Answers.empty()) return TAnswer::Cancel;
    const TAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  std::optional<std::string> OpenFileDialog(const std::string& title, const std::string& filter,
                                            const std::string& folder) override {
    Dialogs.push_back(title + "|" + filter + "|" + folder);
    return FileToOpen;
  }
  void PlayWave(const std::string& image, bool loop) override {
    Played.push_back(image);
    Looped.push_back(loop);
  }
  void StopSound() override { ++Stops; }
  bool StartRecording(const std::string& path) override {
    RecordPath = path;
    return DeviceAvailable;
  }
  bool StopRecording(const std::string& path) override;  // writes Recorded to path

  std::vector<TMessage> Messages;
  std::vector<std::string> Questions;
  std::deque<TAnswer> Answers;
  std::optional<std::string> FileToOpen;
  std::vector<std::string> Dialogs;
  std::vector<std::string> Played;
  std::vector<bool> Looped;
  int Stops = 0;
  bool DeviceAvailable = true;
  std::optional<std::string> Recorded;  // the file the recorder leaves, nothing: save fails
  std::string RecordPath;
  class TFileSystem* Files = nullptr;
};

}  // namespace vornkv
