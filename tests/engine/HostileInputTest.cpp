// Outside input that must never poison the sound: MIDI data bytes with the top bit set,
// non-finite values in the output stage's or an oscillator's state, and the sample that
// trips the amplitude guard.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "OpenedModule.h"

namespace vornkv::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool AllFinite(const std::vector<float>& block) {
  for (float x : block)
    if (!std::isfinite(x)) return false;
  return true;
}

float Peak(const std::vector<float>& block) {
  float peak = 0.0f;
  for (float x : block) peak = std::max(peak, std::fabs(x));
  return peak;
}

TEST(HostileMidi, MessagesWithADataByteAbove127AreIgnored) {
  for (int data = 128; data <= 255; ++data) {
    const auto byte = static_cast<std::uint8_t>(data);
    TOpenedModule m;
    m.Midi(0xB0, 7, byte);  // would set an output level of data/127
    EXPECT_EQ(m.M().OutputLevel.Load(), 0.5f) << data;
    m.Midi(0x90, byte, 100);
    m.Midi(0x90, 60, byte);
    EXPECT_EQ(m.Voices(), 0) << data;
    m.NoteOn(60);
    m.Midi(0x80, 60, byte);
    m.Midi(0x90, 60 | 0, 0);  // a valid note-off in note-on form still releases
    ASSERT_EQ(m.Voices(), 1);
    EXPECT_TRUE(m.Voice(0).Released);
    m.NoteOn(62);
    m.Midi(0xB0, 126, byte);  // not a mode message: the voices stay
    m.Midi(0xB0, byte, 0);
    EXPECT_EQ(m.Voices(), 2) << data;
  }
}

TEST(HostileMidi, AProgramChangeWithADataByteAbove127SelectsNothing) {
  TOpenedModule m;
  for (int i = 0; i < 3; ++i) m.M().AddProgram("P" + std::to_string(i));
  m.Midi(0xC0, 0x81, 0);  // 129, or 1 once the top bit is dropped
  EXPECT_EQ(m.M().CurrentProgram(), 0);
  m.Midi(0xC0, 2, 0x90);  // program change has no second data byte: it is not read
  EXPECT_EQ(m.M().CurrentProgram(), 2);
}

TEST(OutputStageRecovery, ANonFiniteFilterStateIsResetAndOnlyItsBlockIsSilenced) {
  struct TCase {
    const char* Name;
    std::function<void(TVSTSSModule&)> Poison;
  };
  const TCase cases[] = {
      {"stage 1 NaN", [](TVSTSSModule& m) { m.GlobalLPFStage1 = kNaN; }},
      {"stage 2 inf", [](TVSTSSModule& m) { m.GlobalLPFStage2 = kInf; }},
      {"cutoff coefficient", [](TVSTSSModule& m) { m.GlobalLPFCutoffCoefficient = kNaN; }},
      {"modulator phase", [](TVSTSSModule& m) { m.LFOPhase = kInf; }},
      {"modulator history", [](TVSTSSModule& m) { m.LFOHistory[2] = kNaN; }},
  };
  // The same note on an instance nobody poisoned: how loud the blocks after should be.
  const auto peakOfBlocks = [](TOpenedModule& m) {
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block) {
      const auto after = m.Render(512);
      EXPECT_TRUE(AllFinite(after[0]));
      peak = std::max(peak, Peak(after[0]));
    }
    return peak;
  };
  const auto start = [](TOpenedModule& m) {
    m.M().SetParameter(802, 1.0f);  // global LPF cutoff 1, speed 1: the swept low-pass runs
    m.M().SetParameter(805, 1.0f);
    m.NoteOn(60);
    m.Render(512);
  };
  TOpenedModule reference;
  start(reference);
  reference.Render(512);
  const float expected = peakOfBlocks(reference);
  ASSERT_GT(expected, 0.0f);
  for (const TCase& c : cases) {
    TOpenedModule m;
    start(m);
    c.Poison(m.M());
    const auto poisoned = m.Render(512);
    EXPECT_TRUE(AllFinite(poisoned[0])) << c.Name;
    EXPECT_TRUE(AllFinite(poisoned[1])) << c.Name;
    EXPECT_TRUE(std::isfinite(m.M().GlobalLPFStage1) && std::isfinite(m.M().GlobalLPFStage2)) << c.Name;
    // Sounding again; not as loud as the reference where the reset restarts the sweep from
    // the start of its table.
    const float peak = peakOfBlocks(m);
    EXPECT_GT(peak, 0.2f * expected) << c.Name << ": the note sounds again";
    EXPECT_LT(peak, 2.0f * expected) << c.Name;
  }
}

