// The form's key handlers with simulated keys: what modifiers, the key-down filter and the
// arrows do, the copy, off/on and save commands of the section list, the help-box Enter,
// the modified F11 count, Ctrl+Shift+Delete and the closing steps' cue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EditorFixture.h"
#include "ParameterTable.h"

namespace vornkv {
namespace {

using L = TListId;
constexpr TShiftState kCtrl{false, true, false};
constexpr TShiftState kCtrlShift{true, true, false};
constexpr int kCtrlKey = 0x11;
constexpr int kAltKey = 0x12;

// Only the cues that answer commands ("findfiles" marks every move onto a used oscillator).
std::vector<TCue> Answers(const TFakePlatform& platform) {
  std::vector<TCue> cues = platform.CueNames();
  cues.erase(std::remove(cues.begin(), cues.end(), TCue::FindFiles), cues.end());
  return cues;
}

struct TKeyFixture : TEditorFixture {
  TKeyFixture() {
    SetType(1, kTypeSquare);
    Platform.Cues.clear();
  }
  // Enter on a section, chosen with a Down release first.
  void EnterOn(int section, TShiftState shift = {}) {
    Choose(L::List1, section);
    Press(keys::kEnter, shift);
  }
};

TEST(KeyCommands, CopyOsc2OntoOsc4ThenTheCancelAndADroppedSource) {
  TKeyFixture f;
  f.EnterOn(2);
  f.Press(keys::kDown, 2);
  f.Press(keys::kEnter);  // "Osc 4"
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Good2, TCue::Good1}));
  EXPECT_EQ(f.Osc(3).Type, kTypeSquare);
  EXPECT_EQ(f.Gui->State().PendingCopySource, -1.0f);

  f.Platform.Cues.clear();
  f.SetType(2, kTypeSine);
  f.EnterOn(2);
  f.Press(keys::kEnter);  // the source again: cancelled
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Good2, TCue::Bad}));
  EXPECT_EQ(f.Gui->State().PendingCopySource, -1.0f);

  // Tab away, a key in List2, Shift+Tab back: the source is gone, Enter marks a new one.
  f.Platform.Cues.clear();
  f.EnterOn(2);
  f.Press(keys::kShift);  // modifiers and Tab alone keep it
  f.Press(kCtrlKey);
  f.Press(kAltKey);
  EXPECT_EQ(f.Gui->State().PendingCopySource, 1.0f);
  f.Press(keys::kTab);
  f.Press(keys::kDown);
  f.Press(keys::kTab, kShift);
  ASSERT_EQ(f.View.Focus, L::List1);
  EXPECT_EQ(f.Gui->State().PendingCopySource, -1.0f);
  f.EnterOn(3);
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Good2, TCue::Good2}));
  EXPECT_EQ(f.Gui->State().PendingCopySource, 2.0f);
  EXPECT_EQ(f.Osc(2).Type, kTypeSine) << "nothing copied";
}

TEST(KeyCommands, ModifierReleasesAndTheKeyDownFilter) {
  TKeyFixture f;
  const TEditorState before = f.Gui->State();
  for (int key : {keys::kTab, keys::kShift, kCtrlKey, kAltKey}) f.Gui->FormKeyUp(L::List1, key, {});
  EXPECT_TRUE(f.Platform.Cues.empty());
  EXPECT_EQ(f.Gui->State().LastKeyDownTick, before.LastKeyDownTick);
  EXPECT_EQ(f.Gui->State().KeyNote, 0) << "nothing pressed yet";

  // Two key-downs 20 ms apart: the second does nothing.
  int key = keys::kF2;
  f.Platform.Tick = 1000;
  f.Gui->FormKeyDown(L::List2, key, {});
  EXPECT_EQ(f.Gui->State().KeyNote, 12);
  key = keys::kF2 + 1;
  f.Platform.Tick = 1020;
  f.Gui->FormKeyDown(L::List2, key, {});
  EXPECT_EQ(f.Gui->State().KeyNote, 12);
  EXPECT_EQ(f.Gui->State().LastKeyDownTick, 1000u);
  f.Platform.Tick = 1021;
  f.Gui->FormKeyDown(L::List2, key, {});
  EXPECT_EQ(f.Gui->State().KeyNote, 24);
}

