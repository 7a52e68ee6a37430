// The listening aid's renderer: cycles at the note's pitch, recordings at a speed
// proportional to the note and silent after their end, and a well-formed WAV image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "WavePlayer.h"

namespace vornkv {
namespace {

std::vector<float> Sine(std::size_t length, double period) {
  std::vector<float> table(length);
  for (std::size_t k = 0; k < length; ++k) table[k] = static_cast<float>(std::sin(2.0 * M_PI * static_cast<double>(k) / period));
  return table;
}

int RisingZeroCrossings(const std::vector<std::int16_t>& samples) {
  int count = 0;
  for (std::size_t k = 1; k < samples.size(); ++k) count += samples[k - 1] < 0 && samples[k] >= 0;
  return count;
}

TEST(WavePlayer, PlaysEachKindOfTableAtTheNotesPitch) {
  struct TCase {
    std::size_t length;
    double period;
    int note;
    double seconds;
    int crossings;
  };
  const TCase cases[] = {
      {100, 100.0, 69, 1.0, 440},                // a cycle at A4
      {801, 801.0, 45, 1.0, 110},                // a longer cycle at A2
      {44100, kRecordedPeriod, 57, 0.5, 110},    // a recording at A3: 220 Hz for 0.5 s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const auto samples = RenderWaveForm(Sine(c.length, c.period), c.note, c.seconds);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.seconds * kWavesSampleRate));
    EXPECT_NEAR(RisingZeroCrossings(samples), c.crossings, 2);
  }
}

TEST(WavePlayer, ARecordingEndsInSilence) {
  // 4018.5 values (ten periods) at note 69: 4 times the recording's speed, so it lasts
  // 4018.5 / (440 × 401.85 / 44100) ≈ 1002 output samples.
  const auto samples = RenderWaveForm(Sine(4018, kRecordedPeriod), 69, 0.1);
  std::size_t last = 0;
  for (std::size_t k = 0; k < samples.size(); ++k)
    if (samples[k] != 0) last = k;
  EXPECT_NEAR(static_cast<double>(last), 1002.0, 3.0);
}

TEST(WavePlayer, WavImageHeader) {
  const std::string image = WavImage({1, -2}, 44100);
  ASSERT_EQ(image.size(), 48u);
  EXPECT_EQ(image.substr(0, 4), "RIFF");
  EXPECT_EQ(image.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(image.substr(36, 4), "data");
  EXPECT_EQ(static_cast<unsigned char>(image[40]), 4u);         // data bytes
  EXPECT_EQ(image.substr(44), std::string("\x01\x00\xFE\xFF", 4));
}

}  // namespace
}  // namespace vornkv