TEST(OutputStageRecovery, NonFiniteHostDataInTheAccumulatingCallNeverComesBack) {
  TOpenedModule m;
  m.NoteOn(60);
  const auto poisoned = m.Render(256, kNaN);
  EXPECT_TRUE(AllFinite(poisoned[0]));
  const auto after = m.Render(256);
  EXPECT_TRUE(AllFinite(after[0]));
  EXPECT_GT(Peak(after[0]), 0.01f);
}

// Every sounding class, with a NaN put into one of its states mid-note: the block stays
// finite and the state is clean again by the end of it.
TEST(OscilatorRecovery, ANonFiniteStateOfAnyClassIsResetWithinOneBlock) {
  struct TState {
    const char* Name;
    std::function<void(TOscilator&)> Poison;
    std::function<bool(TOscilator&)> Clean;
  };
  const auto sine = [](TOscilator& o) -> TSineOscilator& { return static_cast<TSineOscilator&>(o); };
  const TState states[] = {
      {"main phasor", [&](TOscilator& o) { sine(o).Main.Y = kNaN; },
       [&](TOscilator& o) { return std::isfinite(sine(o).Main.Y) && std::isfinite(sine(o).Main.X); }},
      {"AM1 phasor", [&](TOscilator& o) { sine(o).AM1.X = kInf; }, [&](TOscilator& o) { return std::isfinite(sine(o).AM1.X); }},
      {"low-pass stage", [](TOscilator& o) { o.LowPass.B1 = kNaN; }, [](TOscilator& o) { return std::isfinite(o.LowPass.B1); }},
      {"smooth stage", [](TOscilator& o) { o.SmoothLowPass.S1 = kInf; }, [](TOscilator& o) { return std::isfinite(o.SmoothLowPass.S1); }},
      {"high-pass", [](TOscilator& o) { o.HighPass.NegatedInput = kNaN; }, [](TOscilator& o) { return std::isfinite(o.HighPass.NegatedInput); }},
      {"LPF envelope", [](TOscilator& o) { o.CutoffValue = kNaN; }, [](TOscilator& o) { return std::isfinite(o.CutoffValue); }},
      {"LFO window", [](TOscilator& o) { o.Lfos[0].Window[3] = kNaN; }, [](TOscilator& o) { return std::isfinite(o.Lfos[0].Window[3]); }},
      {"amplitude", [](TOscilator& o) { o.Amplitude = kNaN; }, [](TOscilator& o) { return o.Amplitude == 0.0f; }},
      {"cycle ramp", [&](TOscilator& o) { sine(o).CycleRamp = kInf; }, [&](TOscilator& o) { return std::isfinite(sine(o).CycleRamp); }},
  };
  for (int type = 1; type <= 9; ++type) {
    for (const TState& state : states) {
      TOpenedModule m;
      m.SetType(0, type);
      m.M().SetParameter(54, 90.0f);  // a cutoff, so that the filter path is taken where it exists
      m.NoteOn(57);
      m.Render(128);
      TOscilator& oscilator = m.Voice(0).Oscilator(0);
      state.Poison(oscilator);
      const auto block = m.Render(128);
      const std::string what = std::string(state.Name) + ", type " + std::to_string(type);
      EXPECT_TRUE(AllFinite(block[0])) << what;
      EXPECT_TRUE(state.Clean(oscilator)) << what;
      EXPECT_FALSE(oscilator.Disabled) << what << ": recovery is not the amplitude guard";
      EXPECT_TRUE(AllFinite(m.Render(128)[0])) << what;
    }
  }
}

TEST(OscilatorRecovery, TheSampleThatTripsTheAmplitudeGuardIsSilenced) {
  TOpenedModule m;
  m.M().Notices().StopThread();
  m.SetType(0, 1);  // a sine
  m.M().OutputLevel = 1.0f;
  m.NoteOn(69, 127);
  m.Render(64);
  TOscilator& oscilator = m.Voice(0).Oscilator(0);
  oscilator.EffectiveLevel = 20.0f;  // about +26 dBFS of sine on the next samples
  const auto block = m.Render(64);
  EXPECT_TRUE(oscilator.Disabled);
  EXPECT_LE(Peak(block[0]), 1.0f);
  m.M().Notices().Deliver();
  ASSERT_EQ(m.Platform.Messages.size(), 1u);
  EXPECT_EQ(m.Platform.Messages[0].rfind("SineOscilator: amplitude ", 0), 0u) << m.Platform.Messages[0];
  // Silenced for good, the note ends and frees its voice instead of holding it forever.
  m.Render(64);
  EXPECT_TRUE(m.Voice(0).IsFinished());
}

}  // namespace
}  // namespace vornkv::test
