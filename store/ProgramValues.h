// What a program line's text stands for: a user sample found through the sample folder
// list, a waveform name, or a number. The same resolution serves the loader and the merge.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FileSystem.h"

namespace vornkv {

class TProgramValueResolver {
 public:
  // `waveFormNames`: waveform number → built-in name, user sample path or "White noise".
  // `sampleFolders`: the folders of the user samples in sorted order, each ending in a
  // separator. Both must outlive the resolver.
  TProgramValueResolver(TFileSystem& files, const std::vector<std::string>& waveFormNames,
                        const std::vector<std::string>& sampleFolders);

  // 1. A text that is not a number may name a user sample: the first folder of the list
  //    holding that name + ".wav" among the waveforms gives its waveform number (a file
  //    that is not among them, rejected or added after open, is passed over).
  // 2. A waveform name, ignoring case ("Piano", "piano", "White noise").
  // 3. The decimal value, ',' or '.' as separator; 0 for anything else.
  float Resolve(std::string_view line) const;

  // The waveform number of a name or path, ignoring case; −1 when there is none.
  int FindWaveForm(std::string_view name) const;

 private:
  TFileSystem& files_;
  const std::vector<std::string>& sampleFolders_;
  std::unordered_map<std::string, int> positions_;  // folded name → first position
};

}  // namespace vornkv
