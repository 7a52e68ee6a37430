// MIDI events at their frame: the host's events wait in a fixed queue and the audio call
// renders the voices in runs that end where the next event is due.
#include <cstdint>

#include "VornKvModule.h"

namespace vornkv {
namespace {

// The work of starting notes and changing programs that one audio call may do, in
// TVornKvVoice::StartWork's units (about 0.65 ns each): about half the block's time. A call
// always takes its first event, and it stops taking events once it has done this much; the
// rest open the next call. So a flood of events queued while a long block rendered, or a
// chord of costly Sines notes in a short block, spreads over a few blocks instead of making
// one call many times late. It is counted, not timed, so a render comes out the same on any
// machine.
constexpr double kStartWorkPerSecond = 8.0e8;

double StartWorkAllowance(int frames, double rate) { return kStartWorkPerSecond * frames / rate; }

}  // namespace

void TVSTSSModule::VSTModuleQueueMidi(const TMidiEvent& event) {
  TMidiEvent displaced;
  if (timedMidi_.Push(event, displaced)) VSTModuleProcessMidi(displaced);
}

void TVSTSSModule::MixVoices(float* out, int frames) {
  const TMidiEventQueue::TCut queued = timedMidi_.Cut();
  TMidiEventQueue::TCut cut = queued;
  const double allowance = StartWorkAllowance(frames, SampleRate());
  double work = 0.0;
  for (int start = 0; start < frames;) {
    TMidiEvent event;
    while (timedMidi_.TakeDue(start, frames, cut, event)) {
      work += static_cast<double>(HandleMidi(event));
      if (work >= allowance) {
        cut = timedMidi_.Cut(0);  // nothing more in this call
        break;
      }
    }
    const int end = timedMidi_.RunEnd(start, frames, cut);
    // The voices add in list order per sample, as sample by sample.
    auto lock = VoiceList.Lock();
    VoiceList.ProcessAdding(out + start, end - start);
    VoiceList.MixFading(out + start, end - start);
    start = end;
  }
  // What this call left behind opens the next one.
  if (cut < queued) timedMidi_.MarkLate(queued);
}

}  // namespace vornkv
