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
  lists.push_back(TMidiList{{0xB0, 126, 0}});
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
  while (blocks.load() < 20) std::this_thread::yield();
  done = true;
  audio.join();
  EXPECT_GT(peak, 0.0f);
  EXPECT_LT(peak, 32 * 0.41f);  // at most 32 one-saw voices at full level
}

}  // namespace
}  // namespace vornkv::test
