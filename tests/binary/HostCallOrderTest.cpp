// The built vornkv.so under hosts that call in unusual orders: open twice, close twice,
// calls after close, calls before open, and rate, block-size and suspend calls while notes
// of every kind of oscillator sound. Each order must give finite output or silence; under
// the sanitizers, nothing may touch freed or foreign memory.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BinaryTestSupport.h"
#include "PluginEvents.h"

namespace vornkv::binarytest {
namespace {

using test::SendMidi;
using test::TBlock;

// Oscillator types as the host's 0..1 sends them (ten types, 0..9).
constexpr float kSample = 6.0f / 9.0f;
constexpr float kWhiteNoise = 7.0f / 9.0f;
constexpr float kSines = 9.0f / 9.0f;

struct TSounding {
  const char* Name;
  float Type;
};
constexpr TSounding kSoundings[] = {{"Sample", kSample}, {"White noise", kWhiteNoise}, {"Sines", kSines}};

// Largest magnitude of a block; infinity when a sample is not finite.
float Peak(const TBlock& block) {
  float peak = 0.0f;
  for (const auto* channel : {&block.Left, &block.Right})
    for (const float x : *channel) peak = std::isfinite(x) ? std::max(peak, std::fabs(x)) : INFINITY;
  return peak;
}

// Renders `count` blocks of `frames` and returns their peak.
float RenderBlocks(render::TPluginInstance& plugin, int count, int frames) {
  float peak = 0.0f;
  for (int i = 0; i < count; ++i) {
    TBlock block(frames);
    block.Render(plugin);
    peak = std::max(peak, Peak(block));
  }
  return peak;
}

// Oscillator 1 (and 2, a Saw 1 layer) of the given type, a chord held and one block played.
void StartNotes(render::TPluginInstance& plugin, float type) {
  vst2::Effect& e = plugin.Effect();
  e.setParameter(&e, 0, type);
  e.setParameter(&e, 100, 4.0f / 9.0f);
  SendMidi(plugin, {{0x90, 60, 100}, {0x90, 64, 90}, {0x90, 31, 110}});
  RenderBlocks(plugin, 1, 512);
}

struct TCallOrder {
  const char* Name;
  // The calls made while the notes sound; then blocks are rendered.
  std::function<void(render::TPluginInstance&)> Calls;
  int Frames = 512;  // the size of the blocks rendered after the calls
};

const std::vector<TCallOrder>& CallOrders() {
  static const std::vector<TCallOrder> orders = {
      {"a second open", [](render::TPluginInstance& p) { p.Dispatch(vst2::kOpen); }},
      {"opened twice more, each time with its rate and block size",
       [](render::TPluginInstance& p) {
         for (int i = 0; i < 2; ++i) p.Open();
       }},
      {"suspend and resume", [](render::TPluginInstance& p) {
         p.Dispatch(vst2::kMainsChanged, 0, 0);
         p.Dispatch(vst2::kMainsChanged, 0, 1);
       }},
      {"resume twice without suspend", [](render::TPluginInstance& p) {
         p.Dispatch(vst2::kMainsChanged, 0, 1);
         p.Dispatch(vst2::kMainsChanged, 0, 1);
       }},
      {"rate raised to 96 kHz", [](render::TPluginInstance& p) { p.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, 96000.0f); }},
      {"rate lowered to 22.05 kHz",
       [](render::TPluginInstance& p) { p.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, 22050.0f); }},
      {"block size shrunk, then larger blocks than announced",
       [](render::TPluginInstance& p) { p.Dispatch(vst2::kSetBlockSize, 0, 32); }, 8192},
      {"suspended, rate and block size changed, resumed",
       [](render::TPluginInstance& p) {
         p.Dispatch(vst2::kMainsChanged, 0, 0);
         p.Dispatch(vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
         p.Dispatch(vst2::kSetBlockSize, 0, 7);
         p.Dispatch(vst2::kMainsChanged, 0, 1);
       },
       7},
  };
  return orders;
}

TEST(HostCallOrder, EveryOrderWhileNotesOfEachKindSoundGivesFiniteOutput) {
  for (const TSounding& sounding : kSoundings) {
    for (const TCallOrder& order : CallOrders()) {
      SCOPED_TRACE(std::string(sounding.Name) + ", " + order.Name);
      render::TVst2Host host;
      auto plugin = OpenVornKv(host);
      StartNotes(*plugin, sounding.Type);
      order.Calls(*plugin);
      const float peak = RenderBlocks(*plugin, 8, order.Frames);
      EXPECT_TRUE(std::isfinite(peak));
      EXPECT_LE(peak, 4.0f);
      // Still the same instrument: its parameters and programs are where they were.
      vst2::Effect& e = plugin->Effect();
      EXPECT_EQ(e.numParams, 857);
      EXPECT_EQ(e.numPrograms, 270);
      EXPECT_NEAR(e.getParameter(&e, 0), sounding.Type, 1e-6f) << "the oscillator type survives";
    }
  }
}

TEST(HostCallOrder, ASecondOpenKeepsTheSoundingNoteAndTheTables) {
  // The same notes on two instances, one of them opened again while they sound: the host
  // hears no difference.
  for (const TSounding& sounding : kSoundings) {
    SCOPED_TRACE(sounding.Name);
    render::TVst2Host host;
    auto reopened = OpenVornKv(host);
    auto untouched = OpenVornKv(host);
    for (auto* plugin : {reopened.get(), untouched.get()}) {
      vst2::Effect& e = plugin->Effect();
      e.setParameter(&e, 0, sounding.Type);
      SendMidi(*plugin, {{0x90, 60, 100}});
    }
    TBlock a(512), b(512);
    a.Render(*reopened);
    b.Render(*untouched);
    reopened->Dispatch(vst2::kOpen);
    if (sounding.Type == kWhiteNoise) continue;  // random: only its finiteness is compared above
    for (int i = 0; i < 20; ++i) {
      a.Render(*reopened);
      b.Render(*untouched);
      ASSERT_EQ(a.Left, b.Left) << "block " << i;
    }
  }
}

TEST(HostCallOrder, CallsBeforeOpenGiveSilence) {
  render::TVst2Host host;
  std::string error;
  auto plugin = render::TPluginInstance::Create(VornKvLibrary(), host, error);
  ASSERT_NE(plugin, nullptr) << error;
  vst2::Effect& e = plugin->Effect();
  e.setParameter(&e, 0, kSample);
  EXPECT_EQ(e.getParameter(&e, 0), 0.0f);
  SendMidi(*plugin, {{0x90, 60, 100}});
  EXPECT_EQ(RenderBlocks(*plugin, 2, 512), 0.0f);
  // Opened afterwards, it plays as usual.
  plugin->Open();
  StartNotes(*plugin, kSample);
  EXPECT_GT(RenderBlocks(*plugin, 4, 512), 0.0f);
}

TEST(HostCallOrder, ClosedInstancesAnswerNothing) {
  for (const bool opened : {true, false}) {
    SCOPED_TRACE(opened ? "opened, then closed" : "closed without open");
    render::TVst2Host host;
    std::string error;
    auto plugin = render::TPluginInstance::Create(VornKvLibrary(), host, error);
    ASSERT_NE(plugin, nullptr) << error;
    if (opened) {
      plugin->Open();
      StartNotes(*plugin, kSines);
    }
    vst2::Effect* stale = &plugin->Effect();
    plugin->Close();
    // A host that keeps its pointer: every entry answers nothing and writes nothing.
    EXPECT_EQ(stale->dispatcher(stale, vst2::kClose, 0, 0, nullptr, 0.0f), 0) << "a second close";
    char name[64] = "untouched";
    EXPECT_EQ(stale->dispatcher(stale, vst2::kGetEffectName, 0, 0, name, 0.0f), 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(stale->dispatcher(stale, vst2::kOpen, 0, 0, nullptr, 0.0f), 0);
    stale->setParameter(stale, 0, 0.5f);
    EXPECT_EQ(stale->getParameter(stale, 0), 0.0f);
    std::vector<float> left(256, 0.25f), right(256, 0.25f);
    float* outputs[] = {left.data(), right.data()};
    stale->processReplacing(stale, outputs, outputs, 256);
    stale->process(stale, outputs, outputs, 256);
    EXPECT_EQ(left, std::vector<float>(256, 0.25f)) << "a closed instance leaves the host's buffers alone";
  }
}

}  // namespace
}  // namespace vornkv::binarytest
