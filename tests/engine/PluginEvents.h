// Sending MIDI to a plug-in instance through the binary interface, and rendering blocks.
#pragma once

#include <time.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "HostedPlugin.h"
#include "Vst2Abi.h"

namespace vornkv::test {

// A host's event list, built once and sent any number of times; each message is
// {status, data 1, data 2}, delivered in order.
class TMidiList {
 public:
  TMidiList(std::initializer_list<std::array<int, 3>> messages)
      : events_(messages.size()), list_(sizeof(vst2::Events) + messages.size() * sizeof(vst2::Event*)) {
    std::size_t i = 0;
    for (const auto& message : messages) {
      vst2::MidiEvent& e = events_[i++];
      e = vst2::MidiEvent{};
      e.type = vst2::kEventMidi;
      e.byteSize = sizeof(vst2::MidiEvent);
      for (std::size_t b = 0; b < 3; ++b) e.midiData[b] = static_cast<char>(message[b]);
    }
    // The list is declared with two entries and really holds as many as it says.
    auto* header = reinterpret_cast<vst2::Events*>(list_.data());
    header->numEvents = static_cast<vst2::Int32>(events_.size());
    for (std::size_t p = 0; p < events_.size(); ++p) header->events[p] = reinterpret_cast<vst2::Event*>(&events_[p]);
  }
  void Send(render::TPluginInstance& plugin) { plugin.Dispatch(vst2::kProcessEvents, 0, 0, list_.data()); }

 private:
  std::vector<vst2::MidiEvent> events_;
  std::vector<char> list_;
};

inline void SendMidi(render::TPluginInstance& plugin, std::initializer_list<std::array<int, 3>> messages) {
  TMidiList(messages).Send(plugin);
}

// How many times slower than real time the plug-in may render in this build: the
// sanitizers slow the per-sample path many times over.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kBuildSlowdown = 10.0;
#else
inline constexpr double kBuildSlowdown = 1.0;
#endif

// The seconds of processor time a block may take: the sound it holds (in this build).
inline double BlockBudget(int frames, double rate = 44100.0) { return kBuildSlowdown * frames / rate; }

// Processor time of the calling thread, in seconds: what an audio call costs, whatever
// else keeps the machine busy.
inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Two output channels of one block.
struct TBlock {
  std::vector<float> Left, Right;
  explicit TBlock(int frames) : Left(static_cast<std::size_t>(frames)), Right(static_cast<std::size_t>(frames)) {}
  void Render(render::TPluginInstance& plugin) {
    float* outputs[] = {Left.data(), Right.data()};
    float* inputs[] = {nullptr, nullptr};
    plugin.Process(inputs, outputs, static_cast<int>(Left.size()));
  }
};

}  // namespace vornkv::test
