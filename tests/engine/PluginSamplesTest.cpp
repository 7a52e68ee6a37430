// The built plug-in plays the built-in waveforms through its binary interface: oscillator 1
// set to "Sample" and a waveform by the host's string-to-parameter call (by index or by
// name); single cycles at the note's pitch, recordings at their own speed ending in silence
// after one pass; every one of the 249 with finite output; Sines and white noise sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "InternalWaveForms.h"
#include "PluginEvents.h"

namespace vornkv::test {
namespace {

constexpr int kTypeRow = 0;
constexpr int kSampleRow = 99;
constexpr int kSinesStringRow = 97;
constexpr double kRate = 44100.0;

bool SetText(render::TPluginInstance& plugin, int index, const std::string& text) {
  return plugin.Dispatch(vst2::kString2Parameter, index, 0, const_cast<char*>(text.c_str())) == 1;
}

std::vector<float> Render(render::TPluginInstance& plugin, int frames) {
  std::vector<float> out;
  TBlock block(512);
  while (static_cast<int>(out.size()) < frames) {
    block.Render(plugin);
    out.insert(out.end(), block.Left.begin(), block.Left.end());
  }
  out.resize(static_cast<std::size_t>(frames));
  return out;
}

// How well the signal from `begin` matches itself `lag` frames later (mean removed,
// normalised: 1 for a perfect repeat).
double Correlation(const std::vector<float>& x, std::size_t begin, std::size_t count, int lag) {
  double mean = 0;
  for (std::size_t i = begin; i < begin + count; ++i) mean += static_cast<double>(x[i]);
  mean /= static_cast<double>(count);
  double xy = 0, xx = 0, yy = 0;
  for (std::size_t i = begin; i < begin + count; ++i) {
    const double a = static_cast<double>(x[i]) - mean;
    const double b = static_cast<double>(x[i + static_cast<std::size_t>(lag)]) - mean;
    xy += a * b;
    xx += a * a;
    yy += b * b;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}

// The lag in minLag..maxLag at which the signal best repeats, refined between whole lags
// by a parabola.
double Period(const std::vector<float>& x, std::size_t begin, std::size_t count, int minLag, int maxLag) {
  int best = minLag;
  for (int lag = minLag; lag <= maxLag; ++lag)
    if (Correlation(x, begin, count, lag) > Correlation(x, begin, count, best)) best = lag;
  const double left = Correlation(x, begin, count, best - 1), middle = Correlation(x, begin, count, best),
               right = Correlation(x, begin, count, best + 1);
  const double curvature = left - 2 * middle + right;
  return best + (curvature < 0 ? 0.5 * (left - right) / curvature : 0.0);
}

bool AllFinite(const std::vector<float>& x) {
  for (float v : x)
    if (!std::isfinite(v)) return false;
  return true;
}

double Peak(const std::vector<float>& x, std::size_t begin, std::size_t end) {
  double peak = 0;
  for (std::size_t i = begin; i < end && i < x.size(); ++i) peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
  return peak;
}

// One note of `frames` frames, then its release.
std::vector<float> PlayNote(render::TPluginInstance& plugin, int note, int frames) {
  SendMidi(plugin, {{0x90, note, 100}});
  auto out = Render(plugin, frames);
  SendMidi(plugin, {{0x80, note, 0}});
  Render(plugin, 4096);
  return out;
}

TEST(PluginSamples, ACycleChosenByNameOrIndexPlaysAtTheNotesPitch) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  ASSERT_TRUE(SetText(*plugin, kTypeRow, "Sample"));
  for (const std::string choice : {"Piano", "172"}) {
    SCOPED_TRACE(choice);
    ASSERT_TRUE(SetText(*plugin, kSampleRow, choice));
    EXPECT_EQ(plugin->String(vst2::kGetParamDisplay, kSampleRow), "Piano");
    const auto out = PlayNote(*plugin, 69, 8192);
    EXPECT_NEAR(kRate / Period(out, 4096, 2048, 70, 130), 440.0, 0.5);
  }
  EXPECT_FALSE(SetText(*plugin, kSampleRow, "No such waveform"));
}

TEST(PluginSamples, ARecordingPlaysAtItsOwnSpeedAndEndsAfterOnePass) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  ASSERT_TRUE(SetText(*plugin, kTypeRow, "6"));
  ASSERT_TRUE(SetText(*plugin, kSampleRow, "Electric gtr 05"));
  const int length = InternalWaveFormLength(42);
  const double increment = 110.0 * 401.85 / kRate;
  const auto out = PlayNote(*plugin, 45, static_cast<int>(length / increment) + 2048);
  EXPECT_NEAR(kRate / Period(out, 1024, 2048, 300, 500), 110.0, 0.5);
  // Sound up to the end of the one pass, silence after it.
  const auto end = static_cast<std::size_t>(length / increment);
  EXPECT_GT(Peak(out, end - 600, end - 100), 0.01);
  EXPECT_EQ(Peak(out, end + 8, out.size()), 0.0);
}

TEST(PluginSamples, EveryBuiltInWaveformPlaysFiniteAtItsPitch) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  ASSERT_TRUE(SetText(*plugin, kTypeRow, "Sample"));
  for (int i = 0; i < kInternalWaveFormCount; ++i) {
    SCOPED_TRACE("waveform " + std::to_string(i));
    ASSERT_TRUE(SetText(*plugin, kSampleRow, std::to_string(i)));
    const int length = InternalWaveFormLength(i);
    if (length <= 1604) {
      // A cycle: 22 cycles of 440 Hz are exactly 2205 frames (a table may hold its
      // shape more than once, so the shortest repeat says less).
      const auto out = PlayNote(*plugin, 69, 6144);
      ASSERT_TRUE(AllFinite(out));
      ASSERT_GT(Peak(out, 2048, 4096), 0.01);
      ASSERT_GT(Correlation(out, 1024, 2048, 2205), 0.999);
      ASSERT_LT(Correlation(out, 1024, 2048, 2205 - 22), 0.999);
    } else {
      // A recording: one pass at 440 × 401.85 / 44100 values a frame, then silence.
      const double increment = 440.0 * 401.85 / kRate;
      const auto end = static_cast<std::size_t>(length / increment);
      const auto out = PlayNote(*plugin, 69, static_cast<int>(end) + 1024);
      ASSERT_TRUE(AllFinite(out));
      ASSERT_GT(Peak(out, 0, end), 0.001);
      ASSERT_EQ(Peak(out, end + 8, out.size()), 0.0);
    }
  }
}

TEST(PluginSamples, SinesAndWhiteNoiseSound) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  ASSERT_TRUE(SetText(*plugin, kTypeRow, "Sines"));
  ASSERT_TRUE(SetText(*plugin, kSinesStringRow, "11006"));
  auto out = PlayNote(*plugin, 69, 8192);
  ASSERT_TRUE(AllFinite(out));
  EXPECT_NEAR(kRate / Period(out, 4096, 2048, 70, 130), 440.0, 0.5);

  ASSERT_TRUE(SetText(*plugin, kTypeRow, "White noise"));
  out = PlayNote(*plugin, 69, 8192);
  ASSERT_TRUE(AllFinite(out));
  EXPECT_GT(Peak(out, 4096, 8192), 0.1);
}

}  // namespace
}  // namespace vornkv::test
