// The five cue sounds as complete WAV files (RIFF, PCM, mono, 8000 Hz, 16-bit) built into
// the library, for platforms that have no resources to play them from.
#pragma once

#include <cstddef>

namespace vornkv {

struct TCueSound {
  const unsigned char* Bytes;
  std::size_t Size;
};

// index: the order of TCue (bad, good1, good2, findfiles, filllists). Out of range: {nullptr, 0}.
TCueSound CueSound(int index);

}  // namespace vornkv
