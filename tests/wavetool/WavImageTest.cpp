// The canonical WAV image operations on small fixtures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "WavImage.h"
#include "WavToolFixtures.h"

namespace vornkv {
namespace {

using fixtures::Image;
using fixtures::SamplesOf;

// Reads four bytes as a little-endian value: the loop starts at byte at + 3 and shifts each lower
// byte in beneath it, so bytes 40, 0, 0, 0 give 40.
std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint32_t U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST(WavImageTest, HeaderFieldsFollowRateAndChannels) {
  struct Case {
    std::uint32_t rate;
    int channels;
    std::uint32_t writtenRate, writtenChannels;
  };
  // The expected values show what gets written: rates of 48000 and 96000 come out as 44100,
  // channel counts of 3 and 0 come out as 1, and a rate of 0 passes through.
  for (const Case c : {Case{11025, 2, 11025, 2}, Case{48000, 2, 44100, 2}, Case{22050, 1, 22050, 1},
                       Case{88200, 1, 88200, 1}, Case{96000, 3, 44100, 1}, Case{0, 1, 0, 1}, Case{8000, 0, 8000, 1}}) {
    // The 48 bytes are a 44-byte header plus 4 data bytes, which is why the RIFF size is 40 and
    // the data size is 4.
    std::string image(48, '\0');
    WriteWavHeader(image, c.rate, c.channels);
    EXPECT_EQ(image.substr(0, 4), "RIFF");
    EXPECT_EQ(image.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(image.substr(36, 4), "data");
    EXPECT_EQ(U32(image, 4), 40u);
    EXPECT_EQ(U32(image, 16), 16u);
    EXPECT_EQ(U16(image, 20), 1u);
    EXPECT_EQ(U16(image, 22), c.writtenChannels) << c.rate;
    EXPECT_EQ(U32(image, 24), c.writtenRate) << c.rate;
    // The byte rate is the rate times the channels times 2 bytes per sample: 96000 with 3 channels
    // is written as 44100 mono, giving 88200.
    EXPECT_EQ(U32(image, 28), c.writtenRate * c.writtenChannels * 2) << c.rate;
    EXPECT_EQ(U16(image, 32), c.writtenChannels * 2);
    EXPECT_EQ(U16(image, 34), 16u);
    EXPECT_EQ(U32(image, 40), 4u);
  }
  // A 46-byte buffer is left completely unchanged.
  std::string tooShort(46, 'x');
  WriteWavHeader(tooShort, 44100, 1);
  EXPECT_EQ(tooShort, std::string(46, 'x'));
}

TEST(WavImageTest, HeaderTestKnowsHeadersAndBlankHeaders) {
  EXPECT_EQ(WavHeaderTest(Image({1, 2})), 44);
  EXPECT_EQ(WavHeaderTest(std::string(15, '\0')), 0);
  EXPECT_EQ(WavHeaderTest(std::string(48, '\0')), 44);           // all zero: a blank header
  EXPECT_EQ(WavHeaderTest(std::string(46, '\0')), 0);            // too short for a blank header
  std::string blank(50, '\0');
  blank[46] = 7;                                                 // first data at 46
  EXPECT_EQ(WavHeaderTest(blank), 44);
  std::string raw(50, '\0');
  raw[10] = 7;                                                   // data where a header would be
  EXPECT_EQ(WavHeaderTest(raw), 0);
}

TEST(WavImageTest, PeakAndNormalise) {
  EXPECT_EQ(WavPeakPercent(Image({100, -16384, 3})), 50);
  EXPECT_EQ(WavPeakPercent(Image({-32768, 0, 0})), 100);  // held wider than a sample
  // 30000 of 32768 is about 91.6, reported as 92.
  EXPECT_EQ(WavPeakPercent(Image({30000, 1, 0})), 92);
  // The two-sample image is exactly 48 bytes, and such an image reports 0 even though it holds
  // 30000.
  EXPECT_EQ(WavPeakPercent(Image({30000, 1}).substr(0, 48)), 0);

  std::string image = Image({16384, -8192, 1, 0});
  // At 99 the peak sample ends at magnitude 32438 and the other samples scale by the same factor:
  // 16384 to 32438, -8192 to -16219, 1 to 2.
  NormaliseWav(image, 99);
  EXPECT_EQ(SamplesOf(image), (std::vector<std::int16_t>{32438, -16219, 2, 0}));
  std::string negativePercent = Image({16384, -8192, 1, 0});
  NormaliseWav(negativePercent, -99);
  EXPECT_EQ(negativePercent, image);

  // 163 of 32768 is under one percent, so the peak percent is 0 and no scaling happens.
  std::string quiet = Image({163, -100, 5});  // peak percent 0: left alone
  NormaliseWav(quiet, 99);
  EXPECT_EQ(SamplesOf(quiet), (std::vector<std::int16_t>{163, -100, 5}));
  std::string full = Image({-32768, 16384, 0});
  NormaliseWav(full, 99);
  EXPECT_EQ(SamplesOf(full), (std::vector<std::int16_t>{-32438, 16219, 0}));
}

TEST(WavImageTest, InvertClampsTheLowestSample) {
  std::string image = Image({5, -3, -32768, 0});
  // Each sample is negated; -32768 has no positive counterpart in 16 bits and becomes 32767.
  InvertWav(image);
  EXPECT_EQ(SamplesOf(image), (std::vector<std::int16_t>{-5, 3, 32767, 0}));
  std::string shortImage = Image({5, -3});
  InvertWav(shortImage);
  EXPECT_EQ(SamplesOf(shortImage), (std::vector<std::int16_t>{5, -3}));
}

TEST(WavImageTest, StereoToMonoMeansPairsTiesToEven) {
  std::string stereo = Image({1, 2, 3, 4, -5, -8, 32767, 32767}, 22050, 2);
  // Each left-right pair is averaged, with halves rounded to even: 1.5 to 2, 3.5 to 4, -6.5 to -6,
  // and two samples of 32767 stay 32767 without overflow.
  WavStereoToMono(stereo);
  EXPECT_EQ(SamplesOf(stereo), (std::vector<std::int16_t>{2, 4, -6, 32767}));
  EXPECT_EQ(U16(stereo, 22), 1u);
  EXPECT_EQ(U32(stereo, 24), 22050u);
  // The header now says mono at the same rate, with 8 data bytes for the four mono samples.
  EXPECT_EQ(U32(stereo, 40), 8u);

  std::string mono = Image({1, 2, 3, 4});
  WavStereoToMono(mono);
  EXPECT_EQ(mono, Image({1, 2, 3, 4}));
}

TEST(WavImageTest, RotateToFirstZeroCrossing) {
  struct Case {
    std::vector<std::int16_t> in, out;
  };
  for (const Case& c : {
           // The first sign change is 3 to -2, so the image starts at -2 and the two samples
           // before it move to the end.
           Case{{5, 3, -2, -4, 1}, {-2, -4, 1, 5, 3}},
           Case{{-1, 4, 6, -2}, {-2, -1, 4, 6}},         // the first two never count
           Case{{5, 3, 0, -4, 1}, {0, -4, 1, 5, 3}},     // starts at the zero before
           Case{{7, 7, 7}, {7, 7, 7}},                   // no crossing: kept as it is
       }) {
    std::string image = Image(c.in);
    RotateWavToZeroCrossing(image);
    EXPECT_EQ(SamplesOf(image), c.out);
  }
}

TEST(WavImageTest, FirstNonZeroSampleSign) {
  EXPECT_TRUE(FirstNonZeroSamplePositive(Image({0, 0, 3, -4})));
  EXPECT_FALSE(FirstNonZeroSamplePositive(Image({0, -1, 3})));
  EXPECT_FALSE(FirstNonZeroSamplePositive(Image({0, 0, 0})));
  EXPECT_FALSE(FirstNonZeroSamplePositive(Image({1})));  // shorter than 48 bytes
}

TEST(WavImageTest, BytesAsTextBreaksEvery240Bytes) {
  std::string image(44, '\0');
  // The byte values run 0 to 255, then 0 to 243, so the values above 127 check that bytes are
  // printed unsigned.
  for (int i = 0; i < 500; ++i) image += static_cast<char>(i % 256);
  const std::string text = WavBytesAsText(image);
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    // A break goes before the 241st and the 481st data bytes, never before the first, and the
    // header bytes are never printed.
    if (i == 240 || i == 480) expected += "+\r\n";
    expected += "#" + std::to_string(i % 256);
  }
  EXPECT_EQ(text, expected);
  EXPECT_EQ(WavBytesAsText(std::string(44, 'x')), "");
}

}  // namespace
}  // namespace vornkv
