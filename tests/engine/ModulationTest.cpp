// Modulation stages through the oscillator: start delay, AM1/AM2, shift movement, phase
// inversion, portamento, vibrato, pitch AD and the tremolo's depth ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ModulationFixtures.h"

namespace vornkv::test {
namespace {

TEST(StartDelay, CodesAbove100OnlyMoveTableReadersSoASquareStartsAtOnce) {
  TOscilatorSettings s = SettingsOf(kTypeSquare);
  s.Delay = 150.0f;  // converted 10050: start at the middle of a table
  TOscilatorSettings other = SettingsOf(kTypeSine);
  TFakeVoiceContext context;
  context.Settings[0] = s;
  context.Settings[1] = other;
  TVornKvVoice voice;
  voice.Create(context);
  voice.NoteNumber = 69;
  voice.NoteOn(440.0f, 0.5f);
  EXPECT_EQ(voice.Oscilator(0).RandomStartCountdown, 0);
  EXPECT_NE(voice.Oscilator(0).Process(), 0.0f);
}

// The AM1 modulator's frequency: a multiple of the carrier, or fixed to a note.
TEST(AmplitudeModulation, ModulatorFrequencies) {
  struct TCase {
    float AM1;
    float FixedAM1;
    int Note;
    float Frequency;
    double Expected;  // Hz; 0: the modulator never turns
  };
  const TCase cases[] = {
      {2, 0, 69, 440.0f, 0.0},          // at the carrier: silent
      {4, 0, 69, 440.0f, 880.0},        // twice the carrier
      {1, 0, 69, 440.0f, 220.0},        // half
      {-1, 0, 69, 440.0f, -440.0},      // turning backwards
      {2, 69, 69, 440.0f, 0.0},         // fixed at the carrier's own frequency
      {2, 69, 60, 261.6255f, 440.0},    // fixed 440 Hz for every note
      {2, 69, 81, 880.0f, 440.0},
      {4, 69, 60, 261.6255f, 220.0},    // 2F / AM1
      {3.5f, 69, 69, 440.0f, 440.0 * 1.75 + 880.0 / 3.5},  // not whole: added
  };
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.AM1 = c.AM1;
    s.FixedAM1 = c.FixedAM1;
    TModulated played(s, c.Note, c.Frequency);
    TSineOscilator& o = played.Oscilator();
    const double w = 2.0 * std::numbers::pi * c.Expected / 44100.0;
    played.Render(300);
    if (c.Expected == 0.0) {
      EXPECT_EQ(o.AM1.X, 0.0) << c.AM1 << " " << c.FixedAM1 << " " << c.Note;
    } else {
      EXPECT_NEAR(o.AM1.X, std::sin(300 * w), 1e-4) << c.AM1 << " " << c.FixedAM1 << " " << c.Note;
    }
  }
}

TEST(AmplitudeModulation, BeforeTheFiltersWithFullAmountTheOutputIsCarrierTimesModulator) {
  // AM1 2 with level 100: the modulator is silent and so is the oscillator.
  TOscilatorSettings silent = SettingsOf(kTypeSine);
  silent.AM1 = 2.0f;
  silent.AM1Level = 100.0f;
  TModulated muted(silent, 69, 440.0f);
  for (float x : muted.Render(2000)) ASSERT_EQ(x, 0.0f);

  // AM1 4: a modulator at twice the carrier, rectified by the plain pulse shaping (a
  // negative setting stays bipolar, "AM Pulse mod" 50 makes it an inverted square); level
  // 50 keeps half the carrier.
  struct TCase {
    float AM1;
    float ModType;
    float Level;
    double (*Modulator)(double phase);  // phase of the 882 Hz modulator
  };
  const TCase cases[] = {
      {4, 0, 100, [](double p) { return std::fabs(std::sin(p)); }},
      {4, 0, 50, [](double p) { return std::fabs(std::sin(p)); }},
      {-2, 0, 100, [](double p) { return std::sin(-p); }},
      {4, 50, 100, [](double p) { return std::sin(p) < 0 ? 0.998 : -0.998; }},
  };
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.AM1 = c.AM1;
    s.AM1Level = c.Level;
    s.AMModType = c.ModType;
    TModulated played(s, 69, 441.0f);
    TSineOscilator& o = played.Oscilator();
    for (int k = 1; k <= 1000; ++k) {
      const double out = played.Next();
      if (k % 25 == 0) continue;  // the modulator's zero crossings: its sign is a rounding
      const double carrier = std::sin(k * 2.0 * std::numbers::pi * 441.0 / 44100.0);
      const double modulator = c.Modulator(k * 2.0 * std::numbers::pi * 882.0 / 44100.0);
      const double i = c.Level;
      const double expected = Wide(o.Amplitude) * ((carrier * modulator * i / 100 + carrier * (100 - i) / 100) * Wide(o.EffectiveLevel));
      ASSERT_NEAR(out, expected, 1e-4 + 0.0025 * std::fabs(expected)) << c.AM1 << " " << c.ModType << " " << c.Level << " sample " << k;
    }
  }
}

