// MIDI events at their frame: the host's events wait in a fixed queue and the audio call
// renders the voices in runs that end where the next event is due.
#include "VornKvModule.h"

namespace vornkv {

void TVSTSSModule::VSTModuleQueueMidi(const TMidiEvent& event) {
  TMidiEvent displaced;
  if (timedMidi_.Push(event, displaced)) VSTModuleProcessMidi(displaced);
}

void TVSTSSModule::MixVoices(float* out, int frames) {
  const TMidiEventQueue::TCut cut = timedMidi_.Cut();
  for (int start = 0; start < frames;) {
    TMidiEvent event;
    while (timedMidi_.TakeDue(start, frames, cut, event)) VSTModuleProcessMidi(event);
    const int end = timedMidi_.RunEnd(start, frames, cut);
    // The voices add in list order per sample, as sample by sample.
    auto lock = VoiceList.Lock();
    VoiceList.ProcessAdding(out + start, end - start);
    VoiceList.MixFading(out + start, end - start);
    start = end;
  }
}

}  // namespace vornkv
