// The audio compression manager behind TWaveDecoder: acmFormatSuggest, acmStreamOpen,
// acmStreamSize, acmStreamPrepareHeader and acmStreamConvert, one stream per file.
#include "AcmDecoder.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <vector>

namespace vornkv {
namespace {

// cbSize is 0, so the destination format carries no extra bytes.
WAVEFORMATEX ToWaveFormatEx(const TWaveFormatEx& f) {
  WAVEFORMATEX w{};
  w.wFormatTag = f.FormatTag;
  w.nChannels = f.Channels;
  w.nSamplesPerSec = f.SamplesPerSec;
  w.nAvgBytesPerSec = f.AvgBytesPerSec;
  w.nBlockAlign = f.BlockAlign;
  w.wBitsPerSample = f.BitsPerSample;
  w.cbSize = 0;
  return w;
}

// The file's format record as the manager reads it: WAVEFORMATEX followed by its extra bytes.
std::vector<std::uint8_t> AlignedRecord(const TWaveFormatRecord& source) {
  // A record shorter than WAVEFORMATEX is zero-padded to its full size, so the manager reads no
  // further than the buffer and sees a cbSize of 0; a longer record keeps its extra bytes.
  std::vector<std::uint8_t> record(std::max(source.size(), sizeof(WAVEFORMATEX)), 0);
  std::memcpy(record.data(), source.data(), source.size());
  return record;
}

// Owns one stream and closes it on destruction. Prepare must succeed before Convert works, and the
// header points into source_ and pcm_, so those buffers serve every later call.
class TAcmConversion final : public TWaveConversion {
 public:
  explicit TAcmConversion(HACMSTREAM stream) : stream_(stream) {}
  ~TAcmConversion() override {
    if (prepared_) {
      header_.cbSrcLength = static_cast<DWORD>(source_.size());  // unprepare wants the prepared length
      // The header is unprepared before the stream it belongs to is closed.
      acmStreamUnprepareHeader(stream_, &header_, 0);
    }
    acmStreamClose(stream_, 0);
  }

  std::optional<std::uint32_t> PCMSizeFor(std::uint32_t sourceBytes) override {
    DWORD size = 0;
    // The source flag asks how many PCM bytes the given source bytes become; any nonzero result is
    // a failure.
    if (acmStreamSize(stream_, sourceBytes, &size, ACM_STREAMSIZEF_SOURCE) != 0) return std::nullopt;
    return size;
  }
  std::optional<std::uint32_t> SourceSizeFor(std::uint32_t pcmBytes) override {
    DWORD size = 0;
    // The destination flag asks the reverse: the source bytes needed for the given PCM bytes.
    if (acmStreamSize(stream_, pcmBytes, &size, ACM_STREAMSIZEF_DESTINATION) != 0) return std::nullopt;
    return size;
  }
  bool Prepare(std::uint32_t sourceCapacity, std::uint32_t pcmCapacity) override {
    source_.assign(sourceCapacity, 0);
    pcm_.assign(pcmCapacity, 0);
    header_ = ACMSTREAMHEADER{};
    header_.cbStruct = sizeof(ACMSTREAMHEADER);
    header_.pbSrc = source_.data();
    header_.cbSrcLength = sourceCapacity;
    header_.dwSrcUser = sourceCapacity;
    header_.pbDst = pcm_.data();
    header_.cbDstLength = pcmCapacity;
    header_.dwDstUser = pcmCapacity;
    // The manager reports success as 0; only then does Convert accept data.
    prepared_ = acmStreamPrepareHeader(stream_, &header_, 0) == 0;
    return prepared_;
  }
  std::optional<std::uint32_t> Convert(const std::uint8_t* source, std::uint32_t sourceBytes, std::uint8_t* pcm,
                                       std::uint32_t pcmCapacity) override {
    // Data larger than the prepared source buffer is refused.
    if (!prepared_ || sourceBytes > source_.size()) return std::nullopt;
    if (sourceBytes > 0) std::memcpy(source_.data(), source, sourceBytes);
    // The length shrinks to this call's data, so the destructor restores the prepared length.
    header_.cbSrcLength = sourceBytes;
    header_.cbDstLengthUsed = 0;
    // The block-align flag converts whole blocks only, leaving a partial block behind.
    if (acmStreamConvert(stream_, &header_, ACM_STREAMCONVERTF_BLOCKALIGN) != 0) return std::nullopt;
    // Output is clamped to the caller's capacity, even though the manager may fill the larger
    // prepared buffer.
    const std::uint32_t produced = std::min<std::uint32_t>(header_.cbDstLengthUsed, pcmCapacity);
    if (produced > 0) std::memcpy(pcm, pcm_.data(), produced);
    return produced;
  }

 private:
  HACMSTREAM stream_;
  ACMSTREAMHEADER header_{};
  std::vector<std::uint8_t> source_;
  std::vector<std::uint8_t> pcm_;
  bool prepared_ = false;
};

}  // namespace

std::optional<TWaveFormatEx> TAcmDecoder::SuggestPCMFormat(const TWaveFormatRecord& source) {
  std::vector<std::uint8_t> record = AlignedRecord(source);
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  // The tag flag fixes only the tag, PCM; the manager fills in the rest from the source.
  if (acmFormatSuggest(nullptr, reinterpret_cast<WAVEFORMATEX*>(record.data()), &pcm, sizeof(WAVEFORMATEX),
                       ACM_FORMATSUGGESTF_WFORMATTAG) != 0)
    return std::nullopt;
  TWaveFormatEx f;
  f.FormatTag = pcm.wFormatTag;
  f.Channels = pcm.nChannels;
  f.SamplesPerSec = pcm.nSamplesPerSec;
  f.AvgBytesPerSec = pcm.nAvgBytesPerSec;
  f.BlockAlign = pcm.nBlockAlign;
  f.BitsPerSample = pcm.wBitsPerSample;
  return f;
}

std::unique_ptr<TWaveConversion> TAcmDecoder::Open(const TWaveFormatRecord& source, const TWaveFormatEx& pcm) {
  std::vector<std::uint8_t> record = AlignedRecord(source);
  WAVEFORMATEX destination = ToWaveFormatEx(pcm);
  HACMSTREAM stream = nullptr;
  // Without a driver, filter, callback or flags the stream is opened for synchronous conversion; a
  // refusal gives no conversion.
  if (acmStreamOpen(&stream, nullptr, reinterpret_cast<WAVEFORMATEX*>(record.data()), &destination, nullptr, 0, 0, 0) != 0)
    return nullptr;
  return std::make_unique<TAcmConversion>(stream);
}

}  // namespace vornkv
