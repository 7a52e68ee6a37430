// Every value list of the oscillator parameters as a table: its size, first, a middle and
// last item, and the item that shows a stored value (values between items included).
#include <gtest/gtest.h>

#include "EditorFixture.h"

namespace vornkv {
namespace {

using L = TListId;

struct TListCase {
  int Row;
  std::size_t Count;
  const char* First;
  int Middle;
  const char* MiddleText;
  const char* Last;
};

TEST(EditorValueLists, EveryListHasItsItems) {
  TEditorFixture f;
  const TListCase cases[] = {
      {0, 10, "(None)", 6, "Sample (Enter)", "Sines (Enter)"},
      {1, 101, "0", 50, "50", "100"},
      {8, 101, "-50", 50, "0", "50"},
      {10, 200, "0", 3, "0.009", "99"},
      {10, 200, "0", 100, "Random", "99"},
      {10, 200, "0", 99, "9.801", "99"},
      {13, 51, "0", 25, "25", "50"},
      {14, 322, "0", 1, "-0.1", "16"},
      {14, 322, "0", 160, "-16", "16"},
      {14, 322, "0", 161, "0", "16"},
      {15, 322, "0", 175, "1.4", "16"},
      {18, 12, "0", 6, "6", "11"},
      {19, 51, "0", 1, "1", "50"},
      {22, 9, "No", 2, "1", "7"},
      {40, 19, "0", 18, "18", "18"},
      {41, 6, "All ADSR", 3, "Sustain Attack", "Release"},
      {42, 6, "All ADSR", 1, "Attack", "Release"},
      {56, 2, "All", 1, "Cutoff & resonance", "Cutoff & resonance"},
      {61, 2, "No", 1, "Yes", "Yes"},
      {62, 7, "-3", 3, "0", "3"},
      {70, 102, "0", 1, "13", "113"},
      {71, 21, "0", 6, "22 - 42", "106 - 127"},
      {77, 201, "0", 150, "150", "200"},
      {82, 3, "(None)", 1, "Sample", "Loops"},
      {86, 5, "0", 2, "2", "4"},
      {87, 99, "0", 49, "-88", "88"},
      {87, 99, "0", 50, "40", "88"},
  };
  for (const TListCase& c : cases) {
    f.Choose(L::List1, 1);
    f.Choose(L::List2, c.Row);
    const auto& items = f.List(L::List3);
    ASSERT_EQ(items.size(), c.Count) << "row " << c.Row;
    EXPECT_EQ(items.front(), c.First) << "row " << c.Row;
    EXPECT_EQ(items[c.Middle], c.MiddleText) << "row " << c.Row;
    EXPECT_EQ(items.back(), c.Last) << "row " << c.Row;
  }
  // Waveforms by file name, "White noise" last; the built-in waves as they stand after "(None)".
  f.Choose(L::List2, 33);
  EXPECT_EQ(f.List(L::List3), std::vector<std::string>(f.M().WaveFormNames.begin(), f.M().WaveFormNames.end()));
  f.Choose(L::List2, 81);
  ASSERT_EQ(f.List(L::List3).size(), 215u);
  EXPECT_EQ(f.List(L::List3)[1], f.M().WaveFormNames[0]);
  EXPECT_EQ(f.List(L::List3)[214], f.M().WaveFormNames[213]);
  EXPECT_EQ(f.List(L::List3), [&] { f.Choose(L::List2, 83); return f.List(L::List3); }());
}

struct TShownCase {
  int Row;
  float Stored;  // set through the parameter, in its own units
  const char* Shown;
  int Item;      // −1: only the text is checked
};

TEST(EditorValueLists, TheStoredValueShowsItsItem) {
  TEditorFixture f;
  const TShownCase cases[] = {
      {0, 3.0f, "Square", -1},
      {1, 40.4f, "40", -1},
      {8, -50.0f, "-50", -1},
      {8, 2.5f, "2", -1},  // halves to even
      {10, 100.0f, "Random", -1},
      {14, 0.0f, "0", 161},  // the second "0"
      {14, -0.5f, "-0.5", 5},
      {14, -0.54f, "-0.5", 5},
      {14, 1.5f, "1.5", 176},
      {55, 100.0f, "100", -1},  // kept as 0.998
      {55, 99.0f, "99", -1},
      {62, 1.0f, "-3", -1},
      {70, 12.0f, "0", 0},
      {70, 13.0f, "13", -1},
      {71, 6.0f, "22 - 42", -1},
      {77, 150.0f, "150", -1},  // kept as 50 in the upper field
      {77, 30.0f, "30", -1},
      {87, -40.0f, "-40", 1},
      {87, 41.0f, "41", -1},
      {1, 250.0f, "0", 0},  // no item for it: the first is selected
  };
  for (const TShownCase& c : cases) {
    f.M().SetParameter(c.Row, c.Stored);
    f.Choose(L::List1, 1);
    f.Choose(L::List2, c.Row);
    EXPECT_EQ(f.Shown(L::List3), c.Shown) << "row " << c.Row << " stored " << static_cast<double>(c.Stored);
    if (c.Item >= 0) {
      EXPECT_EQ(f.View.Selection[2], c.Item) << "row " << c.Row << " stored " << static_cast<double>(c.Stored);
    }
  }
  EXPECT_TRUE(f.Automated().empty()) << "showing sends nothing";
}

}  // namespace
}  // namespace vornkv
