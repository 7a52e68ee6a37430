// More of the block renderer held to the sample-by-sample voice, over long renders (10 s;
// 3 s in unoptimised builds, which run the sanitizers): the classes and stages whose state
// builds up over a note (the absolute sine's AM, force cycle, the lo-fi companion, a
// recording's reverse passes) and a program of four oscillators with most stages at once,
// within 1e-5 per sample and with the same note end. Where a faster renderer may draw
// random numbers in another order (random start, vibrato spread) or a class amplifies tiny
// phase differences (the square at the lowest notes, whose gain reaches 1625), measured
// properties are compared instead: pitch, level and envelope times.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ReferenceHarness.h"

namespace vornkv::test {
namespace {

using namespace reference;

#ifdef NDEBUG
constexpr int kSeconds = 10;
#else
constexpr int kSeconds = 3;
#endif
constexpr float kTolerance = 1e-5f;  // −100 dB

// A note held for all but the last 1.5 s of the render (at least 1.5 s).
TPlay LongNote() {
  TPlay play;
  play.Length = kSeconds * kRate;
  play.Held = play.Length - kRate * 3 / 2;
  return play;
}

TOscilatorSettings Quick(std::uint8_t type) {
  TOscilatorSettings s = SettingsOf(type);
  s.Attack = 0.0f;
  return s;
}

struct TCase {
  std::string Name;
  std::function<void(TPlay&)> Set;
};

// Saw, detuned saw, square an octave down and a delayed recording, as a program of the
// brass and pad families sets them up: envelopes with a break point, vibrato after an LFO
// delay, the resonant LPF with its envelope and key tracking, HPF, drive, tremolo, AM
// with pulse shaping, shift and portamento.
void MultiStageProgram(TPlay& play) {
  TOscilatorSettings saw = SettingsOf(kTypeSaw1);
  saw.Attack = 0.05f;
  saw.Decay = 0.3f;
  saw.BreakPoint = 0.6f;
  saw.Sustain = 0.7f;
  saw.Cutoff = 0.45f;
  saw.Resonance = 0.3f;
  saw.LPFAttack = 0.1f;
  saw.LPFDecay = 0.4f;
  saw.LPFBreakPoint = 0.5f;
  saw.LPFSustain = 0.6f;
  saw.LPFKeyTrack = 4.0f;
  saw.VibratoDepth = 20.0f;
  saw.VibratoWaveForm = kSineTable;
  saw.VibratoSpeed = 5.0f;
  saw.LFODelay = 20.0f;
  saw.LFOAttack = 30.0f;
  play.Settings[0] = saw;

  TOscilatorSettings detuned = saw;
  detuned.Detune = 7.0f;
  detuned.VibratoDepth = 0.0f;
  detuned.HPF = 30.0f;
  detuned.HPFSustain = 30.0f;
  detuned.Drive = 40.0f;
  play.Settings[1] = detuned;

  TOscilatorSettings square = SettingsOf(kTypeSquare);
  square.Interval = -12.0f;
  square.Level = 0.5f;
  square.VCADepth = 30.0f;
  square.VCAWaveForm = kSineTable;
  square.VCASpeed = 4.0f;
  square.PortamentoTime = 10.0f;
  square.ShiftStart = 10.0f;
  square.ShiftEnd = 30.0f;
  square.ShiftSpeed = 2.0f;
  play.Settings[2] = square;

  TOscilatorSettings recording = SettingsOf(kTypeSample);
  recording.SampleFileIndex = kRecording;
  recording.SampleLoopStart = 20000.0f;
  recording.Delay = 150.0f;
  recording.AM1 = 2.0f;
  recording.AM1Level = 60.0f;
  recording.AMModType = 75.0f;
  recording.Level = 0.6f;
  play.Settings[3] = recording;
}

std::vector<TCase> SampleExactCases() {
  const auto one = [](std::function<void(TOscilatorSettings&)> set) {
    return [set](TPlay& play) { set(play.Settings[0]); };
  };
  return {
      {"absolute sine with AM", one([](TOscilatorSettings& s) {
         s = Quick(kTypeAbsoluteSine);
         s.AM1 = 2.0f;
         s.AM1Level = 80.0f;
         s.AM2 = 3.0f;
         s.AM2Level = 50.0f;
       })},
      {"absolute sine with fixed AM and pulse shaping", one([](TOscilatorSettings& s) {
         s = Quick(kTypeAbsoluteSine);
         s.FixedAM1 = 30.0f;
         s.AM1Level = 70.0f;
         s.AMModType = 80.0f;
       })},
      {"force cycle 7 from a fixed wave", one([](TOscilatorSettings& s) {
         s = Quick(kTypeSample);
         s.SampleFileIndex = kCycle600;
         s.ForceCycle = 7.0f;
         s.ForceCycleFixed = kForceWave401 + 1;
       })},
      {"force cycle 99", one([](TOscilatorSettings& s) {
         s = Quick(kTypeSample);
         s.SampleFileIndex = kCycle600;
         s.ForceCycle = 99.0f;
       })},
      {"force cycle on sines", one([](TOscilatorSettings& s) {
         s = Quick(kTypeSines);
         s.SinesString = 13.0f;
         s.ForceCycle = 4.0f;
       })},
      {"lo-fi companion above its start note", one([](TOscilatorSettings& s) {
         s = Quick(kTypeSample);
         s.SampleFileIndex = kRecording;
         s.LoFiStart = 50.0f;  // the note is 57
         s.LoFiSampleIndex = kLoFi50;
       })},
      {"recording in reverse passes from its loop start", one([](TOscilatorSettings& s) {
         s = Quick(kTypeSample);
         s.SampleFileIndex = kRecording;
         s.SampleLoopStart = 30000.0f;
         s.ReverseSample = 2.0f;
       })},
      {"resonance swept by its LFO", one([](TOscilatorSettings& s) {
         s = Quick(kTypeSaw2);
         s.Cutoff = 0.4f;
         s.Resonance = 0.6f;
         s.QWaveForm = kSineTable;
         s.QSpeed = 3.0f;
       })},
      {"multi-stage program of four oscillators", MultiStageProgram},
  };
}

// The block renderer against the reference on every sample, and the same note end.
void ExpectSampleExact(const TPlay& play) {
  const auto runs = Runs(play);
  const TRender reference = Reference(play, runs);
  const TRender blocks = Blocks(play, runs);

  ASSERT_GE(reference.FinishedAt, play.Held) << "the case must end within the render";
  EXPECT_EQ(blocks.FinishedRun, reference.FinishedRun) << "the note ends in the same run";
  EXPECT_GT(Rms(reference.Samples, play.Held / 2, play.Held), 1e-3) << "the case must sound to the note off";
  const auto [difference, at] = WorstDifference(blocks.Samples, reference.Samples);
  EXPECT_LE(difference, kTolerance) << "at sample " << at;
}

TEST(ReferenceEquivalenceMore, LongRendersFollowTheSampleBySampleVoice) {
  for (const TCase& c : SampleExactCases()) {
    SCOPED_TRACE(c.Name);
    TPlay play = LongNote();
    c.Set(play);
    ExpectSampleExact(play);
  }
}

// The resonant low-pass with its envelope and nothing else of the modulation stages: the
// filtered run form takes the envelope's steps as segments and keeps the filter in
// registers. Every step is crossed (attack, attack 2, decay to the break point, the sustain
// attack from above and from below, the held sustain, a closing and an opening release that
// end the note), at notes across the keyboard, soft and hard, without resonance and near
// self-oscillation, with key tracking, velocity-sensed rates and cutoff, drive, the
// inverted cutoff and the vibrato (whose pitch moves between runs).
struct TFilterCase {
  std::string Name;
  int Note;
  int Velocity;
  std::function<void(TOscilatorSettings&)> Set;
};

TOscilatorSettings FilteredSaw(float resonance) {
  TOscilatorSettings s = SettingsOf(kTypeSaw1);
  s.Attack = 0.05f;
  s.Release = 0.6f;  // slower than the LPF releases below, which end the note
  s.Cutoff = 0.6f;
  s.Resonance = resonance;
  s.LPFAttack = 0.5f;
  s.LPFDecay = 0.45f;
  s.LPFBreakPoint = 0.7f;
  s.LPFSustainAttack = 0.5f;
  s.LPFSustain = 0.4f;
  s.LPFRelease = 0.35f;  // closing (35 is no multiple of 4)
  return s;
}

std::vector<TFilterCase> FilterCases() {
  std::vector<TFilterCase> cases;
  for (const int note : {33, 57, 93})
    for (const int velocity : {30, 127})
      for (const float resonance : {0.0f, 0.5f, 0.95f})
        cases.push_back({"resonance " + std::to_string(resonance), note, velocity,
                         [resonance](TOscilatorSettings& s) { s = FilteredSaw(resonance); }});
  const auto with = [](std::function<void(TOscilatorSettings&)> more) {
    return [more](TOscilatorSettings& s) {
      s = FilteredSaw(0.6f);
      more(s);
    };
  };
  cases.push_back({"sustain attack rising to its sustain", 57, 100, with([](TOscilatorSettings& s) {
                     s.LPFBreakPoint = 0.2f;
                     s.LPFSustain = 0.6f;
                   })});
  cases.push_back({"opening release", 57, 100, with([](TOscilatorSettings& s) { s.LPFRelease = 0.32f; })});
  cases.push_back({"slow release left to the amplitude", 45, 90, with([](TOscilatorSettings& s) {
                     s.LPFRelease = 0.9f;
                     s.Release = 0.3f;
                   })});
  cases.push_back({"key tracking, drive and velocity-sensed cutoff and rates", 72, 64, with([](TOscilatorSettings& s) {
                     s.LPFKeyTrack = 2.0f;
                     s.Drive = 60.0f;
                     s.LPFVelocitySense = 3.0f;
                     s.LPFAttackSense = 10.0f;
                     s.LPFDecaySense = 30.0f;
                   })});
  cases.push_back({"vibrato", 57, 100, with([](TOscilatorSettings& s) {
                     s.VibratoDepth = 2.0f;
                     s.VibratoWaveForm = kSineTable;
                     s.VibratoSpeed = 20.0f;
                   })});
  cases.push_back({"deep vibrato after an LFO delay and attack", 64, 80, with([](TOscilatorSettings& s) {
                     s.VibratoDepth = 60.0f;
                     s.VibratoWaveForm = kSineTable;
                     s.VibratoSpeed = 5.0f;
                     s.LFODelay = 20.0f;
                     s.LFOAttack = 30.0f;
                   })});
  cases.push_back({"vibrato and drive without a low-pass", 50, 110, with([](TOscilatorSettings& s) {
                     s.Cutoff = 0.0f;
                     s.Release = 0.3f;  // no LPF release to end the note
                     s.Drive = 30.0f;
                     s.VibratoDepth = 10.0f;
                     s.VibratoWaveForm = kSineTable;
                     s.VibratoSpeed = 12.0f;
                   })});
  cases.push_back({"inverted cutoff", 57, 100, with([](TOscilatorSettings& s) { s.InvertCutoff = 1.0f; })});
  cases.push_back({"sine through a nearly closed filter", 40, 100, with([](TOscilatorSettings& s) {
                     s.Type = kTypeSine;
                     s.Cutoff = 0.05f;
                   })});
  return cases;
}

TEST(ReferenceEquivalenceMore, FilteredNotesFollowTheSampleBySampleVoice) {
  for (const TFilterCase& c : FilterCases()) {
    SCOPED_TRACE(c.Name + " at note " + std::to_string(c.Note) + ", velocity " + std::to_string(c.Velocity));
    TPlay play = LongNote();
    play.Note = c.Note;
    play.Velocity = c.Velocity;
    c.Set(play.Settings[0]);
    ExpectSampleExact(play);
  }
}

struct TPropertyCase {
  std::string Name;
  std::function<void(TPlay&)> Set;
  double Pitch;  // Hz that the held part measures; 0 where the vibrato moves it
};

std::vector<TPropertyCase> PropertyCases() {
  std::vector<TPropertyCase> cases;
  for (int note : {21, 24, 28}) {
    cases.push_back({"square at note " + std::to_string(note),
                     [note](TPlay& play) {
                       play.Note = note;
                       play.Settings[0] = Quick(kTypeSquare);
                     },
                     NoteHz(note)});
  }
  cases.push_back({"random start with an attack",
                   [](TPlay& play) {
                     TOscilatorSettings s = SettingsOf(kTypeSaw1);
                     s.Delay = 10000.0f;  // a random part of the first cycle
                     s.Attack = 0.3f;
                     play.Settings[0] = s;
                   },
                   NoteHz(57)});
  // Two vibratos of different speeds spread their phases; the second block is silent so
  // that the crossings measure the first one's pitch.
  cases.push_back({"vibrato spread",
                   [](TPlay& play) {
                     TOscilatorSettings s = Quick(kTypeSine);
                     s.VibratoDepth = 30.0f;
                     s.VibratoWaveForm = kSineTable;
                     s.VibratoSpeed = 5.0f;
                     play.Settings[0] = s;
                     s.VibratoSpeed = 7.0f;
                     s.Level = 0.0f;
                     play.Settings[1] = s;
                   },
                   0.0});
  return cases;
}

TEST(ReferenceEquivalenceMore, RandomAndAmplifyingCasesKeepPitchLevelAndEnvelope) {
  for (const TPropertyCase& c : PropertyCases()) {
    SCOPED_TRACE(c.Name);
    TPlay play = LongNote();
    c.Set(play);
    const auto runs = Runs(play);
    const TRender reference = Reference(play, runs);
    const TRender blocks = Blocks(play, runs);
    ASSERT_GE(reference.FinishedAt, play.Held) << "the case must end within the render";
    ASSERT_GE(blocks.FinishedAt, play.Held) << "the block render must end within the render";

    // The held part after the first half second: the steady note.
    const int from = kRate / 2, to = play.Held;
    const double referenceLevel = Rms(reference.Samples, from, to);
    ASSERT_GT(referenceLevel, 1e-2) << "the case must sound";
    EXPECT_NEAR(Rms(blocks.Samples, from, to), referenceLevel, 0.03 * referenceLevel) << "level within 3 %";

    const float band = static_cast<float>(0.2 * referenceLevel);
    const double referencePitch = CrossingPitch(reference.Samples, from, to, band);
    if (c.Pitch > 0.0) {
      EXPECT_NEAR(referencePitch, c.Pitch, 0.01 * c.Pitch) << "the reference plays the note";
    }
    EXPECT_NEAR(CrossingPitch(blocks.Samples, from, to, band), referencePitch, 0.002 * referencePitch)
        << "pitch within 0.2 %";

    // Envelope times within two 10 ms windows; the note end within one of the render's runs.
    const TEnvelopeTimes a = EnvelopeTimes(reference.Samples), b = EnvelopeTimes(blocks.Samples);
    EXPECT_NEAR(b.Rise, a.Rise, kRate / 50) << "the attack reaches 90 %";
    EXPECT_NEAR(b.End, a.End, kRate / 50) << "the release falls below −60 dB";
    EXPECT_NEAR(blocks.FinishedAt, reference.FinishedAt, 1000) << "the voice finishes";
  }
}

}  // namespace
}  // namespace vornkv::test
