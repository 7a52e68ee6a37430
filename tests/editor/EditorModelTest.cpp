// The editor's three lists: creation, the section and parameter refreshes, values sent as
// automated parameters and read back, "General", Shift to all oscillators, the commands.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>

#include "EditorFixture.h"
#include "ParameterTable.h"
#include "ValueLists.h"

namespace vornkv {
namespace {

using L = TListId;

// A new editor shows the type oscillator 1 has, and the next release resends that type.
TEST(EditorModel, ANewEditorShowsOsc1WaveformAndTheTypeTheModuleHolds) {
  const struct {
    int Type;
    const char* Shown;
  } cases[] = {{kTypeSaw1, "Saw 1"}, {kTypeSine, "Sine"}, {kTypeWhiteNoise, "White noise"},
               {kTypeNone, "(None)"}, {kTypeSines, "Sines (Enter)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    TEditorFixture f;
    f.SetType(0, c.Type);
    f.Gui = std::make_unique<TVSTGUI>(f.M(), f.View);
    EXPECT_EQ(f.Shown(L::List3), c.Shown);
    f.Press(keys::kTab);
    f.Press(keys::kTab);
    f.Press(keys::kF2);
    EXPECT_EQ(f.Osc(0).Type, c.Type);
    EXPECT_EQ(f.Shown(L::List3), c.Shown);
  }

  TOpenedModule opened;
  TFakeEditorView view;
  TVSTGUI gui(opened.M(), view);
  EXPECT_EQ(view.SelectedText(L::List1), "Osc 1");
  EXPECT_EQ(view.SelectedText(L::List2), "Waveform");
  EXPECT_EQ(view.SelectedText(L::List3), "Saw 1");
  EXPECT_EQ(view.Focus, L::List1);
  EXPECT_EQ(view.Language, 0);
  EXPECT_EQ(view.Lists[0].size(), 11u);
  EXPECT_EQ(view.Lists[1].size(), 88u);
  EXPECT_EQ(view.Lists[1][87], "Split");
  const TEditorState& s = gui.State();
  EXPECT_EQ(s.OscIndex, 0);
  EXPECT_EQ(s.SubMode, 0);
  EXPECT_EQ(s.PendingCopySource, -1.0f);
  EXPECT_EQ(s.MergeFirst, -1.0f);
  EXPECT_EQ(s.OffOnCode, 1);
  EXPECT_EQ(s.KeyBase, 12);
  EXPECT_EQ(s.SinesLast, 7);
  EXPECT_EQ(s.WaveFormNamesCopy.size(), 250u);
  EXPECT_EQ(s.WaveFormNamesCopy.back(), "White noise");
  EXPECT_TRUE(opened.Platform.Cues.empty());
}

TEST(EditorModel, SectionRefreshFillsTheParametersAndShowsTheFirstValue) {
  TEditorFixture f;
  f.Choose(L::List1, 0);  // "General"
  EXPECT_EQ(f.List(L::List2), TVSTGUI::GeneralItems());
  ASSERT_EQ(f.List(L::List2).size(), 12u);
  EXPECT_EQ(f.Shown(L::List2), "Monophonic");
  EXPECT_EQ(f.List(L::List3), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(f.Shown(L::List3), "No");
  EXPECT_EQ(f.Gui->State().OscIndex, -1);

  for (int section : {9, 10}) {  // "Wav file...", "Save program"
    f.Choose(L::List1, section);
    EXPECT_EQ(f.Shown(L::List2), kNothingSelected);
    EXPECT_EQ(f.Shown(L::List3), kNothingSelected);
    f.Platform.Cues.clear();
    f.Choose(L::List2, 0);
    f.Choose(L::List3, 0);
    EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Bad, TCue::Bad})) << section;
  }
  EXPECT_TRUE(f.Automated().empty());

