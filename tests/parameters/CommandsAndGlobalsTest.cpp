// The oscillator commands "Oscs off / on" and "Copy osc" with their cues, and the global
// rows' module-wide values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OpenedModule.h"
#include "ParameterTable.h"

namespace vornkv {
namespace {

struct Commands : ::testing::Test {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  std::vector<TPlayedCue>& cues = opened.Platform.Cues;

  // Types are set from oscillator 0 upward; oscillators past the list keep their types.
  void Types(std::initializer_list<int> types) {
    int k = 0;
    for (const int type : types) opened.SetType(k++, type);
  }
  std::vector<int> TypesNow() {
    std::vector<int> types;
    for (int k = 0; k < 8; ++k) types.push_back(opened.Osc(k).Type);
    return types;
  }
  void OffOn(float value) { m.SetParameter(kOscsOffOnIndex, value); }
  std::vector<TCue> CueNames() const { return opened.Platform.CueNames(); }
};

TEST_F(Commands, NineToSixteenTogglesOneOscilatorAndTheValueReadsZero) {
  Types({4, 3, 0, 0, 0, 0, 0, 0});
  // 10 names oscillator 1 (value minus 9): its type is saved and set to 0, and a second 10
  // restores it and resets the saved type to −1.
  OffOn(10.0f);
  EXPECT_EQ(TypesNow(), (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.OscOff[1], 1);
  EXPECT_EQ(m.OscOffSavedType[1], 3);
  EXPECT_EQ(m.Parameter(kOscsOffOnIndex), 0.0f);
  OffOn(10.0f);
  EXPECT_EQ(TypesNow(), (std::vector<int>{4, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.OscOff[1], 0);
  EXPECT_EQ(m.OscOffSavedType[1], -1);
  // Switching off plays Good2 and switching on plays Good1.
  EXPECT_EQ(CueNames(), (std::vector<TCue>{TCue::Good2, TCue::Good1}));
}

TEST_F(Commands, TogglingAnEmptyOscilatorWithNothingSavedIsRefused) {
  // 11 names oscillator 2, which is empty with no saved type, so the toggle is refused with an
  // asynchronous Bad.
  OffOn(11.0f);
  EXPECT_EQ(CueNames(), std::vector<TCue>{TCue::Bad});
  EXPECT_EQ(cues[0].Mode, TCueMode::Asynchronous);
  EXPECT_EQ(m.OscOff[2], 0);
}

TEST_F(Commands, OneToEightSolosAndAnyValueSwitchesAllBackOn) {
  Types({4, 0, 1, 0, 0, 3, 0, 0});
  // 3 solos oscillator 2 (value minus 1): oscillators 0 and 5 are switched off, one Good2 each.
  OffOn(3.0f);
  EXPECT_EQ(TypesNow(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(CueNames(), (std::vector<TCue>{TCue::Good2, TCue::Good2}));
  cues.clear();
  OffOn(12.4f);  // 9..16 toggle one oscillator even now: 12 names empty oscillator 3
  EXPECT_EQ(CueNames(), std::vector<TCue>{TCue::Bad});
  cues.clear();
  // With a solo active, this value switches everything back on with a single Good1.
  OffOn(3.0f);
  EXPECT_EQ(TypesNow(), (std::vector<int>{4, 0, 1, 0, 0, 3, 0, 0}));
  EXPECT_EQ(CueNames(), std::vector<TCue>{TCue::Good1});
  for (int k = 0; k < 8; ++k) EXPECT_EQ(m.OscOff[k], 0);
  OffOn(1.0f);  // solo the first again, then 20 (outside 1..16) brings all back
  cues.clear();
  OffOn(20.0f);
  EXPECT_EQ(TypesNow(), (std::vector<int>{4, 0, 1, 0, 0, 3, 0, 0}));
  EXPECT_EQ(CueNames(), std::vector<TCue>{TCue::Good1});
}

TEST_F(Commands, SoloOfAnEmptyOscilatorPlaysBadToItsEndAndChangesNothing) {
  Types({4, 1, 0, 0, 0, 0, 0, 0});
  // 4 names oscillator 3, which is empty, so the solo is refused with a synchronous Bad and
  // nothing changes.
  OffOn(4.0f);
  ASSERT_EQ(CueNames(), std::vector<TCue>{TCue::Bad});
  EXPECT_EQ(cues[0].Mode, TCueMode::Synchronous);
  EXPECT_EQ(TypesNow(), (std::vector<int>{4, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.Parameter(kOscsOffOnIndex), 0.0f);
}

TEST_F(Commands, OnTheAudioThreadTheRefusalDoesNotWait) {
  // After NoteAudioThread the same refusal is played asynchronously.
  m.NoteAudioThread();
  OffOn(4.0f);
  ASSERT_EQ(CueNames(), std::vector<TCue>{TCue::Bad});
  EXPECT_EQ(cues[0].Mode, TCueMode::Asynchronous);
}

TEST_F(Commands, ZeroAndNumbersThatAddressNoOscilatorDoNothing) {
  // 12.4 acted as 12 above, so 0.4 acts as 0; none of these values names an oscillator, so there
  // are no changes and no cues.
  for (const float value : {0.0f, 0.4f, 17.0f, -3.0f, 1e30f, std::nanf("")}) {
    OffOn(value);
    EXPECT_EQ(TypesNow(), (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0})) << value;
    EXPECT_TRUE(cues.empty()) << value;
  }
}

TEST_F(Commands, ApplyingAProgramKeepsTheSwitchedOffStateAndSwitchingOnRestoresTheSavedType) {
  Types({4, 3, 0, 0, 0, 0, 0, 0});
  OffOn(10.0f);
  // The program sets oscillator 1's type while its switched-off flag stays set.
  m.StoreProgramValue(0, 100, 1.0f);  // the program gives oscillator 1 a sine
  m.SetCurrentProgram(0);
  EXPECT_EQ(opened.Osc(1).Type, kTypeSine);
  EXPECT_EQ(m.OscOff[1], 1);
  // Switching on puts back the saved square type in place of the program's sine.
  OffOn(5.0f);
  EXPECT_EQ(opened.Osc(1).Type, kTypeSquare);
}

struct Copy : Commands {
  // Source and destination are set directly; writing kCopyOscIndex runs the copy.
  void CopyOsc(float from, float to) {
    m.CopySource = from;
    m.CopyDestination = to;
    m.SetParameter(kCopyOscIndex, 0.0f);
  }
};

TEST_F(Copy, CopiesTheWholeRecordTypeIncluded) {
  // Row 1 is oscillator 0's attack, which 30 turns into 0.3; row 8 is its interval.
  m.SetParameter(1, 30.0f);
  m.SetParameter(8, -7.0f);
  CopyOsc(0.0f, 2.0f);
  const TOscilatorSettings copy = opened.Osc(2);
  EXPECT_EQ(copy.Type, kTypeSaw1);
  EXPECT_FLOAT_EQ(copy.Attack, 0.3f);
  EXPECT_EQ(copy.Interval, -7.0f);
  // A copy plays no cue, and the command row reads back 0.
  EXPECT_TRUE(cues.empty());
  EXPECT_EQ(m.Parameter(kCopyOscIndex), 0.0f);
}

TEST_F(Copy, SameOscilatorSwitchedOffSourceOrNoOscilatorDoNothing) {
  m.SetParameter(201, 30.0f);  // oscillator 2 is empty: stays as it was
  opened.SetType(1, kTypeSine);
  OffOn(10.0f);  // oscillator 1 off
  const TOscilatorSettings before = opened.Osc(2);
  // Cases: same oscillator, a switched-off source, a negative source, destination 8 (past the last
  // of 0..7) and NaN.
  for (const auto& [from, to] : {std::pair{2.0f, 2.0f}, std::pair{1.0f, 2.0f}, std::pair{-1.0f, 2.0f},
                                std::pair{0.0f, 8.0f}, std::pair{std::nanf(""), 2.0f}}) {
    CopyOsc(from, to);
    EXPECT_EQ(opened.Osc(2).Type, before.Type) << from << " to " << to;
  }
}

TEST_F(Copy, OntoASwitchedOffOscilatorEndsItsSwitchedOffState) {
  opened.SetType(3, kTypeSquare);
  // 12 switches oscillator 3 off.
  OffOn(12.0f);
  CopyOsc(0.0f, 3.0f);
  EXPECT_EQ(opened.Osc(3).Type, kTypeSaw1);
  EXPECT_EQ(m.OscOff[3], 0);
  EXPECT_EQ(m.OscOffSavedType[3], -1);
}

TEST_F(Copy, IsNotRepeatedWhenItsParameterRunsAgain) {
  CopyOsc(0.0f, 4.0f);
  // Setting the destination equal to the source after a copy means running the row again copies an
  // oscillator onto itself.
  EXPECT_EQ(m.CopyDestination, m.CopySource);
  m.SetParameter(1, 60.0f);               // change the source afterwards
  m.SetParameter(kCopyOscIndex, 0.0f);  // as applying a program does
  // Oscillator 4 keeps the attack it copied, not the source's new 0.6.
  EXPECT_FLOAT_EQ(opened.Osc(4).Attack, 0.15f);
}

// ---- global rows ----

TEST(GlobalRows, SetTheirModuleWideValues) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  // Three waveforms so that index 2 exists for row 804.
  m.WaveForms.assign(3, TWaveForm(10, 0.0f));
  m.GlobalLPFCutoffTarget = 0.5f;
  m.SetParameter(800, 1.0f);
  m.SetParameter(801, 40.0f);
  m.SetParameter(802, 60.0f);
  m.SetParameter(803, 50.0f);
  m.SetParameter(804, 2.0f);
  m.SetParameter(849, 1.0f);
  m.SetParameter(850, -12.0f);
  m.SetParameter(851, -50.0f);
  m.SetParameter(852, 1.0f);
  m.SetParameter(853, 80.0f);
  EXPECT_EQ(m.Monophonic, 1.0f);
  EXPECT_EQ(m.ModuleDrive, 40.0f);
  EXPECT_EQ(m.GlobalLPFCutoff, 60.0f);
  // The test expects the cutoff target to read 0 even though it was 0.5 before the rows were set.
  EXPECT_EQ(m.GlobalLPFCutoffTarget, 0.0f);
  EXPECT_FLOAT_EQ(m.GlobalLPFResonanceTarget, 0.4995f);
  EXPECT_EQ(m.GlobalLPFWaveForm, 2.0f);
  // Row 804 points the modulator's table at the chosen waveform.
  EXPECT_EQ(m.LFOTable.load(), &m.WaveForms[2]);
  EXPECT_EQ(m.HelpLanguage, 1.0f);
  EXPECT_EQ(m.Transpose, -12.0f);
  EXPECT_EQ(m.GlobalDetune, -50.0f);
  EXPECT_EQ(m.LevelWarning, 1.0f);
  EXPECT_FLOAT_EQ(m.OutputLevel, 0.8f);
}

TEST(GlobalRows, LPFSpeedSetsTheModulatorStepInSemitones) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  m.SetParameter(805, 0.0f);
  // At speed 0 the step is 0.0741560107726359 / 600 ≈ 0.0001236; each semitone multiplies it by
  // 1.0594631, so 12 double it to ≈ 0.0002472.
  EXPECT_FLOAT_EQ(m.LFOIncrement, static_cast<float>(0.0741560107726359 / 600));
  m.SetParameter(805, 12.0f);
  EXPECT_FLOAT_EQ(m.GlobalLPFSpeed, 12.0f);
  EXPECT_FLOAT_EQ(m.LFOIncrement, static_cast<float>(std::pow(1.0594631, 12) * 0.0741560107726359 / 600));
}

TEST(GlobalRows, AWaveformNumberWithoutSamplesLeavesTheModulatorAnEmptyTable) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  m.WaveForms.assign(3, TWaveForm(10, 0.0f));
  for (const float value : {3.0f, -1.0f, 1e20f}) {
    // Setting 1 first gives each case a valid table to replace, so the null comes from the
    // out-of-range value: 3 is past the last index 2, and −1 and 1e20 are outside too.
    m.SetParameter(kLPFWaveFormIndex, 1.0f);
    m.SetParameter(kLPFWaveFormIndex, value);
    EXPECT_EQ(m.LFOTable.load(), nullptr) << value;
  }
}

}  // namespace
}  // namespace vornkv
