// The wave file reader's shared vocabulary: the format record of a RIFF WAVE file, the
// numbered errors every failure of the reader raises, and little-endian byte access.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornkv {

inline constexpr std::uint16_t kWaveFormatPCM = 1;
inline constexpr std::uint16_t kWaveFormatIEEEFloat = 3;
inline constexpr std::uint16_t kWaveFormatMPEGLayer3 = 85;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;
inline constexpr std::size_t kWaveFormatExSize = 18;  // WAVEFORMATEX without its extra bytes

// The 18 bytes of WAVEFORMATEX as fields.
struct TWaveFormatEx {
  std::uint16_t FormatTag = 0;
  std::uint16_t Channels = 0;
  std::uint32_t SamplesPerSec = 0;
  std::uint32_t AvgBytesPerSec = 0;
  std::uint16_t BlockAlign = 0;
  std::uint16_t BitsPerSample = 0;
  std::uint16_t ExtraSize = 0;  // cbSize: bytes that follow the 18 in the format record
};

// The format record as the file holds it: the 18 bytes followed by cbSize extra bytes.
using TWaveFormatRecord = std::vector<std::uint8_t>;

TWaveFormatEx DecodeWaveFormat(const TWaveFormatRecord& record);  // record of at least 18 bytes
TWaveFormatRecord EncodeWaveFormat(const TWaveFormatEx& format);   // the 18 bytes

// The numbered messages, exactly as users see them. 23 and 32 have no message.
enum class TWaveErrorCode {
  CreateRiff = 1, CreateFmt = 2, WriteFormat = 3, AscendFmt = 4, CreateData = 5,
  AscendData = 6, AscendRiff = 7, Flush = 8, Read = 9, Seek = 10, Write = 11,
  NotMultimedia = 12, NotWave = 13, NoFmt = 14, FmtSize = 15, ReadFmt = 16,
  ReadExtraSize = 17, ReadExtra = 18, MPEGLayer3 = 19, AscendFromFmt = 20, SeekToData = 21,
  GetInfo = 22, OpenFile = 24, OpenFileStream = 25, SuggestPCM = 26, OpenConversion = 27,
  PrepareHeaders = 28, StreamSize1 = 29, StreamSize2 = 30, StreamSize3 = 31,
  PositionBeforeBuffer = 33, Convert = 34,
};

const char* WaveErrorMessage(TWaveErrorCode code);

// The error the reader raises: its what() is the numbered message.
class EWaveError : public std::runtime_error {
 public:
  explicit EWaveError(TWaveErrorCode code) : std::runtime_error(WaveErrorMessage(code)), code_(code) {}
  TWaveErrorCode Code() const { return code_; }

 private:
  TWaveErrorCode code_;
};

[[noreturn]] inline void RaiseWaveError(TWaveErrorCode code) { throw EWaveError(code); }

inline std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Little32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutLittle16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLittle32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace vornkv
