// Plain file names and path parts.
#include "FileNames.h"

#include <array>

#include "TextCase.h"

namespace vornkv {
namespace {

constexpr std::array<std::string_view, 6> kReservedNames = {"con", "prn", "aux", "nul", "conin$", "conout$"};

// Takes the part before the first dot with trailing blanks dropped, then compares it case-folded:
// "Nul .txt" gives the stem "Nul ", then "Nul", folded "nul", which is reserved.
bool IsReservedDeviceName(std::string_view name) {
  // Windows takes the part before the first dot, blanks at its end dropped.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string folded = FoldCase(stem);
  for (const auto reserved : kReservedNames)
    if (folded == reserved) return true;
  // Only four characters match here, so "com1" to "com9" and "lpt1" to "lpt9" are reserved while
  // "com0" and "com10" are not.
  return folded.size() == 4 && (folded.rfind("com", 0) == 0 || folded.rfind("lpt", 0) == 0) && folded[3] >= '1' &&
         folded[3] <= '9';
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
  }
  return !IsReservedDeviceName(name);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  // The folder keeps its trailing separator, so FolderOf plus FileNameOf rebuilds the path; a path
  // with no separator has an empty folder and is all file name.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace vornkv