TEST(KeyCommands, ArrowsMoveKeyBaseBeepAtItsEndsAndNeverReachTheList) {
  TKeyFixture f;
  struct TCase {
    int Key;
    TShiftState Shift;
    int Base, ExpectedBase;
    bool Beeps;
  };
  const TCase cases[] = {
      {keys::kLeft, {}, 12, 12, true},  {keys::kRight, {}, 23, 23, true}, {keys::kRight, {}, 12, 13, false},
      {keys::kLeft, {}, 23, 22, false}, {keys::kLeft, kShift, 15, 15, false}, {keys::kRight, kCtrl, 15, 15, false},
  };
  for (const TCase& c : cases) {
    // Walk KeyBase to the case's start with plain arrows.
    while (f.Gui->State().KeyBase != c.Base) {
      f.Platform.Tick += 30;
      int step = f.Gui->State().KeyBase < c.Base ? keys::kRight : keys::kLeft;
      f.Gui->FormKeyDown(L::List2, step, {});
    }
    f.Platform.SystemBeeps.clear();
    f.Platform.Tick += 30;
    int key = c.Key;
    const int selected = f.View.Selection[1];
    f.Gui->FormKeyDown(L::List2, key, c.Shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(f.View.Selection[1], selected);
    EXPECT_EQ(f.Gui->State().KeyBase, c.ExpectedBase);
    EXPECT_EQ(f.Platform.SystemBeeps, c.Beeps ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{});
  }
}

// An Enter release acts only when the form saw its press: the release of the Enter that
// closed a help box is not a command, and no Enter after it is swallowed.
TEST(KeyCommands, OnlyTheEnterWhosePressTheFormSawActs) {
  TKeyFixture f;
  f.Choose(L::List1, 1);
  f.Press(keys::kF1);
  f.Release(keys::kEnter);  // the release of the Enter that closed the box
  EXPECT_EQ(f.Gui->State().PendingCopySource, -1.0f);
  f.Press(keys::kEnter);
  EXPECT_EQ(f.Gui->State().PendingCopySource, 0.0f);

  // F1 in List2, the box closed, then Enter in the section list: wave tool, save, copy.
  struct TCase {
    int Section;
    const char* What;
  };
  for (const TCase c : {TCase{9, "wave tool"}, TCase{10, "save"}, TCase{2, "copy mark"}}) {
    SCOPED_TRACE(c.What);
    TKeyFixture g;
    g.View.WaveTool = true;
    g.Choose(L::List1, 1);
    g.Press(keys::kTab);
    g.Press(keys::kF1);
    g.Release(keys::kEnter);
    g.Press(keys::kTab, kShift);
    g.Platform.Cues.clear();
    g.EnterOn(c.Section);
    const bool acted = c.Section == 9    ? g.View.WaveToolFolders.size() == 1
                       : c.Section == 10 ? g.Gui->State().SaveMode == 1
                                         : g.Gui->State().PendingCopySource == 1.0f;
    EXPECT_TRUE(acted);
  }
}

TEST(KeyCommands, OffOnAndSaveFromTheSectionList) {
  TKeyFixture f;
  f.EnterOn(2, kShift);  // oscillator 2 alone off
  EXPECT_EQ(f.Gui->State().OffOnCode, 10);
  EXPECT_EQ(f.M().OscOff[1], 1);
  EXPECT_EQ(f.Shown(L::List3), "(None)") << "the value list shows the state after the command";
  f.EnterOn(2, kShift);  // and back on
  EXPECT_EQ(f.M().OscOff[1], 0);
  EXPECT_EQ(f.Osc(1).Type, kTypeSquare);
  EXPECT_EQ(f.Shown(L::List3), "Square");
  f.EnterOn(2, kCtrl);  // every other oscillator off
  EXPECT_EQ(f.Gui->State().OffOnCode, 2);
  EXPECT_EQ(f.M().OscOff[0], 1);
  f.EnterOn(2, kCtrl);
  EXPECT_EQ(f.M().OscOff[0], 0);
  f.EnterOn(10, kCtrl);  // "Save program": code 0, which the module ignores
  EXPECT_EQ(f.Gui->State().OffOnCode, 0);
  f.Platform.Cues.clear();
  f.EnterOn(9, kShift);  // "Wav file...": refused
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Bad}));

  // Enter on "Save program": a new numbered program; Shift+Enter: the current one's file.
  f.Platform.Cues.clear();
  f.EnterOn(10);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(f.M().ProgramFolder) / "KVPgm000.pgm"));
  EXPECT_EQ(f.Shown(L::List1), "Osc 1");
  EXPECT_EQ(f.Shown(L::List2), "Waveform");
  f.EnterOn(10, kShift);
  EXPECT_EQ(f.Gui->State().SaveMode, 2);
  EXPECT_EQ(f.Shown(L::List1), "Osc 1");
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Good1, TCue::Good1}));
  EXPECT_TRUE(f.Automated().empty()) << "commands are not reported to the host";
}

