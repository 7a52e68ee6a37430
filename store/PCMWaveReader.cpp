// Decoding a wave stream to PCM and to floats.
#include "PCMWaveReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vornkv {
namespace {

// SetUpConversion divides this by the PCM bytes of one source block to get the blocks read per
// conversion pass, never fewer than one.
constexpr std::uint32_t kSourceBufferTarget = 20000;  // PCM bytes wanted per conversion
// The most frames ReadAllAsFloats asks Read for at once, further capped by the frames left.
constexpr std::int32_t kFramesPerRead = 12000;
// No codec makes more than this many PCM bytes of one source byte (4-bit ADPCM to 32-bit
// samples gives 8, GSM about 10): a format claiming more is not believed.
constexpr std::uint64_t kMaxExpansion = 64;

// The tag a WAVE_FORMAT_EXTENSIBLE record stands for when its sub-format is one of the
// plain tags (the GUID's last 14 bytes are the standard base).
std::uint16_t EffectiveTag(const TWaveFormatRecord& record) {
  static const std::uint8_t kBase[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  const std::uint16_t tag = Little16(record.data());
  // 18 bytes, then valid bits (2), channel mask (4) and the 16-byte sub-format GUID.
  if (tag != kWaveFormatExtensible || record.size() < kWaveFormatExSize + 22) return tag;
  // The size guard above keeps these 16 bytes inside the record; past valid bits and channel mask,
  // the GUID's first two bytes are the tag returned when the rest matches.
  const std::uint8_t* guid = record.data() + kWaveFormatExSize + 6;
  return std::memcmp(guid + 2, kBase, sizeof kBase) == 0 ? Little16(guid) : tag;
}

// Bytes one sample of this width occupies in a frame of `blockAlign` bytes; 0 when the
// width has no conversion to floats.
int SampleBytes(std::uint16_t bits, std::uint16_t blockAlign) {
  switch (bits) {
    case 8: return 1;
    case 16: return 2;
    case 20:
    // Stereo 24-bit with BlockAlign 6 gives 3 bytes a sample, BlockAlign 8 gives 4; SampleAt reads
    // three bytes either way.
    case 24: return blockAlign % 3 == 0 ? 3 : 4;
    case 32: return 4;
    default: return 0;
  }
}

}  // namespace

// Plain PCM and IEEE float are read as they stand, one frame per block; any other tag goes through
// the decoder's conversion, and an unusable format ends in RaiseWaveError.
TPCMWaveReader::TPCMWaveReader(TWaveStream& stream, TWaveDecoder* decoder) : stream_(stream) {
  const TWaveFormatRecord& record = stream.FormatRecord();
  sourceFormat_ = DecodeWaveFormat(record);
  const std::uint16_t tag = EffectiveTag(record);
  if (tag == kWaveFormatPCM || tag == kWaveFormatIEEEFloat) {
    outputFormat_ = sourceFormat_;
    outputFormat_.FormatTag = tag;
    outputFormat_.ExtraSize = 0;
    framesPerBlock_ = 1;
    if (tag == kWaveFormatIEEEFloat && outputFormat_.BitsPerSample != 32) RaiseWaveError(TWaveErrorCode::SuggestPCM);
  } else {
    SetUpConversion(decoder);
  }
  bytesPerSample_ = SampleBytes(outputFormat_.BitsPerSample, outputFormat_.BlockAlign);
  if (bytesPerSample_ == 0) RaiseWaveError(TWaveErrorCode::SuggestPCM);
  // Every sample of a frame must lie inside the frame.
  if (outputFormat_.Channels == 0 ||
      static_cast<std::uint32_t>(outputFormat_.Channels) * bytesPerSample_ > outputFormat_.BlockAlign)
    RaiseWaveError(conversion_ ? TWaveErrorCode::SuggestPCM : TWaveErrorCode::ReadFmt);
  const std::int64_t length = static_cast<std::int64_t>(framesPerBlock_) * stream.FrameCount();
  if (length > std::numeric_limits<std::int32_t>::max()) RaiseWaveError(TWaveErrorCode::StreamSize1);
  pcmLength_ = static_cast<std::int32_t>(length);
}

void TPCMWaveReader::SetUpConversion(TWaveDecoder* decoder) {
  const TWaveFormatRecord& source = stream_.FormatRecord();
  // The decoder must suggest plain PCM, and outputFormat_ is filled in before Open because the
  // conversion is opened for exactly that target.
  const auto suggested = decoder ? decoder->SuggestPCMFormat(source) : std::nullopt;
  if (!suggested || suggested->FormatTag != kWaveFormatPCM) RaiseWaveError(TWaveErrorCode::SuggestPCM);
  outputFormat_ = *suggested;
  outputFormat_.ExtraSize = 0;
  if (outputFormat_.BlockAlign == 0) RaiseWaveError(TWaveErrorCode::SuggestPCM);
  conversion_ = decoder->Open(source, outputFormat_);
  if (!conversion_) RaiseWaveError(TWaveErrorCode::OpenConversion);

  const std::uint32_t sourceBlock = sourceFormat_.BlockAlign;
  const auto pcmPerBlock = conversion_->PCMSizeFor(sourceBlock);
  // Each size the codec reports is held to kMaxExpansion times its input, so a false format cannot
  // make the buffers below huge.
  if (!pcmPerBlock || *pcmPerBlock == 0 || *pcmPerBlock > kMaxExpansion * sourceBlock)
    RaiseWaveError(TWaveErrorCode::StreamSize1);
  const auto sourcePerBlock = conversion_->SourceSizeFor(*pcmPerBlock);
  if (!sourcePerBlock || *sourcePerBlock == 0 || *sourcePerBlock > kMaxExpansion * sourceBlock)
    RaiseWaveError(TWaveErrorCode::StreamSize2);
  // 4096 PCM bytes per block gives 20000 / 4096 = 4 blocks a pass; 30000 gives 0, raised to 1.
  sourceBlocksPerBuffer_ = static_cast<std::int32_t>(std::max<std::uint32_t>(1, kSourceBufferTarget / *pcmPerBlock));
  const std::uint32_t sourceSize = static_cast<std::uint32_t>(sourceBlocksPerBuffer_) * *sourcePerBlock;
  sourceBuffer_.resize(sourceSize);
  const auto pcmSize = conversion_->PCMSizeFor(sourceSize);
  if (!pcmSize || *pcmSize == 0 || *pcmSize > kMaxExpansion * sourceSize) RaiseWaveError(TWaveErrorCode::StreamSize3);
  pcmBuffer_.resize(*pcmSize);
  if (!conversion_->Prepare(sourceSize, *pcmSize)) RaiseWaveError(TWaveErrorCode::PrepareHeaders);
  // Frames per source block from the prepared sizes: sourceBlock 1024, sourceSize 4096, pcmSize
  // 16384 and output BlockAlign 4 give 16384 × 1024 / (4096 × 4) = 1024.
  const std::uint64_t perBlock = static_cast<std::uint64_t>(*pcmSize) * sourceBlock /
                                 (static_cast<std::uint64_t>(sourceSize) * outputFormat_.BlockAlign);
  if (perBlock == 0) RaiseWaveError(TWaveErrorCode::StreamSize3);
  framesPerBlock_ = static_cast<std::int32_t>(perBlock);
}

// Refills the PCM buffer from source block `block` on; afterwards it holds bufferedFrames_ frames
// starting at frame block × framesPerBlock_, and the stream here counts in source blocks.
void TPCMWaveReader::ConvertBlocks(std::int32_t block) {
  stream_.Seek(block, 0);
  const std::int32_t got = stream_.Read(sourceBuffer_.data(), sourceBlocksPerBuffer_);
  const auto produced = conversion_->Convert(sourceBuffer_.data(), static_cast<std::uint32_t>(got) * sourceFormat_.BlockAlign,
                                             pcmBuffer_.data(), static_cast<std::uint32_t>(pcmBuffer_.size()));
  if (!produced || *produced > pcmBuffer_.size()) RaiseWaveError(TWaveErrorCode::Convert);
  bufferedFrames_ = static_cast<std::int32_t>(*produced / outputFormat_.BlockAlign);
  PCMBufferSamplePos = block * framesPerBlock_;
}

// Without conversion the stream is read directly at Position; with it, frames come from the PCM
// buffer, refilled from the block holding the next missing frame. Position advances by the frames
// returned.
std::int32_t TPCMWaveReader::Read(void* buffer, std::int32_t frames) {
  if (frames <= 0) return 0;
  if (!conversion_) {
    stream_.Seek(Position, 0);
    const std::int32_t got = stream_.Read(buffer, frames);
    Position += got;
    return got;
  }
  // Clamps the request to the end of the data, with the sum taken in 64 bits so it cannot
  // overflow.
  if (static_cast<std::int64_t>(Position) + frames >= pcmLength_) frames = pcmLength_ - Position;
  if (frames <= 0) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  const std::size_t frameBytes = outputFormat_.BlockAlign;
  std::int32_t done = 0;
  // Copies what the PCM buffer holds from the next missing frame on; the frames copied.
  auto copyBuffered = [&]() -> std::int32_t {
    const std::int32_t first = Position + done;
    if (first < PCMBufferSamplePos || first >= PCMBufferSamplePos + bufferedFrames_) return 0;
    const std::int32_t n = std::min(frames - done, PCMBufferSamplePos + bufferedFrames_ - first);
    std::memcpy(out + done * frameBytes, pcmBuffer_.data() + static_cast<std::size_t>(first - PCMBufferSamplePos) * frameBytes,
                n * frameBytes);
    done += n;
    return n;
  };
  copyBuffered();
  while (done < frames) {
    // With framesPerBlock_ 1024 and next frame 2500, block 2 is converted; its buffer starts at
    // frame 2048, so copying starts 452 frames in.
    ConvertBlocks((Position + done) / framesPerBlock_);
    if (Position + done < PCMBufferSamplePos) RaiseWaveError(TWaveErrorCode::PositionBeforeBuffer);
    if (copyBuffered() == 0) break;  // the conversion gave nothing new: the data has ended
  }
  Position += done;
  return done;
}

// Positives are divided by the largest positive value and negatives by the most negative
// magnitude, so both extremes give exactly ±1; 8-bit is unsigned, 0 giving −1 and 255 giving 1.
float TPCMWaveReader::SampleAt(const std::uint8_t* p) const {
  switch (outputFormat_.BitsPerSample) {
    case 8: return 2.0f * p[0] / 255.0f - 1.0f;
    case 16: {
      const auto v = static_cast<std::int16_t>(Little16(p));
      return v > 0 ? v / 32767.0f : v / 32768.0f;
    }
    case 20: {
      // The top 20 of 24 bits, signed by bit 23: bytes 00 00 80 give 0x80000 = 524288, minus
      // 1048576 is −524288, so −1.
      std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) >> 4;
      if (p[2] & 0x80) v -= 1048576;
      return v > 0 ? static_cast<float>(v / 524287.0) : static_cast<float>(v / 524288.0);
    }
    case 24: {
      std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Sign extension by hand: FF FF FF reads 16777215, minus 16777216 gives −1.
      if (p[2] & 0x80) v -= 16777216;
      return v > 0 ? static_cast<float>(v / 8388607.0) : static_cast<float>(v / 8388608.0);
    }
    default: {
      const std::uint32_t bits = Little32(p);
      if (outputFormat_.FormatTag == kWaveFormatPCM) {
        const auto v = static_cast<std::int32_t>(bits);
        return v > 0 ? static_cast<float>(v / 2147483647.0) : static_cast<float>(v / 2147483648.0);
      }
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return std::isfinite(f) ? f : 0.0f;  // a NaN or infinity would poison every voice
    }
  }
}

