// No allocation inside the audio call: the process-wide allocator is wrapped so that it
// counts the allocations made on the thread that is inside a call of the plug-in's event or
// audio entry, while notes start and stop (glibc only; kept out of sanitizer runs, whose
// allocators this would bypass).
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "BinaryTestSupport.h"
#include "PluginEvents.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

thread_local bool counting = false;
std::atomic<long> allocations{0};

void Count() {
  if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  Count();
  return __libc_realloc(block, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  Count();
  *block = __libc_memalign(alignment, size);
  return *block == nullptr ? 12 /* ENOMEM */ : 0;
}
void free(void* block) { __libc_free(block); }
}

namespace vornkv::test {
namespace {

// Counts the allocations made by `call` on this thread.
template <class TCall>
long AllocationsIn(TCall&& call) {
  const long before = allocations.load();
  counting = true;
  call();
  counting = false;
  return allocations.load() - before;
}

TEST(AudioCall, AllocatesNothingWhileNotesStartAndStop) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  // The counter sees the plug-in's own allocations: opening another instance allocates.
  EXPECT_GT(AllocationsIn([&] { binarytest::OpenVornKv(host); }), 0);

  // Event lists built before counting; the plug-in's calls counted.
  std::vector<TMidiList> starts, stops;
  for (int round = 0; round < 50; ++round) {
    const int note = 30 + round % 60;
    starts.push_back(TMidiList{{0x90, note, 100}, {0x90, note + 7, 90}});
    stops.push_back(TMidiList{{0x80, note, 0}, {0xB0, 7, 100}});
  }
  TMidiList silence{{0xB0, 126, 0}};
  TBlock block(256);
  long counted = 0;
  for (int round = 0; round < 50; ++round) {
    counted += AllocationsIn([&] { starts[round].Send(*plugin); });
    counted += AllocationsIn([&] { block.Render(*plugin); });
    counted += AllocationsIn([&] { stops[round].Send(*plugin); });
    counted += AllocationsIn([&] { block.Render(*plugin); });
    if (round % 10 == 9) counted += AllocationsIn([&] { silence.Send(*plugin); });
  }
  EXPECT_EQ(counted, 0);
}

// Oscillators 1 to 4 set by text: a looping recording that reverses its loop on every
// pass, a forced and shortened cycle with jitter, harmonics, and white noise.
TEST(AudioCall, AllocatesNothingWhileSampleSinesAndNoiseNotesStartAndStop) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  const auto set = [&](int index, const char* text) {
    ASSERT_EQ(plugin->Dispatch(vst2::kString2Parameter, index, 0, const_cast<char*>(text)), 1) << index << " " << text;
  };
  set(0, "Sample");
  set(99, "Electric gtr 05");
  set(72, "3000");
  set(82, "2");
  set(100, "Sample");
  set(199, "Piano");
  set(180, "4");
  set(161, "1");
  set(140, "12");
  set(200, "Sines");
  set(297, "13");
  set(300, "White noise");

  std::vector<TMidiList> starts, stops;
  for (int round = 0; round < 30; ++round) {
    const int note = 24 + round % 60;
    starts.push_back(TMidiList{{0x90, note, 100}, {0x90, note + 12, 90}});
    stops.push_back(TMidiList{{0x80, note, 0}});
  }
  TBlock block(512);
  long counted = 0;
  for (int round = 0; round < 30; ++round) {
    counted += AllocationsIn([&] { starts[round].Send(*plugin); });
    for (int b = 0; b < 4; ++b) counted += AllocationsIn([&] { block.Render(*plugin); });
    counted += AllocationsIn([&] { stops[round].Send(*plugin); });
    counted += AllocationsIn([&] { block.Render(*plugin); });
  }
  EXPECT_EQ(counted, 0);
}

}  // namespace
}  // namespace vornkv::test
