// The voices rendered side by side against each voice rendered alone: a chord whose voices
// start together and apart, release, end by their filter's release, and are taken for a
// new note, in every form the run takes (filtered with drive and vibrato, inverted,
// unfiltered, modulated sample by sample, a level above 1), and a chord of unfiltered
// computed waveforms through every step of the envelope, shifted or not, through the SSE2
// kernels and the widest ones the processor has, at 44.1 kHz and at other rates (where a
// filtered run takes the lanes only with its cutoff held). The mix must be the same floats,
// and so must each voice's state after.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "EngineFixtures.h"
#include "LaneRing.h"
#include "VoiceLanes.h"

namespace vornkv::test {
namespace {

constexpr float kSineTable = 0.0f;

TOscilatorSettings FilteredSaw(std::uint8_t type = kTypeSaw1) {
  TOscilatorSettings s = SettingsOf(type);
  s.Attack = 0.05f;
  s.Release = 0.6f;
  s.Cutoff = 0.6f;
  s.Resonance = 0.5f;
  s.LPFAttack = 0.5f;
  s.LPFDecay = 0.45f;
  s.LPFBreakPoint = 0.7f;
  s.LPFSustainAttack = 0.5f;
  s.LPFSustain = 0.4f;
  s.LPFRelease = 0.35f;  // closing: its end ends the note
  s.VibratoDepth = 20.0f;
  s.VibratoWaveForm = kSineTable;
  s.VibratoSpeed = 30.0f;
  return s;
}

// One voice's program: up to three blocks.
struct TProgram {
  const char* Name;
  std::vector<TOscilatorSettings> Blocks;
};

std::vector<TProgram> Programs() {
  TOscilatorSettings detuned = FilteredSaw();
  detuned.Detune = 7.0f;
  detuned.Drive = 40.0f;
  detuned.VibratoDepth = 0.0f;
  TOscilatorSettings inverted = FilteredSaw(kTypeSquare);
  inverted.InvertCutoff = 1.0f;
  inverted.LPFRelease = 0.32f;  // opening
  TOscilatorSettings plain = Steady(kTypeTriangle);
  TOscilatorSettings tremolo = FilteredSaw(kTypeSaw2);
  tremolo.VCADepth = 50.0f;
  tremolo.VCASpeed = 40.0f;
  TOscilatorSettings loud = FilteredSaw();
  loud.Level = 1.5f;
  TOscilatorSettings sine = SettingsOf(kTypeSine);
  sine.Cutoff = 0.5f;
  return {{"two filtered saws", {FilteredSaw(), detuned}},
          {"inverted square over a plain triangle", {inverted, plain}},
          {"per-sample tremolo, then a filtered saw", {tremolo, FilteredSaw(kTypeTriangle)}},
          {"a level above 1 and a filtered sine", {loud, sine, FilteredSaw()}},
          {"filtered saw alone", {FilteredSaw(kTypeSaw2)}}};
}

// Unfiltered: the whole oscillator turns in the lanes. Each program has places of more
// than one waveform, so that lanes of several kernels take turns.
std::vector<TProgram> UnfilteredPrograms() {
  const auto block = [](std::uint8_t type, float shift) {
    TOscilatorSettings s = SettingsOf(type);
    s.Attack = 0.3f;  // times: each step lasts some hundred samples
    s.Attack2 = 0.3f;
    s.Decay = 0.35f;
    s.Release = 0.3f;
    s.ShiftStart = shift;
    return s;
  };
  TOscilatorSettings rising = block(kTypeSaw1, 30.0f);  // decays to 0.5, rises to 0.8
  rising.BreakPoint = 0.5f;
  rising.SustainAttack = 0.35f;
  rising.Sustain = 0.8f;
  TOscilatorSettings falling = block(kTypeTriangle, 70.0f);  // decays to 0.9, falls to 0.3
  falling.BreakPoint = 0.9f;
  falling.SustainAttack = 0.35f;
  falling.Sustain = 0.3f;
  TOscilatorSettings ending = block(kTypeSaw2, 60.0f);  // a sustain of 0 releases the note
  ending.BreakPoint = 0.6f;
  ending.SustainAttack = 0.3f;
  ending.Sustain = 0.0f;
  TOscilatorSettings loud = block(kTypeSquare, 0.0f);  // trips the output guard
  loud.Level = 2.0f;
  TOscilatorSettings swelling = block(kTypeSaw1, 0.0f);  // its release is left to the single form
  swelling.Release = 0.2f;
  return {{"rising sustain attack, shifted square and sine, saw 2", {rising, block(kTypeSquare, 40.0f), block(kTypeSaw2, 0.0f), block(kTypeSine, 25.0f)}},
          {"falling sustain attack, triangles shifted wide and narrow", {falling, block(kTypeTriangle, 30.0f), block(kTypeSquare, 0.0f)}},
          {"a sustain of 0, plain saw 1, triangle and sine", {ending, block(kTypeSaw1, 0.0f), block(kTypeTriangle, 0.0f), block(kTypeSine, 0.0f)}},
          {"a level above 1, a swelling release", {loud, swelling, block(kTypeSaw2, 20.0f)}}};
}

// Two copies of a voice: one rendered with the others side by side, one alone.
struct TTwin {
  TFakeVoiceContext Context;
  TVornKvVoice Together, Alone;
  void Start(const TProgram& program, int note, float rate) {
    Context.Rate = rate;
    for (std::size_t k = 0; k < program.Blocks.size(); ++k) Context.Settings[k] = program.Blocks[k];
    Context.Waves.assign(1, TWaveForm(401));
    for (std::size_t i = 0; i < 401; ++i)
      Context.Waves[0][i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 401.0));
    for (TVornKvVoice* voice : {&Together, &Alone}) {
      voice->Create(Context);
      voice->NoteNumber = note;
      voice->VelocityByte = 90;
      voice->NoteOn(440.0f * static_cast<float>(std::exp2((note - 69) / 12.0)), 90 * 0.0078125f);
    }
  }
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class VoiceLanesTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { lanes::ForceBaseline(GetParam()); }
  void TearDown() override { lanes::ForceBaseline(false); }
};

// Voice v plays programs[v % size], started two per block, so that the voices of one
// program sit at different points of their envelopes.
void ExpectChordAsEachVoiceAlone(const std::vector<TProgram>& programs, int voices, float rate = 44100.0f) {
  std::vector<std::unique_ptr<TTwin>> twins;
  for (int v = 0; v < voices; ++v) twins.push_back(std::make_unique<TTwin>());
  auto lanesRenderer = std::make_unique<TVoiceLanes>();
  // Blocks of uneven lengths; events between them: voices join late (misaligned), release
  // (the filtered ones end by the LPF release), and one is taken for a new note.
  const int blocks[] = {512, 100, 700, 256, 33, 1024, 600, 4096, 300, 3000, 257, 8000};
  std::vector<int> playing;
  int frame = 0;
  for (int b = 0; b < static_cast<int>(std::size(blocks)); ++b) {
    // Start: two voices per block for the first blocks, of every program in turn.
    for (int v = 2 * b; v < 2 * b + 2 && v < voices; ++v) {
        twins[static_cast<std::size_t>(v)]->Start(programs[static_cast<std::size_t>(v) % programs.size()], 40 + 5 * v, rate);
        playing.push_back(v);
      }
    if (b == 4 || b == 7)
      for (int v : {1, 4, 7})
        for (TVornKvVoice* voice : {&twins[static_cast<std::size_t>(v)]->Together, &twins[static_cast<std::size_t>(v)]->Alone})
          voice->Release();
    if (b == 8) twins[3]->Start(programs[0], 77, rate);  // taken for a new note while sounding
    const int n = blocks[b];
    std::vector<float> together(static_cast<std::size_t>(n), 0.0f), alone(together);
    std::vector<TVornKvVoice*> list;
    for (int v : playing) list.push_back(&twins[static_cast<std::size_t>(v)]->Together);
    lanesRenderer->ProcessAdding(list.data(), static_cast<int>(list.size()), together.data(), n);
    for (int v : playing) twins[static_cast<std::size_t>(v)]->Alone.ProcessAdding(alone.data(), n);
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(SameBits(together[static_cast<std::size_t>(i)], alone[static_cast<std::size_t>(i)]))
          << "block " << b << " frame " << frame + i << ": " << together[static_cast<std::size_t>(i)] << " against "
          << alone[static_cast<std::size_t>(i)];
    for (int v : playing) {
      TTwin& twin = *twins[static_cast<std::size_t>(v)];
      ASSERT_EQ(twin.Together.IsFinished(), twin.Alone.IsFinished()) << "voice " << v << " block " << b;
      for (int k = 0; k < twin.Together.SoundingCount(); ++k) {
        const TOscilator& a = twin.Together.SoundingOscilator(k);
        const TOscilator& c = twin.Alone.SoundingOscilator(k);
        EXPECT_TRUE(SameBits(a.LowPass.B0, c.LowPass.B0) && SameBits(a.LowPass.B1, c.LowPass.B1) &&
                    SameBits(a.LowPass.B2, c.LowPass.B2) && SameBits(a.Amplitude, c.Amplitude) &&
                    a.AmplitudeStep == c.AmplitudeStep && a.SampleCounter == c.SampleCounter &&
                    SameBits(a.CutoffValue, c.CutoffValue) && a.LPFStep == c.LPFStep &&
                    a.Lfos[kLfoVibrato].Index == c.Lfos[kLfoVibrato].Index &&
                    a.Lfos[kLfoVibrato].Phase == c.Lfos[kLfoVibrato].Phase)
            << "voice " << v << " oscillator " << k << " block " << b;
      }
    }
    frame += n;
  }
  // The chord did end by itself where it was released, and some of it still sounds.
  int finished = 0;
  for (int v : playing) finished += twins[static_cast<std::size_t>(v)]->Alone.IsFinished() ? 1 : 0;
  EXPECT_GT(finished, 0);
  EXPECT_LT(finished, static_cast<int>(playing.size()));
}

TEST_P(VoiceLanesTest, ChordRendersAsEachVoiceAlone) {
  ExpectChordAsEachVoiceAlone(Programs(), 11);  // more than the widest lanes: lanes are refilled
}

TEST_P(VoiceLanesTest, UnfilteredChordRendersAsEachVoiceAlone) {
  ExpectChordAsEachVoiceAlone(UnfilteredPrograms(), 16);  // four voices of each program
}

// Away from 44.1 kHz the unfiltered runs take the lanes too; the filtered ones render alone.
TEST_P(VoiceLanesTest, ChordsRenderAsEachVoiceAloneAtOtherRates) {
  for (const float rate : {22050.0f, 48000.0f, 96000.0f}) {
    SCOPED_TRACE(rate);
    ExpectChordAsEachVoiceAlone(UnfilteredPrograms(), 16, rate);
    ExpectChordAsEachVoiceAlone(Programs(), 11, rate);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, VoiceLanesTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& kernel) { return kernel.param ? "Sse2" : "Widest"; });

}  // namespace
}  // namespace vornkv::test
