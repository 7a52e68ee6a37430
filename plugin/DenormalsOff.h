// TDenormalsOff: for the life of one audio call, values too small for a normal float count
// as zero (flush-to-zero and denormals-are-zero). A decaying filter tail otherwise creeps
// through subnormal numbers, which the processor computes many times slower, and hands
// them to the host. The host's own floating-point mode is put back when the call returns.
#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <xmmintrin.h>
#define VORNKV_HAS_MXCSR 1
#endif

namespace vornkv {

class TDenormalsOff {
 public:
#ifdef VORNKV_HAS_MXCSR
  static constexpr unsigned kFlushToZero = 0x8000;       // results below the normal range become 0
  static constexpr unsigned kDenormalsAreZero = 0x0040;  // such inputs are read as 0

  TDenormalsOff() noexcept : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
  ~TDenormalsOff() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
#else
  // Elsewhere the arithmetic keeps the platform's default mode.
  TDenormalsOff() noexcept = default;
#endif

 public:
  TDenormalsOff(const TDenormalsOff&) = delete;
  TDenormalsOff& operator=(const TDenormalsOff&) = delete;
};

}  // namespace vornkv
