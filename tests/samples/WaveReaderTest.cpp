// The wave file reader on PCM and float files: every width, channel mixing, the numbered
// errors of malformed files, data cut short, trailing chunks and write mode.
#include <gtest/gtest.h>

#include <cmath>

#include "PCMWaveReader.h"
#include "PosixFileSystem.h"
#include "TempFolder.h"
#include "WavFixtures.h"

namespace vornkv {
namespace {

using namespace fixtures;

struct TReadFixture : ::testing::Test {
  TTempFolder Root;
  TPosixFileSystem Files;

  // Each call rewrites the same f.wav in the temp folder, so cases in one loop reuse one path;
  // with the default null decoder, compressed formats are refused, which the Error 26 case for
  // compressed data relies on.
  TUserSample Load(const TBytes& bytes, TWaveDecoder* decoder = nullptr) {
    return LoadUserSample(Files, decoder, Root.Write("f.wav", bytes));
  }
  // A file that loads without throwing yields "no error", so a case that wrongly succeeds fails as
  // a readable string mismatch rather than stopping the test.
  std::string ErrorOf(const TBytes& bytes) {
    try {
      Load(bytes);
    } catch (const EWaveError& e) {
      return e.what();
    }
    return "no error";
  }
};

struct TWidthCase {
  int Bits;
  bool Float;
  int Channels;
  double Tolerance;
};

TEST_F(TReadFixture, EveryWidthAndChannelCountGivesTheMonoMixOfTheSound) {
  // Tolerances follow the coarsest step of each width: 8 bits gives codes 2/255, about 0.0078,
  // apart, so 0.01 is needed; wider integers and floats allow tighter bounds.
  const TWidthCase cases[] = {{8, false, 1, 0.01}, {16, false, 1, 1e-4}, {24, false, 1, 1e-6}, {32, false, 1, 1e-6},
                              {32, true, 1, 1e-7}, {16, false, 2, 1e-4}, {24, false, 3, 1e-6}};
  constexpr int kFrames = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Bits << " bits, float " << c.Float << ", " << c.Channels << " channels");
    const TUserSample sample = Load(PCMWave(c.Bits, c.Channels, kFrames, c.Float, 22050));
    EXPECT_EQ(sample.SampleRate, 22050u);
    ASSERT_EQ(sample.Samples.size(), static_cast<std::size_t>(kFrames));
    // Only every seventh frame is checked (0, 7, …, 294, which is 43 frames); the expected value
    // is the average of the channels' Tone values, so multichannel files must come back as one
    // mono mix.
    for (int f = 0; f < kFrames; f += 7) {
      double mix = 0.0;
      for (int ch = 0; ch < c.Channels; ++ch) mix += Tone(f, kFrames, ch);
      ASSERT_NEAR(sample.Samples[f], mix / c.Channels, c.Tolerance) << "frame " << f;
    }
  }
}

TEST_F(TReadFixture, ExtremeCodesMapToTheirValues) {
  struct TCase {
    int Tag, Bits, BlockAlign;
    TBytes Data;
    std::vector<float> Expected;
  };
  const auto bytes = [](std::initializer_list<int> list) {
    TBytes b;
    for (int v : list) b += static_cast<char>(v);
    return b;
  };
  // The 8-bit case expects code 128 to give 2*128/255 - 1, about 0.0039, not zero; each case's
  // sample count is data length over block align, e.g. 8 bytes in 4-byte blocks give 2.
  const TCase cases[] = {
      {1, 8, 1, bytes({0, 255, 128}), {-1.0f, 1.0f, 2.0f * 128 / 255 - 1.0f}},
      {1, 16, 2, bytes({0xFF, 0x7F, 0x00, 0x80, 0, 0}), {1.0f, -1.0f, 0.0f}},
      {1, 24, 3, bytes({0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80}), {1.0f, -1.0f}},
      // 20 bits left-justified in 3 bytes
      {1, 20, 3, bytes({0xF0, 0xFF, 0x7F, 0x00, 0x00, 0x80}), {1.0f, -1.0f}},
      // 24 bits in 4-byte containers: the fourth byte is skipped
      {1, 24, 4, bytes({0xFF, 0xFF, 0x7F, 0x55, 0x00, 0x00, 0x80, 0x55}), {1.0f, -1.0f}},
      // 32-bit integers are integers, not floats
      {1, 32, 4, bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80}), {1.0f, -1.0f}},
      // a NaN in a float file becomes silence
      {3, 32, 4, bytes({0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x00, 0x3F}), {0.0f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.Tag << ", " << c.Bits << " bits in " << c.BlockAlign);
    // FormatBody takes tag, channels, rate, block align, bits, as the malformed-file cases confirm
    // by zeroing each in turn.
    const TUserSample sample = Load(Wave(FormatBody(c.Tag, 1, 8000, c.BlockAlign, c.Bits), c.Data));
    ASSERT_EQ(sample.Samples.size(), c.Expected.size());
    for (std::size_t i = 0; i < c.Expected.size(); ++i) EXPECT_FLOAT_EQ(sample.Samples[i], c.Expected[i]) << i;
  }
}

