// The output stage: summing, the silence flag, drive, the swept low-pass, the output level,
// the copy to channel 1 and the level warning; and the notices the audio thread hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <numbers>
#include <thread>

#include "EngineMath.h"
#include "EngineFixtures.h"
#include "OpenedModule.h"

namespace vornkv::test {
namespace {

constexpr int kLpfCutoff = 802;
constexpr int kLpfSpeed = 805;
constexpr int kLpfResonance = 803;

// One cycle of a sine, as a modulator table.
TWaveForm SineTable(int length) {
  TWaveForm table(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) table[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / length));
  return table;
}

TEST(OutputStage, CopiesTheLevelledMixToChannelOne) {
  TOpenedModule m;
  const auto channels = m.RenderSamples({0.2f, -0.4f, 0.0f, 1.0f}, 9.0f);
  const std::vector<float> expected{0.1f, -0.2f, 0.0f, 0.5f};  // output level 0.5 after open
  EXPECT_EQ(channels[0], expected);
  EXPECT_EQ(channels[1], expected);
}

TEST(OutputStage, AddsTheVoicesToWhatTheBufferHolds) {
  TOpenedModule alone, mixed;
  alone.NoteOn(69);
  mixed.NoteOn(69);
  const auto voice = alone.Render(64);
  const auto sum = mixed.Render(64, 0.25f);
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(sum[0][i], voice[0][i] + 0.125f, 1e-6f) << i;
}

TEST(OutputStage, DriveSaturatesOnlyForRoundedAmountsOneToHundred) {
  struct TCase {
    float Drive;
    bool Drives;
  };
  const TCase cases[] = {{0.0f, false}, {0.4f, false}, {1.0f, true}, {100.5f, true}, {101.0f, false}};
  for (const TCase& c : cases) {
    TOpenedModule m;
    m.M().ModuleDrive = c.Drive;
    m.M().OutputLevel = 1.0f;
    const float out = m.RenderSamples({0.6f})[0][0];
    const float expected = c.Drives ? static_cast<float>(dsp::SoftSaturation(0.6 * Wide(c.Drive)) * 0.3) : 0.6f;
    EXPECT_FLOAT_EQ(out, expected) << c.Drive;
  }
}

TEST(OutputStage, SweptLowPassIsBypassedWithoutCutoffOrSpeed) {
  const std::pair<float, float> settings[] = {{0.0f, 50.0f}, {60.0f, 0.0f}, {60.0f, 50.0f}};
  for (const auto& [cutoff, speed] : settings) {
    TOpenedModule m;
    m.M().SetParameter(kLpfCutoff, cutoff);
    m.M().SetParameter(kLpfSpeed, speed);
    const auto out = m.Render(256, 0.8f)[0];
    const bool filtered = out[255] != 0.4f;
    EXPECT_EQ(filtered, cutoff > 0.0f && speed > 0.0f) << cutoff << " " << speed;
  }
}

// The cutoff target over many blocks of a steady signal, with a sine modulator.
std::pair<float, float> TargetRange(float cutoff) {
  TOpenedModule m;
  static const TWaveForm table = SineTable(200);
  m.M().LFOTable = &table;
  m.M().SetParameter(kLpfCutoff, cutoff);
  m.M().SetParameter(kLpfSpeed, 100.0f);
  float low = 1.0f, high = 0.0f;
  for (int block = 0; block < 200; ++block) {
    m.Render(64, 0.5f);
    const float target = m.M().GlobalLPFCutoffTarget;
    low = std::min(low, target);
    high = std::max(high, target);
  }
  return {low, high};
}

TEST(OutputStage, CutoffMultipleOfFourKeepsTheSweepInTheUpperHalf) {
  const auto [low100, high100] = TargetRange(100.0f);
  EXPECT_GE(low100, 0.4999f * 0.999f - 1e-6f);
  EXPECT_LE(high100, 0.999f);
  EXPECT_GT(high100, 0.99f);
  const auto [low99, high99] = TargetRange(99.0f);
  const float depth99 = 9.99e-5f * 99 * 99;
  EXPECT_LT(low99, 0.05f);
  EXPECT_GT(high99, 0.95f * depth99);
  EXPECT_LE(high99, depth99);
}

TEST(OutputStage, EachExactZeroFlipsTheSilenceFlag) {
  for (const auto& [frames, flag] : {std::pair{4, 0}, std::pair{3, 1}, std::pair{1, 1}, std::pair{2, 0}}) {
    TOpenedModule m;
    m.M().SetParameter(kLpfCutoff, 60.0f);
    m.M().SetParameter(kLpfSpeed, 50.0f);
    m.M().GlobalLPFStage1 = m.M().GlobalLPFStage2 = 0.5f;
    const auto out = m.Render(frames, 0.0f)[0];
    EXPECT_EQ(m.M().SilenceFlag.Load(), flag) << frames;
    // With no voice sounding the filter's memory fades out rather than stay as an offset.
    EXPECT_EQ(out.back(), 0.0f) << frames;
    EXPECT_EQ(m.M().GlobalLPFCutoffCoefficient, 0.0f) << "the first zero resets the sweep";
  }
}

// A sine voice through the swept low-pass, rendered in blocks of `block` frames.
std::vector<float> SweptSine(int block, int frames, const std::function<void(TOpenedModule&, int)>& atFrame = {}) {
  TOpenedModule m;
  m.SetType(0, kTypeSine);
  m.M().SetParameter(kLpfCutoff, 60.0f);
  m.M().SetParameter(kLpfSpeed, 50.0f);
  m.M().SetParameter(kLpfResonance, 40.0f);
  m.NoteOn(69);
  std::vector<float> out;
  while (static_cast<int>(out.size()) < frames) {
    if (atFrame) atFrame(m, static_cast<int>(out.size()));
    const auto channels = m.Render(block);
    out.insert(out.end(), channels[0].begin(), channels[0].end());
  }
  out.resize(static_cast<std::size_t>(frames));
  return out;
}

float LargestStep(const std::vector<float>& x, std::size_t begin, std::size_t end) {
  float step = 0.0f;
  for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

// The sweep steps every 512 frames of audio, not once per call: a bounce and a live play at
// any buffer size sound alike.
TEST(OutputStage, TheSweptLowPassSoundsAlikeAtEveryBlockSize) {
  constexpr int kFrames = 44100;
  const auto reference = SweptSine(512, kFrames);
  for (int block : {32, 100, 511, 4096}) {
    const auto out = SweptSine(block, kFrames);
    float worst = 0.0f;
    for (int i = 0; i < kFrames; ++i) worst = std::max(worst, std::fabs(out[i] - reference[i]));
    EXPECT_LT(worst, 1e-5f) << block << " frames";
  }
}

// The sweep's modulator turns as many table entries per second at every host rate as at
// 44.1 kHz.
TEST(OutputStage, TheSweepKeepsItsSpeedAtEverySampleRate) {
  static const TWaveForm table = SineTable(200);
  const auto entriesPerSecond = [](float rate) {
    TOpenedModule m;
    EXPECT_TRUE(m.M().SetSampleRate(rate));
    m.M().LFOTable = &table;
    m.M().SetParameter(kLpfCutoff, 60.0f);
    m.M().SetParameter(kLpfSpeed, 80.0f);
    double passed = 0.0;
    double before = 0.0;
    const int blocks = static_cast<int>(2.0f * rate / 64.0f);
    for (int block = 0; block < blocks; ++block) {
      m.Render(64, 0.5f);
      const double now = m.M().LFOIndex + static_cast<double>(m.M().LFOPhase);
      passed += now >= before ? now - before : now + 200.0 - before;
      before = now;
    }
    return passed / (blocks * 64.0 / static_cast<double>(rate));
  };
  const double at44 = entriesPerSecond(44100.0f);
  ASSERT_GT(at44, 100.0);
  for (const float rate : {22050.0f, 48000.0f, 96000.0f, 192000.0f})
    EXPECT_NEAR(entriesPerSecond(rate) / at44, 1.0, 0.01) << rate << " Hz";
}

// The swept low-pass held at one cutoff passes a resonant corner's tones as at 44.1 kHz,
// in the treble too.
TEST(OutputStage, TheSweptLowPassHoldsItsResponseAtEverySampleRate) {
  static const TWaveForm flat(200, 1.0f);  // the modulator holds the cutoff at its depth
  struct TSetting {
    float Cutoff;
    float Resonance;
  };
  const auto gainDb = [](TSetting setting, float rate, int note) {
    const auto rms = [&](bool filtered) {
      TOpenedModule m;
      EXPECT_TRUE(m.M().SetSampleRate(rate));
      m.M().LFOTable = &flat;
      m.SetType(0, kTypeSine);
      m.M().SetParameter(kLpfCutoff, filtered ? setting.Cutoff : 0.0f);
      m.M().SetParameter(kLpfSpeed, 50.0f);
      m.M().SetParameter(kLpfResonance, setting.Resonance);
      m.NoteOn(note);
      const auto out = m.Render(static_cast<int>(rate * 1.5f))[0];
      double sum = 0.0;
      const auto from = static_cast<std::size_t>(rate * 1.0f);
      for (std::size_t i = from; i < out.size(); ++i) sum += static_cast<double>(out[i]) * static_cast<double>(out[i]);
      return std::sqrt(sum / static_cast<double>(out.size() - from));
    };
    return 20.0 * std::log10(rms(true) / rms(false));
  };
  for (const TSetting setting : {TSetting{50.0f, 40.0f}, TSetting{90.0f, 80.0f}}) {
    for (const int note : {69, 93, 108}) {  // 440, 1760 and 4186 Hz: below, near and above the corners
      const double at44 = gainDb(setting, 44100.0f, note);
      for (const float rate : {22050.0f, 48000.0f, 96000.0f, 192000.0f})
        EXPECT_NEAR(gainDb(setting, rate, note), at44, 0.5)
            << "cutoff " << setting.Cutoff << ", resonance " << setting.Resonance << ", note " << note << " at "
            << rate << " Hz";
    }
  }
}

// Controller 126 cuts every voice: the swept low-pass then falls to silence instead of
// holding its last value (an offset at even block sizes, a hum at odd ones), and with no
// step larger than the sound's own.
TEST(OutputStage, TheSweptLowPassFallsSilentAfterEveryVoiceIsCut) {
  constexpr int kCut = 22050;
  for (int block : {511, 512}) {
    SCOPED_TRACE(block);
    const auto out = SweptSine(block, kCut + 4410 + block, [&](TOpenedModule& m, int frame) {
      if (frame <= kCut && frame + block > kCut) m.Midi(0xB0, 126, 0);
    });
    const auto cut = static_cast<std::size_t>(kCut / block * block);
    const float own = LargestStep(out, cut - 4410, cut);
    ASSERT_GT(own, 0.001f);
    EXPECT_LE(LargestStep(out, cut, out.size()), own);
    float left = 0.0f;  // from 50 ms after the cut
    for (std::size_t i = cut + 2205; i < out.size(); ++i) left = std::max(left, std::fabs(out[i]));
    EXPECT_EQ(left, 0.0f);
  }
}

TEST(OutputStage, LevelWarningKeepsChannelOneAndSoundsTheCue) {
  TOpenedModule m;
  m.M().LevelWarning = 1.0f;
  m.M().OutputLevel = 1.0f;
  const auto loud = m.RenderSamples({0.95f, 0.1f}, 7.0f);
  EXPECT_EQ(loud[1], (std::vector<float>{7.0f, 7.0f}));
  const auto later = m.RenderSamples({0.5f, 0.95f}, 7.0f);  // only the first sample is tested
  EXPECT_EQ(later[1], later[0]);
  m.M().Notices().StopThread();
  m.M().Notices().Deliver();
  EXPECT_EQ(m.Platform.CueNames(), std::vector<TCue>{TCue::Bad});
  m.M().LevelWarning = 0.5f;  // on only when exactly 1
  const auto unwarned = m.RenderSamples({0.95f}, 7.0f);
  EXPECT_EQ(unwarned[1], unwarned[0]);
}

TEST(AudioNotices, PaceTheWarningCueAndShowTheGuardFromAnotherThread) {
  TFakePlatform platform;
  TAudioNotices notices(platform);
  notices.StopThread();
  notices.RequestWarningCue();
  notices.Deliver();
  notices.RequestWarningCue();
  notices.Deliver();  // within 50 ms of the first: waits for its turn
  EXPECT_EQ(platform.Cues.size(), 1u);
  std::this_thread::sleep_for(TAudioNotices::kWarningCueSpacing + std::chrono::milliseconds(5));
  notices.Deliver();
  EXPECT_EQ(platform.Cues.size(), 2u);

  notices.ReportAmplitudeGuard("SineOscilator: amplitude ", 1.5f);
  notices.ReportAmplitudeGuard("ProcessADSR: amplitude ", -11.25f);
  EXPECT_TRUE(platform.Messages.empty()) << "nothing is shown on the reporting thread";
  notices.Deliver();
  EXPECT_EQ(platform.Messages,
            (std::vector<std::string>{"SineOscilator: amplitude 1.5", "ProcessADSR: amplitude -11.25"}));
  EXPECT_EQ(platform.Beeps, 2);
}

// A sample oscillator may ask for the beep at every sample: code 66, at most once per 50 ms.
TEST(AudioNotices, PaceTheSampleBeepFromTheModulesVoices) {
  TOpenedModule m;
  m.M().Notices().StopThread();
  for (int i = 0; i < 1000; ++i) m.M().VoiceContext().RequestSampleBeep();
  m.M().Notices().Deliver();
  m.M().VoiceContext().RequestSampleBeep();
  m.M().Notices().Deliver();
  EXPECT_EQ(m.Platform.SystemBeeps, std::vector<std::uint32_t>{66});
  std::this_thread::sleep_for(TAudioNotices::kSampleBeepSpacing + std::chrono::milliseconds(5));
  m.M().Notices().Deliver();  // the request that waited for its turn
  EXPECT_EQ(m.Platform.SystemBeeps, (std::vector<std::uint32_t>{66, 66}));
  m.M().Notices().Deliver();
  EXPECT_EQ(m.Platform.SystemBeeps.size(), 2u);
}

TEST(AudioNotices, TheDeliveryThreadShowsAGuardReportedFromTheAudioPath) {
  TOpenedModule m;
  m.M().VoiceContext().ReportAmplitudeGuard("Saw1Oscilator: amplitude ", 2.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the thread delivers every 20 ms
  m.M().Notices().StopThread();
  EXPECT_EQ(m.Platform.Messages, std::vector<std::string>{"Saw1Oscilator: amplitude 2"});
}

}  // namespace
}  // namespace vornkv::test
