// TWaveDecoder for Linux: libsndfile, loaded at run time so that the plug-in still loads
// with libc alone; without the library compressed files are refused and PCM still loads.
#pragma once

#include "WaveDecoder.h"

namespace vornkv {

class TSndFileDecoder final : public TWaveDecoder {
 public:
  std::optional<TWaveFormatEx> SuggestPCMFormat(const TWaveFormatRecord& source) override;
  std::unique_ptr<TWaveConversion> Open(const TWaveFormatRecord& source, const TWaveFormatEx& pcm) override;

  // True when libsndfile could be loaded (tried once per process).
  static bool Available();
};

}  // namespace vornkv
