// The editor's maintenance commands that export the user's programs and samples as source
// tables and stamp the distributed sub-folders; they report by cue and message.
#pragma once

#include <string>
#include <vector>

#include "Platform.h"

namespace vornkv {

// `userFolder`, `programNames` and `waveFormNames` are the editor's copies.
void PgmToInternalPgm(TPlatform& platform, const std::string& userFolder, const std::vector<std::string>& programNames);
void WavToInternalWav(TPlatform& platform, const std::string& userFolder, const std::vector<std::string>& waveFormNames);
void FilesAndDirsDateTime(TPlatform& platform, const std::string& userFolder);

}  // namespace vornkv