// Decodes from Position to the data's end, averaging the channels when mono; the vector is sized
// first, so frames a short read leaves out stay 0.
std::vector<float> TPCMWaveReader::ReadAllAsFloats(bool mono) {
  const int channels = outputFormat_.Channels;
  const std::size_t frameBytes = outputFormat_.BlockAlign;
  const std::int32_t frames = std::max(0, pcmLength_ - Position);
  std::vector<float> floats(static_cast<std::size_t>(frames) * (mono ? 1 : channels), 0.0f);
  // Never more scratch than the frames to come need: a wide frame claimed by a small file
  // must not cost more memory than the file.
  const std::int32_t framesPerRead = std::min(kFramesPerRead, frames);
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(framesPerRead) * frameBytes);
  std::size_t next = 0;
  for (std::int32_t produced = 0; produced < frames;) {
    const std::int32_t got = Read(scratch.data(), std::min(framesPerRead, frames - produced));
    if (got <= 0) break;
    for (std::int32_t f = 0; f < got; ++f) {
      const std::uint8_t* frame = scratch.data() + static_cast<std::size_t>(f) * frameBytes;
      if (mono) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += SampleAt(frame + c * bytesPerSample_);
        // A stereo frame of 0.5 and −0.25 gives 0.125.
        floats[next++] = sum / static_cast<float>(channels);
      } else {
        for (int c = 0; c < channels; ++c) floats[next++] = SampleAt(frame + c * bytesPerSample_);
      }
    }
    produced += got;
  }
  floatCount_ = static_cast<std::int32_t>(floats.size());
  return floats;
}

TUserSample LoadUserSample(TFileSystem& files, TWaveDecoder* decoder, const std::string& path) {
  TFileWaveStream stream(files, path);
  // Building the reader raises on an unusable format before anything is read; the rate comes from
  // the stream's format and the samples are always mixed to mono.
  TPCMWaveReader reader(stream, decoder);
  TUserSample sample;
  sample.SampleRate = stream.Format().SamplesPerSec;
  reader.FileSizeHint = stream.FileSize();
  sample.Samples = reader.ReadAllAsFloats(true);
  return sample;
}

}  // namespace vornkv