  // An oscillator section after another parameter was chosen: the waveform's own list.
  f.Choose(L::List1, 1);
  f.Choose(L::List2, 1);  // "Attack"
  f.Choose(L::List1, 2);  // "Osc 2", empty
  EXPECT_EQ(f.Gui->State().OscIndex, 1);
  EXPECT_EQ(f.Shown(L::List2), "Waveform");
  EXPECT_EQ(f.List(L::List3), FixedListWords(TValueList::Types));
  EXPECT_EQ(f.Shown(L::List3), "(None)");
}

// The path a user takes with keys only: Down to "Attack", Tab, Down to "40".
TEST(EditorModel, AValueChosenWithKeysReachesTheModuleAndTheHostAndReadsBack) {
  TEditorFixture f;
  f.Press(keys::kDown);  // "Osc 2"
  f.Press(keys::kUp);    // "Osc 1": section refresh
  f.Press(keys::kTab);
  EXPECT_EQ(f.View.Focus, L::List2);
  EXPECT_TRUE(f.Automated().empty()) << "Tab sends nothing";
  f.Press(keys::kDown);  // "Attack": its list, the stored default shown
  EXPECT_EQ(f.Shown(L::List2), "Attack");
  EXPECT_EQ(f.List(L::List3).size(), 101u);
  EXPECT_EQ(f.Shown(L::List3), std::to_string(static_cast<int>(std::lround(f.Osc(0).Attack * 100.0f))));
  f.Press(keys::kTab);
  f.Press(keys::kHome);
  f.Press(keys::kDown, 40);
  EXPECT_EQ(f.Shown(L::List3), "40");
  EXPECT_EQ(f.M().Parameter(1), 40.0f);
  EXPECT_FLOAT_EQ(f.Osc(0).Attack, 0.4f);
  const auto automated = f.Automated();
  ASSERT_EQ(automated.size(), 41u) << "Home and each Down";
  EXPECT_EQ(automated.back().first, 1);
  EXPECT_EQ(automated.back().second, std::min(1.0f, f.M().Normalize(1, 40.0f)));

  // The host changes it; the next release in List2 shows the module's value.
  f.M().SetParameter(1, 73.0f);
  EXPECT_EQ(f.Shown(L::List3), "40") << "nothing refreshes between releases";
  f.Choose(L::List2, 1);
  EXPECT_EQ(f.Shown(L::List3), "73");
}

TEST(EditorModel, GeneralValuesAreSentAndReadBack) {
  TEditorFixture f;
  struct TCase {
    int Item;           // position in List2
    int Choice;         // item chosen in List3
    int Index;          // parameter
    float Sent;
  } cases[] = {
      {0, 1, 800, 1.0f},     // Monophonic "Yes"
      {1, 35, 801, 35.0f},   // Drive
      {3, 100, 803, 100.0f}, // LPF Resonance
      {8, 12, 850, 0.0f},    // Transpose "0"
      {9, 0, 851, -50.0f},   // Detune "-50"
      {10, 1, 852, 1.0f},    // Level warning "Yes"
      {11, 80, 853, 80.0f},  // Output level
  };
  for (const TCase& c : cases) {
    f.Choose(0, c.Item, c.Choice);
    EXPECT_EQ(f.M().Parameter(c.Index), c.Sent) << c.Index;
    f.Choose(L::List2, c.Item);  // read back from the module
    EXPECT_EQ(f.View.Selection[2], c.Choice) << c.Index;
  }
  EXPECT_FLOAT_EQ(f.M().OutputLevel, 0.8f);
  EXPECT_EQ(f.Shown(L::List3), "80");

  // Values between items show the nearest one.
  f.M().SetParameter(801, 35.5f);  // halves go to even
  f.Choose(L::List2, 1);
  EXPECT_EQ(f.Shown(L::List3), "36");

  // "Help lng": the lists' names follow it.
  f.Choose(0, 7, 1);
  EXPECT_EQ(f.Gui->State().HelpLang, 1);
  EXPECT_EQ(f.View.Language, 1);
  EXPECT_EQ(f.M().HelpLanguage, 1.0f);
}

TEST(EditorModel, MergePGMsOffersInitAloneAndActsOnEnterOnly) {
  TEditorFixture f;
  f.Choose(0, 6, 0);
  EXPECT_EQ(f.List(L::List3), (std::vector<std::string>{"Init"}));
  EXPECT_TRUE(f.Automated().empty()) << "a release other than Enter does nothing";
  EXPECT_EQ(f.Gui->State().MergeFirst, -1.0f);
  f.Press(keys::kEnter);
  EXPECT_EQ(f.Gui->State().MergeFirst, 0.0f);
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Good2}));
  f.Press(keys::kEnter);  // the same program again: nothing more
  EXPECT_TRUE(f.Automated().empty());
  f.Choose(L::List2, 6);  // rebuilding the list forgets the first choice
  EXPECT_EQ(f.Gui->State().MergeFirst, -1.0f);
}

TEST(EditorModel, OscilatorValuesSendTheirOwnUnits) {
  TEditorFixture f;
  struct TCase {
    int Row, Choice;
    float Sent;
  } cases[] = {
      {8, 0, -50.0f},  // Interval "-50"
      {8, 50, 0.0f},   // Interval "0"
      {62, 0, 1.0f},   // LPF kbd track "-3"
      {70, 0, 12.0f},  // LPF center key "0"
      {70, 1, 13.0f},  // "13"
      {14, 5, -0.5f},  // AM1 "-0.5"
      {14, 176, 1.5f},
      {87, 50, 40.0f},  // Split "40"
      {10, 101, 101.0f},  // Delay "1"
      {77, 150, 150.0f},  // Smooth Cutoff
  };
  for (const TCase& c : cases) {
    f.Choose(1, c.Row, c.Choice);
    EXPECT_FLOAT_EQ(f.M().Parameter(c.Row), c.Sent) << c.Row << " item " << c.Choice;
    f.Choose(L::List2, c.Row);
    EXPECT_EQ(f.View.Selection[2], c.Choice) << c.Row << " reads back";
  }
  EXPECT_EQ(f.Osc(0).SmoothCutoffHigh, 50.0f);
}

