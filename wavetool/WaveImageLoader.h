// Any wave file the reader takes (extra chunks, 8 to 32-bit, float, compressed through the
// platform's decoder), as the canonical 16-bit mono image the wave tool edits.
#pragma once

#include <string>

#include "FileSystem.h"
#include "WaveDecoder.h"

namespace vornkv {

// Raises the reader's numbered EWaveError for a file it refuses.
std::string LoadCanonicalWavImage(TFileSystem& files, TWaveDecoder* decoder, const std::string& path);

}  // namespace vornkv