TEST_F(TReadFixture, ExtensibleFormatsReadAsTheirSubFormat) {
  // The extension is valid bits, channel mask, then a 16-byte sub-format field built from its
  // first two bytes plus the 14-byte string below.
  TBytes extra;
  Put16(extra, 24);      // valid bits
  Put32(extra, 0x4);     // channel mask
  Put16(extra, 1);       // sub-format: PCM
  extra += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  const TUserSample sample =
      Load(Wave(FormatBody(0xFFFE, 1, 48000, 3, 24, &extra), std::string("\xFF\xFF\x7F\x00\x00\x80", 6)));
  ASSERT_EQ(sample.Samples.size(), 2u);
  EXPECT_FLOAT_EQ(sample.Samples[0], 1.0f);
  EXPECT_FLOAT_EQ(sample.Samples[1], -1.0f);
}

TEST_F(TReadFixture, MalformedFilesGiveTheirNumberedErrors) {
  const TBytes pcm16 = FormatBody(1, 1, 8000, 2, 16);
  const TBytes someData(8, '\0');
  TBytes hugeExtra;
  Put16(hugeExtra, 2);
  // Keeps the first 16 bytes of an ADPCM format body, then a length field claiming far more
  // extension bytes than the two that follow.
  const TBytes adpcmHugeExtra = FormatBody(2, 1, 8000, 256, 4).substr(0, 16) + "\xFF\xFF" + "\x01\x02";
  const TBytes mp3 = FormatBody(85, 1, 8000, 1, 0, &hugeExtra);
  struct TCase {
    const char* What;
    TBytes File;
    const char* Message;
  };
  // Error 16 covers both a truncated fmt chunk and impossible values: two 16-bit channels need
  // four bytes per frame, so a block align of 2 is rejected.
  const TCase cases[] = {
      {"empty file", "", "Error 12: Invalid multimedia file!"},
      {"no RIFF", TBytes("LIST\x04\x00\x00\x00WAVE", 12), "Error 13: Not a wave file!"},
      {"RIFF of another form", Riff(Chunk("fmt ", pcm16), "AVI "), "Error 13: Not a wave file!"},
      {"no fmt", Riff(Chunk("data", someData)), "Error 14: Cannot find 'fmt' chunk!"},
      {"fmt of 14 bytes", Riff(Chunk("fmt ", pcm16.substr(0, 14)) + Chunk("data", someData)), "Error 15: Abnormal 'fmt' size!"},
      {"fmt cut by the file's end", Riff(Chunk("fmt ", pcm16.substr(0, 10), 16)), "Error 16: Cannot read 'fmt' chunk!"},
      {"zero block align", Wave(FormatBody(1, 1, 8000, 0, 16), someData), "Error 16: Cannot read 'fmt' chunk!"},
      {"zero channels", Wave(FormatBody(1, 0, 8000, 2, 16), someData), "Error 16: Cannot read 'fmt' chunk!"},
      {"block align smaller than a frame", Wave(FormatBody(1, 2, 8000, 2, 16), someData), "Error 16: Cannot read 'fmt' chunk!"},
      {"ADPCM without cbSize", Wave(FormatBody(2, 1, 8000, 256, 4), someData), "Error 17: Cannot read 'waveformatex' length!"},
      {"huge cbSize", Riff(Chunk("fmt ", adpcmHugeExtra) + Chunk("data", someData)), "Error 18: Cannot read 'waveformatex'!"},
      {"MPEG Layer-3", Wave(mp3, someData), "Error 19: MPEG Layer-3 compression is not supported."},
      {"no data chunk", Riff(Chunk("fmt ", pcm16)), "Error 21: Cannot seek to data!"},
      {"chunk size beyond the file hides the data", Riff(Chunk("fmt ", pcm16) + Chunk("LIST", "ab", 0x7FFFFFF0) + Chunk("data", someData)),
       "Error 21: Cannot seek to data!"},
      {"width without a conversion", Wave(FormatBody(1, 1, 8000, 2, 12), someData), "Error 26: Cannot suggest pcm format."},
      {"64-bit float", Wave(FormatBody(3, 1, 8000, 8, 64), someData), "Error 26: Cannot suggest pcm format."},
      {"compressed without a decoder", ImaAdpcmWave(1), "Error 26: Cannot suggest pcm format."},
  };
  // One EXPECT per case, so every malformed file is tried even after a mismatch, labelled by its
  // description.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.File), c.Message) << c.What;
}

