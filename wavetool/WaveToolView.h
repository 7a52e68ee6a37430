// What the wave tool's model needs from its window: messages and questions with the
// window's caption, the file dialog, playing memory WAVs and the recorder. The Win32
// window implements it; the tests use a double that records and answers from a script.
#pragma once

#include <optional>
#include <string>

namespace vornkv {

enum class TMessageIcon { Error, Warning };
enum class TAnswer { Yes, No, Cancel };

class TWaveToolView {
 public:
  virtual ~TWaveToolView() = default;

  virtual void ShowMessage(const std::string& text, const std::string& caption, TMessageIcon icon) = 0;
  // Yes/No/Cancel with the question icon.
  virtual TAnswer AskYesNoCancel(const std::string& text, const std::string& caption) = 0;
  // A file to open; nothing when the user cancels. `filter` in the "Name|*.ext" form.
  virtual std::optional<std::string> OpenFileDialog(const std::string& title, const std::string& filter,
                                                    const std::string& folder) = 0;

  // Plays a memory WAV asynchronously, replacing any sound that plays, looping when asked.
  virtual void PlayWave(const std::string& image, bool loop) = 0;
  virtual void StopSound() = 0;

  // Starts recording into an existing WAV file; false when no device takes the command.
  virtual bool StartRecording(const std::string& path) = 0;
  // Stops and saves the recording to `path`; false when nothing could be saved.
  virtual bool StopRecording(const std::string& path) = 0;
};

}  // namespace vornkv
