// Renders a waveform table at a MIDI note the way the Sample oscillator reads it: a table of
// at most 1604 values is one cycle of the note, a longer one a recording whose period is
// 401.85 samples, played once at a speed proportional to the note.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornkv {

inline constexpr int kWavesSampleRate = 44100;
inline constexpr std::size_t kSingleCycleLimit = 1604;
inline constexpr double kRecordedPeriod = 401.85;

// 0.8 × the table's values as 16-bit samples, `seconds` long. Cycles fade in and out over
// 5 ms so the rendering itself adds no click; recordings start at their attack.
std::vector<std::int16_t> RenderWaveForm(const std::vector<float>& table, int note, double seconds);

// A 16-bit mono PCM WAV image (44-byte header) of the samples.
std::string WavImage(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace vornkv
