// The built vornkv.so places every MIDI event at its delta frame: one large block with notes
// at odd frames sounds the same as the same notes delivered at the start of blocks split at
// those frames, and is silent before the first note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BinaryTestSupport.h"

namespace vornkv::binarytest {
namespace {

struct TNote {
  int Frame;
  std::uint8_t Status, Key, Velocity;
};

// A fixed VstEvents list of MIDI events.
class TEventList {
 public:
  void Add(int frame, std::uint8_t status, std::uint8_t key, std::uint8_t velocity) {
    vst2::MidiEvent event{};
    event.type = vst2::kEventMidi;
    event.byteSize = sizeof event;
    event.deltaFrames = frame;
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(key);
    event.midiData[2] = static_cast<char>(velocity);
    midi_.push_back(event);
  }
  void Send(render::TPluginInstance& plugin) {
    pointers_.assign(midi_.size() + 2, 0);  // numEvents, reserved, then the pointers
    auto* list = reinterpret_cast<vst2::Events*>(pointers_.data());
    list->numEvents = static_cast<vst2::Int32>(midi_.size());
    for (std::size_t i = 0; i < midi_.size(); ++i) list->events[i] = reinterpret_cast<vst2::Event*>(&midi_[i]);
    plugin.Dispatch(vst2::kProcessEvents, 0, 0, list);
  }

 private:
  std::vector<vst2::MidiEvent> midi_;
  std::vector<vst2::IntPtr> pointers_;
};

// Channel 0 of `frames` frames rendered in blocks that start at `splits` (and at 0).
std::vector<float> Render(render::TPluginInstance& plugin, int frames, const std::vector<int>& splits) {
  std::vector<float> left(static_cast<std::size_t>(frames)), right(left.size());
  float* outputs[2] = {left.data(), right.data()};
  float* inputs[2] = {nullptr, nullptr};
  std::vector<int> edges = splits;
  edges.push_back(frames);
  int start = 0;
  for (const int edge : edges) {
    if (edge <= start) continue;
    float* block[2] = {outputs[0] + start, outputs[1] + start};
    plugin.Process(inputs, block, edge - start);
    start = edge;
  }
  return left;
}

class EventTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    timed_ = OpenVornKv(host_);
    split_ = OpenVornKv(host_);
    timed_->Dispatch(vst2::kMainsChanged, 0, 1);
    split_->Dispatch(vst2::kMainsChanged, 0, 1);
  }
  render::TVst2Host host_;
  std::unique_ptr<render::TPluginInstance> timed_, split_;
};

TEST_F(EventTiming, NotesInOneLargeBlockStartAtTheirFrames) {
  constexpr int kFrames = 4096;
  const std::vector<TNote> notes = {
      {1001, 0x90, 60, 100}, {2377, 0x90, 67, 90}, {2377, 0x90, 64, 80}, {3001, 0x80, 60, 0}, {3333, 0x90, 72, 110}};
  TEventList all;
  for (const TNote& n : notes) all.Add(n.Frame, n.Status, n.Key, n.Velocity);
  all.Send(*timed_);
  const std::vector<float> timed = Render(*timed_, kFrames, {});

  // The reference: each event delivered at the start of a block that begins at its frame.
  std::vector<float> split(kFrames);
  {
    int start = 0;
    std::size_t next = 0;
    float* inputs[2] = {nullptr, nullptr};
    std::vector<float> right(kFrames);
    while (start < kFrames) {
      TEventList now;
      while (next < notes.size() && notes[next].Frame == start) {
        now.Add(0, notes[next].Status, notes[next].Key, notes[next].Velocity);
        ++next;
      }
      now.Send(*split_);
      const int end = next < notes.size() ? notes[next].Frame : kFrames;
      float* block[2] = {split.data() + start, right.data() + start};
      split_->Process(inputs, block, end - start);
      start = end;
    }
  }

  for (int i = 0; i < notes.front().Frame; ++i) ASSERT_EQ(timed[static_cast<std::size_t>(i)], 0.0f) << "frame " << i;
  const auto firstSound = std::find_if(timed.begin(), timed.end(), [](float x) { return x != 0.0f; }) - timed.begin();
  EXPECT_LT(firstSound, notes.front().Frame + 64) << "the first note sounds within a few frames of its own";
  double largest = 0.0;
  for (int i = 0; i < kFrames; ++i) {
    const auto at = static_cast<std::size_t>(i);
    ASSERT_NEAR(timed[at], split[at], 1e-6f) << "frame " << i;
    largest = std::max(largest, std::fabs(static_cast<double>(timed[at])));
  }
  EXPECT_GT(largest, 0.01);
}

TEST_F(EventTiming, DeltasOutsideTheBlockAreClampedIntoIt) {
  constexpr int kFrames = 512;
  // Before the block: at its first frame, like a note delivered at frame 0.
  TEventList early;
  early.Add(-40, 0x90, 60, 100);
  early.Send(*timed_);
  TEventList atZero;
  atZero.Add(0, 0x90, 60, 100);
  atZero.Send(*split_);
  const std::vector<float> a = Render(*timed_, kFrames, {}), b = Render(*split_, kFrames, {});
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;

  // Past the block: at its last frame, so the next block goes on from there.
  TEventList late;
  late.Add(100000, 0x90, 72, 100);
  late.Send(*timed_);
  TEventList atLast;
  atLast.Add(0, 0x90, 72, 100);
  const std::vector<float> c = Render(*timed_, kFrames, {});
  std::vector<float> d = Render(*split_, kFrames - 1, {});
  atLast.Send(*split_);
  const std::vector<float> tail = Render(*split_, 1, {});
  d.push_back(tail[0]);
  for (std::size_t i = 0; i < c.size(); ++i) ASSERT_NEAR(c[i], d[i], 1e-6f) << "frame " << i;
}

TEST_F(EventTiming, AFloodOfEventsOutOfOrderIsHandledSafely) {
  // Far more events than the queue holds, their frames going back and forth: the oldest
  // take effect at once to make room, the rest at their frames or at once when late.
  constexpr int kFrames = 2048;
  TEventList flood;
  for (int i = 0; i < 3000; ++i) {
    const auto key = static_cast<std::uint8_t>(36 + i % 48);
    flood.Add(i % kFrames, 0x90, key, 100);
    flood.Add(i % kFrames, 0x80, key, 0);
  }
  flood.Send(*timed_);
  const std::vector<float> out = Render(*timed_, kFrames, {});
  for (const float x : out) ASSERT_TRUE(std::isfinite(x));
  EXPECT_EQ(timed_->String(vst2::kGetEffectName), "Vorn Kv");
}

}  // namespace
}  // namespace vornkv::binarytest
