// The editor's door to the wave tool: shows the modal "Wav file" window over `owner` and
// returns when it closes. The working folder is the user folder's "kvWav" folder.
#pragma once

#include <string>

#include "Platform.h"

namespace vornkv {

void ShowWaveTool(TPlatform& platform, void* owner, const std::string& userFolder);

}  // namespace vornkv
