// The built plug-in played through its binary interface: a note on the default program
// (oscillator 1 a Saw 1) sounds at its pitch and level, and falls silent after its release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "BinaryTestSupport.h"
#include "PluginEvents.h"

namespace vornkv::test {
namespace {

TEST(PluginPlays, ADefaultNoteIsASawAtItsPitchAndLevelAndEndsAfterItsRelease) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  SendMidi(*plugin, {{0x90, 69, 100}});
  std::vector<float> left;
  TBlock block(512);
  for (int i = 0; i < 100; ++i) {  // over a second
    block.Render(*plugin);
    ASSERT_EQ(block.Left, block.Right);
    left.insert(left.end(), block.Left.begin(), block.Left.end());
  }
  // A falling saw: one upward jump per cycle.
  int jumps = 0;
  float peak = 0.0f;
  ASSERT_GE(left.size(), 4410u + 44100u);
  for (std::size_t i = 4410; i < 4410 + 44100; ++i) {
    if (left[i] - left[i - 1] > 0.2f) ++jumps;
    peak = std::max(peak, std::fabs(left[i]));
  }
  EXPECT_NEAR(jumps, 440, 1);
  // Sustain 0.9999 × level 0.9 × velocity sense 0.902 × output level 0.5.
  EXPECT_NEAR(peak, 0.9999 * 0.9 * 0.902 * 0.5, 0.005);

  SendMidi(*plugin, {{0x80, 69, 0}});
  for (int i = 0; i < 8; ++i) block.Render(*plugin);  // release 0.29: about 1,450 samples
  block.Render(*plugin);
  for (float x : block.Left) ASSERT_EQ(x, 0.0f);
  for (float x : block.Right) ASSERT_EQ(x, 0.0f);
}

TEST(PluginPlays, ControllersAndProgramChangeThroughTheHostsEventList) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  SendMidi(*plugin, {{0x90, 60, 127}, {0x90, 64, 127}, {0xB0, 7, 0}});
  TBlock block(256);
  block.Render(*plugin);
  for (float x : block.Left) ASSERT_EQ(x, 0.0f);
  SendMidi(*plugin, {{0xB0, 7, 127}, {0xC0, 100, 0}});
  block.Render(*plugin);
  float peak = 0.0f;
  for (float x : block.Left) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.1f);
  SendMidi(*plugin, {{0xB0, 126, 0}});
  block.Render(*plugin);  // the cut voices fade out over 5 ms
  block.Render(*plugin);
  for (float x : block.Left) ASSERT_EQ(x, 0.0f);
}

// A note-off ends the voice its note-on started although the Transpose changed while the
// key was down; a second key, started under the new Transpose, sounds on undisturbed: once
// the first note's release is over, the render equals one that never played it.
TEST(PluginPlays, ANoteOffEndsItsNoteAfterTheTransposeChanged) {
  constexpr int kTranspose = 850;
  const float up = 13.0f / 24.0f;  // +1 semitone in the host's 0..1
  struct TCase {
    const char* Name;
    bool SecondKey;
  };
  for (const TCase& c : {TCase{"alone", false}, TCase{"beside a held key", true}}) {
    SCOPED_TRACE(c.Name);
    render::TVst2Host host;
    auto played = binarytest::OpenVornKv(host);
    auto reference = binarytest::OpenVornKv(host);
    TBlock a(512), b(512);
    SendMidi(*played, {{0x90, 60, 100}});
    const auto renderBoth = [&] {
      a.Render(*played);
      b.Render(*reference);
    };
    for (int i = 0; i < 20; ++i) renderBoth();
    for (auto* plugin : {played.get(), reference.get()}) {
      plugin->Effect().setParameter(&plugin->Effect(), kTranspose, up);
      if (c.SecondKey) SendMidi(*plugin, {{0x90, 64, 100}});
    }
    SendMidi(*played, {{0x80, 60, 0}});
    for (int i = 0; i < 20; ++i) renderBoth();  // the release is about 1,450 frames
    float peak = 0.0f;
    for (int i = 0; i < 10; ++i) {
      renderBoth();
      ASSERT_EQ(a.Left, b.Left);
      for (float x : a.Left) peak = std::max(peak, std::fabs(x));
    }
    EXPECT_EQ(peak > 0.1f, c.SecondKey);
  }
}

// A recording through the oscillator's high-pass and low-pass, held past its end: the
// filters' memory decays toward zero, and the host receives exact zeros, never subnormal
// values. The host's floating-point mode is what it was after every call.
TEST(PluginPlays, AFilteredTailFallsToZeroAndTheHostsFloatingPointModeReturns) {
  render::TVst2Host host;
  auto plugin = binarytest::OpenVornKv(host);
  const auto set = [&](int index, const char* text) {
    ASSERT_EQ(plugin->Dispatch(vst2::kString2Parameter, index, 0, const_cast<char*>(text)), 1) << index;
  };
  set(0, "Sample");
  set(99, "Electric gtr 05");
  set(23, "30");  // high-pass
  set(54, "60");  // low-pass cutoff
  set(55, "50");  // and resonance
  SendMidi(*plugin, {{0x90, 45, 100}});
  TBlock block(512);
  int subnormals = 0;
  int modeChanged = 0;
  float lastPeak = 1.0f;
#if defined(__SSE2__)
  const unsigned kStatusFlags = 0x3F;  // set by any arithmetic, the host's or ours
  const unsigned hostMode = _mm_getcsr() & ~kStatusFlags;
#endif
  for (int i = 0; i < 600; ++i) {  // the recording ends after about 3 s; the tail runs on
    block.Render(*plugin);
#if defined(__SSE2__)
    modeChanged += (_mm_getcsr() & ~kStatusFlags) != hostMode;
#endif
    lastPeak = 0.0f;
    for (float x : block.Left) {
      subnormals += std::fpclassify(x) == FP_SUBNORMAL;
      lastPeak = std::max(lastPeak, std::fabs(x));
    }
  }
  EXPECT_EQ(subnormals, 0);
  EXPECT_EQ(modeChanged, 0) << "calls that left the host's floating-point mode changed";
  EXPECT_EQ(lastPeak, 0.0f);
}

}  // namespace
}  // namespace vornkv::test
