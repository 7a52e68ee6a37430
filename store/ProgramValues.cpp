// Resolution of program lines, with a hash of the waveform names so that the tens of
// thousands of lines read at open are not each compared with every name.
#include "ProgramValues.h"

#include "ProgramText.h"
#include "TextCase.h"

namespace vornkv {
namespace {

// A sample name is a plain file name: a text that could reach another folder or drive is
// not looked for on disk.
bool CanNameSample(std::string_view text) {
  return !text.empty() && text.find_first_of("/\\:") == std::string_view::npos && text != "." && text != "..";
}

}  // namespace

TProgramValueResolver::TProgramValueResolver(TFileSystem& files, const std::vector<std::string>& waveFormNames,
                                             const std::vector<std::string>& sampleFolders)
    : files_(files), sampleFolders_(sampleFolders) {
  positions_.reserve(waveFormNames.size() * 2);
  for (std::size_t i = 0; i < waveFormNames.size(); ++i) positions_.emplace(FoldCase(waveFormNames[i]), static_cast<int>(i));
}

int TProgramValueResolver::FindWaveForm(std::string_view name) const {
  const auto found = positions_.find(FoldCase(name));
  return found == positions_.end() ? -1 : found->second;
}

float TProgramValueResolver::Resolve(std::string_view line) const {
  if (const auto whole = ParseWhole(line); whole && *whole != -32768) return static_cast<float>(*whole);
  const auto number = ParseDecimal(line);
  if (!number && CanNameSample(line)) {
    for (const std::string& folder : sampleFolders_) {
      std::string path = folder;
      path.append(line);
      path += ".wav";
      if (!files_.FileExists(path)) continue;
      if (const int position = FindWaveForm(path); position >= 0) return static_cast<float>(position);
    }
  }
  if (const int position = FindWaveForm(line); position >= 0) return static_cast<float>(position);
  return static_cast<float>(number.value_or(0.0));
}

}  // namespace vornkv
