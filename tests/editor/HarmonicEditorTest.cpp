// The waveform parameter's editors: the sample pick list, the loop points of a sample, the
// harmonic slots and the harmonic formula with the Sines strings they send.
#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"

namespace vornkv {
namespace {

using L = TListId;
constexpr int kSinesString = 97;
constexpr int kSampleFile = 99;

// Osc 1's waveform parameter with the focus in List3.
void OpenWaveform(TEditorFixture& f) {
  f.Choose(L::List1, 1);
  f.Choose(L::List2, 0);
  f.MoveFocus(L::List3);
}

TEST(EditorSamplePick, EnterOnSampleListsTheSamplesAndSendsTheFirst) {
  TEditorFixture f;
  OpenWaveform(f);
  f.Press(keys::kDown, 2);  // "Sample (Enter)": the type is sent on the way
  ASSERT_EQ(f.Shown(L::List3), "Sample (Enter)");
  EXPECT_EQ(f.Osc(0).Type, kTypeSample);
  f.Platform.Cues.clear();
  f.Press(keys::kEnter);
  EXPECT_EQ(f.Gui->State().SubMode, kSamplePick);
  ASSERT_EQ(f.List(L::List3).size(), 249u) << "every waveform but White noise";
  EXPECT_EQ(f.List(L::List3).back(), f.M().WaveFormNames[248]);
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good2}));
  EXPECT_EQ(f.M().Parameter(kSampleFile), 0.0f);
  f.Press(keys::kDown, 3);
  EXPECT_EQ(f.Osc(0).SampleFileIndex, 3.0f);
  EXPECT_EQ(f.Osc(0).Type, kTypeSample) << "the type stays";

  // A sample oscillator shows its sample when the waveform is refreshed.
  f.Choose(L::List2, 0);
  EXPECT_EQ(f.Gui->State().SubMode, kSamplePick);
  EXPECT_EQ(f.View.Selection[2], 3);

  // Enter leaves the list for the type list, sending nothing.
  f.MoveFocus(L::List3);
  const auto sent = f.Automated().size();
  f.Press(keys::kEnter);
  EXPECT_EQ(f.Gui->State().SubMode, kValueList);
  EXPECT_EQ(f.Shown(L::List3), "Sample (Enter)");
  EXPECT_EQ(f.Automated().size(), sent);

  // Delete enters it as Enter does. Tab leaves List3 without ending it; a key pressed
  // outside List3 ends it.
  f.Press(keys::kDelete);
  ASSERT_EQ(f.Gui->State().SubMode, kSamplePick);
  f.Press(keys::kTab);
  ASSERT_EQ(f.View.Focus, L::List1);
  EXPECT_EQ(f.Gui->State().SubMode, kSamplePick);
  EXPECT_EQ(f.List(L::List3).size(), 249u);
  f.MoveFocus(L::List2);
  f.Press(keys::kF1);
  EXPECT_EQ(f.Gui->State().SubMode, kValueList);
  EXPECT_EQ(f.Shown(L::List3), "Sample (Enter)");
}

TEST(EditorSamplePick, ShiftSendsTheSampleToEveryOscilatorInUse) {
  TEditorFixture f;
  f.SetType(3, kTypeSample);
  OpenWaveform(f);
  f.Choose(L::List3, 6);
  f.Press(keys::kEnter);
  f.Choose(L::List3, 7, kShift);
  EXPECT_EQ(f.M().Parameter(kSampleFile), -7.0f);
  EXPECT_EQ(f.Osc(0).SampleFileIndex, 7.0f);
  EXPECT_EQ(f.Osc(3).SampleFileIndex, 7.0f);
  EXPECT_EQ(f.Osc(1).SampleFileIndex, 0.0f);
}

// Loop start offers "0", "1" and the zero crossings more than 50 samples apart.
TEST(EditorLoopPoints, ZeroCrossingsOfTheOscilatorsSample) {
  TEditorFixture f;
  f.SetType(0, kTypeSample);
  const auto listed = [&](int sample) {
    f.M().SetParameter(kSampleFile, static_cast<float>(sample));
    f.Choose(L::List1, 1);
    f.Choose(L::List2, 72);
    return f.List(L::List3);
  };
  // Fixtures in the waveform table's first slots.
  f.M().WaveForms[0] = TWaveForm(1604, 0.5f);
  f.M().WaveForms[0][800] = -0.5f;
  EXPECT_EQ(listed(0), (std::vector<std::string>{"0"})) << "1604 samples are not scanned";
  f.M().WaveForms[1] = TWaveForm(1700, 0.5f);
  f.M().WaveForms[1][900] = -0.5f;  // down at 900, up again at 901: too close to list
  EXPECT_EQ(listed(1), (std::vector<std::string>{"0", "900"}));
  f.M().WaveForms[2] = TWaveForm(1700, 0.5f);
  for (std::size_t i = 1000; i < 1200; ++i) f.M().WaveForms[2][i] = -0.5f;
  f.M().WaveForms[2][10] = -0.5f;  // within the first 50 samples: never listed
  EXPECT_EQ(listed(2), (std::vector<std::string>{"0", "1", "1000", "1200"}));

  // A value picks its item; the list is rebuilt for the oscillator's sample.
  f.Choose(L::List3, 3);
  EXPECT_EQ(f.Osc(0).SampleLoopStart, 1200.0f);
  f.Choose(L::List2, 72);
  EXPECT_EQ(f.Shown(L::List3), "1200");
}

