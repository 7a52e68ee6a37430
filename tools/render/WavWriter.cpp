// Layout: RIFF/WAVE, "fmt " (18 bytes, format 3), "fact" (frame count, required for
// non-PCM data), "data". All fields little-endian.
#include "WavWriter.h"

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "Portable.h"

namespace vornkv::render {
namespace {

// Byte positions in the 58-byte header: the RIFF header takes 12 bytes and the fmt chunk 8 + 18,
// ending at 38. The fact chunk takes 8 + 4, ending at 50, with its count at 46. The data chunk
// header takes 8, with its size at 54.
constexpr std::size_t kFactFramesOffset = 46;
constexpr std::size_t kDataSizeOffset = 54;
constexpr std::uint32_t kHeaderBytes = 58;

using THeader = std::array<std::uint8_t, kHeaderBytes>;

// Writes little-endian whatever the host, lowest byte first, for 2- or 4-byte fields.
void Put(THeader& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
}

void PutTag(THeader& out, std::size_t at, const char* tag) { std::memcpy(&out[at], tag, 4); }

THeader Header(std::uint32_t sampleRate, std::uint32_t channels, std::uint32_t frames) {
  // Samples are 32-bit floats, so a frame is channels × 4 bytes: stereo at 44100 Hz gives a block
  // align of 8 and 352800 bytes per second. The RIFF size counts everything after its own first 8
  // bytes.
  const std::uint32_t blockAlign = channels * 4;
  const std::uint32_t dataBytes = frames * blockAlign;
  THeader out{};
  PutTag(out, 0, "RIFF");
  Put(out, 4, kHeaderBytes - 8 + dataBytes, 4);
  PutTag(out, 8, "WAVE");
  PutTag(out, 12, "fmt ");
  Put(out, 16, 18, 4);
  Put(out, 20, 3, 2);  // IEEE float
  Put(out, 22, channels, 2);
  Put(out, 24, sampleRate, 4);
  Put(out, 28, sampleRate * blockAlign, 4);
  Put(out, 32, blockAlign, 2);
  Put(out, 34, 32, 2);
  Put(out, 36, 0, 2);  // no extension
  PutTag(out, 38, "fact");
  Put(out, 42, 4, 4);
  Put(out, kFactFramesOffset, frames, 4);
  PutTag(out, 50, "data");
  Put(out, kDataSizeOffset, dataBytes, 4);
  return out;
}

}  // namespace

// Without a Close, the file is closed with the header's placeholder sizes of zero.
TWavWriter::~TWavWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

// The header is written with zero frames; Close patches the sizes once the count is known.
bool TWavWriter::Open(const std::string& utf8Path, int sampleRate, int channels, std::string& error) {
  file_ = OpenFile(utf8Path, "wb");
  if (file_ == nullptr) {
    error = "cannot create " + utf8Path;
    return false;
  }
  channels_ = channels;
  const auto header = Header(static_cast<std::uint32_t>(sampleRate), static_cast<std::uint32_t>(channels), 0);
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  if (failed_) error = "cannot write " + utf8Path;
  return !failed_;
}

// Each float's bits are copied and written low byte first, so the file is little-endian on any
// host. bytes_ is kept between calls so it is not reallocated for every block. Once a write has
// failed, later calls do nothing.
bool TWavWriter::Write(const float* interleaved, std::int64_t frames) {
  if (file_ == nullptr || failed_ || frames <= 0) return !failed_;
  const std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  std::vector<std::uint8_t>& bytes = bytes_;
  bytes.resize(samples * 4);
  for (std::size_t i = 0; i < samples; ++i) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &interleaved[i], 4);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(bits >> (8 * b));
  }
  failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
  frames_ += frames;
  return !failed_;
}

bool TWavWriter::Close(std::string& error) {
  if (file_ == nullptr) return !failed_;
  // This is the largest frame count whose data plus header fits in 32 bits. For stereo it is
  // (4294967295 - 58) / 8 = 536870904 frames, about 3.4 hours at 44100 Hz.
  const std::int64_t limit = (std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) / (channels_ * 4);
  if (frames_ > limit) {
    failed_ = true;
    error = "the rendering is too long for a WAV file (4 GB)";
  }
  if (!failed_) {
    // The sample rate is 0 here because only the three size fields are copied from this header.
    const auto header = Header(0, static_cast<std::uint32_t>(channels_), static_cast<std::uint32_t>(frames_));
    // Patch the three sizes: RIFF size, fact frame count, data size.
    failed_ = std::fseek(file_, 4, SEEK_SET) != 0 || std::fwrite(&header[4], 1, 4, file_) != 4 ||
              std::fseek(file_, static_cast<long>(kFactFramesOffset), SEEK_SET) != 0 ||
              std::fwrite(&header[kFactFramesOffset], 1, 4, file_) != 4 ||
              std::fseek(file_, static_cast<long>(kDataSizeOffset), SEEK_SET) != 0 ||
              std::fwrite(&header[kDataSizeOffset], 1, 4, file_) != 4;
    if (failed_) error = "cannot complete the WAV file's header";
  }
  if (std::fclose(file_) != 0 && !failed_) {
    failed_ = true;
    error = "cannot finish writing the WAV file";
  }
  // file_ is cleared even after a failure, so neither a second Close nor the destructor closes it
  // again.
  file_ = nullptr;
  return !failed_;
}

}  // namespace vornkv::render
