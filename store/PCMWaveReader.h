// TPCMWaveReader: a wave stream delivered as PCM frames (compressed formats decoded through
// the platform's TWaveDecoder), and the whole file as 32-bit floats. LoadUserSample is
// what the user samples load through. Failures raise their numbered EWaveError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WaveDecoder.h"
#include "WaveStream.h"

namespace vornkv {

class TPCMWaveReader {
 public:
  // `decoder` may be null: then only PCM and IEEE float files can be read.
  TPCMWaveReader(TWaveStream& stream, TWaveDecoder* decoder);

  // Up to `frames` output frames from the current position into `buffer` (room for that
  // many frames of OutputFormat()); the frames delivered.
  std::int32_t Read(void* buffer, std::int32_t frames);
  // Every frame from the current position as floats, channels mixed to one when `mono`.
  std::vector<float> ReadAllAsFloats(bool mono);

  const TWaveFormatEx& OutputFormat() const { return outputFormat_; }
  std::int32_t PCMLength() const { return pcmLength_; }
  std::int32_t FramesPerBlock() const { return framesPerBlock_; }
  std::int32_t FloatCount() const { return floatCount_; }

  std::int32_t FileSizeHint = 0;  // the file's size in bytes, set by the caller
  std::int32_t Position = 0;      // the next output frame

 private:
  void SetUpConversion(TWaveDecoder* decoder);
  void ConvertBlocks(std::int32_t block);
  float SampleAt(const std::uint8_t* p) const;

  TWaveStream& stream_;
  TWaveFormatEx sourceFormat_;
  TWaveFormatEx outputFormat_;
  int bytesPerSample_ = 0;  // bytes one sample of the output format occupies
  std::int32_t pcmLength_ = 0;
  std::int32_t framesPerBlock_ = 1;
  std::int32_t floatCount_ = 0;

  std::unique_ptr<TWaveConversion> conversion_;  // null when the file is PCM or float
  std::vector<std::uint8_t> sourceBuffer_;
  std::vector<std::uint8_t> pcmBuffer_;
  std::int32_t sourceBlocksPerBuffer_ = 0;
  std::int32_t bufferedFrames_ = 0;
  std::int32_t PCMBufferSamplePos = 0;
};

struct TUserSample {
  std::vector<float> Samples;  // mono
  std::uint32_t SampleRate = 0;
};

// Reads a whole wave file as mono floats. Raises EWaveError.
TUserSample LoadUserSample(TFileSystem& files, TWaveDecoder* decoder, const std::string& path);

}  // namespace vornkv
