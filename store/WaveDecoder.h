// The door to the platform's codecs: converting compressed WAV data (ADPCM, A-law, µ-law,
// GSM, …) to PCM. The Windows layer answers with the audio compression manager, the Linux
// layer with libsndfile loaded at run time; with no decoder, compressed files are refused.
// Each operation stands for one step of the reader's set-up, so that a refusal becomes
// that step's numbered error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "WaveFormat.h"

namespace vornkv {

// One conversion from a compressed format to the PCM format suggested for it.
class TWaveConversion {
 public:
  virtual ~TWaveConversion() = default;
  // PCM bytes that `sourceBytes` of whole source blocks become (a source-based size query).
  virtual std::optional<std::uint32_t> PCMSizeFor(std::uint32_t sourceBytes) = 0;
  // Source bytes that give `pcmBytes` of PCM (a destination-based size query).
  virtual std::optional<std::uint32_t> SourceSizeFor(std::uint32_t pcmBytes) = 0;
  // Readies buffers of these capacities; false when refused.
  virtual bool Prepare(std::uint32_t sourceCapacity, std::uint32_t pcmCapacity) = 0;
  // Converts whole source blocks; the PCM bytes written (at most pcmCapacity), or nothing
  // on failure. Successive calls continue one stream, as consecutive block ranges do.
  virtual std::optional<std::uint32_t> Convert(const std::uint8_t* source, std::uint32_t sourceBytes,
                                               std::uint8_t* pcm, std::uint32_t pcmCapacity) = 0;
};

class TWaveDecoder {
 public:
  virtual ~TWaveDecoder() = default;
  // The PCM format the source format decodes to; nothing when no codec takes it.
  virtual std::optional<TWaveFormatEx> SuggestPCMFormat(const TWaveFormatRecord& source) = 0;
  // A conversion from source to that PCM format; null when refused.
  virtual std::unique_ptr<TWaveConversion> Open(const TWaveFormatRecord& source, const TWaveFormatEx& pcm) = 0;
};

}  // namespace vornkv
