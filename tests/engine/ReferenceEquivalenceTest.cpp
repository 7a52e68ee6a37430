// The voice's block renderer held to the reference: the same voice run one sample at a time
// through Process. For every deterministic class and stage, with a fixed random seed, the
// block form driven in runs of uneven lengths (as events split a block) stays within 1e-5
// of the reference on every sample and the note ends in the same run. Where a case draws
// random numbers whose order a faster renderer may change, its level and note end are
// compared instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "Random.h"

namespace vornkv::test {
namespace {

constexpr int kRate = 44100;
constexpr int kHeld = kRate * 3 / 2;  // note off here, on a run boundary
constexpr int kLength = kRate * 3;    // then up to 1.5 s of release
constexpr float kTolerance = 1e-5f;   // −100 dB
// Uneven run lengths, as a host's blocks split at its events give them.
constexpr int kRuns[] = {1, 17, 64, 333, 512, 1000, 2, 127};

enum TWave { kSineTable = 0, kOnesTable, kRecording, kWaveCount };

std::vector<TWaveForm> Waves() {
  std::vector<TWaveForm> waves(kWaveCount);
  waves[kSineTable].resize(256);
  for (std::size_t i = 0; i < 256; ++i)
    waves[kSineTable][i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 256.0));
  waves[kOnesTable].assign(8, 1.0f);
  waves[kRecording].resize(kRate);
  for (std::size_t i = 0; i < waves[kRecording].size(); ++i) {
    const double t = static_cast<double>(i);
    waves[kRecording][i] = static_cast<float>(0.7 * std::sin(0.0157 * t) + 0.25 * std::sin(0.00211 * t + 1.0));
  }
  return waves;
}

std::uint64_t FixedClock() noexcept { return 0x2545F4914F6CDD1DULL; }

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

struct TRender {
  std::vector<float> Samples;
  int FinishedRun = -1;  // index of the run in which the voice finished (reference: the sample's run)
  int FinishedAt = -1;   // reference only: the sample after which it finished
};

// The runs of the block form: uneven lengths, one boundary at the note off.
std::vector<std::pair<int, int>> Runs() {
  std::vector<std::pair<int, int>> runs;
  std::size_t next = 0;
  for (int start = 0; start < kLength;) {
    int end = std::min(start + kRuns[next++ % std::size(kRuns)], kLength);
    if (start < kHeld && end > kHeld) end = kHeld;
    runs.emplace_back(start, end);
    start = end;
  }
  return runs;
}

struct TNote {
  TFakeVoiceContext Context;
  TVornKvVoice Voice;
  TNote(const TOscilatorSettings& settings, int noteNumber) {
    SetSeedClock(&FixedClock);
    SeedRandom(12345);
    Context.Waves = Waves();
    Context.LastNote = 220.0f;  // portamento glides from here
    Context.Settings[0] = settings;
    Voice.Create(Context);
    Voice.NoteNumber = static_cast<std::uint8_t>(noteNumber);
    Voice.VelocityByte = 100;
    Voice.NoteOn(static_cast<float>(440.0 * std::pow(2.0, (noteNumber - 69) / 12.0)), 100.0f / 128);
  }
  ~TNote() { SetSeedClock(nullptr); }
};

TRender Reference(const TOscilatorSettings& settings, const std::vector<std::pair<int, int>>& runs, int noteNumber) {
  TNote note(settings, noteNumber);
  TRender r;
  r.Samples.resize(kLength);
  for (int i = 0; i < kLength; ++i) {
    if (i == kHeld) note.Voice.Release();
    r.Samples[static_cast<std::size_t>(i)] = note.Voice.Process();
    if (r.FinishedAt < 0 && note.Voice.IsFinished()) r.FinishedAt = i;
  }
  for (std::size_t k = 0; k < runs.size() && r.FinishedAt >= 0; ++k)
    if (runs[k].first <= r.FinishedAt && r.FinishedAt < runs[k].second) r.FinishedRun = static_cast<int>(k);
  return r;
}

TRender Blocks(const TOscilatorSettings& settings, const std::vector<std::pair<int, int>>& runs, int noteNumber) {
  TNote note(settings, noteNumber);
  TRender r;
  r.Samples.assign(kLength, 0.0f);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].first == kHeld) note.Voice.Release();
    note.Voice.ProcessAdding(r.Samples.data() + runs[k].first, runs[k].second - runs[k].first);
    if (r.FinishedRun < 0 && note.Voice.IsFinished()) r.FinishedRun = static_cast<int>(k);
  }
  return r;
}

double Rms(const std::vector<float>& x, int from, int to) {
  double sum = 0.0;
  for (int i = from; i < to; ++i) {
    const double v = x[static_cast<std::size_t>(i)];
    sum += v * v;
  }
  return std::sqrt(sum / std::max(1, to - from));
}

// One case at one note: the block renderer against the reference.
void ExpectEquivalent(const TCase& c, int noteNumber) {
  SCOPED_TRACE(c.Name + " at note " + std::to_string(noteNumber));
  const auto runs = Runs();
  TOscilatorSettings settings = SettingsOf(kTypeNone);
  settings.Attack = 0.0f;
  c.Set(settings);
  const TRender reference = Reference(settings, runs, noteNumber);
  const TRender blocks = Blocks(settings, runs, noteNumber);

  ASSERT_GE(reference.FinishedAt, c.EndsByItself ? 0 : kHeld) << "the case must end within the render";
  EXPECT_EQ(blocks.FinishedRun, reference.FinishedRun) << "the note ends in the same run";
  EXPECT_GT(Rms(reference.Samples, 0, std::min(kHeld, reference.FinishedAt)), 1e-3) << "the case must sound";
  if (c.RandomDraws) {
    for (const auto& [from, to] : {std::pair{0, kHeld}, std::pair{kHeld, reference.FinishedAt + 1}}) {
      const double a = Rms(reference.Samples, from, to), b = Rms(blocks.Samples, from, to);
      EXPECT_NEAR(b, a, 0.05 * a + 1e-6) << "level over " << from << ".." << to;
    }
    return;
  }
  int worst = 0;
  float worstDifference = 0.0f;
  for (int i = 0; i < kLength; ++i) {
    const float d = std::fabs(blocks.Samples[static_cast<std::size_t>(i)] - reference.Samples[static_cast<std::size_t>(i)]);
    if (d > worstDifference) {
      worstDifference = d;
      worst = i;
    }
  }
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
