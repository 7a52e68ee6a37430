// Notes from the computer keyboard: F2..F9 start a voice an octave apart from KeyBase and
// report it to the host, the next handled release removes it, auto-repeat does not
// retrigger, the silencing keys clear every voice, and a transposition first releases all
// notes. The audio call carries the requests out at the start of its next block.
#include <gtest/gtest.h>

#include <algorithm>

#include "EditorFixture.h"
#include "ParameterTable.h"

namespace vornkv {
namespace {

using L = TListId;

struct TNotesFixture : TEditorFixture {
  TNotesFixture() {
    MoveFocus(L::List2);
    Platform.Cues.clear();
  }
  void Down(int key, TShiftState shift = {}) {
    Platform.Tick += kKeyInterval;
    Gui->FormKeyDown(View.Focus, key, shift);
  }
  void Up(int key, TShiftState shift = {}) { Gui->FormKeyUp(View.Focus, key, shift); }
  std::vector<int> Notes() {
    Render(64);
    std::vector<int> notes;
    for (int i = 0; i < Voices(); ++i) notes.push_back(Voice(i).NoteNumber);
    return notes;
  }
  // The host's MIDI output as (status, note, velocity), then forgotten.
  std::vector<std::array<int, 3>> Out() {
    std::vector<std::array<int, 3>> events;
    for (const TMidiEvent& e : Host.MidiOut) events.push_back({e.Status, e.Data1, e.Data2});
    Host.MidiOut.clear();
    return events;
  }
};

using E = std::vector<std::array<int, 3>>;

TEST(KeyboardNotes, F2ToF9PlayKeyBasePlusOctavesUntilTheNextRelease) {
  TNotesFixture f;
  f.Down(keys::kF2);
  EXPECT_EQ(f.Voices(), 0) << "nothing before the audio call";
  EXPECT_EQ(f.Notes(), std::vector<int>{12});
  EXPECT_EQ(f.Voice(0).VelocityByte, 100);
  EXPECT_EQ(f.Out(), (E{{0x90, 12, 100}}));
  f.Up(keys::kF2);
  EXPECT_TRUE(f.Notes().empty());
  EXPECT_EQ(f.Out(), (E{{0x80, 12, 100}}));

  for (int i = 0; i < 11; ++i) f.Down(keys::kRight);
  ASSERT_EQ(f.Gui->State().KeyBase, 23);
  f.Down(keys::kF9);
  EXPECT_EQ(f.Notes(), std::vector<int>{107});
  f.Up(keys::kF9);
  EXPECT_TRUE(f.Notes().empty());
}

TEST(KeyboardNotes, AutoRepeatAndAMidiVoiceOnTheSameNote) {
  TNotesFixture f;
  for (int i = 0; i < 4; ++i) f.Down(keys::kF2 + 3);  // F5 held: 48
  EXPECT_EQ(f.Notes(), std::vector<int>{48});
  EXPECT_EQ(f.Out().size(), 1u);
  f.Up(keys::kF2 + 3);
  EXPECT_TRUE(f.Notes().empty());

  f.NoteOn(24);
  f.Out();
  f.Down(keys::kF2 + 1);  // 24 already sounds from MIDI
  EXPECT_EQ(f.Notes(), std::vector<int>{24});
  EXPECT_TRUE(f.Out().empty());
  f.Up(keys::kF2 + 1);  // and the release removes that MIDI voice
  EXPECT_TRUE(f.Notes().empty());

  // F3 held, F4 pressed, both released: the first release removes the F4 note only.
  f.Down(keys::kF2 + 1);
  f.Down(keys::kF2 + 2);
  f.Up(keys::kF2 + 1);
  EXPECT_EQ(f.Notes(), std::vector<int>{24});
  f.Down(keys::kEscape);
  EXPECT_TRUE(f.Notes().empty());
}

TEST(KeyboardNotes, SilencingKeysClearEveryVoice) {
  struct TCase {
    int Key;
    TShiftState Shift;
    bool KeyUp;
  };
  const TCase cases[] = {{keys::kEscape, {}, false},         {keys::kEscape, kShift, false},
                         {keys::kF4, {false, false, true}, false}, {keys::kLeft, {}, false},
                         {keys::kRight, kShift, false},      {keys::kDelete, {}, true}};
  for (const TCase& c : cases) {
    TNotesFixture f;
    f.NoteOn(60);
    f.NoteOn(64);
    if (c.KeyUp) {
      f.Up(c.Key, c.Shift);
    } else {
      f.Down(c.Key, c.Shift);
    }
    EXPECT_TRUE(f.Notes().empty()) << c.Key;
  }
}

TEST(KeyboardNotes, TranspositionReleasesEveryNoteFirst) {
  TNotesFixture f;
  f.NoteOn(40);
  f.Render(64);
  f.Host.MidiOut.clear();
  const auto& items = TVSTGUI::GeneralItems();
  const int transpose = static_cast<int>(std::find(items.begin(), items.end(), "Transpose") - items.begin());
  f.Choose(0, transpose, 30);
  f.Render(64);
  E out = f.Out();
  // The keyboard note's own note-offs (velocity 100) follow every handled release.
  out.erase(std::remove_if(out.begin(), out.end(), [](const auto& e) { return e[2] != 0; }), out.end());
  ASSERT_EQ(out.size(), 127u);
  for (int n = 1; n <= 127; ++n) EXPECT_EQ(out[n - 1], (std::array<int, 3>{0x80, n, 0}));
  ASSERT_EQ(f.Voices(), 1);
  EXPECT_TRUE(f.Voice(0).Released);
}

}  // namespace
}  // namespace vornkv
