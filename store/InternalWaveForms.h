// The built-in waveform store: 249 names and 249 strings of 16-bit samples compiled into
// the binary, and their conversion to the float tables that oscillators and LFOs read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornkv {

inline constexpr int kInternalWaveFormCount = 249;

// The names text: the 249 names in store order separated by CR LF, no trailing break.
std::string_view InternalWaveFormNamesText();
// The 249 names in store order.
std::vector<std::string> InternalWaveFormNames();

// Waveform i's sample string: 16-bit signed little-endian mono samples, an even number of
// bytes. Empty for an index outside 0..248.
std::string_view InternalWaveFormString(int index);
// Waveform i's length in samples; 0 outside 0..248.
int InternalWaveFormLength(int index);

// The largest absolute sample value of a sample string; 0 for an empty or silent string.
int SampleStringPeak(std::string_view bytes);

// A sample string as floats divided by its peak: the largest magnitude is exactly 1.0 and
// every sample keeps its sign. A silent string gives zeros rather than a division by zero.
std::vector<float> ConvertSampleString(std::string_view bytes);

// Built-in waveform i converted; empty outside 0..248. Called once per waveform at open.
std::vector<float> ConvertInternalWaveForm(int index);

}  // namespace vornkv
