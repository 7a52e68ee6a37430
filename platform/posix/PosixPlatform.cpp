// Linux side of the platform interface.
#include "PosixPlatform.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "AlsaCuePlayer.h"

namespace vornkv {
namespace {

// Reads XDG_DOCUMENTS_DIR from the user-dirs file: a line XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string DocumentsFromUserDirs(TFileSystem& files, const std::string& home) {
  const auto configHome = files.GetEnvironment("XDG_CONFIG_HOME");
  const std::string config = configHome && !configHome->empty() ? *configHome : home + "/.config";
  const auto text = files.ReadFile(config + "/user-dirs.dirs", kLargestSettingsFile);
  if (!text) return {};
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  for (std::string::size_type start = 0; start < text->size();) {
    auto end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    start = end + 1;
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    const auto quote = value.find('"');
    if (quote == std::string::npos) return {};
    value.resize(quote);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return {};
}

}  // namespace

std::string TPosixPlatform::DocumentsFolder() {
  const auto home = files_.GetEnvironment("HOME");
  if (!home || home->empty()) return {};
  const std::string fromUserDirs = DocumentsFromUserDirs(files_, *home);
  if (!fromUserDirs.empty()) return fromUserDirs;
  const std::string documents = *home + "/Documents";
  return files_.FolderExists(documents) ? documents : *home;
}

std::string TPosixPlatform::TempSetting() {
  const auto tmpdir = files_.GetEnvironment("TMPDIR");
  return tmpdir && !tmpdir->empty() ? *tmpdir : std::string("/tmp");
}

void TPosixPlatform::PlayCue(TCue cue, TCueMode mode) {
  TAlsaCuePlayer::Instance().Play(cue, mode == TCueMode::Synchronous);
}

std::optional<std::string> TPosixPlatform::AskText(const std::string&, const std::string&,
                                                   const std::string& proposed) {
  return proposed;
}

bool TPosixPlatform::AskYesNo(const std::string&, const std::string&, bool defaultYes) {
  return defaultYes;
}

void TPosixPlatform::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "Vorn Kv: %s\n", text.c_str());
}

std::uint32_t TPosixPlatform::TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TPosixPlatform::Sleep(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace vornkv

namespace vornkv {

std::unique_ptr<TPlatform> CreateSystemPlatform() { return std::make_unique<TPosixPlatform>(); }

}  // namespace vornkv
