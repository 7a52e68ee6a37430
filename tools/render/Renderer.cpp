// The render loop: blocks, split points, event delivery, timing and the WAV output.
#include "Renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Portable.h"
#include "WavWriter.h"

namespace vornkv::render {
namespace {

// Storage for one VstEvents list of up to `capacity` MIDI events, built once.
class TEventBatch {
 public:
  // The list's storage is counted in IntPtr units so it is pointer-aligned: the bytes of the
  // Events header plus one pointer per event, divided down, with one extra unit for what the
  // integer division drops. midi_ is sized once and never grows, so the pointers that List hands
  // out stay valid.
  explicit TEventBatch(std::size_t capacity)
      : midi_(capacity), storage_((sizeof(vst2::Events) + capacity * sizeof(vst2::Event*)) / sizeof(vst2::IntPtr) + 1) {}
  void Clear() { count_ = 0; }
  // There is no bounds check here. Render sizes the batch with LargestBatch and clears it at each
  // split point, and each split point gathers the events of a single frame, so count_ stays within
  // capacity.
  void Add(const TTimedMidi& message) {
    vst2::MidiEvent& event = midi_[count_++];
    event = vst2::MidiEvent{};
    event.type = vst2::kEventMidi;
    event.byteSize = sizeof(vst2::MidiEvent);
    event.deltaFrames = 0;  // the block is split at the event instead
    event.flags = 0;
    for (int i = 0; i < 3; ++i) event.midiData[i] = static_cast<char>(message.Bytes[static_cast<std::size_t>(i)]);
  }
  std::size_t Count() const { return count_; }
  // Rebuilds the pointer array from midi_ on every call, so the list always matches the events
  // added since the last Clear.
  vst2::Events* List() {
    auto* list = reinterpret_cast<vst2::Events*>(storage_.data());
    list->numEvents = static_cast<vst2::Int32>(count_);
    list->reserved = 0;
    for (std::size_t i = 0; i < count_; ++i) list->events[i] = reinterpret_cast<vst2::Event*>(&midi_[i]);
    return list;
  }

 private:
  std::vector<vst2::MidiEvent> midi_;
  std::vector<vst2::IntPtr> storage_;  // pointer-aligned room for the list and its pointers
  std::size_t count_ = 0;
};

// The most events that share one frame: the size of the largest batch.
std::size_t LargestBatch(const std::vector<std::int64_t>& frames) {
  // Counts runs of equal neighbours, so the frames must be sorted, as Render's are. For example,
  // {0, 0, 5, 5, 5, 9} gives 3 and an empty list gives 0.
  std::size_t largest = 0;
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    while (j < frames.size() && frames[j] == frames[i]) ++j;
    largest = std::max(largest, j - i);
    i = j;
  }
  return largest;
}

// Redraws one stderr line in place with a carriage return, and only when the whole percent
// changes, so there are at most 101 writes however many blocks are rendered.
class TProgressLine {
 public:
  TProgressLine(bool enabled, std::int64_t total, int sampleRate)
      : enabled_(enabled), total_(total), sampleRate_(sampleRate) {}
  void Update(std::int64_t done) {
    if (!enabled_ || total_ <= 0) return;
    // Example: 22050 frames done of 88200 gives 25%.
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    std::fprintf(stderr, "\rRendering: %3d%% (%.1f of %.1f s)", percent, static_cast<double>(done) / sampleRate_,
                 static_cast<double>(total_) / sampleRate_);
    std::fflush(stderr);
  }
  void Finish() {
    // Overwrites the line with 60 spaces and returns to its start, so later output begins on a
    // clean line.
    if (enabled_) std::fprintf(stderr, "\r%60s\r", "");
  }

 private:
  bool enabled_;
  std::int64_t total_;
  int sampleRate_;
  int lastPercent_ = -1;
};

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The parameter a score names: a whole number is its index, anything else its name as the
// plug-in gives it, compared ignoring case. -1 when there is none.
int FindParameter(TPluginInstance& plugin, const std::string& name) {
  const int count = plugin.Effect().numParams;
  // A name made only of digits is always taken as an index and never looked up as a name. More
  // than nine digits counts as out of range, which keeps stol clear of overflow. Example: "12"
  // with 10 parameters gives -1.
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    const long index = name.size() <= 9 ? std::stol(name) : -1;
    return index >= 0 && index < count ? static_cast<int>(index) : -1;
  }
  // The first parameter whose reported name matches wins.
  for (int i = 0; i < count; ++i)
    if (SameIgnoringCase(plugin.String(vst2::kGetParamName, i), name)) return i;
  return -1;
}

