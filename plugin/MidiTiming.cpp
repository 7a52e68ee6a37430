// MIDI events at their frame: the host's events wait in a fixed queue and the audio call
// renders the voices in runs that end where the next event is due.
#include <algorithm>

#include "VornKvModule.h"

namespace vornkv {
namespace {

// Events one audio call handles at most: one a frame, and never fewer than a chord's worth
// with its controllers. A note-on costs up to about 11 µs (eight oscillators), so a call
// stays well inside its block's time whatever the host has queued.
int EventsPerCall(int frames) { return std::max(64, frames); }

}  // namespace

void TVSTSSModule::VSTModuleQueueMidi(const TMidiEvent& event) {
  TMidiEvent displaced;
  if (timedMidi_.Push(event, displaced)) VSTModuleProcessMidi(displaced);
}

void TVSTSSModule::MixVoices(float* out, int frames) {
  const TMidiEventQueue::TCut queued = timedMidi_.Cut();
  const TMidiEventQueue::TCut cut = timedMidi_.Cut(EventsPerCall(frames));
  for (int start = 0; start < frames;) {
    TMidiEvent event;
    while (timedMidi_.TakeDue(start, frames, cut, event)) VSTModuleProcessMidi(event);
    const int end = timedMidi_.RunEnd(start, frames, cut);
    // Voice by voice over the run adds in the same order per sample as sample by sample.
    auto lock = VoiceList.Lock();
    for (int v = 0; v < VoiceList.Count(); ++v) VoiceList.Get(v)->ProcessAdding(out + start, end - start);
    VoiceList.MixFading(out + start, end - start);
    start = end;
  }
  // What this call left behind opens the next one.
  if (cut < queued) timedMidi_.MarkLate(queued);
}

}  // namespace vornkv