// Each command's result is also said in words, in the help language, besides its cue.
TEST(KeyCommands, CommandResultsAreSaidInTheHelpLanguage) {
  TKeyFixture f;
  f.EnterOn(2);  // Osc 2 (a Square) marked
  f.EnterOn(3);  // copied onto Osc 3
  f.EnterOn(1, kShift);
  f.EnterOn(1, kShift);
  f.EnterOn(2, kCtrl);
  f.EnterOn(2, kCtrl);
  f.EnterOn(10);
  f.EnterOn(9, kShift);
  EXPECT_EQ(f.View.Said, (std::vector<std::string>{"Osc 2 marcado para copiar", "Osc 2 copiado a Osc 3",
                                                   "Osc 1 apagado", "Osc 1 encendido", "Osc 2 solo",
                                                   "Todos los osc encendidos", "Guardado KVPgm000",
                                                   "No disponible aqu\xC3\xAD"}));
  EXPECT_GE(f.View.ListEvents, 7) << "lists the editor changed itself are announced as a key would";

  const auto& items = TVSTGUI::GeneralItems();
  const int helpLng = static_cast<int>(std::find(items.begin(), items.end(), "Help lng") - items.begin());
  f.View.Said.clear();
  f.Choose(0, helpLng, 1);
  f.Press(keys::kF2);  // the same language again: nothing new to say
  f.EnterOn(4);
  f.EnterOn(4);
  f.EnterOn(10);
  EXPECT_EQ(f.View.Said, (std::vector<std::string>{"English", "Osc 4 marked for copy", "Copy cancelled",
                                                   "Saved KVPgm001"}));
}

TEST(KeyCommands, ModifiedF11CountsToThreeThenExports) {
  struct TCase {
    TShiftState Shift;
    int Releases;
    std::vector<std::string> Messages;  // with no user program or sample: nothing to export
    int Count;
  };
  const TCase cases[] = {{kCtrlShift, 3, {"No Pgm!", "No Wav!"}, 0}, {kCtrlShift, 4, {"No Pgm!", "No Wav!"}, 1},
                         {kCtrl, 3, {}, 0},     {kShift, 3, {}, 0},
                         {kCtrlShift, 2, {}, 2}, {{}, 5, {}, 0}};
  for (const TCase& c : cases) {
    TKeyFixture f;
    f.MoveFocus(L::List2);
    f.Platform.Messages.clear();
    for (int i = 0; i < c.Releases; ++i) f.Press(keys::kF11 + 0, c.Shift);
    EXPECT_EQ(f.Platform.Messages, c.Messages);
    EXPECT_EQ(f.Gui->State().ExportKeyCount, c.Count);
  }
}

TEST(KeyCommands, EnterOnWavFileOpensTheWaveToolWhereTheWindowHasOne) {
  TKeyFixture f;
  f.Platform.Cues.clear();
  f.EnterOn(9);  // the view double has no wave tool: refused
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Bad}));
  f.View.WaveTool = true;
  f.Platform.Cues.clear();
  f.EnterOn(9);
  EXPECT_EQ(f.View.WaveToolFolders, (std::vector<std::string>{f.M().UserFolder}));
  EXPECT_TRUE(Answers(f.Platform).empty());
}

TEST(KeyCommands, CtrlShiftDeleteForgetsTheFolderAfterTheQuestion) {
  TKeyFixture f;
  f.Press(keys::kDelete, kCtrlShift);  // List1: refused
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Bad}));
  f.Platform.Cues.clear();
  f.Platform.YesNoQuestions.clear();  // the open's own question
  f.Press(keys::kTab);
  f.M().TempFile = f.Root.Path() + "/none.txt";
  f.Press(keys::kDelete, kCtrlShift);  // no remembered folder: nothing audible
  EXPECT_TRUE(f.Platform.Cues.empty());
  EXPECT_TRUE(f.Platform.YesNoQuestions.empty());

  f.M().TempFile = f.Root.Path() + "/folder.txt";
  ASSERT_TRUE(f.Platform.Files().WriteFile(f.M().TempFile, "x"));
  f.Platform.YesNoAnswers = {false, true};
  f.Press(keys::kDelete, kCtrlShift);
  EXPECT_TRUE(f.Platform.Files().FileExists(f.M().TempFile));
  f.Press(keys::kDelete, kCtrlShift);
  EXPECT_FALSE(f.Platform.Files().FileExists(f.M().TempFile));
  ASSERT_EQ(f.Platform.YesNoQuestions.size(), 2u);
  EXPECT_EQ(f.Platform.YesNoQuestions[0].Caption, "Vorn Kvs");
  EXPECT_EQ(f.Platform.YesNoQuestions[0].Prompt, "Delete Pgm and Wav path?");
  EXPECT_EQ(Answers(f.Platform), (std::vector<TCue>{TCue::Good1}));
}

TEST(KeyCommands, FindFilesMarksAMoveOntoAnOscilatorInUse) {
  TKeyFixture f;
  f.Choose(L::List1, 2);  // Square
  EXPECT_EQ(f.Platform.CueNames(), (std::vector<TCue>{TCue::FindFiles}));
  f.Platform.Cues.clear();
  f.Choose(L::List1, 3);  // "(None)"
  f.Choose(L::List1, 0);  // "General"
  EXPECT_TRUE(f.Platform.Cues.empty());
}

}  // namespace
}  // namespace vornkv