TEST(AmplitudeModulation, AfterTheFiltersOnlyWithACutoffAndApplyOne) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.AM1 = 2.0f;  // a silent modulator: multiplies by 0 where it applies
  s.AM1Level = 100.0f;
  s.ApplyAM1 = 1.0f;
  TModulated unfiltered(s, 69, 440.0f);
  float peak = 0.0f;
  for (float x : unfiltered.Render(500)) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.1f);  // not before the filters, and no filters
  s.Cutoff = 0.5f;
  TModulated filtered(s, 69, 440.0f);
  for (float x : filtered.Render(500)) ASSERT_EQ(x, 0.0f);
}

TEST(AmplitudeModulation, AM1AmountRisesFromZeroInTheDecayWithAM1To2) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.AM1 = 4.0f;
  s.AM1Level = 80.0f;
  s.AM1To = 2.0f;
  s.Decay = 0.25f;  // about 160 samples of decay down to the break point
  s.BreakPoint = 0.2f;
  s.Sustain = 0.2f;
  s.AM2 = 3.0f;  // cleared: "AM1 to" is set
  s.AM2Level = 50.0f;
  TModulated played(s, 69, 440.0f);
  TSineOscilator& o = played.Oscilator();
  EXPECT_EQ(o.AM1Amount, 0.0f);
  EXPECT_TRUE(o.AM1Rising);
  EXPECT_EQ(o.Settings.AM2, 0.0f);
  float previous = 0.0f;
  bool rose = false;
  for (int i = 0; i < 20000 && o.AM1Rising; ++i) {
    played.Next();
    EXPECT_GE(o.AM1Amount, previous);
    if (o.AM1Amount > 0.0f) {
      EXPECT_EQ(o.AmplitudeStep, kStepDecay);
      rose = true;
    }
    previous = o.AM1Amount;
  }
  EXPECT_TRUE(rose);
  EXPECT_FALSE(o.AM1Rising);
  EXPECT_EQ(o.AM1Amount, 80.0f);  // capped at the level
}

TEST(Shift, MovesByOneEverySpeedPlusOneCyclesAndTurnsAtItsEnds) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.ShiftStart = 20.0f;
  s.ShiftEnd = 40.0f;
  s.ShiftSpeed = 1.0f;
  TModulated played(s, 69, 441.0f);  // 100 samples per cycle
  TSineOscilator& o = played.Oscilator();
  std::vector<float> amounts;  // after each upward crossing
  for (int i = 0; i < 100 * 90; ++i) {
    played.Next();
    if (o.ZeroCrossing) amounts.push_back(o.ShiftAmount);
  }
  ASSERT_GE(amounts.size(), 85u);
  for (std::size_t c = 1; c <= 84; ++c) {
    // Crossing c moves the amount when c is even: up to 40 by crossing 40, down to 20 by 80.
    const int moves = static_cast<int>(c / 2);
    const int expected = moves <= 20 ? 20 + moves : (moves <= 40 ? 60 - moves : moves - 20);
    ASSERT_EQ(amounts[c - 1], static_cast<float>(expected)) << "crossing " << c;
  }
}

TEST(PhaseInversion, ThreeTriplesThePitchAndInvertsEveryThirdCycle) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.PhaseInverted = 3.0f;
  TModulated played(s, 69, 441.0f);
  TSineOscilator& o = played.Oscilator();
  EXPECT_FLOAT_EQ(o.CurrentFrequency, 1323.0f);
  std::vector<double> shape;
  for (int k = 1; k <= 3000; ++k) {
    const float out = played.Next();
    const double x = Wide(out) / (Wide(o.Amplitude) * Wide(o.EffectiveLevel));
    const double plain = std::sin(k * 2.0 * std::numbers::pi * 1323.0 / 44100.0);
    const bool inverted = o.CycleCounter % 3 == 0;
    ASSERT_NEAR(x, inverted ? -plain : plain, 3e-3) << "sample " << k;  // ±0.998 at the peaks
    shape.push_back(x);
  }
  // The note's own period (100 samples at 441 Hz) is kept.
  for (std::size_t k = 200; k + 100 < shape.size(); ++k) ASSERT_NEAR(shape[k], shape[k + 100], 3e-3);
}

