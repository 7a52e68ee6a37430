// Plays timed MIDI through an opened plug-in instance and writes its first two outputs to
// a stereo float WAV file. Events land on their exact frame: each host block is split at
// event times, the events of a split point are delivered (opcode 25, delta 0) and then the
// piece up to the next split point is processed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "HostedPlugin.h"
#include "TimedEvents.h"

namespace vornkv::render {

struct TRenderSettings {
  int SampleRate = 44100;
  int BlockSize = 512;
  double TailSeconds = 2.0;  // rendered after the end of the piece, for releases
  int Program = -1;          // -1: leave the plug-in's current program
  std::vector<std::pair<int, float>> Parameters;  // index, normalised 0..1 value
  bool ShowProgress = false;                      // a progress line on stderr
};

struct TRenderResult {
  std::int64_t Frames = 0;
  double CpuSeconds = 0.0;  // spent inside the plug-in's audio and event calls (CallClockSeconds)
  float Peak = 0.0f;        // largest absolute sample written
};

// Frames of a piece: the end plus the tail, at the sample rate, rounded to nearest.
std::int64_t RenderFrames(const TEventList& events, const TRenderSettings& settings);
// The frame at which an event plays.
std::int64_t EventFrame(double seconds, int sampleRate);

// The plug-in must be created and opened (TPluginInstance::Open) at the settings' rate
// and block size. Applies program and parameters, switches the plug-in on, renders,
// switches it off. False with a reason in `error` when the file cannot be written.
bool Render(TPluginInstance& plugin, const TEventList& events, const TRenderSettings& settings,
            const std::string& wavPath, TRenderResult& result, std::string& error);

}  // namespace vornkv::render