TEST(EditorLoopPoints, ARecordingListsItsCrossingsInOrder) {
  TEditorFixture f;
  int recording = -1;
  for (int w = 0; w < 249 && recording < 0; ++w)
    if (f.M().WaveForms[w].size() > 20000) recording = w;
  ASSERT_GE(recording, 0);
  f.SetType(0, kTypeSample);
  f.M().SetParameter(kSampleFile, static_cast<float>(recording));
  f.Choose(L::List1, 1);
  f.Choose(L::List2, 72);
  const auto& points = f.List(L::List3);
  const TWaveForm& samples = f.M().WaveForms[recording];
  ASSERT_GT(points.size(), 3u);
  EXPECT_EQ(points[0], "0");
  EXPECT_EQ(points[1], "1");
  long previous = 0;
  for (std::size_t p = 2; p < points.size(); ++p) {
    const long i = std::stol(points[p]);
    EXPECT_GT(i, previous + 50) << points[p];
    EXPECT_TRUE(std::signbit(samples[i - 1]) != std::signbit(samples[i]) || samples[i] == 0.0f ||
                samples[i - 1] == 0.0f)
        << "no crossing at " << i;
    previous = i;
  }
}

// Osc 1 as Sines, with the harmonic slots open.
void OpenSlots(TEditorFixture& f) {
  OpenWaveform(f);
  f.Choose(L::List3, kTypeSines);
  f.Platform.Cues.clear();
  f.Press(keys::kEnter);
}

TEST(EditorHarmonicSlots, SlotsAndLastMakeTheSinesString) {
  TEditorFixture f;
  OpenSlots(f);
  ASSERT_EQ(f.Gui->State().SubMode, kHarmonicSlots);
  EXPECT_EQ(f.List(L::List3), (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "Last = 7"}));
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good2}));
  // All off with Last 7 is 9, which the module keeps as 0 (no harmonic string).
  ASSERT_FALSE(f.Automated().empty());
  EXPECT_EQ(f.Automated().back().first, kSinesString);
  EXPECT_EQ(f.M().Parameter(kSinesString), 0.0f);

  f.Press(keys::kSpace);  // slot 1 on
  f.Press(keys::kDown);
  f.Press(keys::kSpace);  // slot 2 on
  f.Press(keys::kEnd);
  f.Press(keys::kSpace, 3);  // Last 7 → 4
  EXPECT_EQ(f.Shown(L::List3), "Last = 4");
  EXPECT_EQ(f.M().Parameter(kSinesString), 11006.0f);
  EXPECT_EQ(f.Osc(0).SinesString, 11006.0f);

  f.Platform.Cues.clear();
  f.Choose(L::List3, 4);
  f.Press(keys::kSpace);  // the fifth slot is beyond Last = 4
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Bad}));
  EXPECT_EQ(f.List(L::List3)[4], "0");

  // The third slot: "0", "3", "3 (-Ph)", "0"; the first never takes inverted phase.
  f.Choose(L::List3, 2);
  for (const char* text : {"3", "3 (-Ph)", "0"}) {
    f.Press(keys::kSpace);
    EXPECT_EQ(f.List(L::List3)[2], text);
  }
  f.Choose(L::List3, 0);
  f.Press(keys::kSpace);
  EXPECT_EQ(f.List(L::List3)[0], "0");

  // Last goes 4 … 0, then 7 with "good1".
  f.Choose(L::List3, 7);
  f.Platform.Cues.clear();
  f.Press(keys::kSpace, 5);
  EXPECT_EQ(f.Shown(L::List3), "Last = 7");
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good1}));

  // Enter with a slot set leaves for the type list, sending nothing.
  const auto sent = f.Automated().size();
  f.Press(keys::kEnter);
  EXPECT_EQ(f.Gui->State().SubMode, kValueList);
  EXPECT_EQ(f.Shown(L::List3), "Sines (Enter)");
  EXPECT_EQ(f.Automated().size(), sent);
}

TEST(EditorHarmonicFormula, EnteredFromEmptySlotsAndChangedWithSpace) {
  TEditorFixture f;
  OpenSlots(f);
  f.Choose(L::List3, 7);
  f.Press(keys::kSpace, 2);  // "Last" does not matter for the formula
  f.Platform.Cues.clear();
  f.Press(keys::kEnter);
  ASSERT_EQ(f.Gui->State().SubMode, kHarmonicFormula);
  EXPECT_EQ(f.List(L::List3),
            (std::vector<std::string>{"X = 1", "X + 0", "Y = 0", "Y + 0", "X +", "Y +", "First = 1"}));
  EXPECT_EQ(f.M().Parameter(kSinesString), 1800801.0f);
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good2}));

  f.Choose(L::List3, 4);
  f.Press(keys::kSpace);  // X multiplies: its step becomes 1
  EXPECT_EQ(f.List(L::List3)[4], "X *");
  EXPECT_EQ(f.List(L::List3)[1], "X * 1");
  EXPECT_EQ(f.Gui->State().FormulaXStep, 1);
  EXPECT_EQ(f.M().Parameter(kSinesString), 1910801.0f);

  f.Choose(L::List3, 1);
  f.Platform.Cues.clear();
  f.Press(keys::kSpace, 9);  // 1 … 9, then past 9: 0, which multiplying makes 1
  EXPECT_EQ(f.List(L::List3)[1], "X * 1");
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good1}));

  f.Choose(L::List3, 2);
  f.Press(keys::kSpace, 3);
  f.Choose(L::List3, 6);
  f.Press(keys::kSpace);
  EXPECT_EQ(f.List(L::List3)[2], "Y = 3");
  EXPECT_EQ(f.List(L::List3)[6], "First = 2");
  EXPECT_EQ(f.M().Parameter(kSinesString), 1913802.0f);

  f.Press(keys::kEnter);
  EXPECT_EQ(f.Gui->State().SubMode, kValueList);
  EXPECT_EQ(f.Shown(L::List3), "Sines (Enter)");
}

}  // namespace
}  // namespace vornkv
