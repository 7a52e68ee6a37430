// The voice's block renderer held to the reference: the same voice run one sample at a time
// through Process. For every deterministic class and stage, with a fixed random seed, the
// block form driven in runs of uneven lengths (as events split a block) stays within 1e-5
// of the reference on every sample and the note ends in the same run. Where a case draws
// random numbers whose order a faster renderer may change, its level and note end are
// compared instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ReferenceHarness.h"

namespace vornkv::test {
namespace {

using namespace reference;

constexpr float kTolerance = 1e-5f;  // −100 dB

struct TCase {
  std::string Name;
  std::function<void(TOscilatorSettings&)> Set;
  bool RandomDraws = false;  // compare level and note end, not samples
  bool EndsByItself = false;  // before the note off
};

std::vector<TCase> Cases() {
  const auto type = [](std::uint8_t t) { return [t](TOscilatorSettings& s) { s.Type = t; }; };
  const auto saw = [](std::function<void(TOscilatorSettings&)> more) {
    return [more](TOscilatorSettings& s) {
      s.Type = kTypeSaw1;
      more(s);
    };
  };
  return {
      {"sine", type(kTypeSine)},
      {"triangle", type(kTypeTriangle)},
      {"square", type(kTypeSquare)},
      {"saw1", type(kTypeSaw1)},
      {"saw2", type(kTypeSaw2)},
      {"absolute sine", type(kTypeAbsoluteSine)},
      {"sines", [](TOscilatorSettings& s) { s.Type = kTypeSines; s.SinesString = 13; }},
      {"sample", [](TOscilatorSettings& s) { s.Type = kTypeSample; s.SampleFileIndex = kRecording; }},
      {"envelope with breakpoint", saw([](TOscilatorSettings& s) { s.Attack = 0.05f; s.Decay = 0.25f; s.BreakPoint = 0.2f; s.Sustain = 0.2f; })},
      {"slow attack, velocity-sensed rates", saw([](TOscilatorSettings& s) { s.Attack = 0.3f; s.AttackSense = 20.0f; s.DecaySense = 30.0f; s.Sustain = 0.5f; s.BreakPoint = 0.6f; })},
      {"sustain 0 ends the note", saw([](TOscilatorSettings& s) { s.Decay = 0.2f; s.BreakPoint = 0.5f; s.SustainAttack = 0.4f; s.Sustain = 0.0f; }), false, true},
      {"swelling release", saw([](TOscilatorSettings& s) { s.Sustain = 0.1f; s.Release = 0.2f; })},
      {"shift gated to the decay", saw([](TOscilatorSettings& s) { s.Decay = 0.3f; s.BreakPoint = 0.3f; s.ShiftStart = 30.0f; s.ShiftEnd = 60.0f; s.ShiftSpeed = 1.0f; s.ShiftTo = 2.0f; })},
      {"delay", saw([](TOscilatorSettings& s) { s.Delay = 150.0f; })},
      {"shift", saw([](TOscilatorSettings& s) { s.ShiftStart = 20.0f; s.ShiftEnd = 40.0f; s.ShiftSpeed = 1.0f; })},
      {"am", saw([](TOscilatorSettings& s) { s.AM1 = 2.0f; s.AM1Level = 80.0f; s.AM2 = 3.0f; s.AM2Level = 50.0f; })},
      {"vca lfo", saw([](TOscilatorSettings& s) { s.VCADepth = 50.0f; s.VCAWaveForm = kSineTable; s.VCASpeed = 3.0f; })},
      {"vibrato", saw([](TOscilatorSettings& s) { s.VibratoDepth = 50.0f; s.VibratoWaveForm = kSineTable; s.VibratoSpeed = 5.0f; })},
      {"pitch envelope", saw([](TOscilatorSettings& s) { s.PitchADDepth = 50.0f; s.PitchADWaveForm = kSineTable; s.PitchADSpeed = 1.0f; })},
      {"portamento", saw([](TOscilatorSettings& s) { s.PortamentoTime = 10.0f; })},
      {"resonant lpf envelope", saw([](TOscilatorSettings& s) { s.Cutoff = 0.5f; s.Resonance = 0.9f; s.LPFAttack = 0.0f; s.LPFDecay = 0.25f; s.LPFBreakPoint = 0.5f; })},
      {"swept lpf", saw([](TOscilatorSettings& s) { s.Cutoff = 0.5f; s.LPFWaveForm = kSineTable; s.LPFSpeed = 4.0f; s.SmoothCutoff = 0.5f; })},
      {"hpf", saw([](TOscilatorSettings& s) { s.HPF = 50.0f; s.HPFSustain = 50.0f; })},
      {"drive", saw([](TOscilatorSettings& s) { s.Drive = 100.0f; })},
      {"phase inverted", saw([](TOscilatorSettings& s) { s.PhaseInverted = 3.0f; })},
      {"white noise", type(kTypeWhiteNoise), true},
      {"noisy pitch", saw([](TOscilatorSettings& s) { s.Noisy = 12; }), true},
  };
}

// One case at one note: the block renderer against the reference.
void ExpectEquivalent(const TCase& c, int noteNumber) {
  SCOPED_TRACE(c.Name + " at note " + std::to_string(noteNumber));
  TPlay play;  // 1.5 s held, then up to 1.5 s of release
  play.Note = noteNumber;
  play.Settings[0] = SettingsOf(kTypeNone);
  play.Settings[0].Attack = 0.0f;
  c.Set(play.Settings[0]);
  const auto runs = Runs(play);
  const TRender reference = Reference(play, runs);
  const TRender blocks = Blocks(play, runs);

  ASSERT_GE(reference.FinishedAt, c.EndsByItself ? 0 : play.Held) << "the case must end within the render";
  EXPECT_EQ(blocks.FinishedRun, reference.FinishedRun) << "the note ends in the same run";
  EXPECT_GT(Rms(reference.Samples, 0, std::min(play.Held, reference.FinishedAt)), 1e-3) << "the case must sound";
  if (c.RandomDraws) {
    for (const auto& [from, to] : {std::pair{0, play.Held}, std::pair{play.Held, reference.FinishedAt + 1}}) {
      const double a = Rms(reference.Samples, from, to), b = Rms(blocks.Samples, from, to);
      EXPECT_NEAR(b, a, 0.05 * a + 1e-6) << "level over " << from << ".." << to;
    }
    return;
  }
  const auto [worstDifference, worst] = WorstDifference(blocks.Samples, reference.Samples);
  EXPECT_LE(worstDifference, kTolerance) << "at sample " << worst;
}

TEST(ReferenceEquivalence, BlockRendererFollowsTheSampleBySampleVoice) {
  for (const TCase& c : Cases()) ExpectEquivalent(c, 57);
}

// The phasor classes at the keyboard's ends: the square's gain into its limits is largest
// at the bottom (the run form turns the main phasor in double precision, the reference in
// extended), the cycle shortest at the top.
TEST(ReferenceEquivalence, PhasorClassesAtTheKeyboardsEnds) {
  const auto cases = Cases();
  for (const TCase& c : cases) {
    if (c.Name != "sine" && c.Name != "triangle" && c.Name != "square" && c.Name != "saw1" && c.Name != "saw2" &&
        c.Name != "absolute sine")
      continue;
    for (const int note : {21, 108}) ExpectEquivalent(c, note);
  }
}

}  // namespace
}  // namespace vornkv::test