TEST(PhaseInversion, OneInvertsEverySampleAndBelowOneNothing) {
  for (float p : {1.0f, 0.5f}) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.PhaseInverted = p;
    TModulated inverted(s, 69, 440.0f);
    TModulated plain(SettingsOf(kTypeSine), 69, 440.0f);
    for (int k = 0; k < 500; ++k) ASSERT_EQ(inverted.Next(), p == 1.0f ? -plain.Next() : plain.Next());
  }
}

// A legato note glides from the previous note's frequency to its own, 512 samples a step.
TEST(Portamento, GlidesToTheNoteAndEnds) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.PortamentoTime = 10.0f;  // 10^1.5 ≈ 32 steps
  TModulated played(s, 76, 659.26f, 440.0f);
  TSineOscilator& o = played.Oscilator();
  EXPECT_FLOAT_EQ(o.CurrentFrequency, 440.0f);
  float previous = o.CurrentFrequency;
  int steps = 0;
  for (int i = 0; i < 40 * 512; ++i) {
    played.Next();
    if (o.CurrentFrequency != previous) {
      EXPECT_GT(o.CurrentFrequency, previous);
      ++steps;
      previous = o.CurrentFrequency;
    }
  }
  EXPECT_EQ(steps, 32);
  EXPECT_FLOAT_EQ(o.CurrentFrequency, 659.26f);
  EXPECT_EQ(o.PreviousNoteFrequency, 0.0f);
}

// Landing exactly on the note ends the Sine's glide; the other classes end one step later.
TEST(Portamento, ArrivalRulePerClass) {
  struct TCase {
    std::uint8_t Type;
    float GlideAfterOneStep;
  };
  for (const TCase c : {TCase{kTypeSine, 0.0f}, TCase{kTypeTriangle, 660.0f}, TCase{kTypeSquare, 660.0f},
                        TCase{kTypeSaw1, 660.0f}, TCase{kTypeSaw2, 660.0f}}) {
    TOscilatorSettings s = SettingsOf(c.Type);
    s.PortamentoTime = 1.0f;  // one step of 220 Hz lands on 660
    TModulated played(s, 76, 660.0f, 440.0f);
    TSineOscilator& o = played.Oscilator();
    played.Render(512);
    EXPECT_EQ(o.PreviousNoteFrequency, c.GlideAfterOneStep) << int{c.Type};
    EXPECT_FLOAT_EQ(o.CurrentFrequency, 660.0f) << int{c.Type};
    played.Render(512);
    EXPECT_EQ(o.PreviousNoteFrequency, 0.0f) << int{c.Type};
    EXPECT_FLOAT_EQ(o.CurrentFrequency, 660.0f) << int{c.Type};
  }
}

TEST(Vibrato, FirstUpdateEndsAPortamentoAtTheNotesPitch) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.PortamentoTime = 10.0f;
  s.VibratoDepth = 10.0f;
  s.VibratoSpeed = 10.0f;
  s.VibratoWaveForm = kSineTable;
  TModulated played(s, 76, 659.26f, 440.0f);
  TSineOscilator& o = played.Oscilator();
  EXPECT_FLOAT_EQ(o.CurrentFrequency, 440.0f);
  played.Next();  // sample counter 0: a vibrato update with the LFO still at 0
  EXPECT_EQ(o.Settings.PortamentoTime, 0.0f);
  EXPECT_EQ(o.PreviousNoteFrequency, 0.0f);
  EXPECT_FLOAT_EQ(o.CurrentFrequency, 659.26f);
}

TEST(Vibrato, BendsByDepthOver8Point3SemitonesEveryUpdateInterval) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.VibratoDepth = 50.0f;  // an update every 312 samples, ±50/8.3 semitones
  s.VibratoSpeed = 1.0f;
  s.VibratoWaveForm = kOnesTable;
  TModulated played(s, 69, 440.0f);
  TSineOscilator& o = played.Oscilator();
  const double ratio = std::pow(1.0594631, 50.0 / 8.3);
  float previous = o.CurrentFrequency;
  for (int i = 0; i < 8000; ++i) {
    played.Next();
    if (o.CurrentFrequency != previous) {
      EXPECT_EQ(i % 312, 0) << i;
    }
    previous = o.CurrentFrequency;
  }
  EXPECT_NEAR(o.CurrentFrequency, 440.0 * ratio, 0.01);  // the window holds only ones
}

