// Linux side of the platform interface.
#include "PosixPlatform.h"

#include <sys/stat.h>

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

// The folder of the file that remembers the user folder: TMPDIR where the user set one,
// otherwise a folder of ours in the user's configuration folder, never the /tmp every user
// shares (another user would read, or plant, the folder this user's programs come from).
std::string TPosixPlatform::TempSetting() {
  const auto tmpdir = files_.GetEnvironment("TMPDIR");
  if (tmpdir && !tmpdir->empty()) return *tmpdir;
  const auto configHome = files_.GetEnvironment("XDG_CONFIG_HOME");
  const auto home = files_.GetEnvironment("HOME");
  std::string config;
  if (configHome && files_.IsAbsolute(*configHome)) {
    config = *configHome + "/vorn_kvst";
  } else if (home && files_.IsAbsolute(*home)) {
    config = *home + "/.config/vorn_kvst";
  } else {
    return {};  // nowhere of the user's own: nothing is remembered
  }
  // Missing folders are made readable by the user alone.
  for (std::string::size_type slash = config.find('/', 1);; slash = config.find('/', slash + 1)) {
    ::mkdir(config.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
  return files_.FolderExists(config) ? config : std::string();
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
