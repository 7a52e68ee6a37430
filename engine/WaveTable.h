// Views of waveform tables as oscillators read them. Tables belong to the module and never
// change while voices play, so a view is a pointer and a length; a random LFO table is
// computed from its seed and position instead of being stored, so attaching one at note
// start allocates nothing.
#pragma once

#include <cstdint>

#include "WaveForm.h"

namespace vornkv {

struct TTableView {
  const float* Data = nullptr;
  std::int32_t Length = 0;

  static TTableView Of(const TWaveForm& wave) noexcept {
    return {wave.data(), static_cast<std::int32_t>(wave.size())};
  }
  bool Empty() const noexcept { return Length <= 0; }
  float operator[](std::int32_t i) const noexcept { return Data[i]; }
};

// The table an LFO reads: a waveform, or a table of uniform random values 2·r − 1 with
// r in [0, 1), fixed for the note by its seed.
struct TLfoTable {
  TTableView Wave;
  std::uint32_t RandomSeed = 0;
  bool IsRandom = false;

  static TLfoTable Random(std::int32_t length, std::uint32_t seed) noexcept {
    TLfoTable table;
    table.Wave.Length = length;
    table.RandomSeed = seed;
    table.IsRandom = true;
    return table;
  }
  std::int32_t Length() const noexcept { return Wave.Length; }
  bool Empty() const noexcept { return Wave.Length <= 0; }
  void Clear() noexcept { *this = TLfoTable{}; }
  // Value at position i, 0 <= i < Length().
  float At(std::int32_t i) const noexcept {
    if (!IsRandom) return Wave.Data[i];
    // A counter-based hash (the finaliser of a well-mixed 32-bit generator) of seed and position.
    std::uint32_t h = RandomSeed + 0x9E3779B9u * static_cast<std::uint32_t>(i + 1);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    const float r = static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
    return 2.0f * r - 1.0f;
  }
};

}  // namespace vornkv
