// The note table, computed once at its first use: 440 × 2^((n − 69)/12) cut to four
// decimal places (note 60 is 261.6255 Hz, not 261.6256). Cutting absorbs any last-bit
// difference between math libraries.
#include "NoteFrequencies.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vornkv {
namespace {

std::array<double, kNoteFrequencyCount> MakeNoteFrequencies() {
  std::array<double, kNoteFrequencyCount> table{};
  for (int n = 0; n < kNoteFrequencyCount; ++n)
    table[n] = std::floor(440.0 * std::pow(2.0, (n - 69) / 12.0) * 10000.0) / 10000.0;
  return table;
}

}  // namespace

double NoteFrequency(int note) noexcept {
  static const std::array<double, kNoteFrequencyCount> table = MakeNoteFrequencies();
  return table[std::clamp(note, 0, kNoteFrequencyCount - 1)];
}

}  // namespace vornkv
