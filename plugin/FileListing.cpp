// ListFilesRecursive: the start-up's search of the user folders. It keeps the host
// responsive (messages processed after every entry) and tells a listener that it is busy
// (cue "findfiles", at most once a second).
#include <algorithm>
#include <cctype>
#include <optional>

#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

// Deepest folder level searched: a guard for cycles that a link check cannot see.
constexpr int kMaxFolderDepth = 64;
constexpr std::uint32_t kCueInterval = 1000;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Wildcard match ignoring letter case: '*' any run, '?' one character.
bool MatchesMask(const std::string& name, const std::string& mask) {
  std::size_t n = 0, m = 0, starMask = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

struct TSearch {
  TVSTSSModule& Module;
  std::string Mask;
  std::vector<std::string> Found;
  std::optional<std::uint32_t> LastCue;

  void Walk(const std::string& folder, int depth) {
    TFileSystem& files = Module.Files();
    auto entries = files.ListFolder(folder);
    std::sort(entries.begin(), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
    for (const auto& entry : entries) {
      if (MatchesMask(entry.Name, Mask)) Found.push_back(JoinPath(files, folder, entry.Name));
      Module.Platform().ProcessMessages();
    }
    for (const auto& entry : entries) {
      const std::uint32_t now = Module.Platform().TickCount();
      if (!LastCue || now - *LastCue >= kCueInterval) {
        Module.PlayCue(TCue::FindFiles);
        LastCue = now;
      }
      if (entry.IsFolder && !entry.IsLink && depth < kMaxFolderDepth)
        Walk(JoinPath(files, folder, entry.Name), depth + 1);
      Module.Platform().ProcessMessages();
    }
  }
};

}  // namespace

std::vector<std::string> TVSTSSModule::ListFilesRecursive(const std::string& pattern) {
  const auto slash = pattern.find_last_of(std::string(1, Files().Separator()) + "/");
  const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash);
  TSearch search{*this, slash == std::string::npos ? pattern : pattern.substr(slash + 1), {}, {}};
  if (!folder.empty()) search.Walk(folder, 0);
  return std::move(search.Found);
}

}  // namespace vornkv