TEST_F(TReadFixture, AMissingFileGivesError24) {
  try {
    LoadUserSample(Files, nullptr, Root / "none.wav");
    // Reached only if the missing file loads without throwing.
    FAIL();
  } catch (const EWaveError& e) {
    EXPECT_STREQ(e.what(), "Error 24: Cannot open file.");
  }
}

TEST_F(TReadFixture, DataCutShortLoadsTheFramesPresentAndTrailingChunksAreNotRead) {
  TBytes data;
  // 16384 is half of full scale, so each of the ten samples reads as about 0.5, whether scaled by
  // 32767 or 32768.
  for (int i = 0; i < 10; ++i) Put16(data, 16384);
  const TBytes fmt = FormatBody(1, 1, 8000, 2, 16);
  // The data chunk claims a million frames; ten are present.
  const TUserSample cut = Load(Riff(Chunk("fmt ", fmt) + Chunk("data", data, 2000000)));
  EXPECT_EQ(cut.Samples.size(), 10u);
  // A LIST chunk after the data adds nothing.
  const TUserSample listed = Load(Riff(Chunk("fmt ", fmt) + Chunk("data", data) + Chunk("LIST", TBytes(64, '\x7F'))));
  ASSERT_EQ(listed.Samples.size(), 10u);
  EXPECT_NEAR(listed.Samples[9], 0.5f, 1e-4f);
}

TEST_F(TReadFixture, WriteModeMakesAFileTheReaderReadsBack) {
  const std::string path = Root / "written.wav";
  // Two 16-bit channels make a 4-byte block, so the byte rate is 11025 * 4.
  TWaveFormatEx format{1, 2, 11025, 11025 * 4, 4, 16, 0};
  {
    TFileWaveStream out(Files, path, EncodeWaveFormat(format));
    // Six interleaved values are three stereo frames; Write counts frames, not values.
    const std::int16_t frames[] = {100, -100, 32767, -32768, 0, 1};
    EXPECT_EQ(out.Write(frames, 3), 3);
    out.Close();
  }
  TFileWaveStream in(Files, path);
  EXPECT_EQ(in.FrameCount(), 3);
  EXPECT_EQ(in.Format().SamplesPerSec, 11025u);
  TPCMWaveReader reader(in, nullptr);
  const auto floats = reader.ReadAllAsFloats(false);
  ASSERT_EQ(floats.size(), 6u);
  // Indices 2 and 3 are both channels of the second frame, so reading back keeps channels
  // interleaved rather than mixing them.
  EXPECT_FLOAT_EQ(floats[2], 1.0f);
  EXPECT_FLOAT_EQ(floats[3], -1.0f);
  // Seeking counts frames from the data.
  EXPECT_EQ(in.Seek(2, 0), 2);
  // The second argument chooses the origin: 0 counts from the first frame, 1 from the current one,
  // so 2 - 1 gives 1; a target before the first frame throws.
  EXPECT_EQ(in.Seek(-1, 1), 1);
  EXPECT_THROW(in.Seek(-5, 0), EWaveError);
  // A file that cannot be saved gives Error 08.
  TFileWaveStream nowhere(Files, Root / "no/such/folder/x.wav", EncodeWaveFormat(format));
  try {
    nowhere.Close();
    FAIL();
  } catch (const EWaveError& e) {
    EXPECT_STREQ(e.what(), "Error 08: Cannot flush.");
  }
}

}  // namespace
}  // namespace vornkv
