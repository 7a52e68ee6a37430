// Keyboard notes from the window thread while the audio thread renders and takes MIDI:
// the editor only posts requests, the audio call carries them out (ThreadSanitizer checks
// that nothing else is shared).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EditorFixture.h"

namespace vornkv {
namespace {

TEST(KeyboardNotesThreads, KeysOnTheWindowThreadWhileAudioRenders) {
  TEditorFixture f;
  f.MoveFocus(TListId::List2);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int block = 0; !done.load() || block < 4; ++block) {
      if (block % 8 == 0) f.NoteOn(60 + block % 12);
      if (block % 8 == 4) f.NoteOff(60 + (block - 4) % 12);
      f.Render(64);
    }
  });
  for (int round = 0; round < 200; ++round) {
    const int key = keys::kF2 + round % 8;
    f.Press(key);
    if (round % 50 == 0) f.Press(keys::kEscape);
    if (round % 30 == 0) f.Press(round % 60 == 0 ? keys::kLeft : keys::kRight);
  }
  done = true;
  audio.join();
  f.Render(64);  // the last requests
  for (int i = 0; i < f.Voices(); ++i) {
    EXPECT_GE(f.Voice(i).NoteNumber, 60) << "every keyboard note was stopped";
    EXPECT_LT(f.Voice(i).NoteNumber, 72);
  }
  EXPECT_FALSE(f.Host.MidiOut.empty());
}

}  // namespace
}  // namespace vornkv
