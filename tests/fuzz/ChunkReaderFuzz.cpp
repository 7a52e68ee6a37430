// Fuzz target for the state chunk reader: any bytes are refused or read, never crash, and
// whatever is read writes back to a text that reads to the same chunk.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "StateChunk.h"

namespace {

// Parameter indexes run from 0 to 856.
constexpr int kParameters = 857;

// The waveform-reference rows of the instrument's table.
bool IsWaveFormParameter(int index) {
  if (index == 804) return true;
  // Rows 0..799 repeat a 100-row layout, so only the offset within each hundred decides; from 800
  // up, only 804 is a waveform reference.
  if (index >= 800) return false;
  switch (index % 100) {
    case 33: case 36: case 59: case 64: case 74: case 98: case 99: return true;
    default: return false;
  }
}

// Bit comparison lets a NaN equal itself and tells −0 from +0, where == would fail a NaN round
// trip and pass a sign change.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A live value of +0 is what a missing line means: the writer leaves it out.
bool Written(const vornkv::TLiveValue& value) {
  // −0 has its sign bit set and so counts as written; a value with a waveform name is always
  // written.
  return !value.WaveForm.empty() || !(value.Value == 0.0f && !std::signbit(value.Value));
}

bool SameLive(const vornkv::TLiveSection& x, const vornkv::TLiveSection& y) {
  if (x.Oscilator != y.Oscilator) return false;
  // j walks y alongside x, skipping unwritten entries on both sides; the loop after the walk makes
  // sure y holds no further written entries.
  std::size_t j = 0;
  for (const auto& value : x.Values) {
    if (!Written(value)) continue;
    while (j < y.Values.size() && !Written(y.Values[j])) ++j;
    if (j == y.Values.size()) return false;
    const auto& other = y.Values[j++];
    if (value.Key != other.Key || !SameBits(value.Value, other.Value) || value.Negative != other.Negative ||
        value.WaveForm != other.WaveForm)
      return false;
  }
  while (j < y.Values.size() && !Written(y.Values[j])) ++j;
  return j == y.Values.size();
}

bool Same(const vornkv::TStateChunk& a, const vornkv::TStateChunk& b) {
  if (a.Bank != b.Bank || a.Current != b.Current || a.Edits != b.Edits || a.Slots.size() != b.Slots.size() ||
      a.Live.size() != b.Live.size())
    return false;
  for (std::size_t l = 0; l < a.Live.size(); ++l)
    if (!SameLive(a.Live[l], b.Live[l])) return false;
  for (std::size_t s = 0; s < a.Slots.size(); ++s) {
    const auto& x = a.Slots[s];
    const auto& y = b.Slots[s];
    if (x.Name != y.Name || x.Values.size() != y.Values.size() || x.WaveForms.size() != y.WaveForms.size()) return false;
    for (std::size_t i = 0; i < x.Values.size(); ++i)
      if (!SameBits(x.Values[i], y.Values[i])) return false;
    for (std::size_t w = 0; w < x.WaveForms.size(); ++w)
      if (x.WaveForms[w].Index != y.WaveForms[w].Index || x.WaveForms[w].Negative != y.WaveForms[w].Negative ||
          x.WaveForms[w].Name != y.WaveForms[w].Name)
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto chunk = vornkv::ReadStateChunk(text, kParameters, IsWaveFormParameter);
  // A refused input is not an error.
  if (!chunk) return 0;
  const std::string written = vornkv::WriteStateChunk(*chunk);
  const auto again = vornkv::ReadStateChunk(written, kParameters, IsWaveFormParameter);
  // abort is how a failed round trip is reported to the fuzzer.
  if (!again || !Same(*chunk, *again)) std::abort();
  return 0;
}
