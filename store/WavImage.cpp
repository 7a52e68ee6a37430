// Canonical WAV image operations. Samples are whole 16-bit words after the header; an odd
// trailing byte is carried along untouched.
#include "WavImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vornkv {

namespace {

void Put16(std::string& image, std::size_t offset, std::uint32_t value) {
  // Little-endian, as the WAV header and samples require.
  image[offset] = static_cast<char>(value & 0xFF);
  image[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& image, std::size_t offset, std::uint32_t value) {
  Put16(image, offset, value & 0xFFFF);
  Put16(image, offset + 2, value >> 16);
}

std::uint16_t Get16(const std::string& image, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(image[offset]) |
                                    (static_cast<unsigned char>(image[offset + 1]) << 8));
}

// Offset just past the last whole sample.
std::size_t SamplesEnd(const std::string& image) {
  // Example: a 49-byte image has its samples end at 48, leaving the odd byte out; at or below 44
  // bytes, start and end are the same and the loops do nothing.
  if (image.size() <= kWavHeaderSize) return kWavHeaderSize;
  return kWavHeaderSize + (image.size() - kWavHeaderSize) / 2 * 2;
}

// Wider than a sample so that -32768 has a magnitude.
std::int32_t Peak(const std::string& image) {
  std::int32_t peak = 0;
  for (std::size_t at = kWavHeaderSize; at < SamplesEnd(image); at += 2)
    peak = std::max(peak, std::abs(static_cast<std::int32_t>(WavSampleAt(image, at))));
  return peak;
}

std::int16_t ClampSample(double value) {
  // Clamped before the cast, so values out of range saturate instead of wrapping.
  return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
}

}  // namespace

std::int16_t WavSampleAt(const std::string& image, std::size_t offset) {
  return static_cast<std::int16_t>(Get16(image, offset));
}

void SetWavSampleAt(std::string& image, std::size_t offset, std::int16_t value) {
  Put16(image, offset, static_cast<std::uint16_t>(value));
}

void WriteWavHeader(std::string& image, std::uint32_t sampleRate, int channels) {
  if (image.size() <= 46) return;
  const std::uint32_t thousands = sampleRate / 1000;
  // Example: 22050 (thousands 22) and 88200 (a multiple of 44100) are kept, while 48000 (thousands
  // 48) is written as 44100.
  const bool usual = thousands == 8 || thousands == 11 || thousands == 16 || thousands == 22 ||
                     thousands == 32 || thousands == 44 || sampleRate % 44100 == 0;
  const std::uint32_t rate = usual ? sampleRate : 44100;
  // Any channel count other than 1 or 2 is written as 1.
  const std::uint32_t channelCount = (channels == 1 || channels == 2) ? static_cast<std::uint32_t>(channels) : 1;
  const auto size = static_cast<std::uint32_t>(image.size());
  std::memcpy(image.data(), "RIFF", 4);
  // The RIFF size counts everything after its first 8 bytes, and the data size everything after
  // the 44-byte header.
  Put32(image, 4, size - 8);
  std::memcpy(image.data() + 8, "WAVEfmt ", 8);
  Put32(image, 16, 16);
  Put16(image, 20, 1);
  Put16(image, 22, channelCount);
  Put32(image, 24, rate);
  // Byte rate and block align follow from 16-bit samples: stereo at 44100 gives 176400 bytes per
  // second and a block of 4.
  Put32(image, 28, channelCount * rate * 2);
  Put16(image, 32, channelCount * 2);
  Put16(image, 34, 16);
  std::memcpy(image.data() + 36, "data", 4);
  Put32(image, 40, size - 44);
}

int WavHeaderTest(const std::string& image) {
  if (image.size() < 16) return 0;
  // Only "WAVEfmt " at offset 8 is recognised as a header. Otherwise the image counts as
  // header-less with 44 bytes to skip when it is longer than 46 bytes and its leading zero words
  // cover at least 44 bytes, or the whole image is zero.
  if (image.compare(8, 8, "WAVEfmt ") == 0) return 44;
  std::size_t at = 0;
  while (at + 1 < image.size() && Get16(image, at) == 0) at += 2;
  const bool allZero = at + 1 >= image.size();
  return image.size() > 46 && (allZero || at >= 44) ? 44 : 0;
}

