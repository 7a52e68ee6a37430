// Notes and audio through a hosted plug-in's own calls: a one-event MIDI list and a render
// of channel 0 in 512-frame blocks.
#pragma once

#include <vector>

#include "PluginHost.h"

namespace wine_test {

struct TNoteEvents {
  vst2::MidiEvent Midi{};
  struct {
    vst2::Int32 numEvents = 1;
    vst2::IntPtr reserved = 0;
    vst2::Event* events[2] = {nullptr, nullptr};
  } List;
  TNoteEvents(int status, int note, int velocity) {
    Midi.type = vst2::kEventMidi;
    Midi.byteSize = sizeof Midi;
    Midi.midiData[0] = static_cast<char>(status);
    Midi.midiData[1] = static_cast<char>(note);
    Midi.midiData[2] = static_cast<char>(velocity);
    List.events[0] = reinterpret_cast<vst2::Event*>(&Midi);
  }
  void Send(TPluginInstance& plugin) { plugin.Dispatch(vst2::kProcessEvents, 0, 0, &List); }
};

inline std::vector<float> Render(TPluginInstance& plugin, int frames) {
  vst2::Effect* e = plugin.Effect();
  std::vector<float> out, left(512), right(512);
  float* outputs[2] = {left.data(), right.data()};
  while (static_cast<int>(out.size()) < frames) {
    e->processReplacing(e, nullptr, outputs, 512);
    out.insert(out.end(), left.begin(), left.end());
  }
  out.resize(static_cast<std::size_t>(frames));
  return out;
}

}  // namespace wine_test
