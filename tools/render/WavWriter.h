// Writes a WAV file of 32-bit float samples (format 3, IEEE float) while rendering: the
// header's sizes are filled in when the file is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vornkv::render {

class TWavWriter {
 public:
  TWavWriter() = default;
  ~TWavWriter();
  TWavWriter(const TWavWriter&) = delete;
  TWavWriter& operator=(const TWavWriter&) = delete;

  bool Open(const std::string& utf8Path, int sampleRate, int channels, std::string& error);
  // Interleaved frames: `frames` × channels samples.
  bool Write(const float* interleaved, std::int64_t frames);
  // Completes the header; the file is unusable if this fails.
  bool Close(std::string& error);

  std::int64_t Frames() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 0;
  std::int64_t frames_ = 0;
  bool failed_ = false;
  std::vector<std::uint8_t> bytes_;  // reused between writes
};

}  // namespace vornkv::render
