// The editor on the window thread while the audio thread plays notes: every value it sends
// goes through the parameter path that host automation uses, and neither thread waits for
// the other (ThreadSanitizer checks the shared state).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EditorFixture.h"

namespace vornkv {
namespace {

using L = TListId;

TEST(EditorThreads, ValuesChosenWhileAudioRenders) {
  TEditorFixture f;
  f.SetType(1, kTypeSine);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int block = 0; !done.load() || block < 4; ++block) {
      if (block % 8 == 0) f.NoteOn(48 + block % 24);
      if (block % 8 == 4) f.NoteOff(48 + (block - 4) % 24);
      f.Render(64);
    }
  });
  for (int round = 0; round < 3; ++round) {
    f.Choose(1, 1, 10 * round + 5);        // Attack
    f.Choose(1, 7, 60 + round, kShift);    // Level, every oscillator in use
    f.Choose(0, 11, 40 + round);           // Output level
    f.Choose(1, 0, kTypeSample);           // Sample, then its pick list
    f.Press(keys::kEnter);
    f.Press(keys::kDown);
    f.Choose(2, 0, kTypeSines);            // Osc 2: harmonic slots
    f.Press(keys::kEnter);
    f.Press(keys::kSpace);
  }
  done = true;
  audio.join();
  EXPECT_FLOAT_EQ(f.Osc(0).Attack, 0.25f);
  EXPECT_FLOAT_EQ(f.Osc(1).Level, 0.62f);
  EXPECT_FLOAT_EQ(f.M().OutputLevel, 0.42f);
  EXPECT_EQ(f.Osc(0).SampleFileIndex, 1.0f);
}

}  // namespace
}  // namespace vornkv
