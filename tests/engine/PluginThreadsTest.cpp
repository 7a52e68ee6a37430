// Notes sent from one thread while another renders, through the binary interface: run
// under ThreadSanitizer, the voice list's serialisation must show no data race.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "BinaryTestSupport.h"
#include "PluginEvents.h"

namespace vornkv::test {
namespace {

TEST(PluginThreads, NotesFromOneThreadWhileAnotherRenders) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  std::vector<TMidiList> lists;
  for (int i = 0; i < 16; ++i) {
    const int note = 36 + 3 * i;
    lists.push_back(TMidiList{{0x90, note, 100}, {0x90, note + 4, 80}});
    lists.push_back(TMidiList{{0x80, note, 0}, {0xB0, 7, 110}});
  }
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  float peak = 0.0f;
  std::thread audio([&] {
    TBlock block(64);
    while (!done.load()) {
      block.Render(*plugin);
      for (float x : block.Left) peak = std::max(peak, std::fabs(x));
      blocks.fetch_add(1);
    }
  });
  for (int round = 0; round < 4; ++round)
    for (auto& list : lists) {
      list.Send(*plugin);
      std::this_thread::yield();
    }
  // Some blocks while the last notes still sound, then controller 126 stops every voice
  // while the audio thread keeps going.
  const int sent = blocks.load();
  while (blocks.load() < sent + 20) std::this_thread::yield();
  TMidiList{{0xB0, 126, 0}}.Send(*plugin);
  while (blocks.load() < sent + 40) std::this_thread::yield();
  done = true;
  audio.join();
  EXPECT_GT(peak, 0.0f);
  // No runaway: at most 40 voices of one saw at level 0.9, output level at most 1.
  EXPECT_LT(peak, 40 * 0.9f);
}

}  // namespace
}  // namespace vornkv::test