// Sets one parameter: a normalised value through setParameter, any other value as text
// through the plug-in's string-to-parameter call (its own units, or a word of its list).
bool ApplyParameter(TPluginInstance& plugin, const TTimedParameter& change, int index, std::string& error) {
  vst2::Effect& effect = plugin.Effect();
  // The score has already checked that a normalised value parses as a number in 0..1. Without
  // setParameter the change is skipped but still counts as applied.
  if (change.Normalised) {
    if (effect.setParameter != nullptr) effect.setParameter(&effect, index, std::stof(change.Value));
    return true;
  }
  // The text is copied because the string-to-parameter call takes a writable buffer. The plug-in
  // accepts the text only when it returns 1.
  std::string text = change.Value;
  if (plugin.Dispatch(vst2::kString2Parameter, index, 0, text.data()) == 1) return true;
  error = "score line " + std::to_string(change.Line) + ": the plug-in does not take \"" + change.Value +
          "\" for parameter " + std::to_string(index) + " (" + plugin.String(vst2::kGetParamName, index) + ")";
  return false;
}

}  // namespace

std::int64_t EventFrame(double seconds, int sampleRate) {
  // Rounds to the nearest frame and clamps negative times to frame 0: 1.5 s at 44100 Hz is frame
  // 66150.
  return std::max<std::int64_t>(0, std::llround(seconds * sampleRate));
}

std::int64_t RenderFrames(const TEventList& events, const TRenderSettings& settings) {
  // A negative tail counts as none. Example: a piece ending at 4 s with a 2 s tail at 44100 Hz
  // renders 264600 frames.
  return EventFrame(events.EndSeconds + std::max(0.0, settings.TailSeconds), settings.SampleRate);
}

