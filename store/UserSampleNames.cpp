// Naming rules of the user samples.
#include "UserSampleNames.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vornkv {
namespace {

int Rank(char c) {
  // Both separators rank as '\\' and letters compare in lower case, so "a/B.wav" and "A\\b.wav"
  // are equal.
  if (c == '/' || c == '\\') return '\\';
  return std::tolower(static_cast<unsigned char>(c));
}

std::size_t NamePosition(const std::string& path) {
  // Position just after the last '/' or '\\', or 0 for a bare name.
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

void SortSamplePaths(std::vector<std::string>& paths) {
  // Stable, so paths that compare equal under Rank keep the order they came in.
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Rank(x) < Rank(y); });
  });
}

std::string SampleBaseName(const std::string& path) {
  std::string name = path.substr(NamePosition(path));
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

bool ReadsAsNumber(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size() && name[i] == ' ') ++i;
  if (i < name.size() && (name[i] == '+' || name[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  if (i == digits || i != name.size()) return false;
  // Only a number that fits 32 bits is read as one.
  const long long value = std::strtoll(name.c_str(), nullptr, 10);
  // A digit string too long for long long saturates in strtoll and so falls outside the range as
  // well: "3000000000" and "99999999999999999999" both give false.
  return value >= -2147483648LL && value <= 2147483647LL;
}

std::vector<std::string> SampleFolderList(const std::vector<std::string>& sortedPaths) {
  std::vector<std::string> folders;
  for (const auto& path : sortedPaths) {
    // The folder keeps its trailing separator, and a bare name gives "". Comparison is exact, so
    // "Saw/" and "saw/" are both listed.
    std::string folder = path.substr(0, NamePosition(path));
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  return folders;
}

}  // namespace vornkv