int WavPeakPercent(const std::string& image) {
  if (image.size() <= 48) return 0;
  // Example: a peak of 16384 gives 16384 * 100 / 32767 ≈ 50.0, so 50.
  return static_cast<int>(std::nearbyint(Peak(image) * 100.0 / 32767.0));
}

void NormaliseWav(std::string& image, int percent) {
  // A silent image (peak 0) is left alone, so there is never a division by zero.
  if (image.size() <= 48 || WavPeakPercent(image) == 0) return;
  const double p = std::abs(percent);
  const double peak = Peak(image);
  for (std::size_t at = kWavHeaderSize; at < SamplesEnd(image); at += 2) {
    // The sign of percent is ignored, and the target is 32766. Example: peak 16384 at 100 percent
    // turns 16384 into 32766 and -16384 into -32766.
    const double scaled = std::nearbyint(WavSampleAt(image, at) * p * 32766.0 / (peak * 100.0));
    SetWavSampleAt(image, at, ClampSample(scaled));
  }
}

void InvertWav(std::string& image) {
  if (image.size() <= 48) return;
  for (std::size_t at = kWavHeaderSize; at < SamplesEnd(image); at += 2)
    SetWavSampleAt(image, at, ClampSample(-static_cast<double>(WavSampleAt(image, at))));
}

void WavStereoToMono(std::string& image) {
  const int h = WavHeaderTest(image);
  // An image with a header is converted only when its channel field says 2; a header-less image (h
  // = 0) is always read as stereo pairs.
  if (h == 44 && Get16(image, 22) != 2) return;
  const std::uint32_t rate = h == 44 ? (Get16(image, 24) | (static_cast<std::uint32_t>(Get16(image, 26)) << 16)) : 0;
  std::string mono(kWavHeaderSize, '\0');
  // Each 4-byte frame is a left and a right sample; a trailing incomplete frame is dropped. The
  // mean is rounded by nearbyint: -3 and 2 give -0.5, which rounds to 0 in the default mode.
  for (std::size_t at = static_cast<std::size_t>(h); at + 4 <= image.size(); at += 4) {
    const double mean = (WavSampleAt(image, at) + WavSampleAt(image, at + 2)) / 2.0;
    mono += "  ";
    SetWavSampleAt(mono, mono.size() - 2, static_cast<std::int16_t>(std::nearbyint(mean)));
  }
  WriteWavHeader(mono, rate, 1);
  image = std::move(mono);
}

void RotateWavToZeroCrossing(std::string& image) {
  if (image.size() < 48) return;
  std::int16_t previous = 0;
  for (std::size_t at = kWavHeaderSize; at < SamplesEnd(image); at += 2) {
    const std::int16_t c = WavSampleAt(image, at);
    const bool crossing = (previous >= 0 && c < 0) || (previous <= 0 && c > 0);
    // A crossing is a change of sign or a step away from zero; at + 2 > 48 ignores the first two
    // samples.
    if (crossing && at + 2 > 48) {
      // When the crossing leaves a zero sample, the rotation starts at that zero.
      const std::size_t k = previous == 0 ? at - 2 : at;
      // The samples from k to the end come first, then those from the header up to k; the header
      // is then rewritten as 44100 Hz mono.
      image = image.substr(0, kWavHeaderSize) + image.substr(k) + image.substr(kWavHeaderSize, k - kWavHeaderSize);
      WriteWavHeader(image, 44100, 1);
      return;
    }
    previous = c;
  }
}

bool FirstNonZeroSamplePositive(const std::string& image) {
  // False for an image of under 48 bytes or one whose samples are all zero.
  if (image.size() < 48) return false;
  for (std::size_t at = kWavHeaderSize; at < SamplesEnd(image); at += 2) {
    const std::int16_t c = WavSampleAt(image, at);
    if (c != 0) return c > 0;
  }
  return false;
}

std::string WavBytesAsText(const std::string& image) {
  std::string text;
  // Every byte after the header is written, the odd last one included. Example: bytes 82 and 0
  // give "#82#0", and after every 240 bytes comes "+" and a CR LF.
  for (std::size_t at = kWavHeaderSize, n = 0; at < image.size(); ++at, ++n) {
    if (n > 0 && n % 240 == 0) text += "+\r\n";
    text += '#';
    text += std::to_string(static_cast<unsigned char>(image[at]));
  }
  return text;
}

}  // namespace vornkv
