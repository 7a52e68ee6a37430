// Compressed wave files through the Linux decoder (libsndfile loaded at run time): each
// codec's fixture decodes to the sound it was made from, with the frame count its blocks
// promise.
#include <gtest/gtest.h>

#include "PCMWaveReader.h"
#include "PosixFileSystem.h"
#include "SndFileDecoder.h"
#include "TempFolder.h"
#include "WavFixtures.h"

namespace vornkv {
namespace {

using namespace fixtures;

TEST(CompressedWave, EachCodecDecodesToItsSound) {
  if (!TSndFileDecoder::Available()) GTEST_SKIP() << "libsndfile is not installed";
  TTempFolder root;
  TPosixFileSystem files;
  TSndFileDecoder decoder;
  struct TCase {
    const char* Name;
    TBytes File;
    int Frames;
    int FramesPerBlock;
    double Tolerance;
  };
  const TCase cases[] = {
      {"IMA ADPCM", ImaAdpcmWave(3), 3 * 505, 505, 0.05},
      {"MS ADPCM", MsAdpcmWave(3), 3 * 500, 500, 0.03},
      {"A-law", G711Wave(true, 400), 400, 1, 0.02},
      {"mu-law", G711Wave(false, 400), 400, 1, 0.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = root.Write(std::string(c.Name) + ".wav", c.File);
    TFileWaveStream stream(files, path);
    TPCMWaveReader reader(stream, &decoder);
    EXPECT_EQ(reader.FramesPerBlock(), c.FramesPerBlock);
    EXPECT_EQ(reader.PCMLength(), c.Frames);
    EXPECT_EQ(reader.OutputFormat().BitsPerSample, 16);
    const auto floats = reader.ReadAllAsFloats(true);
    ASSERT_EQ(floats.size(), static_cast<std::size_t>(c.Frames));
    double worst = 0.0;
    for (int f = 0; f < c.Frames; ++f) worst = std::max(worst, std::abs(static_cast<double>(floats[f]) - Tone(f, c.Frames)));
    EXPECT_LT(worst, c.Tolerance);
    // Read in odd pieces from a position inside a block gives the same frames.
    reader.Position = 7;
    std::vector<std::int16_t> piece(3);
    EXPECT_EQ(reader.Read(piece.data(), 3), 3);
    EXPECT_NEAR(piece[1] / 32768.0, floats[8], 1e-4);
  }
}

TEST(CompressedWave, AFormatNoCodecTakesIsRefusedWithError26) {
  if (!TSndFileDecoder::Available()) GTEST_SKIP() << "libsndfile is not installed";
  TTempFolder root;
  TPosixFileSystem files;
  TSndFileDecoder decoder;
  TBytes extra;
  Put16(extra, 0);
  const std::string path = root.Write("odd.wav", Wave(FormatBody(0x1234, 1, 8000, 4, 4, &extra), TBytes(64, '\x11')));
  try {
    LoadUserSample(files, &decoder, path);
    FAIL();
  } catch (const EWaveError& e) {
    EXPECT_STREQ(e.what(), "Error 26: Cannot suggest pcm format.");
  }
}

}  // namespace
}  // namespace vornkv
