// The platform interface: everything the portable core needs from the outside world
// besides the file system. platform/win32 implements it with the Win32 API,
// platform/posix for Linux, and the tests with a double that records and scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "FileSystem.h"
#include "WaveDecoder.h"

namespace vornkv {

// The five audio cues, by the names the rest of the system plays them by.
enum class TCue { Bad, Good1, Good2, FindFiles, FillLists };
inline constexpr int kCueCount = 5;
const char* CueName(TCue cue);          // "bad", "good1", …
const char* CueResourceName(TCue cue);  // "BAD", "GOOD1", …

enum class TCueMode {
  Asynchronous,  // returns at once; cuts off the cue already playing
  Synchronous,   // returns when the sound has ended
};

class TPlatform {
 public:
  virtual ~TPlatform() = default;

  virtual TFileSystem& Files() = 0;

  // User settings (the current user's registry on Windows). Empty when unknown.
  virtual std::string DocumentsFolder() = 0;  // the "Personal" shell folder
  virtual std::string TempSetting() = 0;      // the "Temp" environment setting, unexpanded

  virtual void PlayCue(TCue cue, TCueMode mode) = 0;
  virtual void InformationBeep() = 0;
  // The system beep of a given sound type (Windows' message beep codes, e.g. 66).
  virtual void SystemBeep(std::uint32_t code) {
    (void)code;
    InformationBeep();
  }

  // A one-line input dialog. Nothing when the user cancels.
  virtual std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                             const std::string& proposed) = 0;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text, bool defaultYes) = 0;
  // A modal message with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal box with a caption and the information icon: OK alone (help texts), or Yes and
  // No with Yes first (true for Yes).
  virtual void ShowInformation(const std::string& caption, const std::string& text) {
    (void)caption;
    ShowMessage(text);
  }
  virtual bool AskYesNoInformation(const std::string& caption, const std::string& text) {
    return AskYesNo(caption, text, true);
  }

  // The separator program texts are written with: the user's locale's on Windows when it is
  // ',' or '.', the comma elsewhere (the reader takes both).
  virtual char DecimalSeparator() { return ','; }

  virtual std::uint32_t TickCount() = 0;  // milliseconds, wrapping
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Lets the host's window thread handle its pending messages during long work.
  virtual void ProcessMessages() = 0;

  // The codecs for compressed wave files; null where there are none (only PCM and float
  // files load then).
  virtual TWaveDecoder* WaveDecoder() { return nullptr; }
};

}  // namespace vornkv

#include <memory>

namespace vornkv {

// The platform of the machine the binary was built for (win32 or posix).
std::unique_ptr<TPlatform> CreateSystemPlatform();

}  // namespace vornkv
