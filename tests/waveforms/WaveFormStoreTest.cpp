// The embedded waveform store: names, positions and lengths, the stored peaks, the
// conversion to float tables, seamless single cycles and decaying one-shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ExpectedWaveForms.h"
#include "InternalWaveForms.h"

namespace vornkv {
namespace {

// The largest magnitude most stored tables share. StoredPeaks expects exactly 235 of the 249 to
// reach it.
constexpr int kStoredPeak = 32439;
// The peak of the twelve half-shape tables chosen by IsHalfShape, each of which lies wholly on one
// side of zero.
constexpr int kHalfShapePeak = 16383;
// Index of "Agogo01". Tables before it are checked as single cycles, and those from it onward as
// decaying one-shots.
constexpr int kFirstOneShot = 214;

// Decodes the store's bytes as little-endian signed 16-bit samples: byte 2k is the low byte and
// byte 2k+1 the high byte. For example, FE FF gives 0xFFFE, which reads as -2. An odd trailing
// byte would be dropped by the halving.
std::vector<int> Samples(int index) {
  const auto bytes = InternalWaveFormString(index);
  std::vector<int> samples(bytes.size() / 2);
  for (std::size_t k = 0; k < samples.size(); ++k)
    samples[k] = static_cast<std::int16_t>(static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[2 * k]) | (static_cast<unsigned char>(bytes[2 * k + 1]) << 8)));
  return samples;
}

// Indices 75–82 are "LFO half sin 01–08" and 85–88 are "LFO half tri 01–04". The two "LFO half
// sqr" tables at 83–84 are not half-shapes in this sense.
bool IsHalfShape(int index) { return (index >= 75 && index <= 82) || (index >= 85 && index <= 88); }

TEST(WaveFormStore, NamesPositionsAndLengthsAreTheAdvertisedOnes) {
  const auto names = InternalWaveFormNames();
  ASSERT_EQ(names.size(), kExpectedWaveForms.size());
  for (int i = 0; i < kInternalWaveFormCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(names[i], kExpectedWaveForms[i].Name);
    EXPECT_EQ(InternalWaveFormLength(i), kExpectedWaveForms[i].Length);
    // Two bytes per sample, so every string is twice the advertised length.
    EXPECT_EQ(InternalWaveFormString(i).size(), 2u * kExpectedWaveForms[i].Length);
  }
  const std::string_view text = InternalWaveFormNamesText();
  // The names text separates names with CRLF and has no separator after the last name.
  EXPECT_EQ(text.substr(0, 9), "1 2 - 0\r\n");
  EXPECT_EQ(text.substr(text.size() - 7), "\r\nTom04");
  // An index just outside the range on either side yields an empty string instead of failing.
  EXPECT_TRUE(InternalWaveFormString(-1).empty());
  EXPECT_TRUE(InternalWaveFormString(kInternalWaveFormCount).empty());
}

TEST(WaveFormStore, StoredPeaks) {
  int atCommonPeak = 0;
  for (int i = 0; i < kInternalWaveFormCount; ++i) {
    SCOPED_TRACE(kExpectedWaveForms[i].Name);
    const auto samples = Samples(i);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // -32768 never occurs, so every sample's magnitude also fits the positive range.
    EXPECT_GT(*low, -32768);
    const int peak = SampleStringPeak(InternalWaveFormString(i));
    EXPECT_GT(peak, 0);
    if (peak == kStoredPeak) ++atCommonPeak;
    if (IsHalfShape(i)) {
      EXPECT_EQ(peak, kHalfShapePeak);
      const bool oddNumber = (i - (i <= 82 ? 75 : 85)) % 2 == 0;  // "… 01", "… 03" above zero
      if (oddNumber) {
        EXPECT_EQ(*low, 0);
        EXPECT_EQ(*high, kHalfShapePeak);
      } else {
        EXPECT_EQ(*low, -kHalfShapePeak);
        EXPECT_EQ(*high, 0);
      }
    }
  }
  EXPECT_EQ(atCommonPeak, 235);
  // Index 124 is "LFO wah 13", which never reaches zero: its minimum, 9187, is positive.
  const auto wah13 = Samples(124);
  EXPECT_EQ(*std::min_element(wah13.begin(), wah13.end()), 9187);
  EXPECT_EQ(*std::max_element(wah13.begin(), wah13.end()), 32404);
  EXPECT_LT(SampleStringPeak(InternalWaveFormString(238)), kStoredPeak);  // "Ride03"
}

