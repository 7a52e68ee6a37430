// What the module may ask of its host, independent of the binary interface that carries it.
// The VST 2 adapter implements it; tests use a recording double.
#pragma once

#include <cstdint>

namespace vornkv {

// One MIDI event as the framework delivers it: the three data bytes, channel included.
struct TMidiEvent {
  std::uint8_t Status = 0;
  std::uint8_t Data1 = 0;
  std::uint8_t Data2 = 0;
  std::int32_t DeltaFrames = 0;  // the frame of the coming block where it takes effect
};

class THostCallbacks {
 public:
  virtual ~THostCallbacks() = default;
  // Reports a parameter change made by the plug-in (normalised 0..1), inside begin/end edit.
  virtual void BeginEdit(int index) = 0;
  virtual void Automate(int index, float normalized) = 0;
  virtual void EndEdit(int index) = 0;
  // The host should read the parameters, programs and their names again.
  virtual void UpdateDisplay() = 0;
  // MIDI events for the host's MIDI output; called from the audio call only.
  virtual void SendMidi(const TMidiEvent* events, int count) {
    (void)events;
    (void)count;
  }
};

}  // namespace vornkv