TEST(EditorModel, ShiftSendsToEveryOscilatorInUseOrIsRefused) {
  TEditorFixture f;
  f.SetType(2, kTypeSquare);
  f.SetType(5, kTypeTriangle);

  f.Choose(1, 8, 55, kShift);  // Interval: one oscillator only ("findfiles": Osc 1 is in use)
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::FindFiles, TCue::Bad}));
  EXPECT_TRUE(f.Automated().empty());

  f.Platform.Cues.clear();
  f.Choose(1, 0, 0, kShift);  // "(None)" cannot go to all
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::FindFiles, TCue::Bad}));
  EXPECT_EQ(f.Osc(0).Type, kTypeSaw1);

  f.Choose(1, 0, kTypeSine, kShift);
  for (int k : {0, 2, 5}) EXPECT_EQ(f.Osc(k).Type, kTypeSine) << k;
  for (int k : {1, 3, 4, 6, 7}) EXPECT_EQ(f.Osc(k).Type, kTypeNone) << k;

  f.Choose(1, 62, 3, kShift);  // LPF kbd track "0" sends −4: every oscillator in use gets 0
  EXPECT_EQ(f.M().Parameter(62), -4.0f);
  for (int k : {0, 2, 5}) EXPECT_EQ(f.Osc(k).LPFKeyTrack, 0.0f) << k;

  f.Choose(1, 22, 3, kShift);  // Phase-inverted: Shift changes nothing
  EXPECT_EQ(f.M().Parameter(22), 3.0f);
  EXPECT_EQ(f.Osc(2).PhaseInverted, 0.0f);

  f.Choose(1, 1, 0, kShift);  // a 0 negated is still 0: this oscillator only
  EXPECT_EQ(f.M().Parameter(1), 0.0f);
}

TEST(EditorModel, ASwitchedOffOscilatorCannotBeEdited) {
  TEditorFixture f;
  f.M().SetParameter(kOscsOffOnIndex, 9.0f);  // oscillator 1 off
  ASSERT_EQ(f.M().OscOff[0], 1);
  f.Platform.Cues.clear();
  f.Choose(L::List1, 1);
  f.MoveFocus(L::List2);  // leaving List1
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Bad}));
  EXPECT_EQ(f.List(L::List2), (std::vector<std::string>{kNothingSelected}));
  f.Press(keys::kDown);
  EXPECT_EQ(f.Shown(L::List3), kNothingSelected);
}

