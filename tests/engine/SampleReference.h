// The sample oscillator's table handling written the plain way, with real table copies:
// preparation at note start, the reader and the end-of-table rules. The oscillator keeps
// the same sound with read positions and counters over shared tables; tests hold it to
// this reference.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "EngineMath.h"

namespace vornkv::test {

// Force cycle c on `source`, with `force` as F (the source itself when empty).
inline std::vector<float> ReferenceForceCycle(int c, const std::vector<float>& source, std::vector<float> force) {
  if (force.empty()) force = source;
  const std::size_t h = force.size() / 2;
  std::vector<float> out;
  // Cycle 99 packs the force's non-negative values, then the source's negative ones, zero-padded
  // to the source's length.
  if (c == 99) {
    out.assign(source.size(), 0.0f);
    std::size_t at = 0;
    for (float v : force)
      if (v >= 0.0f && at < out.size()) out[at++] = v;
    for (float v : source)
      if (v < 0.0f && at < out.size()) out[at++] = v;
  } else if (c == 100) {
    // Cycle 100 keeps the force's magnitudes, positive through index h and negative after that.
    out.assign(source.size(), 0.0f);
    for (std::size_t i = 0; i < force.size() && i < out.size(); ++i) out[i] = i <= h ? std::fabs(force[i]) : -std::fabs(force[i]);
  } else {
    // Otherwise h force samples are taken, starting c percent into the force's first half and
    // stepping 2 (3 when c+1 is a multiple of 4), wrapping to 0 and negated when c is a multiple
    // of 4; every other source sample then follows at 0.705 of its level.
    std::size_t at = static_cast<std::size_t>(c) * h / 100;
    for (std::size_t i = 0; i < h; ++i) {
      out.push_back(c % 4 == 0 ? -force[at] : force[at]);
      at += (c + 1) % 4 == 0 ? 3 : 2;
      if (at >= force.size()) at = 0;
    }
    for (std::size_t i = 0; i < source.size(); i += 2) out.push_back(static_cast<float>(static_cast<double>(source[i]) * 0.705));
  }
  return out;
}

struct TReferenceSample {
  std::vector<float> Table, LoopWave, ForceWave;
  double LoopStart = 0, Reverse = 0, RealSound = 0, ForceCycle = 0, Delay = 0;  // Delay as converted
  int RealSoundLength = 0;
  double Rate = 44100, Frequency = 440;
  float Window[4] = {0, 0, 0, 0};
  double Phase = 0, Increment = 0;
  std::int64_t Index = 0;
  int Entered = 0;

  // Table entries per output sample; e.g. 440 Hz over a 400-entry cycle at 44.1 kHz gives about
  // 3.99.
  double IncrementFor(double cycle) const { return Frequency / (Rate / cycle); }
  void Prepare() {
    if (static_cast<double>(Table.size()) <= LoopStart) LoopStart = 0;
    if (dsp::RoundToInt(Reverse) == 1) {
      std::reverse(Table.begin(), Table.end());
      Table.push_back(0.0f);
    }
    // Delay minus 10000, rounded, is a start position in percent.
    const int percent = dsp::RoundToInt(Delay - 10000.0);
    double cycle = 401.85;
    // Only tables of up to 1604 entries are forced and pitched by their own length; longer ones
    // keep the cycle of 401.85.
    if (Table.size() <= 1604) {
      const int c = dsp::RoundToInt(ForceCycle);
      if (c >= 1 && c <= 100) Table = ReferenceForceCycle(c, Table, ForceWave);
    }
    // This is set after forcing, so it is a share of the new length: 800 entries at Delay 10025
    // start at 200.
    if (percent >= 1 && percent <= 99) Index = dsp::RoundToInt(static_cast<double>(Table.size()) * (Delay - 10000.0) / 100.0);
    if (Table.size() <= 1604) {
      if (RealSound != 0) Table.resize(static_cast<std::size_t>(RealSoundLength), 0.0f);
      cycle = static_cast<double>(Table.size());
    }
    Increment = IncrementFor(cycle);
  }
  void End() {
    const std::int64_t start = dsp::RoundToInt(LoopStart);
    // Only the first end swaps in the loop wave or drops the entries before the loop start,
    // re-pitching by the new length.
    if (Entered == 0) {
      if (!LoopWave.empty()) {
        Table = LoopWave;
        Increment = IncrementFor(static_cast<double>(Table.size()));
      } else if (static_cast<std::int64_t>(Table.size()) - start <= 1604) {
        Table.erase(Table.begin(), Table.begin() + start);
        Increment = IncrementFor(static_cast<double>(Table.size()));
      }
      Entered = 1;
    }
    // A table still longer than 1604 then goes silent when the loop start is 0, or with Reverse 2
    // plays the entries from the loop start onward backwards, behind that many zeros.
    if (Table.size() > 1604) {
      if (start == 0) {
        Table.assign(1, 0.0f);
        Index = 0;
      } else if (Reverse == 2.0) {
        std::vector<float> next(static_cast<std::size_t>(start), 0.0f);
        next.insert(next.end(), Table.rbegin(), Table.rend() - start);
        next.push_back(0.0f);
        Table = next;
      }
    }
    Index = start < static_cast<std::int64_t>(Table.size()) ? start : 0;
  }
  float Read() {
    // The output interpolates the window as it stands before advancing, so an entry read in this
    // call sounds only from the next call.
    const float x = dsp::CatmullRom(Window[0], Window[1], Window[2], Window[3], static_cast<float>(Phase));
    Phase += Increment;
    while (Phase >= 1.0) {
      if (++Index >= static_cast<std::int64_t>(Table.size())) End();
      Phase -= 1.0;
      std::copy(Window + 1, Window + 4, Window);
      const auto length = static_cast<std::int64_t>(Table.size());
      float v = Table[static_cast<std::size_t>(Index)];
      // The last 15 entries fade out linearly, from about 1 down to 0.0666 on the final one.
      if (RealSound != 0 && Index >= length - 15) v = static_cast<float>(static_cast<double>(v) * (static_cast<double>(length - Index) * 0.0666));
      Window[3] = v;
    }
    return x;
  }
};

}  // namespace vornkv::test
