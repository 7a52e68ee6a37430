// Notes sent from one thread while another renders, through the binary interface: run
// under ThreadSanitizer, the voice list's serialisation must show no data race.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

// A host's other thread sending event lists back to back (for two seconds at most) while
// the audio thread renders: every audio call returns within its block's real-time budget,
// measured in the audio thread's own processor time so a busy machine does not count.
TEST(PluginThreads, EventsSentWhileACallRunsWaitForTheNextCall) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  std::vector<TMidiList> lists;
  for (int i = 0; i < 8; ++i) {
    lists.push_back(TMidiList{{0x90, 48 + 5 * i, 100}, {0xE0, 0, 64 + i}});
    lists.push_back(TMidiList{{0x80, 48 + 5 * i, 0}, {0xB0, 7, 100 + i}});
  }
  std::atomic<bool> done{false};
  std::atomic<long> sent{0};
  std::thread sender([&] {
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done.load() && std::chrono::steady_clock::now() < stop)
      for (auto& list : lists) {
        list.Send(*plugin);
        sent.fetch_add(1);
      }
  });
  constexpr int kFrames = 512;
  const double budget = BlockBudget(kFrames);
  double slowest = 0.0;
  TBlock block(kFrames);
  int blocks = 0;
  for (; blocks < 100 || sent.load() < 1000; ++blocks) {
    const double start = ThreadSeconds();
    block.Render(*plugin);
    slowest = std::max(slowest, ThreadSeconds() - start);
    if (blocks > 5000) break;
  }
  done = true;
  sender.join();
  for (int i = 0; i < 4; ++i) block.Render(*plugin);
  EXPECT_GE(sent.load(), 1000);
  EXPECT_LT(slowest, budget) << blocks << " blocks, " << sent.load() << " lists sent";
}

// Event work an audio call cannot do in its block's time: a flood of note-ons or of program
// changes queued while the audio thread was away (a host's other thread kept sending while
// a long block rendered), and a chord of Sines notes at the bottom of the keyboard, whose
// cycles take long to build, in short blocks. Each call does only a share and stays within its budget;
// the last event (controller 126, every voice cut) still takes effect a few blocks later.
TEST(PluginThreads, EventWorkBeyondABlocksTimeSpreadsOverTheNextBlocks) {
  struct TCase {
    const char* Name;
    const char* Type;
    int Oscilators;
    int Notes;
    int LowestKey;
    float Rate;
    int ProgramChanges = 0;
  };
  const TCase cases[] = {
      {"a flood of 1000 events, eight computed oscillators", "Square", 8, 1000, 24, 44100.0f},
      {"eight Sines notes at the bottom, two oscillators each", "Sines", 2, 8, 21, 48000.0f},
      {"200 program changes", "Square", 1, 0, 60, 44100.0f, 200},
  };
  // The slowest call of one play of the case; every event must have been applied.
  const auto play = [](const TCase& c) {
    render::TVst2Host host;
    auto plugin = binarytest::OpenVornKv(host);
    EXPECT_EQ(plugin->Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, c.Rate), 1);
    for (int oscilator = 0; oscilator < c.Oscilators; ++oscilator) {
      std::string type = c.Type, string = "13";
      EXPECT_EQ(plugin->Dispatch(vst2::kString2Parameter, 100 * oscilator, 0, type.data()), 1);
      if (type == "Sines") {
        EXPECT_EQ(plugin->Dispatch(vst2::kString2Parameter, 100 * oscilator + 97, 0, string.data()), 1);
      }
    }
    for (int i = 0; i < c.ProgramChanges; ++i) TMidiList{{0xC0, (i * 7) % 128, 0}}.Send(*plugin);
    for (int i = 0; i < c.Notes; ++i) {
      const bool off = c.Notes > 8 && i % 3 == 2;
      TMidiList{{off ? 0x80 : 0x90, c.LowestKey + (i * 37) % (c.Notes > 8 ? 84 : 8), 100}}.Send(*plugin);
    }
    TMidiList{{0xB0, 126, 0}}.Send(*plugin);
    constexpr int kFrames = 64;
    double slowest = 0.0;
    TBlock block(kFrames);
    for (int i = 0; i < 30; ++i) {
      const double start = ThreadSeconds();
      block.Render(*plugin);
      slowest = std::max(slowest, ThreadSeconds() - start);
    }
    for (int i = 0; i < 8; ++i) block.Render(*plugin);  // the cut voices' fade
    float peak = 0.0f;
    for (float x : block.Left) peak = std::max(peak, std::fabs(x));
    EXPECT_EQ(peak, 0.0f) << "the controller after the note-ons was applied";
    return slowest;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const double budget = BlockBudget(64, c.Rate);
    // A busy machine can stretch one call; the best of three plays is the plug-in's own time.
    double slowest = play(c);
    for (int attempt = 1; attempt < 3 && slowest >= budget; ++attempt) slowest = std::min(slowest, play(c));
    // The call's share is counted in work, which the sanitizers slow unevenly (a program
    // change thirty times over): only the plain build is held to the time.
    if (kBuildSlowdown == 1.0) {
      EXPECT_LT(slowest, budget);
    }
  }
}

// Each thread of this process and how often it has gone to sleep of its own accord (every
// wake-up from a wait ends in one more).
std::map<std::string, long> VoluntarySwitches() {
  std::map<std::string, long> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) threads[task.path().filename().string()] = std::stol(line.substr(24));
  }
  return threads;
}

// An open instance the host never calls: its own threads sleep until there is work.
TEST(PluginThreads, AnIdleInstanceDoesNotWakeUp) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer starts a background thread of its own with the first thread the
  // instance starts; it wakes on its own timer and cannot be told apart from ours here.
  // The native and AddressSanitizer runs hold this.
  GTEST_SKIP() << "ThreadSanitizer's own thread wakes periodically";
#endif
  const auto before = VoluntarySwitches();
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // its threads settle (the open's cues end)
  auto start = VoluntarySwitches();
  for (auto it = start.begin(); it != start.end();) it = before.count(it->first) != 0 ? start.erase(it) : std::next(it);
  ASSERT_FALSE(start.empty()) << "the instance runs threads of its own";
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto end = VoluntarySwitches();
  long wakeUps = 0;
  for (const auto& [thread, switches] : start) {
    const auto it = end.find(thread);
    if (it != end.end()) wakeUps += it->second - switches;
  }
  EXPECT_LE(wakeUps, 2) << "wake-ups of " << start.size() << " threads in one idle second";
}

}  // namespace
}  // namespace vornkv::test