// The absolute sine plays at half its frequency; a vibrato update names the note's pitch
// and must not lift it an octave.
TEST(Vibrato, KeepsTheAbsoluteSineInItsOctave) {
  for (float interval : {0.0f, 12.0f}) {
    TOscilatorSettings s = SettingsOf(kTypeAbsoluteSine);
    s.Interval = interval;
    s.VibratoDepth = 10.0f;
    s.VibratoSpeed = 10.0f;
    s.VibratoWaveForm = kSineTable;
    TModulated played(s, 69, 440.0f);
    TSineOscilator& o = played.Oscilator();
    played.Next();  // the halving, then a vibrato update with the LFO still at 0
    const double ratio = std::pow(1.0594631, interval);
    EXPECT_NEAR(o.CurrentFrequency, 440.0 * ratio * ratio / 2, 0.01) << interval;
    played.Render(472);  // the next update, the LFO still at 0
    EXPECT_NEAR(o.CurrentFrequency, 440.0 * ratio * ratio / 2, 0.01) << interval;
  }
}

TEST(PitchAD, BendsWhileItsTableRunsThenReturnsToTheNote) {
  TOscilatorSettings s = SettingsOf(kTypeSine);
  s.PitchADDepth = 50.0f;  // an update every 312 samples
  s.PitchADSpeed = 1.0f;   // about 955 samples per table entry: 8 entries ≈ 7640 samples
  s.PitchADWaveForm = kOnesTable;
  TModulated played(s, 69, 440.0f);
  TSineOscilator& o = played.Oscilator();
  played.Render(4057);  // past four table steps, and an update at 4056
  EXPECT_NEAR(o.CurrentFrequency, 440.0 * std::pow(1.0594631, 50.0 / 8.3), 0.01);
  played.Render(4000);
  EXPECT_EQ(o.Settings.PitchADSpeed, 0.0f);  // ended
  EXPECT_FLOAT_EQ(o.CurrentFrequency, 440.0f);
}

// Tremolo depth: full at once without an LFO attack, rising from 0 with one; the LFO delay
// holds it for LFODelay² / 5 ms of audio.
TEST(Tremolo, DepthRampAndLfoDelay) {
  struct TCase {
    float Attack;
    float LfoDelay;
    int Samples;
    double FirstRatio;  // output over the bare oscillator's in the first sample
    double RatioAt;     // ... at the last of `Samples` (the LFO still at 0)
  };
  const TCase cases[] = {
      {0, 0, 50, 0.5, 0.5},     // full depth 50 at once
      {50, 0, 50, 1.0, 1.0 - 49 * std::pow(50.0, 2.5) * 0.00005 / 100},  // 0.88 % more per sample
      {0, 10, 900, 1.0, 0.5},   // 20 ms = 882 samples of no tremolo
  };
  for (const TCase& c : cases) {
    TOscilatorSettings s = SettingsOf(kTypeSine);
    s.VCADepth = 50.0f;
    s.VCASpeed = 1.0f;
    s.VCAWaveForm = kOnesTable;  // starts at 0 for ~955 samples × 3 steps
    s.LFOAttack = c.Attack;
    s.LFODelay = c.LfoDelay;
    TModulated played(s, 69, 440.0f);
    TModulated bare(SettingsOf(kTypeSine), 69, 440.0f);
    std::vector<double> ratios;
    for (int i = 0; i < c.Samples; ++i) {
      const double y = played.Next();
      const double x = bare.Next();
      ratios.push_back(x == 0.0 ? 1.0 : y / x);
    }
    EXPECT_NEAR(ratios.front(), c.FirstRatio, 1e-5) << c.Attack << " " << c.LfoDelay;
    EXPECT_NEAR(ratios.back(), std::max(c.RatioAt, 0.5), 1e-5) << c.Attack << " " << c.LfoDelay;
    if (c.LfoDelay > 0) {
      EXPECT_NEAR(ratios[881], 1.0, 1e-6);
      EXPECT_NEAR(ratios[882], 0.5, 1e-6);
    }
  }
}

}  // namespace
}  // namespace vornkv::test