bool Render(TPluginInstance& plugin, const TEventList& events, const TRenderSettings& settings,
            const std::string& wavPath, TRenderResult& result, std::string& error) {
  vst2::Effect& effect = plugin.Effect();
  const int outputs = effect.numOutputs;
  if (outputs < 1) {
    error = "the plug-in has no audio outputs";
    return false;
  }
  const int block = settings.BlockSize;
  const std::int64_t total = RenderFrames(events, settings);
  // Every parameter name is resolved before the WAV file is opened, so an unknown one fails
  // without creating a file.
  std::vector<int> parameterIndexes;
  std::vector<std::int64_t> parameterFrames;
  for (const TTimedParameter& change : events.Parameters) {
    parameterIndexes.push_back(FindParameter(plugin, change.Parameter));
    parameterFrames.push_back(EventFrame(change.Seconds, settings.SampleRate));
    if (parameterIndexes.back() < 0) {
      error = "score line " + std::to_string(change.Line) + ": the plug-in has no parameter \"" + change.Parameter + "\"";
      return false;
    }
  }

  TWavWriter wav;
  // Always two channels: the first output goes left and the second right.
  if (!wav.Open(wavPath, settings.SampleRate, 2, error)) return false;

  // The program is set first, then the settings' parameters, both before the plug-in is switched
  // on.
  if (settings.Program >= 0) plugin.Dispatch(vst2::kSetProgram, 0, settings.Program);
  for (const auto& [index, value] : settings.Parameters)
    if (effect.setParameter != nullptr) effect.setParameter(&effect, index, value);

  // One buffer per channel; inputs carry silence.
  const auto channelCount = [](int count) { return static_cast<std::size_t>(std::max(count, 1)); };
  // There is at least one buffer on each side even for a plug-in that declares none, so the
  // pointer arrays are never empty. The input buffers are never written and stay silent.
  std::vector<std::vector<float>> inputBuffers(channelCount(effect.numInputs), std::vector<float>(block, 0.0f));
  std::vector<std::vector<float>> outputBuffers(channelCount(outputs), std::vector<float>(block, 0.0f));
  std::vector<float*> inputs(inputBuffers.size()), outputPointers(outputBuffers.size());
  std::vector<float> interleaved(static_cast<std::size_t>(block) * 2);

  std::vector<std::int64_t> frames;
  for (const auto& e : events.Events) frames.push_back(EventFrame(e.Seconds, settings.SampleRate));
  // Event frames never decrease, because the list is in time order and rounding keeps that order;
  // LargestBatch relies on this. The max with 1 covers a piece with no MIDI.
  TEventBatch batch(std::max<std::size_t>(1, LargestBatch(frames)));
  std::size_t next = 0;
  std::size_t nextParameter = 0;

  // The plug-in is switched on and started before any processing. It is stopped and switched off
  // in reverse order both at the normal end and on a parameter failure.
  plugin.Dispatch(vst2::kMainsChanged, 0, 1);
  plugin.Dispatch(vst2::kStartProcess);
  TProgressLine progress(settings.ShowProgress, total, settings.SampleRate);
  double cpu = 0.0;
  float peak = 0.0f;
  for (std::int64_t blockStart = 0; blockStart < total; blockStart += block) {
    // The last block may be short: 264600 frames in blocks of 512 are 516 full blocks and one of
    // 408.
    const int blockFrames = static_cast<int>(std::min<std::int64_t>(block, total - blockStart));
    for (int done = 0; done < blockFrames;) {
      const std::int64_t position = blockStart + done;
      // Parameter changes due at or before this frame are applied before the frame's MIDI.
      for (; nextParameter < parameterFrames.size() && parameterFrames[nextParameter] <= position; ++nextParameter)
        if (!ApplyParameter(plugin, events.Parameters[nextParameter], parameterIndexes[nextParameter], error)) {
          plugin.Dispatch(vst2::kStopProcess);
          plugin.Dispatch(vst2::kMainsChanged, 0, 0);
          std::string ignored;
          wav.Close(ignored);
          std::remove(wavPath.c_str());  // no half-rendered piece is left behind
          return false;
        }
      batch.Clear();
      while (next < frames.size() && frames[next] <= position) batch.Add(events.Events[next++]);
      // The piece ends at the block's end or at the next event or parameter frame, whichever comes
      // first. Both of those lie after the current position, so a piece is at least one frame
      // long. Example: with done 0 and the next note at frame 100, 100 frames are processed, then
      // the block resumes from frame 100.
      int piece = blockFrames - done;
      if (next < frames.size()) piece = static_cast<int>(std::min<std::int64_t>(piece, frames[next] - position));
      if (nextParameter < parameterFrames.size())
        piece = static_cast<int>(std::min<std::int64_t>(piece, parameterFrames[nextParameter] - position));

      // Pointers are offset by done so each piece fills its own slice of the block's buffers.
      for (std::size_t c = 0; c < inputs.size(); ++c) inputs[c] = inputBuffers[c].data() + done;
      for (std::size_t c = 0; c < outputPointers.size(); ++c) outputPointers[c] = outputBuffers[c].data() + done;
      // Only event delivery and processing are timed, not the host's own work.
      const double before = CallClockSeconds();
      if (batch.Count() > 0) plugin.Dispatch(vst2::kProcessEvents, 0, 0, batch.List());
      plugin.Process(inputs.data(), outputPointers.data(), piece);
      cpu += CallClockSeconds() - before;
      done += piece;
    }
    const float* left = outputBuffers[0].data();
    // A mono plug-in's single output is written to both channels.
    const float* right = outputs > 1 ? outputBuffers[1].data() : left;
    for (int i = 0; i < blockFrames; ++i) {
      interleaved[2 * static_cast<std::size_t>(i)] = left[i];
      interleaved[2 * static_cast<std::size_t>(i) + 1] = right[i];
      peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    }
    // A failed write ends rendering early, and the failure is reported when the file is closed.
    if (!wav.Write(interleaved.data(), blockFrames)) break;
    progress.Update(blockStart + blockFrames);
  }
  progress.Finish();
  plugin.Dispatch(vst2::kStopProcess);
  plugin.Dispatch(vst2::kMainsChanged, 0, 0);

  result.Frames = wav.Frames();
  result.CpuSeconds = cpu;
  result.Peak = peak;
  // Close leaves error empty when the failure came from an earlier Write, so a generic message is
  // supplied.
  if (!wav.Close(error)) {
    if (error.empty()) error = "cannot write " + wavPath;
    return false;
  }
  return true;
}

}  // namespace vornkv::render
