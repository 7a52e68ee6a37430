// The built-in waveform store: the embedded names text and sample strings, their layout
// ("VKWF", the count, the lengths as 32-bit little-endian words, then the samples), and
// the conversion of a string to a float table normalised to its peak.
#include "InternalWaveForms.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "InternalWaveFormsData.h"

namespace vornkv {
namespace {

constexpr std::size_t kHeaderBytes = 8 + 4 * kInternalWaveFormCount;

std::uint32_t ReadWord(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

int ReadSample(const char* p) {
  const auto low = static_cast<unsigned char>(p[0]);
  const auto high = static_cast<unsigned char>(p[1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// Byte offsets of every sample string in the embedded data, checked once against the
// data's size: a damaged build yields empty strings rather than reads past the end.
struct TLayout {
  std::array<std::size_t, kInternalWaveFormCount + 1> Offsets{};
  bool Valid = false;
};

const TLayout& Layout() {
  static const TLayout layout = [] {
    TLayout result;
    const unsigned char* data = embedded::kWaveFormData;
    const auto size = static_cast<std::size_t>(embedded::kWaveFormDataEnd - embedded::kWaveFormData);
    if (size < kHeaderBytes || std::memcmp(data, "VKWF", 4) != 0 ||
        ReadWord(data + 4) != static_cast<std::uint32_t>(kInternalWaveFormCount))
      return result;
    std::size_t offset = kHeaderBytes;
    for (int i = 0; i < kInternalWaveFormCount; ++i) {
      result.Offsets[i] = offset;
      offset += 2 * static_cast<std::size_t>(ReadWord(data + 8 + 4 * i));
    }
    result.Offsets[kInternalWaveFormCount] = offset;
    result.Valid = offset == size;
    return result;
  }();
  return layout;
}

}  // namespace

std::string_view InternalWaveFormNamesText() {
  return {embedded::kWaveFormNames,
          static_cast<std::size_t>(embedded::kWaveFormNamesEnd - embedded::kWaveFormNames)};
}

std::vector<std::string> InternalWaveFormNames() {
  std::vector<std::string> names;
  names.reserve(kInternalWaveFormCount);
  std::string_view text = InternalWaveFormNamesText();
  for (;;) {
    const auto end = text.find("\r\n");
    names.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return names;
}

std::string_view InternalWaveFormString(int index) {
  const TLayout& layout = Layout();
  if (!layout.Valid || index < 0 || index >= kInternalWaveFormCount) return {};
  const auto* base = reinterpret_cast<const char*>(embedded::kWaveFormData);
  return {base + layout.Offsets[index], layout.Offsets[index + 1] - layout.Offsets[index]};
}

int InternalWaveFormLength(int index) {
  return static_cast<int>(InternalWaveFormString(index).size() / 2);
}

int SampleStringPeak(std::string_view bytes) {
  int peak = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) peak = std::max(peak, std::abs(ReadSample(bytes.data() + i)));
  return peak;
}

std::vector<float> ConvertSampleString(std::string_view bytes) {
  std::vector<float> table(bytes.size() / 2);
  int peak = 0;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const int sample = ReadSample(bytes.data() + 2 * k);
    table[k] = static_cast<float>(sample);
    peak = std::max(peak, std::abs(sample));
  }
  if (peak == 0) return table;
  // A division rather than a multiplication by 1/peak: only the division gives exactly
  // ±1.0 at the peak sample.
  const auto divisor = static_cast<float>(peak);
  for (float& value : table) value /= divisor;
  return table;
}

std::vector<float> ConvertInternalWaveForm(int index) {
  return ConvertSampleString(InternalWaveFormString(index));
}

}  // namespace vornkv
