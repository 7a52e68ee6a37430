// Waveform references by name, for texts that must survive a change of machine: the
// built-in waveforms keep their numbers (0..248), while user samples and "White noise",
// whose positions depend on the samples installed, go by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornkv {

inline constexpr int kBuiltInWaveFormReferences = 249;
inline constexpr const char* kWhiteNoiseName = "White noise";

// A waveform entry's file name without folder and extension ("C:\a\Strings.wav" gives
// "Strings"); a name with neither stays as it is.
std::string WaveFormFileName(std::string_view entry);

// The name to write for the waveform position `value` (a whole number) of `waveFormNames`:
// a user sample's file name, or "White noise". Nothing for a built-in waveform, a value
// that is not a whole position of the list, or a list without user samples or noise.
std::optional<std::string> WaveFormReferenceName(double value, const std::vector<std::string>& waveFormNames);

// The position of a named waveform: "White noise" (ignoring case) by its entry; otherwise
// the first user sample whose file name matches, ignoring case. Nothing when none does.
std::optional<int> ResolveWaveFormReference(std::string_view name, const std::vector<std::string>& waveFormNames);

}  // namespace vornkv