TEST(WaveFormStore, ConversionNormalisesEveryTableToExactlyOne) {
  for (int i = 0; i < kInternalWaveFormCount; ++i) {
    SCOPED_TRACE(kExpectedWaveForms[i].Name);
    const auto table = ConvertInternalWaveForm(i);
    const auto samples = Samples(i);
    ASSERT_EQ(table.size(), samples.size());
    float largest = 0.0f;
    for (std::size_t k = 0; k < table.size(); ++k) {
      largest = std::max(largest, std::fabs(table[k]));
      // Conversion must keep each sample's sign and map a 0 sample to exactly 0.
      ASSERT_EQ(table[k] > 0.0f, samples[k] > 0);
      ASSERT_EQ(table[k] < 0.0f, samples[k] < 0);
    }
    // Exact equality: dividing by the peak must land the largest sample on exactly 1.0f.
    EXPECT_EQ(largest, 1.0f);
  }
  const auto rising = ConvertInternalWaveForm(75);
  EXPECT_EQ(*std::min_element(rising.begin(), rising.end()), 0.0f);
  EXPECT_EQ(*std::max_element(rising.begin(), rising.end()), 1.0f);
  const auto falling = ConvertInternalWaveForm(76);
  EXPECT_EQ(*std::min_element(falling.begin(), falling.end()), -1.0f);
  EXPECT_EQ(*std::max_element(falling.begin(), falling.end()), 0.0f);
}

TEST(WaveFormStore, ConversionOfOddStrings) {
  // Two samples -2 and 1: divided by the peak 2; a silent string stays silent.
  EXPECT_EQ(ConvertSampleString(std::string("\xFE\xFF\x01\x00", 4)), (std::vector<float>{-1.0f, 0.5f}));
  EXPECT_EQ(ConvertSampleString(std::string(4, '\0')), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_TRUE(ConvertSampleString({}).empty());
}

TEST(WaveFormStore, SingleCyclesJoinTheirEndToTheirStart) {
  for (int i = 0; i < kFirstOneShot; ++i) {
    const auto samples = Samples(i);
    // Tables longer than 1604 samples, such as "Bell 03", are recordings rather than cycles.
    if (samples.size() > 1604) continue;  // recordings
    SCOPED_TRACE(kExpectedWaveForms[i].Name);
    int largestStep = 0;
    for (std::size_t k = 1; k < samples.size(); ++k) largestStep = std::max(largestStep, std::abs(samples[k] - samples[k - 1]));
    // The wrap from the last sample back to the first must be no bigger a jump than the largest
    // step inside the table, so a looped cycle has no extra discontinuity.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
  }
}

TEST(WaveFormStore, OneShotsDecayToSilence) {
  for (int i = kFirstOneShot; i < kInternalWaveFormCount; ++i) {
    SCOPED_TRACE(kExpectedWaveForms[i].Name);
    const auto samples = Samples(i);
    // Sums of squared samples over the first and the last tenth of the table are compared as
    // energies.
    const std::size_t tenth = samples.size() / 10;
    double first = 0.0;
    double last = 0.0;
    for (std::size_t k = 0; k < tenth; ++k) {
      first += double(samples[k]) * samples[k];
      last += double(samples[samples.size() - 1 - k]) * samples[samples.size() - 1 - k];
    }
    EXPECT_LT(last * 1000.0, first);  // 30 dB quieter
    EXPECT_EQ(samples.back(), 0);
  }
}

}  // namespace
}  // namespace vornkv
