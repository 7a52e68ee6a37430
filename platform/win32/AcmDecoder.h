// TWaveDecoder for Windows: the audio compression manager decodes whatever formats the
// system's codecs take (IMA and MS ADPCM, A-law, µ-law, GSM 6.10, …) to the PCM format it
// suggests.
#pragma once

#include "WaveDecoder.h"

namespace vornkv {

class TAcmDecoder final : public TWaveDecoder {
 public:
  std::optional<TWaveFormatEx> SuggestPCMFormat(const TWaveFormatRecord& source) override;
  std::unique_ptr<TWaveConversion> Open(const TWaveFormatRecord& source, const TWaveFormatEx& pcm) override;
};

}  // namespace vornkv
