// Naming and finding waveforms by name. The list is the module's WaveFormNames: the
// built-in names, then the user samples (full paths), then "White noise" last.
#include "WaveFormReference.h"

#include <cctype>
#include <cmath>

namespace vornkv {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The end of the user entries: the position of "White noise" when it is last, else the size.
std::size_t UserEnd(const std::vector<std::string>& names) {
  if (!names.empty() && SameIgnoringCase(names.back(), kWhiteNoiseName)) return names.size() - 1;
  return names.size();
}

}  // namespace

std::string WaveFormFileName(std::string_view entry) {
  const auto slash = entry.find_last_of("/\\");
  if (slash == std::string_view::npos) return std::string(entry);
  std::string_view name = entry.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::optional<std::string> WaveFormReferenceName(double value, const std::vector<std::string>& waveFormNames) {
  if (!std::isfinite(value) || value != std::floor(value) || value < kBuiltInWaveFormReferences ||
      value >= static_cast<double>(waveFormNames.size()))
    return std::nullopt;
  const auto position = static_cast<std::size_t>(value);
  if (position >= UserEnd(waveFormNames)) return std::string(kWhiteNoiseName);
  std::string name = WaveFormFileName(waveFormNames[position]);
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<int> ResolveWaveFormReference(std::string_view name, const std::vector<std::string>& waveFormNames) {
  const std::size_t userEnd = UserEnd(waveFormNames);
  if (SameIgnoringCase(name, kWhiteNoiseName) && userEnd < waveFormNames.size()) return static_cast<int>(userEnd);
  for (std::size_t i = kBuiltInWaveFormReferences; i < userEnd; ++i)
    if (SameIgnoringCase(WaveFormFileName(waveFormNames[i]), name)) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace vornkv
