// Small canonical WAV images for the wave tool and image tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WavImage.h"

namespace vornkv::fixtures {

inline std::string Image(const std::vector<std::int16_t>& samples, std::uint32_t rate = 44100, int channels = 1) {
  std::string image(kWavHeaderSize + samples.size() * 2, '\0');
  for (std::size_t i = 0; i < samples.size(); ++i) SetWavSampleAt(image, kWavHeaderSize + 2 * i, samples[i]);
  // The header writer leaves buffers of 46 bytes or fewer untouched, so a smaller image copies the
  // header bytes of a 48-byte scratch buffer, size fields included.
  if (image.size() > 46) {
    WriteWavHeader(image, rate, channels);
  } else {
    std::string big(48, '\0');
    WriteWavHeader(big, rate, channels);
    image.replace(0, kWavHeaderSize, big.substr(0, kWavHeaderSize));
  }
  return image;
}

// Reads every whole two-byte sample after the header; a trailing odd byte is ignored, and a
// header-only image gives an empty vector.
inline std::vector<std::int16_t> SamplesOf(const std::string& image) {
  std::vector<std::int16_t> samples;
  for (std::size_t at = kWavHeaderSize; at + 2 <= image.size(); at += 2) samples.push_back(WavSampleAt(image, at));
  return samples;
}

}  // namespace vornkv::fixtures
