// A program sounds in seconds and hertz as it does at 44.1 kHz, whatever the host's rate:
// each stage is rendered at every rate and measured against its 44.1 kHz render. The run
// form keeps to the per-sample pipeline at every rate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ReferenceHarness.h"

namespace vornkv::test {
namespace {

using reference::TPlay;

constexpr float kRates[] = {22050.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};

// One note of block 0 at `rate`, stepped sample by sample.
struct TRateNote {
  TFakeVoiceContext Context;
  TVornKvVoice Voice;
  TRateNote(const TOscilatorSettings& settings, float rate, float hz, float lastNote = 0.0f) {
    Context.Waves = reference::Waves();
    Context.LastNote = lastNote;
    Context.Rate = rate;
    Context.Settings[0] = settings;
    Voice.Create(Context);
    Voice.NoteNumber = 60;
    Voice.VelocityByte = 100;
    Voice.NoteOn(hz, 100.0f / 128);
  }
  TOscilator& O() { return Voice.Oscilator(0); }
};

// The seconds until `reached` holds, stepping at most 10 s; −1 if never.
double SecondsUntil(TRateNote& note, float rate, const std::function<bool(TOscilator&)>& reached) {
  const int most = static_cast<int>(rate) * 10;
  for (int i = 1; i <= most; ++i) {
    note.Voice.Process();
    if (reached(note.O())) return i / static_cast<double>(rate);
  }
  return -1.0;
}

TOscilatorSettings EnvelopeSettings() {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.Attack = 0.45f;
  s.Attack2 = 0.4f;
  s.Decay = 0.45f;
  s.BreakPoint = 0.8f;
  s.SustainAttack = 0.5f;
  s.Sustain = 0.6f;
  s.Release = 0.29f;
  s.Cutoff = 0.5f;  // the LPF envelope starts at 0.01
  s.LPFAttack = 0.5f;
  s.LPFAttack2 = 0.5f;
  s.LPFDecay = 0.5f;
  s.LPFBreakPoint = 0.5f;
  s.LPFSustainAttack = 0.5f;
  s.LPFSustain = 0.3f;
  s.LPFRelease = 0.45f;
  s.HPF = 1.0f;
  s.HPFAttack = 20.0f;
  s.HPFSustain = 40.0f;
  return s;
}

// Envelope times, LFO rates and glides in seconds: a measure of one stage at a rate.
struct TTimeCase {
  const char* Name;
  std::function<double(float rate)> Measure;
};

double EnvelopeStepTime(float rate, std::uint8_t step) {
  TRateNote note(EnvelopeSettings(), rate, 440.0f);
  return SecondsUntil(note, rate, [step](TOscilator& o) { return o.AmplitudeStep >= step; });
}

// The sustain attack falls from the break point (0.8) toward the sustain (0.6).
double SustainApproach(float rate) {
  TRateNote note(EnvelopeSettings(), rate, 440.0f);
  return SecondsUntil(note, rate, [](TOscilator& o) { return o.AmplitudeStep == kStepSustainAttack && o.Amplitude <= 0.7f; });
}

double ReleaseTime(float rate, std::uint32_t releaseNumber) {
  TOscilatorSettings s = EnvelopeSettings();
  s.Release = static_cast<float>(releaseNumber) / 100.0f;
  s.Cutoff = 0.0f;  // the LPF release would end the note first
  TRateNote note(s, rate, 440.0f);
  SecondsUntil(note, rate, [](TOscilator& o) { return o.AmplitudeStep == kStepSustainAttack && o.Amplitude <= 0.7f; });
  note.Voice.Release();
  return SecondsUntil(note, rate, [](TOscilator& o) { return o.Amplitude == 0.0f; });
}

// Release 0.44 swells from the sustain 0.3 until it would pass 0.44, then fades out.
double SwellingReleaseTime(float rate) {
  TOscilatorSettings s = EnvelopeSettings();
  s.Sustain = 0.3f;
  s.Release = 0.44f;
  s.Cutoff = 0.0f;
  TRateNote note(s, rate, 440.0f);
  SecondsUntil(note, rate, [](TOscilator& o) { return o.AmplitudeStep == kStepSustain; });
  note.Voice.Release();
  return SecondsUntil(note, rate, [](TOscilator& o) { return o.Amplitude == 0.0f; });
}

double LpfStepTime(float rate, std::uint8_t step) {
  TRateNote note(EnvelopeSettings(), rate, 440.0f);
  return SecondsUntil(note, rate, [step](TOscilator& o) { return o.LPFStep >= step; });
}

double LpfReleaseTime(float rate) {
  TRateNote note(EnvelopeSettings(), rate, 440.0f);
  SecondsUntil(note, rate, [](TOscilator& o) { return o.LPFStep == kLPFSustain; });
  note.Voice.Release();
  return SecondsUntil(note, rate, [](TOscilator& o) { return o.Amplitude == 0.0f; });
}

double HpfRiseTime(float rate) {
  TRateNote note(EnvelopeSettings(), rate, 440.0f);
  return SecondsUntil(note, rate, [](TOscilator& o) { return o.HPFStep != 0; });
}

// LFO table entries passed per second, over two seconds.
double LfoEntriesPerSecond(float rate, TLfoKind kind) {
  TOscilatorSettings s = Steady(kTypeSine);
  s.VCADepth = 50.0f;
  s.VCASpeed = 30.0f;
  s.VCAWaveForm = reference::kCycle600;
  s.VibratoDepth = 50.0f;
  s.VibratoSpeed = 50.0f;
  s.VibratoWaveForm = reference::kCycle600;
  TRateNote note(s, rate, 440.0f);
  const TLfoState& lfo = note.O().Lfos[kind];
  const double length = lfo.Table.Length();
  double passed = 0.0;
  double before = lfo.Index + lfo.Phase;
  const int samples = static_cast<int>(rate) * 2;
  for (int i = 0; i < samples; ++i) {
    note.Voice.Process();
    const double now = lfo.Index + lfo.Phase;
    passed += now >= before ? now - before : now + length - before;
    before = now;
  }
  return passed / 2.0;
}

// The time between the vibrato's first and fifth pitch updates.
double VibratoUpdateTime(float rate) {
  TOscilatorSettings s = Steady(kTypeSine);
  s.VibratoDepth = 30.0f;
  s.VibratoSpeed = 20.0f;
  s.VibratoWaveForm = reference::kCycle600;
  TRateNote note(s, rate, 440.0f);
  std::vector<int> changes;
  float last = note.O().CurrentFrequency;
  for (int i = 0; i < static_cast<int>(rate) && changes.size() < 5; ++i) {
    note.Voice.Process();
    if (note.O().CurrentFrequency != last) changes.push_back(i);
    last = note.O().CurrentFrequency;
  }
  return changes.size() == 5 ? (changes[4] - changes[0]) / static_cast<double>(rate) : -1.0;
}

// The AM1 amount, gated to the sustain (AM1 to 4) or the release (5), rising from 0 to half
// its level of 80.
double AM1RampTime(float rate, float to) {
  TOscilatorSettings s = Steady(kTypeSine);
  s.Sustain = 0.6f;
  s.Release = 0.5f;
  s.AM1 = 2.0f;
  s.AM1Level = 80.0f;
  s.AM1To = to;
  TRateNote note(s, rate, 440.0f);
  if (to == 5.0f) {
    SecondsUntil(note, rate, [](TOscilator& o) { return o.AmplitudeStep == kStepSustain; });
    note.Voice.Release();
  }
  return SecondsUntil(note, rate, [](TOscilator& o) { return o.AM1Amount >= 40.0f; });
}

// A portamento from 220 Hz to 440 Hz, until it arrives.
double GlideTime(float rate) {
  TOscilatorSettings s = Steady(kTypeSine);
  s.PortamentoTime = 40.0f;
  TRateNote note(s, rate, 440.0f, 220.0f);
  if (!(note.O().PreviousNoteFrequency > 0.0f)) return -1.0;
  return SecondsUntil(note, rate, [](TOscilator& o) { return o.PreviousNoteFrequency == 0.0f; });
}

// The time constant in seconds of an envelope step scaled by the velocity (a hard key, 100
// of 127), from one sample within the step: how fast the quantity `q` closes on `target`
// (or grows from 0, for a target of 0 and a growing step). Short segments show whether the
// sense scales the rate before or after it is carried to the host's rate.
struct TSensed {
  void (*Set)(TOscilatorSettings&);
  bool (*InStep)(const TOscilator&);
  double (*Quantity)(const TOscilator&);
  double Target;
};

double SensedTimeConstant(float rate, const TSensed& c) {
  TOscilatorSettings s = EnvelopeSettings();
  c.Set(s);
  TRateNote note(s, rate, 440.0f);
  if (s.LPFReleaseSense > 0.0f) {
    SecondsUntil(note, rate, [](TOscilator& o) { return o.LPFStep == kLPFSustain; });
    note.Voice.Release();
  }
  for (int i = 0; i < static_cast<int>(rate) * 10; ++i) {
    const bool in = c.InStep(note.O());
    const double before = c.Quantity(note.O()) - c.Target;
    note.Voice.Process();
    if (in && c.InStep(note.O())) return 1.0 / (static_cast<double>(rate) * std::fabs(std::log((c.Quantity(note.O()) - c.Target) / before)));
  }
  return -1.0;
}

TEST(SampleRate, EnvelopeTimesAndLfoRatesHoldInSeconds) {
  const TTimeCase cases[] = {
      {"attack to half", [](float r) { return EnvelopeStepTime(r, kStepAttack2); }},
      {"attack and decay", [](float r) { return EnvelopeStepTime(r, kStepSustainAttack); }},
      {"halfway to the sustain", [](float r) { return SustainApproach(r); }},
      {"release 0.29", [](float r) { return ReleaseTime(r, 29); }},
      {"release 0.45", [](float r) { return ReleaseTime(r, 45); }},
      {"LPF attack", [](float r) { return LpfStepTime(r, kLPFAttack2); }},
      {"LPF to the sustain", [](float r) { return LpfStepTime(r, kLPFSustain); }},
      {"LPF release", [](float r) { return LpfReleaseTime(r); }},
      {"HPF attack", [](float r) { return HpfRiseTime(r); }},
      {"tremolo LFO", [](float r) { return LfoEntriesPerSecond(r, kLfoVCA); }},
      {"vibrato LFO", [](float r) { return LfoEntriesPerSecond(r, kLfoVibrato); }},
      {"vibrato updates", [](float r) { return VibratoUpdateTime(r); }},
      {"portamento", [](float r) { return GlideTime(r); }},
      {"swelling release 0.44 to its cut and fade", [](float r) { return SwellingReleaseTime(r); }},
      {"AM1 amount in the sustain", [](float r) { return AM1RampTime(r, 4.0f); }},
      {"AM1 amount in the release", [](float r) { return AM1RampTime(r, 5.0f); }},
      {"attack, faster for the velocity",
       [](float r) {
         return SensedTimeConstant(r, {[](TOscilatorSettings& s) { s.Attack = 0.3f; s.AttackSense = 25.0f; },
                                       [](const TOscilator& o) { return o.AmplitudeStep == kStepAttack; },
                                       [](const TOscilator& o) { return static_cast<double>(o.Amplitude); }, 1.0});
       }},
      {"decay, faster for the velocity",
       [](float r) {
         return SensedTimeConstant(r, {[](TOscilatorSettings& s) { s.Attack = 0.0f; s.Decay = 0.3f; s.BreakPoint = 0.2f; s.DecaySense = 20.0f; },
                                       [](const TOscilator& o) { return o.AmplitudeStep == kStepDecay; },
                                       [](const TOscilator& o) { return static_cast<double>(o.Amplitude); }, 0.0});
       }},
      {"sustain attack, slower for the velocity",
       [](float r) {
         return SensedTimeConstant(r, {[](TOscilatorSettings& s) { s.Attack = 0.0f; s.Decay = 0.1f; s.SustainAttack = 0.2f; s.SustainAttackSense = 30.0f; },
                                       [](const TOscilator& o) { return o.AmplitudeStep == kStepSustainAttack; },
                                       [](const TOscilator& o) { return static_cast<double>(o.Amplitude); }, 0.6});
       }},
      {"LPF release, faster for the velocity",
       [](float r) {
         return SensedTimeConstant(r, {[](TOscilatorSettings& s) { s.LPFRelease = 0.3f; s.LPFReleaseSense = 15.0f; },
                                       [](const TOscilator& o) { return o.LPFStep == kLPFRelease && o.AmplitudeStep == kStepRelease; },
                                       [](const TOscilator& o) { return static_cast<double>(o.CutoffValue); }, 0.0});
       }},
  };
  for (const TTimeCase& c : cases) {
    const double at44 = c.Measure(44100.0f);
    ASSERT_GT(at44, 0.0) << c.Name;
    for (const float rate : kRates) {
      const double measured = c.Measure(rate);
      EXPECT_NEAR(measured / at44, 1.0, 0.01) << c.Name << " at " << rate << " Hz: " << measured << " against " << at44;
    }
  }
}

// The RMS of block 0 alone over 0.2..0.5 s of a held note at `hz`.
double SteadyRms(const TOscilatorSettings& s, float rate, float hz) {
  TRateNote note(s, rate, hz);
  const int from = static_cast<int>(rate * 0.2f);
  const int to = static_cast<int>(rate * 0.5f);
  double sum = 0.0;
  for (int i = 0; i < to; ++i) {
    const double x = note.Voice.Process();
    if (i >= from) sum += x * x;
  }
  return std::sqrt(sum / (to - from));
}

// The low-pass held at its peak cutoff from the start.
TOscilatorSettings HeldLowPass(float cutoff, float resonance) {
  TOscilatorSettings s = Steady(kTypeSine);
  s.Level = 0.5f;
  s.Cutoff = cutoff;
  s.Resonance = resonance;
  s.LPFAttack = s.LPFAttack2 = s.LPFDecay = s.LPFSustainAttack = 0.0f;
  s.LPFBreakPoint = 1.0f;
  s.LPFSustain = 1.0f;
  return s;
}

TEST(SampleRate, LowPassResponsesHoldInHertz) {
  struct TFilterCase {
    float Cutoff;
    float Resonance;
    float SmoothCutoff;      // Smooth Cutoff's second low-pass, before the main one
    float SmoothCutoffHigh;  // its resonant form, this far above the main cutoff
    bool Invert = false;     // the inverted low-pass, x − y
  };
  // Plain stages, resonance from mild to near self-oscillation, both forms of Smooth Cutoff,
  // and the inverted form, whose response below the corner is the filter's delay.
  const TFilterCase filters[] = {
      {0.1f, 0.0f, 0.0f, 0.0f},        {0.3f, 0.0f, 0.0f, 0.0f},        {0.3f, 0.5f, 0.0f, 0.0f},
      {0.6f, 0.3f, 0.0f, 0.0f},        {0.2f, 0.9f, 0.0f, 0.0f},        {0.8f, 0.7f, 0.0f, 0.0f},
      {0.9f, 0.0f, 0.0f, 0.0f},        {0.9f, 0.0f, 0.2f, 0.0f},        {0.998f, 0.0f, 0.6f, 0.0f},
      {0.3f, 0.4f, 0.0f, 40.0f},       {0.1f, 0.0f, 0.0f, 0.0f, true},  {0.3f, 0.3f, 0.0f, 0.0f, true},
      {0.6f, 0.5f, 0.0f, 0.0f, true}};
  const float tones[] = {110.0f, 440.0f, 1760.0f, 5000.0f, 12000.0f};
  for (const TFilterCase& f : filters) {
    TOscilatorSettings filtered = HeldLowPass(f.Cutoff, f.Resonance);
    filtered.SmoothCutoff = f.SmoothCutoff;
    filtered.SmoothCutoffHigh = f.SmoothCutoffHigh;
    filtered.InvertCutoff = f.Invert ? 1.0f : 0.0f;
    for (const float hz : tones) {
      const auto gainDb = [&](float rate) {
        return 20.0 * std::log10(SteadyRms(filtered, rate, hz) / SteadyRms(HeldLowPass(0.0f, 0.0f), rate, hz));
      };
      const double at44 = gainDb(44100.0f);
      // The tones below min(16 kHz, 0.7 × Nyquist).
      for (const float rate : kRates) {
        if (!(hz < std::fmin(16000.0f, 0.35f * rate))) continue;
        EXPECT_NEAR(gainDb(rate), at44, 0.5) << "cutoff " << f.Cutoff << ", resonance " << f.Resonance
                                             << ", smooth cutoff " << f.SmoothCutoff << " (" << f.SmoothCutoffHigh
                                             << " above)" << (f.Invert ? ", inverted, " : ", ") << hz << " Hz at " << rate << " Hz";
      }
    }
  }
}

// Sines sounds on the notes it sounds on at 44.1 kHz, at their pitch, while the
// fundamental is below the rate's Nyquist frequency.
TEST(SampleRate, SinesSoundsAtItsPitchOnTheSameNotes) {
  TOscilatorSettings s = Steady(kTypeSines);
  s.SinesString = 1113.0f;  // every harmonic
  s.Level = 0.5f;
  const auto pitchAndLevel = [&s](float rate, float hz) {
    TRateNote note(s, rate, hz);
    const int from = static_cast<int>(rate * 0.1f);
    const int to = static_cast<int>(rate * 0.6f);
    std::vector<float> x(static_cast<std::size_t>(to));
    for (auto& v : x) v = note.Voice.Process();
    const double level = reference::Rms(x, from, to);
    int first = -1, last = -1, count = 0;
    bool below = false;
    const float band = static_cast<float>(0.5 * level);
    for (int i = from; i < to; ++i) {
      const float v = x[static_cast<std::size_t>(i)];
      if (v < -band) below = true;
      if (below && v > band) {
        below = false;
        if (first < 0) first = i; else ++count;
        last = i;
      }
    }
    const double pitch = count > 0 ? count * static_cast<double>(rate) / (last - first) : 0.0;
    return std::pair{pitch, level};
  };
  for (const int key : {21, 24, 30, 36, 60, 84, 100}) {
    const float hz = reference::NoteHz(key);
    const auto [pitch44, level44] = pitchAndLevel(44100.0f, hz);
    ASSERT_GT(level44, 0.01) << "note " << key;
    for (const float rate : kRates) {
      if (!(hz < rate / 2.0f)) continue;
      const auto [pitch, level] = pitchAndLevel(rate, hz);
      EXPECT_NEAR(level / level44, 1.0, 0.1) << "note " << key << " at " << rate << " Hz";
      EXPECT_NEAR(1200.0 * std::log2(pitch / pitch44), 0.0, 0.5) << "note " << key << " at " << rate << " Hz";
    }
  }
}

// The run form and the per-sample pipeline agree at every rate (filtered notes with LFOs
// and envelopes, the shapes the run form takes over).
TEST(SampleRate, RunsMatchThePerSamplePipelineAtEveryRate) {
  TPlay play;
  play.Settings[0] = EnvelopeSettings();
  play.Settings[0].HPF = 0.0f;
  play.Settings[1] = HeldLowPass(0.4f, 0.4f);
  play.Settings[1].Type = kTypeSaw1;
  play.Settings[1].VibratoDepth = 20.0f;
  play.Settings[1].VibratoSpeed = 40.0f;
  play.Settings[1].VibratoWaveForm = reference::kCycle600;
  for (const float rate : kRates) {
    play.Rate = rate;
    play.Held = static_cast<int>(rate * 0.6f);
    play.Length = static_cast<int>(rate * 1.2f);
    const auto runs = reference::Runs(play);
    const auto expected = reference::Reference(play, runs);
    const auto blocks = reference::Blocks(play, runs);
    const auto [worst, at] = reference::WorstDifference(blocks.Samples, expected.Samples);
    EXPECT_LE(worst, 1e-5f) << "at " << rate << " Hz, sample " << at;
  }
}

}  // namespace
}  // namespace vornkv::test
