// A loadable library that uses the cue player the way the plug-in does: each call makes a
// platform (an instance), plays a cue and destroys it again. Loaded and unloaded repeatedly
// by the player test.
#include <chrono>
#include <thread>

#include "PosixPlatform.h"

// Plays `cue` from a fresh instance and closes the instance `microseconds` later.
extern "C" __attribute__((visibility("default"))) void vornkv_test_play_and_close(int cue, int microseconds) {
  vornkv::TPosixPlatform platform;
  platform.PlayCue(static_cast<vornkv::TCue>(cue), vornkv::TCueMode::Asynchronous);
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}
