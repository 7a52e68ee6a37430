// A host's 0..1 covers each parameter's whole range: 0, 0.5 and 1 give its minimum, its
// middle (the nearest step) and its maximum, shown in the words of its value list.
#include <gtest/gtest.h>

#include <string>

#include "OpenedModule.h"
#include "ParameterTable.h"
#include "Rounding.h"

namespace vornkv {
namespace {

// Command rows are skipped because a host's value never reaches their handlers and they read back
// 0 whatever is sent.
TEST(HostRanges, EveryParameterButTheCommandsReachesItsMinimumMiddleAndMaximum) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  for (int i = 0; i < m.ParameterCount(); ++i) {
    const TParameterProperties& p = m.ParameterProperties(i);
    if (p.IsCommand) continue;
    // The middle is summed in double so the float sum is not rounded first; whole-step rows then
    // round half to even, so a 0..7 range expects 4 from 3.5 and a -3..3 range expects 0.
    const double middle = (static_cast<double>(p.Min) + static_cast<double>(p.Max)) / 2.0;
    const float expected[] = {p.Min, static_cast<float>(p.WholeSteps ? RoundHalfEven(middle) : middle), p.Max};
    const float normalized[] = {0.0f, 0.5f, 1.0f};
    for (int n = 0; n < 3; ++n) {
      m.SetParameterNormalized(i, normalized[n]);
      EXPECT_FLOAT_EQ(m.Parameter(i), expected[n]) << i << " at " << normalized[n];
    }
    // The last value set was 1, so this checks that the maximum also comes back as exactly 1 after
    // conversion to plain and back.
    EXPECT_EQ(m.ParameterNormalized(i), 1.0f) << i;
  }
}

TEST(HostRanges, TheStepsReadInTheWordsOfTheirLists) {
  TOpenedModule opened;
  TVSTSSModule& m = opened.M();
  const auto& names = m.WaveFormNames;
  struct TCase {
    int Index;
    std::string AtZero, AtHalf, AtOne;
  } cases[] = {
      {0, "(None)", "Saw 1", "Sines"},
      {1, "0", "50", "100"},
      {8, "-50", "0", "50"},
      {10, "0", "Random", "99"},
      {14, "-16", "0", "16"},
      {22, "No", "3", "7"},
      {33, names[0], names[124], "White noise"},
      {41, "All ADSR", "Decay", "Release"},
      {62, "-3", "0", "3"},
      {70, "0", "62", "113"},
      {71, "0", "22 - 127", "106 - 127"},
      {77, "0", "100", "200"},
      {81, "(None)", names[106], names[213]},
      {82, "(None)", "Sample", "Loops"},
      {87, "-88", "0", "88"},
      {97, "0", "6111114", "12222229"},
      {199, names[0], names[124], "White noise"},
      {800, "No", "No", "Yes"},
      {804, names[0], names[124], "White noise"},
      {849, "Espa\xC3\xB1ol", "Espa\xC3\xB1ol", "English"},
      {850, "-12", "0", "12"},
      {852, "No", "No", "Yes"},
      {853, "0", "50", "100"},
  };
  for (const TCase& c : cases) {
    const std::string* expected[] = {&c.AtZero, &c.AtHalf, &c.AtOne};
    const float normalized[] = {0.0f, 0.5f, 1.0f};
    for (int n = 0; n < 3; ++n) {
      m.SetParameterNormalized(c.Index, normalized[n]);
      // The display is asked for the plain value read back, so each case checks the host's mapping
      // and the wording together; rows 33, 81, 199 and 804 take their expected words from
      // WaveFormNames and so follow whatever list the module loaded.
      EXPECT_EQ(m.ParameterDisplay(c.Index, m.Parameter(c.Index)), *expected[n]) << c.Index << " at " << normalized[n];
    }
  }
}

}  // namespace
}  // namespace vornkv
