// File helpers: date stamps, environment expansion, the can-create test, numbered names.
#include "VornFunc.h"

namespace vornkv {

void SetFileDateTime(TFileSystem& files, const std::string& path, int day, int month, int year,
                     int hour, int minute) {
  // The day-first arguments are reordered into year, month, day, hour, minute, with no seconds. If
  // the conversion fails, nothing is stamped.
  const auto fileTime = files.LocalToFileTime({year, month, day, hour, minute});
  if (fileTime) files.SetFileTimes(path, *fileTime);
}

std::string ExpandEnvironmentReferences(TFileSystem& files, const std::string& text) {
  std::string result = text;
  std::string::size_type position = 0;
  for (;;) {
    const auto open = result.find('%', position);
    if (open == std::string::npos) break;
    const auto close = result.find('%', open + 1);
    if (close == std::string::npos) break;  // a lone percent sign stays
    const std::string name = result.substr(open + 1, close - open - 1);
    // "%%" gives an empty name, which is never looked up and stays as it is.
    const auto value = name.empty() ? std::nullopt : files.GetEnvironment(name);
    if (value) {
      result.replace(open, close - open + 1, *value);
      // Scanning resumes after the inserted value, so a '%' inside it is not expanded again:
      // "%A%x" with A set to "1%B%" gives "1%B%x".
      position = open + value->size();
    } else {
      position = close + 1;  // an unset reference stays as it stands
    }
  }
  return result;
}

bool CanCreateFile(TFileSystem& files, const std::string& path) {
  // An existing file counts as creatable without any write test.
  if (files.FileExists(path)) return true;
  if (!files.CreateEmptyFile(path)) return false;
  files.DeleteFile(path);
  return true;
}

std::string JoinPath(const TFileSystem& files, const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char separator = files.Separator();
  // A folder already ending in the separator gets none added; a folder ending in the other
  // separator still gets one.
  if (folder.back() == separator) return folder + name;
  return folder + separator + name;
}

std::string FreeNumberedName(TFileSystem& files, const std::string& folder, const std::string& name) {
  if (!files.FolderExists(folder)) return {};
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (int i = 0; i <= 9999; ++i) {
    std::string number = std::to_string(i);
    while (stem.size() + number.size() < 8) number.insert(number.begin(), '0');
    const std::string candidate = JoinPath(files, folder, stem + number + extension);
    // A folder with the candidate's name also makes the name taken.
    if (!files.FileExists(candidate) && !files.FolderExists(candidate)) return candidate;
  }
  return {};
}

}  // namespace vornkv
