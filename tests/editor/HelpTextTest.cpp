// F1 help: every pair of the table as typed from the documentation, in both languages and
// in both encodings, and each one reached by its focus and offset with simulated keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "EditorFixture.h"
#include "HelpText.h"
#include "ParameterTable.h"
#include "TypedHelpTexts.h"
#include "Windows1252.h"

namespace vornkv {
namespace {

using L = TListId;
constexpr int kSplitPair = 56;  // 1-based

const char* Typed(int pair, int language) {
  const typed_help::TPair& p = typed_help::kPairs[pair - 1];
  return language == 1 ? p.English : p.Spanish;
}

TEST(HelpText, TheTableHoldsTheTypedTextsInWindows1252WithCrLf) {
  for (int pair = 1; pair <= kHelpPairCount; ++pair)
    for (int language = 0; language < 2; ++language) {
      SCOPED_TRACE(testing::Message() << "pair " << pair << " language " << language);
      EXPECT_EQ(HelpTextUtf8(pair - 1, language), Typed(pair, language));
      const auto ansi = Utf8ToWindows1252(Typed(pair, language));
      ASSERT_TRUE(ansi.has_value());
      EXPECT_EQ(std::string(HelpText(pair - 1, language)), *ansi);
      const std::string text = HelpText(pair - 1, language);
      for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
          EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare line feed at " << i;
        }
      EXPECT_EQ(text.empty(), pair == kSplitPair);
    }
  EXPECT_STREQ(HelpText(-1, 0), "");
  EXPECT_STREQ(HelpText(kHelpPairCount, 1), "");
  EXPECT_EQ(OscilatorHelpPair(88), -1);
}

struct THelpFixture : TEditorFixture {
  void SetLanguage(int language) {
    const auto& items = TVSTGUI::GeneralItems();
    const int helpLng = static_cast<int>(std::find(items.begin(), items.end(), "Help lng") - items.begin());
    Choose(0, helpLng, language);
    Platform.InformationBoxes.clear();
  }
  // The text of the one box F1 showed, or "<none>".
  std::string F1() {
    Platform.InformationBoxes.clear();
    Press(keys::kF1);
    if (Platform.InformationBoxes.empty()) return "<none>";
    EXPECT_EQ(Platform.InformationBoxes.size(), 1u);
    EXPECT_EQ(Platform.InformationBoxes.back().Caption, "Vorn Kv");
    return Platform.InformationBoxes.back().Prompt;
  }
};

TEST(HelpText, EveryPairIsReachedByItsFocusAndOffsetInBothLanguages) {
  for (int language = 0; language < 2; ++language) {
    SCOPED_TRACE(language);
    THelpFixture f;
    f.SetLanguage(language);
    // List1: "General" refuses, any other section shows the oscillator commands.
    f.Choose(L::List1, 0);
    f.Platform.Cues.clear();
    EXPECT_EQ(f.F1(), "<none>");
    EXPECT_EQ(f.Platform.CueNames().front(), TCue::Bad);
    f.Choose(L::List1, 3);
    EXPECT_EQ(f.F1(), Typed(2, language));
    f.Choose(L::List1, 10);  // "Save program"
    EXPECT_EQ(f.F1(), Typed(2, language));
    // List2: the General pair, the pair of each offset, and offset 0 for "Wav file...".
    f.Choose(L::List1, 0);
    f.Choose(L::List2, 2);
    EXPECT_EQ(f.F1(), Typed(1, language));
    f.Choose(L::List1, 9);
    f.MoveFocus(L::List2);
    EXPECT_EQ(f.F1(), Typed(3, language));
    f.Choose(L::List1, 1);
    for (int j = 0; j < 88; ++j) {
      SCOPED_TRACE(j);
      f.Choose(L::List2, j);
      const int pair = typed_help::kOffsetPair[j];
      EXPECT_EQ(f.F1(), pair == kSplitPair ? "<none>" : Typed(pair, language));
    }
    // List3: the harmonic slots and the formula, item by item; a value list has none.
    f.Choose(L::List2, 1);
    f.MoveFocus(L::List3);
    EXPECT_EQ(f.F1(), "<none>");
    f.Choose(1, 0, kTypeSines);
    f.Release(keys::kEnter);  // the Enter that closed the last box: the form never saw it pressed
    EXPECT_EQ(f.Gui->State().SubMode, kValueList);
    f.Press(keys::kEnter);
    ASSERT_EQ(f.Gui->State().SubMode, kHarmonicSlots);
    for (int item = 0; item < 8; ++item) {
      f.View.Selection[2] = item;
      EXPECT_EQ(f.F1(), Typed(item < 7 ? 57 : 58, language));
    }
    f.Release(keys::kEnter);  // closes the box: dropped, the slots stay
    EXPECT_EQ(f.Gui->State().SubMode, kHarmonicSlots);
    f.View.Selection[2] = 0;
    f.Press(keys::kEnter);  // no slot on: the formula
    ASSERT_EQ(f.Gui->State().SubMode, kHarmonicFormula);
    const int formulaPairs[7] = {59, 59, 60, 60, 61, 61, 62};
    for (int item = 0; item < 7; ++item) {
      f.View.Selection[2] = item;
      EXPECT_EQ(f.F1(), Typed(formulaPairs[item], language));
    }
  }
}

// The language is the user's: a new editor takes the module's, and applying a program (its
// text holds Spanish) keeps it, while the program file's line is still read and stored.
TEST(HelpText, TheLanguageSurvivesANewEditorAndAppliedPrograms) {
  THelpFixture f;
  f.SetLanguage(1);
  f.Choose(L::List1, 3);
  EXPECT_EQ(f.F1(), Typed(2, 1));
  f.Gui = std::make_unique<TVSTGUI>(f.M(), f.View);
  EXPECT_EQ(f.View.Language, 1);
  f.Choose(L::List1, 3);
  EXPECT_EQ(f.F1(), Typed(2, 1));

  const int program = f.M().AddProgram("Spanish text");
  f.M().StoreProgramValue(program, kHelpLngIndex, 0.0f);
  f.M().SetCurrentProgram(program);
  EXPECT_EQ(f.M().HelpLanguage, 1.0f);
  EXPECT_EQ(f.M().Parameter(kHelpLngIndex), 1.0f) << "the host reads what the editor speaks";
  f.Gui->FollowModule();
  EXPECT_EQ(f.F1(), Typed(2, 1));
  f.Gui = std::make_unique<TVSTGUI>(f.M(), f.View);
  EXPECT_EQ(f.View.Language, 1);
}

}  // namespace
}  // namespace vornkv
