// The oscillator rows' rules: scope, conversion, side effects, and the rows with rules of
// their own (type, cutoff, smooth cutoff, sines string, sample choice).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "OpenedModule.h"

namespace vornkv {
namespace {

using S = TOscilatorSettings;
// 0.77 differs from every value the cases expect to be written, so finding it afterwards proves
// the row did not touch that oscillator.
constexpr float kSentinel = 0.77f;  // a field value no handler under test writes
constexpr float kSame = -1000.0f;   // expected: the field kept the sentinel

// Oscillators 0 and 2 sound (Saw 1, Sine), 1 and 3..7 are empty.
constexpr std::array<int, 8> kTwoSounding = {4, 0, 1, 0, 0, 0, 0, 0};

// One row write and its expected result on all eight oscillators for a single float field.
struct TFieldCase {
  const char* Name;
  int Row;
  int Oscilator;
  float Value;
  // A pointer to member, so one test body can check any float field of the settings record.
  float S::*Field;
  std::array<float, 8> Expected;  // per oscillator; kSame where the sentinel must stay
};

class OscilatorRows : public ::testing::TestWithParam<TFieldCase> {};

// Each case sets the types, fills the field with the sentinel on all eight oscillators, then
// writes row 100 * oscillator + row once. For "scaled, negative reaches every sounding one" that
// is index 101 with -30: oscillators 0 and 2 sound and both store 0.3, the rest keep 0.77.
TEST_P(OscilatorRows, StoreTheirConversionInTheirScope) {
  const TFieldCase& c = GetParam();
  TOpenedModule opened;
  for (int k = 0; k < 8; ++k) opened.SetType(k, kTwoSounding[k]);
  {
    // The block ends the edit before SetParameter runs, so the handler works on the record the
    // sentinels were written into.
    TVSTSSModule::TSettingsEdit edit(opened.M());
    for (int k = 0; k < 8; ++k) edit[k].*c.Field = kSentinel;
  }
  opened.M().SetParameter(100 * c.Oscilator + c.Row, c.Value);
  for (int k = 0; k < 8; ++k) {
    const float expected = c.Expected[k] == kSame ? kSentinel : c.Expected[k];
    EXPECT_FLOAT_EQ(opened.Osc(k).*c.Field, expected) << c.Name << ", oscillator " << k;
  }
}

constexpr float X = kSame;
// The case names hold spaces and commas, which test names cannot, so each is named by its index.
// Worked values: resonance 99 stores 0.99 while 99.4 and 100 store 0.998; key track stores the
// value minus 4 (0 gives -4, 7 gives 3) and -1 gives -3 on every sounding oscillator; lo-fi start
// -2.5 rounds to -2 and keeps its sign on oscillator 1 only.
INSTANTIATE_TEST_SUITE_P(
    Cases, OscilatorRows,
    ::testing::Values(
        TFieldCase{"scaled, this oscillator", 1, 2, 30.0f, &S::Attack, {X, X, 0.3f, X, X, X, X, X}},
        TFieldCase{"scaled, negative reaches every sounding one", 1, 1, -30.0f, &S::Attack, {0.3f, X, 0.3f, X, X, X, X, X}},
        TFieldCase{"scoped row passes an empty oscillator by", 1, 1, 30.0f, &S::Attack, {X, X, X, X, X, X, X, X}},
        TFieldCase{"plain", 18, 0, 11.0f, &S::VelocitySense, {11.0f, X, X, X, X, X, X, X}},
        TFieldCase{"direct keeps the sign and stays on its oscillator", 8, 1, -12.0f, &S::Interval, {X, -12.0f, X, X, X, X, X, X}},
        TFieldCase{"direct writes an empty oscillator", 10, 3, 100.0f, &S::Delay, {X, X, X, 100.0f, X, X, X, X}},
        TFieldCase{"direct AM", 14, 0, -0.5f, &S::AM1, {-0.5f, X, X, X, X, X, X, X}},
        TFieldCase{"resonance 100 stores 0.998", 55, 0, 100.0f, &S::Resonance, {0.998f, X, X, X, X, X, X, X}},
        TFieldCase{"resonance -100 stores 0.998 everywhere", 55, 0, -100.0f, &S::Resonance, {0.998f, X, 0.998f, X, X, X, X, X}},
        TFieldCase{"resonance 99 stores 0.99", 55, 2, 99.0f, &S::Resonance, {X, X, 0.99f, X, X, X, X, X}},
        TFieldCase{"resonance just above 99 stores 0.998", 55, 2, 99.4f, &S::Resonance, {X, X, 0.998f, X, X, X, X, X}},
        TFieldCase{"key track 0 stores -4", 62, 0, 0.0f, &S::LPFKeyTrack, {-4.0f, X, X, X, X, X, X, X}},
        TFieldCase{"key track 7 stores 3", 62, 0, 7.0f, &S::LPFKeyTrack, {3.0f, X, X, X, X, X, X, X}},
        TFieldCase{"key track -1 stores -3 everywhere", 62, 0, -1.0f, &S::LPFKeyTrack, {-3.0f, X, -3.0f, X, X, X, X, X}},
        TFieldCase{"lo-fi start rounds half to even", 73, 0, 12.5f, &S::LoFiStart, {12.0f, X, X, X, X, X, X, X}},
        TFieldCase{"lo-fi start rounds 13.5 up", 73, 0, 13.5f, &S::LoFiStart, {14.0f, X, X, X, X, X, X, X}},
        TFieldCase{"lo-fi start is direct", 73, 1, -2.5f, &S::LoFiStart, {X, -2.0f, X, X, X, X, X, X}},
        TFieldCase{"lo-fi sample index is scoped", 98, 1, -5.0f, &S::LoFiSampleIndex, {5.0f, X, 5.0f, X, X, X, X, X}},
        TFieldCase{"attack2 is scaled", 84, 2, 50.0f, &S::Attack2, {X, X, 0.5f, X, X, X, X, X}},
        TFieldCase{"split is direct", 87, 5, -40.0f, &S::Split, {X, X, X, X, X, -40.0f, X, X}}),
    [](const ::testing::TestParamInfo<TFieldCase>& param) { return "case" + std::to_string(param.index); });

// ---- side effects ----

struct SideEffects : ::testing::Test {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  void Set(int row, float value) { m.SetParameter(row, value); }
  TOscilatorSettings First() { return opened.Osc(0); }
};

// With a shift speed of 0 a new start is copied into the end; once speed is 5, start 20 leaves the
// end at 30.
TEST_F(SideEffects, ShiftStartCarriesShiftEndOnlyWhileTheShiftDoesNotMove) {
  Set(11, 30.0f);
  EXPECT_EQ(First().ShiftEnd, 30.0f);
  Set(13, 5.0f);
  Set(11, 20.0f);
  EXPECT_EQ(First().ShiftStart, 20.0f);
  EXPECT_EQ(First().ShiftEnd, 30.0f);
}

// HPF attack is copied into HPF sustain only while the sustain is 0: 40 fills it, then 60 leaves
// it at 40.
TEST_F(SideEffects, HPFAttackFillsAnEmptyHPFSustainOnly) {
  Set(24, 40.0f);
  EXPECT_EQ(First().HPFSustain, 40.0f);
  Set(24, 60.0f);
  EXPECT_EQ(First().HPFAttack, 60.0f);
  EXPECT_EQ(First().HPFSustain, 40.0f);
}

TEST_F(SideEffects, PitchMovementsClearNoisyWhenTheirRoundedAmountIs1To100) {
  struct TCase {
    int Row;
    float Value;
    bool Clears;
  };
  // Rounding decides: 0.4 rounds to 0 and keeps Noisy, 0.6 rounds to 1 and clears it, 100.4 rounds
  // to 100 and clears, 100.6 rounds to 101 and keeps; -3 clears too, its amount 3 lying in range.
  for (const TCase c : {TCase{37, 5.0f, true}, TCase{37, 0.0f, false}, TCase{37, 100.0f, true},
                        TCase{37, 101.0f, false}, TCase{39, 0.4f, false}, TCase{39, 0.6f, true},
                        TCase{65, 100.4f, true}, TCase{65, 100.6f, false}, TCase{65, -3.0f, true}}) {
    // Noisy is set back to 7 before each case so every case starts from the same record.
    Set(40, 7.0f);
    Set(c.Row, c.Value);
    EXPECT_EQ(First().Noisy, c.Clears ? 0.0f : 7.0f) << "row " << c.Row << " value " << c.Value;
  }
}

TEST_F(SideEffects, NoisyUpTo18ClearsVibratoSpeedAndPortamento) {
  // 1 and 18 are the bounds and clear; 19, 0 and 0.5 lie outside and keep both fields, the bound
  // being checked on the unrounded value.
  for (const float noisy : {18.0f, 1.0f, 19.0f, 0.0f, 0.5f}) {
    {
      TVSTSSModule::TSettingsEdit edit(m);
      edit[0].VibratoSpeed = 9.0f;
      edit[0].PortamentoTime = 8.0f;
    }
    Set(40, noisy);
    const bool clears = noisy >= 1.0f && noisy <= 18.0f;
    EXPECT_EQ(First().Noisy, noisy);
    EXPECT_EQ(First().VibratoSpeed, clears ? 0.0f : 9.0f) << noisy;
    EXPECT_EQ(First().PortamentoTime, clears ? 0.0f : 8.0f) << noisy;
  }
}

// All four times at 0 make the envelope blank, so cutoff 40 stores 0.4 and writes the standard
// shape, overwriting even LPFAttack2's 0.3 and the 0.2 sustain and release.
TEST_F(SideEffects, CutoffGivesABlankLPFEnvelopeItsStandardShape) {
  {
    TVSTSSModule::TSettingsEdit edit(m);
    TOscilatorSettings& s = edit[0];
    s.LPFAttack = s.LPFDecay = s.LPFBreakPoint = s.LPFSustainAttack = 0.0f;
    s.LPFAttack2 = 0.3f;
    s.LPFSustain = s.LPFRelease = 0.2f;
  }
  Set(54, 40.0f);
  const TOscilatorSettings s = First();
  EXPECT_FLOAT_EQ(s.Cutoff, 0.4f);
  EXPECT_EQ(s.LPFAttack, 0.0f);
  EXPECT_EQ(s.LPFAttack2, 0.0f);
  EXPECT_EQ(s.LPFDecay, 0.5f);
  EXPECT_EQ(s.LPFBreakPoint, 1.0f);
  EXPECT_EQ(s.LPFSustainAttack, 0.5f);
  EXPECT_EQ(s.LPFSustain, 1.0f);
  EXPECT_EQ(s.LPFRelease, 1.0f);
}

// A sustain attack of 0.1 is enough to count as set, so decay stays 0 and sustain stays 0.2.
TEST_F(SideEffects, CutoffLeavesAnEnvelopeWithAnyOfItsFourTimesSet) {
  {
    TVSTSSModule::TSettingsEdit edit(m);
    TOscilatorSettings& s = edit[0];
    s.LPFAttack = s.LPFDecay = s.LPFBreakPoint = 0.0f;
    s.LPFSustainAttack = 0.1f;
    s.LPFSustain = 0.2f;
  }
  Set(54, 40.0f);
  EXPECT_EQ(First().LPFDecay, 0.0f);
  EXPECT_EQ(First().LPFSustain, 0.2f);
}

// ---- type ----

struct TypeRule : ::testing::Test {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  // Writes the three shift fields of one oscillator in an edit of its own, closed before the type
  // is set.
  void Shifts(int k, float start, float end, float speed) {
    TVSTSSModule::TSettingsEdit edit(m);
    edit[k].ShiftStart = start;
    edit[k].ShiftEnd = end;
    edit[k].ShiftSpeed = speed;
  }
};

// Type 5 gives Saw 2; with start, end and speed all 0 it fills both start and end with 50.
TEST_F(TypeRule, Saw2WithoutShiftGetsShift50) {
  Shifts(0, 0, 0, 0);
  m.SetParameter(0, 5.0f);
  EXPECT_EQ(opened.Osc(0).Type, kTypeSaw2);
  EXPECT_EQ(opened.Osc(0).ShiftStart, 50.0f);
  EXPECT_EQ(opened.Osc(0).ShiftEnd, 50.0f);
}

// Speed 0 makes the shift static, so type 1 clears 20..30, and Saw 2 clears it as well because a
// shift was already there.
TEST_F(TypeRule, AnyOtherTypeClearsAShiftThatDoesNotMove) {
  Shifts(0, 20, 30, 0);
  m.SetParameter(0, 1.0f);
  EXPECT_EQ(opened.Osc(0).ShiftStart, 0.0f);
  EXPECT_EQ(opened.Osc(0).ShiftEnd, 0.0f);
  Shifts(0, 20, 30, 0);
  m.SetParameter(0, 5.0f);  // Saw 2 with a shift already set: cleared as well
  EXPECT_EQ(opened.Osc(0).ShiftStart, 0.0f);
}

// Speed 2 makes the shift move, so neither type 1 nor Saw 2 changes it.
TEST_F(TypeRule, AMovingShiftIsKept) {
  Shifts(0, 20, 30, 2);
  m.SetParameter(0, 1.0f);
  EXPECT_EQ(opened.Osc(0).ShiftStart, 20.0f);
  EXPECT_EQ(opened.Osc(0).ShiftEnd, 30.0f);
  m.SetParameter(0, 5.0f);
  EXPECT_EQ(opened.Osc(0).ShiftStart, 20.0f);
}

// 2.5 rounds half to even to 2, Triangle, on empty oscillator 3. Then -3 on row 100 reaches only
// the sounding ones, oscillator 0 and now 3, which become Square; the rest stay None.
TEST_F(TypeRule, PositiveSetsItsOscilatorEvenWhenEmptyNegativeOnlyTheSoundingOnes) {
  m.SetParameter(300, 2.5f);  // rounds to even: Triangle
  EXPECT_EQ(opened.Osc(3).Type, kTypeTriangle);
  m.SetParameter(100, -3.0f);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(opened.Osc(k).Type, k == 0 || k == 3 ? kTypeSquare : kTypeNone) << k;
}

// 300 is held at 255 instead of wrapping to 44, and a NaN afterwards leaves 255 in place.
TEST_F(TypeRule, ValuesBeyondAByteOrNotANumberDoNotWrap) {
  m.SetParameter(0, 300.0f);
  EXPECT_EQ(opened.Osc(0).Type, 255);
  m.SetParameter(0, std::nanf(""));
  EXPECT_EQ(opened.Osc(0).Type, 255);
}

// ---- smooth cutoff and sines string ----

TEST(SmoothCutoff, SplitsTheRoundedValueBetweenItsTwoFieldsInTheScopeOfItsSign) {
  struct TPair {
    float Low, High;
  };
  constexpr TPair kKept{kSentinel, kSentinel};
  struct TCase {
    int Oscilator;
    float Value;
    TPair First, Third;  // oscillator 0 (Saw 1) and 2 (Sine); oscillator 1 is empty
  };
  // Rounded values up to 100 go to the low field as hundredths (30 and 30.4 give 0.3); 101 to 200
  // go to the high field minus 100 (150 gives 50); 250 clears both. A negative value from empty
  // oscillator 1 reaches the sounding 0 and 2, -150.6 rounding to 151 gives 51, while -250 leaves
  // the sentinels everywhere.
  for (const TCase c : {TCase{0, 30.0f, {0.3f, 0.0f}, kKept}, TCase{0, 30.4f, {0.3f, 0.0f}, kKept},
                        TCase{0, 100.0f, {1.0f, 0.0f}, kKept}, TCase{0, 101.0f, {0.0f, 1.0f}, kKept},
                        TCase{0, 150.0f, {0.0f, 50.0f}, kKept}, TCase{0, 250.0f, {0.0f, 0.0f}, kKept},
                        TCase{1, -150.0f, {0.0f, 50.0f}, {0.0f, 50.0f}}, TCase{2, -150.6f, {0.0f, 51.0f}, {0.0f, 51.0f}},
                        TCase{1, -250.0f, kKept, kKept}}) {
    TOpenedModule opened;
    opened.SetType(2, kTypeSine);
    {
      TVSTSSModule::TSettingsEdit edit(opened.M());
      for (int k = 0; k < 8; ++k) edit[k].SmoothCutoff = edit[k].SmoothCutoffHigh = kSentinel;
    }
    opened.M().SetParameter(100 * c.Oscilator + 77, c.Value);
    EXPECT_FLOAT_EQ(opened.Osc(0).SmoothCutoff, c.First.Low) << c.Value;
    EXPECT_FLOAT_EQ(opened.Osc(0).SmoothCutoffHigh, c.First.High) << c.Value;
    EXPECT_FLOAT_EQ(opened.Osc(2).SmoothCutoff, c.Third.Low) << c.Value;
    EXPECT_FLOAT_EQ(opened.Osc(2).SmoothCutoffHigh, c.Third.High) << c.Value;
    // Oscillator 1 is empty, so no case may write to it.
    EXPECT_EQ(opened.Osc(1).SmoothCutoffHigh, kSentinel) << c.Value;
  }
}

// 12 on row 97 leaves Saw 1 oscillator 0 untouched; 11006 reaches Sines oscillator 1, and 5,
// inside 3..9, stores 0 both there and in the program. -1800801 reaches Sines oscillators 1 and 4
// as 1800801, while the program keeps the negative value.
TEST(SinesString, ThreeToNineBecomeZeroAndOnlySinesOscilatorsTakeTheNumber) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  opened.SetType(1, kTypeSines);
  opened.SetType(4, kTypeSines);
  m.SetParameter(97, 12.0f);  // oscillator 0 is Saw 1: left alone
  EXPECT_EQ(opened.Osc(0).SinesString, 0.0f);
  m.SetParameter(197, 11006.0f);
  EXPECT_EQ(opened.Osc(1).SinesString, 11006.0f);
  m.SetParameter(197, 5.0f);
  EXPECT_EQ(opened.Osc(1).SinesString, 0.0f);
  EXPECT_EQ(m.Parameter(197), 0.0f);  // the program keeps 0
  m.SetParameter(97, -1800801.0f);      // every Sines oscillator
  EXPECT_EQ(opened.Osc(0).SinesString, 0.0f);
  EXPECT_EQ(opened.Osc(1).SinesString, 1800801.0f);
  EXPECT_EQ(opened.Osc(4).SinesString, 1800801.0f);
  EXPECT_EQ(m.Parameter(97), -1800801.0f);
}

// ---- sample choice ----

struct SampleChoice : ::testing::Test {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  SampleChoice() {
    m.WaveFormNames = {"Sine", "Octagon", "Lo-fi_Octagon", "/u/kvWav/Saw/Bright.wav",
                       "/u/kvWav/Saw/LO-FI_bright.WAV", "/u/kvWav/Pad.wav", "White noise"};
    // Six waveforms of 401 samples for seven names, so index 6, "White noise", has no samples
    // behind it.
    m.WaveForms.assign(6, TWaveForm(401, 0.0f));  // "White noise" has no samples
    opened.SetType(0, kTypeSample);
    opened.SetType(3, kTypeSample);
  }
  // Sets the loop start and lo-fi start of one oscillator and puts the sentinel in its lo-fi
  // index, so a row that does not touch the index shows it.
  void Prepare(int k, float loopStart, float loFiStart) {
    TVSTSSModule::TSettingsEdit edit(m);
    edit[k].SampleLoopStart = loopStart;
    edit[k].LoFiStart = loFiStart;
    edit[k].LoFiSampleIndex = kSentinel;
  }
};

// Index 1 "Octagon" finds index 2 "Lo-fi_Octagon", and an empty lo-fi start of 0 becomes 73; a
// start of 60 is kept.
TEST_F(SampleChoice, ABuiltInSampleFindsItsLoFiCompanion) {
  Prepare(0, 0, 0);
  m.SetParameter(99, 1.0f);
  EXPECT_EQ(opened.Osc(0).SampleFileIndex, 1.0f);
  EXPECT_EQ(opened.Osc(0).LoFiSampleIndex, 2.0f);
  EXPECT_EQ(opened.Osc(0).LoFiStart, 73.0f);
  Prepare(0, 0, 60);
  m.SetParameter(99, 1.0f);
  EXPECT_EQ(opened.Osc(0).LoFiStart, 60.0f);  // a set start is left alone
}

// Index 3 finds index 4 in the same folder although "LO-FI" and ".WAV" differ in case from
// "Bright.wav".
TEST_F(SampleChoice, AUserSampleFindsItsCompanionInItsOwnFolderInAnyCase) {
  Prepare(0, 0, 0);
  m.SetParameter(99, 3.0f);
  EXPECT_EQ(opened.Osc(0).LoFiSampleIndex, 4.0f);
  EXPECT_EQ(opened.Osc(0).LoFiStart, 73.0f);
}

// Index 5, "Pad.wav", has no lo-fi file, so both lo-fi values become 0, even a start that was set
// to 60.
TEST_F(SampleChoice, NoCompanionClearsTheLoFiValues) {
  Prepare(0, 0, 60);
  m.SetParameter(99, 5.0f);
  EXPECT_EQ(opened.Osc(0).LoFiSampleIndex, 0.0f);
  EXPECT_EQ(opened.Osc(0).LoFiStart, 0.0f);
}

// With 401 samples, 400 is the last start kept; 401 and 500 go back to 0.
TEST_F(SampleChoice, ALoopStartAtOrBeyondTheSampleEndGoesBackToZero) {
  Prepare(0, 500, 0);
  m.SetParameter(99, 5.0f);
  EXPECT_EQ(opened.Osc(0).SampleLoopStart, 0.0f);
  Prepare(0, 400, 0);
  m.SetParameter(99, 5.0f);
  EXPECT_EQ(opened.Osc(0).SampleLoopStart, 400.0f);
  Prepare(0, 401, 0);
  m.SetParameter(99, 5.0f);
  EXPECT_EQ(opened.Osc(0).SampleLoopStart, 0.0f);
}

TEST_F(SampleChoice, ANumberWithoutWaveformReadsNothingOutOfRange) {
  // 6 has a name but no samples, 7 is past the names, 1e9 and NaN are far out; each clears all
  // three values.
  for (const float value : {6.0f, 7.0f, 1e9f, std::nanf("")}) {  // white noise, beyond, far beyond, not a number
    Prepare(0, 10, 60);
    m.SetParameter(99, value);
    EXPECT_EQ(opened.Osc(0).SampleLoopStart, 0.0f) << value;
    EXPECT_EQ(opened.Osc(0).LoFiStart, 0.0f) << value;
    EXPECT_EQ(opened.Osc(0).LoFiSampleIndex, 0.0f) << value;
  }
}

// Row 199 is row 99 of oscillator 1, which is empty; -1 reaches the Sample oscillators 0 and 3,
// giving index 1 and companion 2, and leaves oscillator 1's sentinel.
TEST_F(SampleChoice, NegativeReachesEverySoundingOscilatorAndNoEmptyOne) {
  Prepare(1, 0, 0);
  m.SetParameter(199, -1.0f);
  EXPECT_EQ(opened.Osc(0).SampleFileIndex, 1.0f);
  EXPECT_EQ(opened.Osc(3).SampleFileIndex, 1.0f);
  EXPECT_EQ(opened.Osc(3).LoFiSampleIndex, 2.0f);
  EXPECT_EQ(opened.Osc(1).SampleFileIndex, 0.0f);
  EXPECT_EQ(opened.Osc(1).LoFiSampleIndex, kSentinel);
}

}  // namespace
}  // namespace vornkv
