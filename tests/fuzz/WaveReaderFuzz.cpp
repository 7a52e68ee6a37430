// libFuzzer target: any bytes as a wave file through the reader over the POSIX layer (the
// libsndfile decoder included). Every input must end in floats or a numbered error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PCMWaveReader.h"
#include "SndFileDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornkv;
  static TSndFileDecoder decoder;
  TWaveFileImage image(std::string(reinterpret_cast<const char*>(data), size));
  try {
    TWaveStream stream(image);
    TPCMWaveReader reader(stream, &decoder);
    reader.FileSizeHint = static_cast<std::int32_t>(size);
    const auto floats = reader.ReadAllAsFloats(true);
    volatile float sink = 0.0f;
    for (float f : floats) sink = sink + f;
  } catch (const EWaveError&) {
  }
  return 0;
}
