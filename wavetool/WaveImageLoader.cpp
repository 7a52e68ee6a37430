// Reads through the wave reader and converts to 16 bits: the reader's scale (negative
// values over 32768, positive over 32767) is undone, so 16-bit files come back unchanged.
#include "WaveImageLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PCMWaveReader.h"
#include "WavImage.h"

namespace vornkv {

std::string LoadCanonicalWavImage(TFileSystem& files, TWaveDecoder* decoder, const std::string& path) {
  const TUserSample sample = LoadUserSample(files, decoder, path);
  std::string image(kWavHeaderSize + sample.Samples.size() * 2, '\0');
  std::size_t at = kWavHeaderSize;
  for (const float value : sample.Samples) {
    const double v = static_cast<double>(value);
    const double scaled = v > 0.0 ? v * 32767.0 : v * 32768.0;
    SetWavSampleAt(image, at, static_cast<std::int16_t>(std::clamp(std::nearbyint(scaled), -32768.0, 32767.0)));
    at += 2;
  }
  WriteWavHeader(image, sample.SampleRate, 1);
  return image;
}

}  // namespace vornkv
