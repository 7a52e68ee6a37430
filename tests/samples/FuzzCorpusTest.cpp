// Replays the wave reader's fuzz corpus: every seed (one valid file of each format) loads,
// and every input that once broke the reader now ends in floats or a numbered error.
#include <gtest/gtest.h>

#include <filesystem>

#include "PCMWaveReader.h"
#include "PosixFileSystem.h"
#include "SndFileDecoder.h"

namespace vornkv {
namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(WaveFuzzCorpus, EverySeedLoads) {
  TPosixFileSystem files;
  TSndFileDecoder decoder;
  const auto seeds = FilesIn(VORNKV_FUZZ_DIR "/wav-corpus");
  ASSERT_FALSE(seeds.empty());
  for (const auto& path : seeds) {
    SCOPED_TRACE(path);
    if (!TSndFileDecoder::Available() && path.find("pcm") == std::string::npos && path.find("float") == std::string::npos)
      continue;
    EXPECT_FALSE(LoadUserSample(files, &decoder, path).Samples.empty());
  }
}

TEST(WaveFuzzCorpus, EveryRegressionEndsInFloatsOrANumberedError) {
  TPosixFileSystem files;
  TSndFileDecoder decoder;
  for (const auto& path : FilesIn(VORNKV_FUZZ_DIR "/wav-regressions")) {
    SCOPED_TRACE(path);
    try {
      const auto sample = LoadUserSample(files, &decoder, path);
      EXPECT_LE(sample.Samples.size(), 1u << 20);
    } catch (const EWaveError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Error ", 0), 0u);
    }
  }
}

}  // namespace
}  // namespace vornkv
