// Shared pieces of the binary-interface tests: an isolated home for the plug-in's start-up,
// the built plug-in loaded once per test process, running the command-line host, and
// reading the WAV files it writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "PluginLibrary.h"

namespace vornkv::binarytest {

// Points HOME, TMPDIR and XDG_CONFIG_HOME at a fresh folder (with a Documents folder) so
// that the plug-in's start-up, here and in child processes, touches only test folders.
// Returns that folder; it is removed when the test process ends.
const std::string& IsolatedHome();

// The built Linux plug-in, loaded once and kept for the whole test process.
render::TPluginLibrary& VornKvLibrary();

// A new instance of the plug-in, opened at 44100 Hz with 512-frame blocks.
std::unique_ptr<render::TPluginInstance> OpenVornKv(render::TVst2Host& host);

struct TCommandResult {
  int ExitCode = -1;
  std::string Output;  // stdout and stderr together
};
// Runs a program with arguments (no shell interpretation of the arguments).
TCommandResult RunCommand(const std::vector<std::string>& arguments);

struct TFloatWav {
  int Format = 0;  // 3: IEEE float
  int Channels = 0;
  int SampleRate = 0;
  int BitsPerSample = 0;
  std::int64_t Frames = 0;
  std::vector<float> Samples;  // interleaved
  float At(std::int64_t frame, int channel) const {
    return Samples[static_cast<std::size_t>(frame * Channels + channel)];
  }
};
// Reads a 32-bit float WAV; false if the file is missing or malformed.
bool ReadFloatWav(const std::string& path, TFloatWav& wav);

}  // namespace vornkv::binarytest