// Changes that do not come from the editor's keys: the value list shows the sound again,
// so the next release resends the live value instead of the old one.
TEST(EditorModel, TheValueListFollowsChangesMadeOutsideTheEditor) {
  TEditorFixture f;
  const int sine = f.M().AddProgram("Sine");
  f.M().StoreProgramValue(sine, 0, static_cast<float>(kTypeSine));
  const int noise = f.M().AddProgram("Noise");
  f.M().StoreProgramValue(noise, 0, static_cast<float>(kTypeWhiteNoise));
  f.M().StoreProgramValue(noise, 1, 40.0f);
  std::string squareChunk;
  {
    TOpenedModule other;
    other.SetType(0, kTypeSquare);
    squareChunk = other.M().GetChunk(false);
  }
  const struct {
    const char* What;
    std::function<void()> Change;
    const char* Shown;
  } cases[] = {
      {"host program change", [&] { f.M().SetCurrentProgram(sine); }, "Sine"},
      {"MIDI program change", [&] { f.Midi(0xC0, static_cast<std::uint8_t>(noise), 0); }, "White noise"},
      {"host automation", [&] { f.M().SetParameterNormalized(0, f.M().Normalize(0, kTypeTriangle)); }, "Triangle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    c.Change();
    f.Gui->FollowModule();
    EXPECT_EQ(f.Shown(L::List3), c.Shown);
    f.Press(keys::kF2);  // a release resends the value shown: the live one
    EXPECT_EQ(f.Shown(L::List3), c.Shown);
  }
  // The parameter shown need not be the type: Attack follows as well.
  f.Choose(L::List2, 1);
  f.M().SetCurrentProgram(noise);
  f.Gui->FollowModule();
  EXPECT_EQ(f.Shown(L::List3), "40");
  // A restored project (here the start-up sound with a Square edited in).
  f.Choose(L::List2, 0);
  ASSERT_TRUE(f.M().SetChunk(false, squareChunk.data(), squareChunk.size()));
  f.Gui->FollowModule();
  EXPECT_EQ(f.Shown(L::List3), "Square");
}

// An edit to an empty oscillator would be passed by: it is refused with "bad" and the list
// goes back to the live value. Choosing a type, and Shift's send to the oscillators in
// use, still act.
TEST(EditorModel, EditsToAnEmptyOscilatorAreRefused) {
  TEditorFixture f;
  f.SetType(0, kTypeSaw1);
  f.Choose(L::List1, 2);  // "Osc 2", empty
  EXPECT_EQ(f.Shown(L::List3), "(None)");
  f.Choose(L::List2, 1);  // Attack
  const std::string live = f.Shown(L::List3);
  f.Platform.Cues.clear();
  f.Host.Calls.clear();
  f.MoveFocus(L::List3);
  f.Press(keys::kDown);
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::Bad}));
  EXPECT_EQ(f.Shown(L::List3), live);
  EXPECT_TRUE(f.Automated().empty());
  f.Platform.Cues.clear();
  f.Press(keys::kF2);  // no change asked for: nothing sent, nothing refused
  EXPECT_TRUE(f.Platform.CueNames().empty());
  EXPECT_TRUE(f.Automated().empty());

  f.Choose(2, 1, 30, kShift);  // Shift: every oscillator in use takes it
  EXPECT_FLOAT_EQ(f.Osc(0).Attack, 0.3f);
  f.Choose(2, 0, kTypeSquare);  // a type fills the oscillator
  EXPECT_EQ(f.Osc(1).Type, kTypeSquare);
  f.Choose(2, 1, 30);
  EXPECT_FLOAT_EQ(f.Osc(1).Attack, 0.3f);
}

// Characters typed quickly select by what they spell; the key's release sends as always.
TEST(EditorModel, TypingQuicklySelectsByWhatItSpells) {
  TEditorFixture f;
  const auto type = [&](L list, const std::string& text) {
    bool selected = false;
    for (char c : text) {
      f.Platform.Tick += 200;
      selected = f.Gui->TypeAhead(list, c);
      f.Gui->FormKeyUp(list, std::toupper(static_cast<unsigned char>(c)), {});
    }
    return selected;
  };
  f.Choose(L::List1, 1);
  f.Choose(L::List2, 1);  // Attack: 0..100
  f.MoveFocus(L::List3);
  EXPECT_TRUE(type(L::List3, "55"));
  EXPECT_EQ(f.Shown(L::List3), "55");
  EXPECT_EQ(f.M().Parameter(1), 55.0f) << "the release sent it";
  f.Platform.Tick += 1500;  // a pause: a new number
  EXPECT_TRUE(type(L::List3, "7"));
  EXPECT_EQ(f.Shown(L::List3), "7");
  EXPECT_FALSE(type(L::List3, "x")) << "nothing spells 7x: the list's own search goes on";
  EXPECT_EQ(f.Gui->TypeAhead(L::List1, 'o'), false) << "the section list keeps its own search";

  f.Choose(L::List1, 0);  // "General"
  f.MoveFocus(L::List2);
  f.Platform.Tick += 1500;
  EXPECT_TRUE(type(L::List2, "lpf c"));
  EXPECT_EQ(f.Shown(L::List2), "LPF Cutoff");
  EXPECT_EQ(f.List(L::List3).size(), ValueListItems(ParameterValueList(802), {}).size()) << "List3 refreshed";
}

TEST(EditorModel, CommandsWriteTheirFieldsAndActWithoutReportingToTheHost) {
  TEditorFixture f;
  f.SetType(2, kTypeSquare);
  f.Gui->SBOscilatorsOffOn();  // OffOnCode 1: oscillator 1 alone
  EXPECT_EQ(f.Osc(2).Type, kTypeNone);
  EXPECT_EQ(f.M().OscOff[2], 1);
  f.Gui->SBSaveProgram();
  EXPECT_EQ(f.M().OscOff[2], 0) << "saving clears the switched-off flags first";
  f.Choose(L::List1, 3);  // OscIndex 2
  f.Gui->SBCopyOscilator();  // no source pending: CopySource −1
  EXPECT_EQ(f.M().CopySource, -1.0f);
  EXPECT_EQ(f.M().CopyDestination, 2.0f);
  // A host could only replay a command it recorded: the editor's commands act, unreported.
  EXPECT_TRUE(f.Automated().empty());
}

}  // namespace
}  // namespace vornkv
