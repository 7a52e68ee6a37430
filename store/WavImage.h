// Operations on a canonical WAV image: a memory image whose first 44 bytes are a PCM RIFF
// header, followed by 16-bit signed little-endian samples. The wave tool edits sounds with
// them and the source export writes sample bytes with BytesAsText. No state of their own.
#pragma once

#include <cstdint>
#include <string>

namespace vornkv {

inline constexpr std::size_t kWavHeaderSize = 44;

// Overwrites bytes 0..43 with the canonical header (16 bits). Rates whose thousands are 8,
// 11, 16, 22, 32 or 44, and multiples of 44100, stay; any other rate becomes 44100.
// Channels other than 1 or 2 become 1. Images of 46 bytes or fewer are left alone.
void WriteWavHeader(std::string& image, std::uint32_t sampleRate, int channels);

// 44 when the image holds a header (or a blank one), else 0.
int WavHeaderTest(const std::string& image);

// The largest absolute sample as a percent of 32767, rounded; 0 for 48 bytes or fewer.
int WavPeakPercent(const std::string& image);

// Scales the samples so that the peak becomes |percent| % of 32766. Nothing for 48 bytes or
// fewer or a peak percent of 0. The header is not rewritten.
void NormaliseWav(std::string& image, int percent);

// Negates every sample (-32768 becomes 32767) of an image longer than 48 bytes.
void InvertWav(std::string& image);

// Mixes a two-channel image to one channel (the mean of each pair, rounded), keeping its
// rate; any other channel count is left alone.
void WavStereoToMono(std::string& image);

// Rotates the samples so that they start at the first zero crossing after the first two.
// An image without such a crossing is left as it is.
void RotateWavToZeroCrossing(std::string& image);

// Whether the first sample that is not 0 is positive (false when all are 0).
bool FirstNonZeroSamplePositive(const std::string& image);

// Every byte after the header as "#" and its decimal value, 240 to a line, lines joined by
// "+" CR LF.
std::string WavBytesAsText(const std::string& image);

// Sample helpers for whole samples after the header.
std::int16_t WavSampleAt(const std::string& image, std::size_t offset);
void SetWavSampleAt(std::string& image, std::size_t offset, std::int16_t value);

}  // namespace vornkv
