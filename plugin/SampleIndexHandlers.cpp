// Rows 98 and 99 of each oscillator block: the lo-fi sample and the sample file. Choosing a
// sample also finds its "lo-fi_" companion among the waveform names and resets a loop
// start that lies beyond the sample's end.
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "ParameterTable.h"
#include "Rounding.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr std::string_view kLoFiPrefix = "lo-fi_";
constexpr float kLoFiStartNote = 73.0f;  // the note from which the companion takes over

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The position of the companion of `entry` (its folder, "lo-fi_", then its file name) in
// the names, compared ignoring case. Nothing allocates: a program change may run this on
// the audio thread.
std::optional<std::size_t> FindCompanion(const std::vector<std::string>& names, std::string_view entry) {
  const auto slash = entry.find_last_of("/\\");
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : entry.substr(0, slash + 1);
  const std::string_view file = entry.substr(folder.size());
  for (std::size_t d = 0; d < names.size(); ++d) {
    const std::string_view candidate = names[d];
    if (candidate.size() != folder.size() + kLoFiPrefix.size() + file.size()) continue;
    if (SameIgnoringCase(candidate.substr(0, folder.size()), folder) &&
        SameIgnoringCase(candidate.substr(folder.size(), kLoFiPrefix.size()), kLoFiPrefix) &&
        SameIgnoringCase(candidate.substr(folder.size() + kLoFiPrefix.size()), file))
      return d;
  }
  return std::nullopt;
}

}  // namespace

// " Lo-fi sample index": scoped and plain, like the rows the table describes alone.
void TVSTSSModule::VSTSSModuleOscsLoFiSampleIndexChange(int index, float& value) { ApplyOscilatorRow(index, value); }

// " Sample file index", on each non-empty oscillator the value reaches:
// SampleFileIndex := |v|; a loop start at or beyond the sample's end goes back to 0; the
// companion sets LoFiSampleIndex (and a LoFiStart of 0 becomes 73), no companion clears both.
// A value naming no waveform counts as a sample of no samples and without companion.
void TVSTSSModule::VSTSSModuleOscsSampleFileIndexChange(int index, float& value) {
  const int k = VSTSSModuleOscilatorNumber(index);
  if (k < 0) return;
  const float magnitude = std::fabs(value);
  const auto waveForm = RoundedIndex(magnitude, WaveForms.size());
  const double sampleCount = waveForm ? static_cast<double>(WaveForms[*waveForm].size()) : 0.0;
  const auto name = RoundedIndex(magnitude, WaveFormNames.size());
  const auto companion = name ? FindCompanion(WaveFormNames, WaveFormNames[*name]) : std::nullopt;

  TSettingsEdit settings(*this);
  const int first = value < 0.0f ? 0 : k;
  const int last = value < 0.0f ? kOscilatorCount - 1 : k;
  for (int t = first; t <= last; ++t) {
    TOscilatorSettings& target = settings[t];
    if (target.Type == kTypeNone) continue;
    target.SampleFileIndex = magnitude;
    if (static_cast<double>(target.SampleLoopStart) >= sampleCount) target.SampleLoopStart = 0.0f;
    if (companion) {
      if (target.LoFiStart == 0.0f) target.LoFiStart = kLoFiStartNote;
      target.LoFiSampleIndex = static_cast<float>(*companion);
    } else {
      target.LoFiStart = 0.0f;
      target.LoFiSampleIndex = 0.0f;
    }
  }
}

}  // namespace vornkv
