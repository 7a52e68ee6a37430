// What the host shows: each value in the words of its parameter's value list, and whole
// steps for parameters whose values are list positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpenedModule.h"
#include "ParameterTable.h"
#include "ValueLists.h"

namespace vornkv {
namespace {

// The fixture replaces the loaded waveform names with five short ones so that lists built from
// them stay small: three built-ins, one user sample given as a full path, and "White noise" last.
struct ParameterText : ::testing::Test {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  ParameterText() {
    m.WaveFormNames = {"Sine", "Octagon", "Lo-fi_Octagon", "/u/kvWav/Saw/Bright.wav", "White noise"};
  }
  // ParameterDisplay takes a value in the row's own units, not the host's 0..1.
  std::string Text(int index, float value) const { return m.ParameterDisplay(index, value); }
};

TEST_F(ParameterText, ValuesReadAsTheWordsOfTheirLists) {
  struct TCase {
    int Index;
    float Value;
    const char* Words;
  };
  // Row 10 shows how values map to words: 0..99 read as the square over 1000, so 2 gives 0.004 and
  // 99 gives 9.801; 100 is "Random"; 101..199 read as the value less 100, so 199 gives 99.
  for (const TCase c : {
           // A user sample shows as its file name without folders or extension ("Bright"), and a
           // position past the end of its list shows the bare number, as type 12 and waveform 9
           // do.
           TCase{0, 4.0f, "Saw 1"},          TCase{100, 8.0f, "Absolute sine"}, TCase{0, 6.0f, "Sample"},
           TCase{0, 9.0f, "Sines"},          TCase{0, 0.0f, "(None)"},         TCase{0, 12.0f, "12"},
           TCase{0, -1.0f, "Sine"},          TCase{1, 30.0f, "30"},            TCase{1, -30.0f, "30"},
           TCase{1, 0.37f, "0.37"},          TCase{8, -50.0f, "-50"},          TCase{10, 2.0f, "0.004"},
           TCase{10, 99.0f, "9.801"},        TCase{10, 100.0f, "Random"},      TCase{10, 101.0f, "1"},
           TCase{10, 199.0f, "99"},          TCase{14, -0.5f, "-0.5"},         TCase{14, 1.5f, "1.5"},
           TCase{22, 0.0f, "No"},            TCase{22, 2.0f, "1"},             TCase{33, 3.0f, "Bright"},
           TCase{33, 4.0f, "White noise"},   TCase{33, 9.0f, "9"},             TCase{41, 3.0f, "Sustain Attack"},
           TCase{56, 1.0f, "Cutoff & resonance"}, TCase{61, 1.0f, "Yes"},      TCase{62, 1.0f, "-3"},
           TCase{62, 0.0f, "-4"},            TCase{70, 12.0f, "0"},            TCase{70, 13.0f, "13"},
           TCase{71, 1.0f, "1 - 21"},        TCase{71, 20.0f, "106 - 127"},    TCase{77, 150.0f, "150"},
           TCase{81, 0.0f, "(None)"},        TCase{81, 2.0f, "Octagon"},       TCase{82, 2.0f, "Loops"},
           TCase{87, -40.0f, "-40"},         TCase{97, 11006.0f, "11006"},     TCase{99, 1.0f, "Octagon"},
           TCase{800, 0.0f, "No"},           TCase{800, 0.3f, "Yes"},          TCase{804, 2.0f, "Lo-fi_Octagon"},
           TCase{849, 0.0f, "Espa\xC3\xB1ol"}, TCase{849, 1.0f, "English"},   TCase{850, -12.0f, "-12"},
           TCase{851, 50.0f, "50"},          TCase{852, 1.0f, "Yes"},          TCase{852, 0.7f, "No"},
           TCase{853, 50.0f, "50"},          TCase{806, 0.0f, "0"},            TCase{854, 0.0f, "0"}}) {
    EXPECT_EQ(Text(c.Index, c.Value), c.Words) << "index " << c.Index << " value " << c.Value;
  }
  // Index 857 lies past the last row, so its text is empty.
  EXPECT_EQ(Text(857, 1.0f), "");
}

// Every item of every list, sent as the editor sends it, reads back as the item itself.
TEST_F(ParameterText, EveryListItemReadsBackAsItself) {
  int checked = 0;
  for (int index = 0; index < 857; ++index) {
    if (index == kMonophonicIndex || index == kLevelWarningIndex) continue;  // own rules, tested above
    // For each row, the list the editor offers is built from the fixture's names, and each item is
    // turned by ItemValue into the value the editor sends; its display must then match the item's
    // text.
    const TValueListSpec list = ParameterValueList(index);
    const std::vector<std::string> items = ValueListItems(list, m.WaveFormNames);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      std::string expected = items[i];
      // An item ending in " (Enter)" is shown without those 8 characters.
      if (expected.ends_with(" (Enter)")) expected.resize(expected.size() - 8);
      ASSERT_EQ(Text(index, ItemValue(list, i, items)), expected) << m.ParameterProperties(index).DisplayName << " item " << i;
      ++checked;
    }
  }
  // More than 10000 items across all rows guards against lists coming back empty and the loop
  // passing without checking anything.
  EXPECT_GT(checked, 10000);
}

TEST_F(ParameterText, ListsHaveTheirLengths) {
  // Row 10 has 200 items (values 0..199), and row 71 has 21 (0..20). Row 81 puts "(None)" before
  // the five names, so it has 6; row 99 leaves out "White noise", so it has 4.
  const auto count = [&](int index) { return ValueListItems(ParameterValueList(index), m.WaveFormNames).size(); };
  EXPECT_EQ(count(0), 10u);
  EXPECT_EQ(count(10), 200u);
  EXPECT_EQ(count(14), 322u);
  EXPECT_EQ(count(71), 21u);
  EXPECT_EQ(count(87), 99u);
  EXPECT_EQ(count(70), 102u);
  EXPECT_EQ(count(33), 5u);   // waveform names, "White noise" included
  EXPECT_EQ(count(99), 4u);   // sample pick list, without it
  EXPECT_EQ(count(81), 6u);   // "(None)" and the names (at most 214)
  EXPECT_EQ(count(22), 9u);
  EXPECT_EQ(count(850), 25u);
  // These lists do not depend on waveform names, so an empty name list builds them the same way.
  const auto delays = ValueListItems(ParameterValueList(10), {});
  EXPECT_EQ(delays[1], "0.001");
  EXPECT_EQ(delays[100], "Random");
  const auto am = ValueListItems(ParameterValueList(14), {});
  EXPECT_EQ(am[0], "0");
  EXPECT_EQ(am[5], "-0.5");
  // "0" appears twice in the AM list, at item 0 and again at item 161.
  EXPECT_EQ(am[161], "0");
  EXPECT_EQ(am[176], "1.5");
}

// ParameterIntegerRange returns true and fills min and max only for rows that move in whole steps.
// AM in tenths, a command and an index past the table all return false.
TEST_F(ParameterText, ListsOfWholeNumbersAndWordsMoveInWholeSteps) {
  int min = -1, max = -1;
  EXPECT_TRUE(m.ParameterIntegerRange(0, min, max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 9);
  EXPECT_TRUE(m.ParameterIntegerRange(161, min, max));  // Real sound: No/Yes
  EXPECT_EQ(max, 1);
  EXPECT_TRUE(m.ParameterIntegerRange(849, min, max));
  EXPECT_TRUE(m.ParameterIntegerRange(108, min, max));  // Interval: -50..50
  EXPECT_EQ(min, -50);
  EXPECT_EQ(max, 50);
  EXPECT_FALSE(m.ParameterIntegerRange(14, min, max));   // AM: tenths
  EXPECT_FALSE(m.ParameterIntegerRange(854, min, max));  // a command
  EXPECT_FALSE(m.ParameterIntegerRange(857, min, max));
}

}  // namespace
}  // namespace vornkv
