// Writes the seed corpus of the wave reader's fuzz target: one small valid file of every
// format the reader takes. Run by scripts/fuzz --wav-seeds.
#include <cstdio>
#include <string>

#include "WavFixtures.h"

int main(int argc, char** argv) {
  using namespace vornkv::fixtures;
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  const std::pair<const char*, TBytes> seeds[] = {
      {"pcm8", PCMWave(8, 1, 40)},          {"pcm16", PCMWave(16, 1, 40)},
      {"pcm16-stereo", PCMWave(16, 2, 40)}, {"pcm24", PCMWave(24, 1, 40)},
      {"pcm32", PCMWave(32, 1, 20)},        {"float32", PCMWave(32, 1, 20, true)},
      {"ima-adpcm", ImaAdpcmWave(1)},       {"ms-adpcm", MsAdpcmWave(1)},
      {"alaw", G711Wave(true, 40)},         {"mulaw", G711Wave(false, 40)},
  };
  for (const auto& [name, bytes] : seeds) {
    std::FILE* file = std::fopen((folder + "/" + name + ".wav").c_str(), "wb");
    if (!file) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return 0;
}
