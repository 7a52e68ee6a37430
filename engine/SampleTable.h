// The table a sample oscillator reads, described as positions and directions over storage
// it does not change: the module's shared waveform (or loop wave), or the oscillator's own
// force-cycle result. Reversal, zero padding, the loop part and the alternating passes of
// "Reverse sample" 2 are all ways of reading, so the audio thread never copies a table and
// a held note's memory never grows.
#pragma once

#include <cstdint>

#include "WaveTable.h"

namespace vornkv {

class TSampleTable {
 public:
  // The whole of `data`, forwards.
  void Reset(const float* data, std::int32_t length) noexcept {
    data_ = length > 0 ? data : nullptr;
    dataLength_ = data_ != nullptr ? length : 0;
    reversed_ = false;
    offset_ = 0;
    Length = validLength_ = dataLength_;
    passes_ = 0;
  }
  void Reset(const TTableView& view) noexcept { Reset(view.Data, view.Length); }
  // One value of 0: the end of a sample that does not loop.
  void BecomeSilence() noexcept {
    Reset(nullptr, 0);
    Length = 1;
  }
  // The table reversed, followed by one 0.
  void Reverse() noexcept {
    reversed_ = !reversed_;
    Length = validLength_ = dataLength_ + 1;
  }
  // A new length: values beyond the old end become 0, a shorter table is cut.
  void SetLength(std::int32_t length) noexcept {
    if (length < 0) length = 0;
    if (length < validLength_) validLength_ = length;
    Length = length;
  }
  // Only the part from `start` to the end remains.
  void KeepPartFrom(std::int32_t start) noexcept {
    offset_ += start;
    validLength_ = validLength_ > start ? validLength_ - start : 0;
    Length -= start;
  }
  // "Reverse sample" 2 at an end: `loopStart` zeros, then the part from there to the end
  // in reverse order, then one 0. The table grows by one value per pass; the counters say
  // which way the part runs and how much silence surrounds it.
  void StartNextPass(std::int32_t loopStart) noexcept {
    if (passes_ == 0) {
      loopStart_ = loopStart;
      segmentLength_ = Length - loopStart;
    }
    ++passes_;
    ++Length;
  }
  // `count` more passes at once, after the first.
  void StartMorePasses(std::int32_t count) noexcept {
    passes_ += count;
    Length += count;
  }

  std::int32_t Passes() const noexcept { return passes_; }

  // Where the table is its storage read forwards: (*this)[i] == values[i] for every
  // 0 <= i < the returned end (0, and no values, for a reversed table or one in "Reverse
  // sample" 2 passes). The reader fills its window from there without a test per value.
  std::int32_t ForwardSpan(const float*& values) const noexcept {
    if (data_ == nullptr || reversed_ || passes_ != 0) {
      values = nullptr;
      return 0;
    }
    values = data_ + offset_;
    const std::int32_t stored = dataLength_ - offset_;
    return validLength_ < stored ? validLength_ : stored;
  }

  // The one value of 0 a sample that does not loop ends in.
  bool EndedInSilence() const noexcept { return data_ == nullptr && Length == 1; }

  // Value at position i; 0 outside 0..Length − 1.
  float operator[](std::int32_t i) const noexcept {
    if (passes_ == 0) return Plain(i);
    // After p passes the table is loopStart zeros, floor(p/2) zeros, the loop part
    // (reversed when p is odd) and ceil(p/2) zeros.
    std::int32_t j = i - loopStart_ - passes_ / 2;
    if (i < loopStart_ || j < 0 || j >= segmentLength_) return 0.0f;
    return Plain(loopStart_ + ((passes_ & 1) != 0 ? segmentLength_ - 1 - j : j));
  }

  std::int32_t Length = 0;

 private:
  // The table without "Reverse sample" 2 passes.
  float Plain(std::int32_t i) const noexcept {
    if (i < 0 || i >= validLength_) return 0.0f;
    const std::int32_t j = offset_ + i;
    if (j >= dataLength_) return 0.0f;
    return data_[reversed_ ? dataLength_ - 1 - j : j];
  }

  const float* data_ = nullptr;
  std::int32_t dataLength_ = 0;
  bool reversed_ = false;
  std::int32_t offset_ = 0;       // where the loop part starts in the storage's order
  std::int32_t validLength_ = 0;  // positions from here on hold 0 (padding, or cut off)
  std::int32_t passes_ = 0;
  std::int32_t loopStart_ = 0;
  std::int32_t segmentLength_ = 0;
};

}  // namespace vornkv
