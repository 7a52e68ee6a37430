// The oscillator lanes' one source (LaneOscilator.h), compiled once per instruction set
// beside the filter kernel (LaneKernelsSse2.cpp, LaneKernelsAvx2.cpp) with the compiler's
// vector types and without fused multiply-adds. Everything here is internal to each of
// those files. Of TriangleShape.h only the table is used: its inline functions must not
// be compiled here, where they could stand in for the baseline ones.
#pragma once

#include <cstdint>
#include <limits>

#include "LaneOscilator.h"
#include "TriangleShape.h"

namespace vornkv {
namespace {

// The vector types of a lane count, and the moves between a register of floats and the
// two registers of doubles its lanes take (the doubles run as two halves of the register's
// width: the compilers turn wider vectors into scalar compares and selects).
template <int kLanes>
struct TLaneVectors;
// The specialization for 4 lanes: a 16-byte register holds four floats or int32 masks, and each
// half of two lanes widens to a 16-byte register of two doubles or int64 masks.
template <>
struct TLaneVectors<4> {
  typedef float TFloats __attribute__((vector_size(16)));
  typedef std::int32_t TInts __attribute__((vector_size(16)));
  typedef float THalfFloats __attribute__((vector_size(8)));
  typedef double THalfDoubles __attribute__((vector_size(16)));
  typedef std::int64_t THalfLongs __attribute__((vector_size(16)));
  static THalfFloats Low(TFloats v) noexcept { return __builtin_shufflevector(v, v, 0, 1); }
  static THalfFloats High(TFloats v) noexcept { return __builtin_shufflevector(v, v, 2, 3); }
  static TFloats Join(THalfFloats a, THalfFloats b) noexcept { return __builtin_shufflevector(a, b, 0, 1, 2, 3); }
  // Comparisons of doubles give masks of all ones or all zeros in each 64-bit element, so keeping
  // the even 32-bit word of each element is enough to give one int32 mask per float lane.
  static TInts JoinMasks(THalfLongs a, THalfLongs b) noexcept {
    TInts x, y;
    __builtin_memcpy(&x, &a, sizeof x);
    __builtin_memcpy(&y, &b, sizeof y);
    return __builtin_shufflevector(x, y, 0, 2, 4, 6);
  }
  // Each int32 mask is duplicated into a pair of words before the reinterpretation, so -1 becomes
  // an all-ones int64 and 0 becomes 0. That lets it select between doubles.
  static THalfLongs LowMask(TInts m) noexcept { return Wide(__builtin_shufflevector(m, m, 0, 0, 1, 1)); }
  static THalfLongs HighMask(TInts m) noexcept { return Wide(__builtin_shufflevector(m, m, 2, 2, 3, 3)); }
  static THalfLongs Wide(TInts m) noexcept {
    THalfLongs w;
    __builtin_memcpy(&w, &m, sizeof w);
    return w;
  }
};
// The same moves for 8 lanes: 32-byte registers, with each half of four lanes widened to four
// doubles.
template <>
struct TLaneVectors<8> {
  typedef float TFloats __attribute__((vector_size(32)));
  typedef std::int32_t TInts __attribute__((vector_size(32)));
  typedef float THalfFloats __attribute__((vector_size(16)));
  typedef double THalfDoubles __attribute__((vector_size(32)));
  typedef std::int64_t THalfLongs __attribute__((vector_size(32)));
  static THalfFloats Low(TFloats v) noexcept { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
  static THalfFloats High(TFloats v) noexcept { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }
  static TFloats Join(THalfFloats a, THalfFloats b) noexcept { return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7); }
  static TInts JoinMasks(THalfLongs a, THalfLongs b) noexcept {
    TInts x, y;
    __builtin_memcpy(&x, &a, sizeof x);
    __builtin_memcpy(&y, &b, sizeof y);
    return __builtin_shufflevector(x, y, 0, 2, 4, 6, 8, 10, 12, 14);
  }
  static THalfLongs LowMask(TInts m) noexcept { return Wide(__builtin_shufflevector(m, m, 0, 0, 1, 1, 2, 2, 3, 3)); }
  static THalfLongs HighMask(TInts m) noexcept { return Wide(__builtin_shufflevector(m, m, 4, 4, 5, 5, 6, 6, 7, 7)); }
  static THalfLongs Wide(TInts m) noexcept {
    THalfLongs w;
    __builtin_memcpy(&w, &m, sizeof w);
    return w;
  }
};

// A lane of doubles (or of their masks) per float lane, as two registers.
template <class H>
struct TPair {
  // Lo holds the first half of the float lanes and Hi the second, in the order Low and High split
  // them.
  H Lo, Hi;
};
template <class H>
TPair<H> operator+(TPair<H> a, TPair<H> b) noexcept { return {a.Lo + b.Lo, a.Hi + b.Hi}; }
template <class H>
TPair<H> operator-(TPair<H> a, TPair<H> b) noexcept { return {a.Lo - b.Lo, a.Hi - b.Hi}; }
template <class H>
TPair<H> operator*(TPair<H> a, TPair<H> b) noexcept { return {a.Lo * b.Lo, a.Hi * b.Hi}; }
template <class H>
TPair<H> operator/(TPair<H> a, TPair<H> b) noexcept { return {a.Lo / b.Lo, a.Hi / b.Hi}; }
template <class H>
TPair<H> operator/(TPair<H> a, double b) noexcept { return {a.Lo / b, a.Hi / b}; }
template <class H>
TPair<H> operator-(TPair<H> a) noexcept { return {-a.Lo, -a.Hi}; }
template <class H>
TPair<H> operator&(TPair<H> a, TPair<H> b) noexcept { return {a.Lo & b.Lo, a.Hi & b.Hi}; }
template <class H>
TPair<H> operator|(TPair<H> a, TPair<H> b) noexcept { return {a.Lo | b.Lo, a.Hi | b.Hi}; }
template <class H>
TPair<H> operator~(TPair<H> a) noexcept { return {~a.Lo, ~a.Hi}; }
template <class H>
TPair<H> operator+(double a, TPair<H> b) noexcept { return {a + b.Lo, a + b.Hi}; }
template <class H>
TPair<H> operator+(TPair<H> a, double b) noexcept { return {a.Lo + b, a.Hi + b}; }
template <class H>
TPair<H> operator-(TPair<H> a, double b) noexcept { return {a.Lo - b, a.Hi - b}; }
template <class H>
TPair<H> operator*(double a, TPair<H> b) noexcept { return {a * b.Lo, a * b.Hi}; }
// Comparisons return a pair of the compiler's mask type (int64 elements for doubles), which
// Select, Narrow and the bitwise operators take.
#define VORNKV_LANE_COMPARE(op)                                                  \
  template <class H>                                                             \
  auto operator op(TPair<H> a, TPair<H> b) noexcept {                            \
    return TPair<decltype(a.Lo op b.Lo)>{a.Lo op b.Lo, a.Hi op b.Hi};            \
  }                                                                              \
  template <class H>                                                             \
  auto operator op(TPair<H> a, double b) noexcept {                              \
    return TPair<decltype(a.Lo op b)>{a.Lo op b, a.Hi op b};                     \
  }
VORNKV_LANE_COMPARE(<)
VORNKV_LANE_COMPARE(<=)
VORNKV_LANE_COMPARE(>)
VORNKV_LANE_COMPARE(>=)
VORNKV_LANE_COMPARE(!=)
#undef VORNKV_LANE_COMPARE
// m ? a : b, lane by lane.
template <class M, class H>
TPair<H> Select(TPair<M> m, TPair<H> a, TPair<H> b) noexcept {
  // The vector ternary needs mask elements as wide as the values they select, so doubles take
  // int64 masks (Widen turns float-lane masks into those).
  return {m.Lo ? a.Lo : b.Lo, m.Hi ? a.Hi : b.Hi};
}

template <int kLanes, TLaneWave kWave>
struct TOscilatorKernelOf {
  // Filtered waves are numbered from kLaneFilteredSine. kShape takes kLaneFiltered off them, so
  // the waveform branches below test only the five base shapes.
  static constexpr bool kFiltered = kWave >= kLaneFilteredSine;
  static constexpr TLaneWave kShape = kFiltered ? static_cast<TLaneWave>(kWave - kLaneFiltered) : kWave;
  using V = TLaneVectors<kLanes>;
  using TFloats = typename V::TFloats;
  using TInts = typename V::TInts;
  using TDoubles = TPair<typename V::THalfDoubles>;
  using TLongs = TPair<typename V::THalfLongs>;
  using THalfDoubles = typename V::THalfDoubles;
  using THalfLongs = typename V::THalfLongs;

  // Load and Store copy through memcpy, so the lane arrays need no alignment to the vector width
  // and the float, int and double views of the same bytes break no aliasing rules.
  template <class T, class P>
  static T Load(const P* p) noexcept {
    T v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  }
  template <class T, class P>
  static void Store(P* p, T v) noexcept {
    __builtin_memcpy(p, &v, sizeof v);
  }
  template <class T, class P>
  static T Splat(P x) noexcept {
    return T{} + x;
  }
  static TDoubles SplatDoubles(double x) noexcept { return {THalfDoubles{} + x, THalfDoubles{} + x}; }
  // Clearing the sign bit turns -0 into +0 and leaves a NaN a NaN. The double form below does the
  // same to each 64-bit element.
  static TFloats Abs(TFloats v) noexcept {
    TInts bits;
    __builtin_memcpy(&bits, &v, sizeof v);
    bits &= 0x7FFFFFFF;
    __builtin_memcpy(&v, &bits, sizeof v);
    return v;
  }
  static TDoubles Abs(TDoubles v) noexcept {
    TLongs bits;
    __builtin_memcpy(&bits, &v, sizeof v);
    bits.Lo &= 0x7FFFFFFFFFFFFFFFll;
    bits.Hi &= 0x7FFFFFFFFFFFFFFFll;
    __builtin_memcpy(&v, &bits, sizeof v);
    return v;
  }
  // The mask's bytes are read as kLanes/2 64-bit words (4 lanes: 2 words, 8 lanes: 4), so any set
  // bit in any lane makes it true.
  static bool Any(TInts m) noexcept {
    std::uint64_t words[kLanes / 2];
    __builtin_memcpy(words, &m, sizeof m);
    std::uint64_t any = 0;
    for (const std::uint64_t w : words) any |= w;
    return any != 0;
  }
  // Each half of doubles narrows to floats, and the two halves are joined back into one register
  // in lane order.
  static TFloats ToFloats(TDoubles v) noexcept {
    using THalfFloats = typename V::THalfFloats;
    return V::Join(__builtin_convertvector(v.Lo, THalfFloats), __builtin_convertvector(v.Hi, THalfFloats));
  }
  static TDoubles ToDoubles(TFloats v) noexcept {
    return {__builtin_convertvector(V::Low(v), THalfDoubles), __builtin_convertvector(V::High(v), THalfDoubles)};
  }
  static TInts Narrow(TLongs m) noexcept { return V::JoinMasks(m.Lo, m.Hi); }
  // Narrow and Widen move masks between the float lanes' int32 form and the doubles' int64 pairs.
  static TLongs Widen(TInts m) noexcept { return {V::LowMask(m), V::HighMask(m)}; }

  // TriangleShape (TriangleShape.h), lane by lane.
  static TFloats TriangleShapes(TFloats x) noexcept {
    // The table is indexed by |x| scaled to kTriangleShapeSteps. The sign is put back at the end,
    // so the shape is odd-symmetric.
    const TFloats u = Abs(x) * static_cast<float>(kTriangleShapeSteps);
    const TInts inRange = u < static_cast<float>(kTriangleShapeSteps - 1);
    // The inner select zeroes lanes at or past the last step before the conversion to int, so no
    // out-of-range or NaN float is converted. Those lanes take the last step instead, and a NaN x
    // keeps a NaN t.
    const TInts i = inRange ? __builtin_convertvector(inRange ? u : TFloats{}, TInts) : Splat<TInts>(kTriangleShapeSteps - 1);
    const TFloats t = u - __builtin_convertvector(i, TFloats);
    TFloats a, b;
    for (int l = 0; l < kLanes; ++l) {
      // The table is read one lane at a time, at i and i + 1. With i at most kTriangleShapeSteps -
      // 1, the table needs one entry past that.
      a[l] = kTriangleShapeTable[static_cast<std::size_t>(i[l])];
      b[l] = kTriangleShapeTable[static_cast<std::size_t>(i[l]) + 1];
    }
    TFloats r = Abs(a + (b - a) * t);
    TInts rBits, xBits;
    __builtin_memcpy(&rBits, &r, sizeof r);
    __builtin_memcpy(&xBits, &x, sizeof x);
    // x's sign bit is ORed onto the absolute interpolated value, so for example x = -0.25 gives
    // minus the shape of 0.25.
    rBits |= xBits & static_cast<std::int32_t>(0x80000000u);
    __builtin_memcpy(&r, &rBits, sizeof r);
    return r;
  }

  // The chosen specialization is fixed for the whole run: shift is on if any lane's Shift mask is
  // set, and lanes whose mask is clear still pass their unshifted wave through the per-lane
  // selects.
  static int Run(TLaneRing& ring, TOscilatorLanes& s, int from, int to) noexcept {
    const bool shift = Any(Load<TInts>(s.Shift));
    // Where every lane's cutoff sits on its held sustain, the cutoff's step and the
    // coefficient's computation are left out. Away from 44.1 kHz only such lanes are loaded,
    // with the low-pass's stages, zeros and all-pass as that rate has them (Bent).
    if (kFiltered && !Any(~Load<TInts>(s.CutoffHeld))) {
      // Bent is considered only once every lane's cutoff is held, so the bent path always runs
      // with kCutoffHeld as well.
      if (Any(Load<TInts>(s.Bent)))
        return shift ? RunWith<true, true, true>(ring, s, from, to) : RunWith<false, true, true>(ring, s, from, to);
      return shift ? RunWith<true, true, false>(ring, s, from, to) : RunWith<false, true, false>(ring, s, from, to);
    }
    return shift ? RunWith<true, false, false>(ring, s, from, to) : RunWith<false, false, false>(ring, s, from, to);
  }

  template <bool kShift, bool kCutoffHeld, bool kBent>
  static int RunWith(TLaneRing& ring, TOscilatorLanes& s, int from, int to) noexcept {
    // Only these, the phasor, the ramp, the crossings, the envelope's level and the filtered
    // state, are written back after the loop. Everything loaded as const stays fixed for the run.
    TFloats mainX = Load<TFloats>(s.MainX), previous = Load<TFloats>(s.Previous);
    TDoubles mainY = Load<TDoubles>(s.MainY), ramp = Load<TDoubles>(s.Ramp);
    TInts crossing = Load<TInts>(s.Crossing), crossings = Load<TInts>(s.Crossings);
    TFloats amplitude = Load<TFloats>(s.Amplitude);
    TInts silent = Load<TInts>(s.Silent);
    const TDoubles cosine = Load<TDoubles>(s.Cos), sine = Load<TDoubles>(s.Sin), rampStep = Load<TDoubles>(s.RampStep);
    const TDoubles gain = Load<TDoubles>(s.Gain), g = Load<TDoubles>(s.ShiftFraction), amount = Load<TDoubles>(s.ShiftAmount);
    const TInts shift = Load<TInts>(s.Shift);
    const TDoubles rate = Load<TDoubles>(s.Rate), target = Load<TDoubles>(s.Target);
    const TFloats high = Load<TFloats>(s.High), low = Load<TFloats>(s.Low);
    const TFloats clampAt = Load<TFloats>(s.ClampAt), endLevel = Load<TFloats>(s.EndLevel);
    // Masks are -1 for true and 0 for false, as the loading step writes them.
    const TInts held = Load<TInts>(s.Held);
    const TInts replace = Load<TInts>(s.Replace);
    const TFloats level = Load<TFloats>(s.Level);
    const TFloats one = Splat<TFloats>(1.0f), minusOne = Splat<TFloats>(-1.0f), zero = Splat<TFloats>(0.0f);
    // ±0.998 is the value every clamp below puts in place of a level that reaches or passes ±1.
    const TFloats top = Splat<TFloats>(0.998f), bottom = Splat<TFloats>(-0.998f);
    const TDoubles unit = SplatDoubles(1.0);
    // The filtered loops' state (unused by the others).
    [[maybe_unused]] const TDoubles drive = Load<TDoubles>(s.Drive);
    [[maybe_unused]] const TInts driven = Load<TInts>(s.Driven), invert = Load<TInts>(s.Invert);
    [[maybe_unused]] const bool anyDriven = kFiltered && Any(driven);
    [[maybe_unused]] TFloats b0 = Load<TFloats>(s.B0), b1 = Load<TFloats>(s.B1), b2 = Load<TFloats>(s.B2);
    [[maybe_unused]] TFloats cutoff = Load<TFloats>(s.Cutoff), feedback = Load<TFloats>(s.Feedback);
    [[maybe_unused]] const TFloats resonance = Load<TFloats>(s.Resonance);
    // The held cutoff's coefficients: the stages' f and feedback and the third stage's
    // `last` (f itself at 44.1 kHz), and off 44.1 kHz the zeros' taps, their memory, and the
    // inverted form's all-pass (Eta; DelayFiltered: on the filtered path) with its memory.
    [[maybe_unused]] TFloats heldF{}, last{}, tap0{}, tap1{}, tap2{}, tap3{}, eta{}, bend0{}, bend1{}, bend2{}, delay{};
    [[maybe_unused]] TInts delayFiltered{};
    if constexpr (kBent) {
      heldF = Load<TFloats>(s.F);
      feedback = Load<TFloats>(s.Feedback);
      last = Load<TFloats>(s.Last);
      tap0 = Load<TFloats>(s.Taps[0]);
      tap1 = Load<TFloats>(s.Taps[1]);
      tap2 = Load<TFloats>(s.Taps[2]);
      tap3 = Load<TFloats>(s.Taps[3]);
      bend0 = Load<TFloats>(s.Bend[0]);
      bend1 = Load<TFloats>(s.Bend[1]);
      bend2 = Load<TFloats>(s.Bend[2]);
      eta = Load<TFloats>(s.Eta);
      delayFiltered = Load<TInts>(s.DelayFiltered);
      delay = Load<TFloats>(s.Delay);
    } else if constexpr (kCutoffHeld) {
      // Both the stages' f and the third stage's coefficient are taken from the cutoff once,
      // capped at 0.998 from 1 up, so 1 - heldF never reaches 0. For example, a resonance of 0.2
      // with f = 0.5 gives a feedback of 0.2 + 0.4 = 0.6.
      heldF = last = cutoff >= one ? Splat<TFloats>(0.998f) : cutoff;
      feedback = resonance + resonance / (one - heldF);
    }
    [[maybe_unused]] const TDoubles cutoffTop = Load<TDoubles>(s.Top), cutoffBottom = Load<TDoubles>(s.Bottom);
    [[maybe_unused]] const TDoubles pivot = Load<TDoubles>(s.Pivot), fall = Load<TDoubles>(s.Fall), rise = Load<TDoubles>(s.Rise);
    [[maybe_unused]] const TDoubles endBelow = Load<TDoubles>(s.EndBelow), endAbove = Load<TDoubles>(s.EndAbove);
    [[maybe_unused]] TDoubles vibratoPhase = Load<TDoubles>(s.VibratoPhase);
    [[maybe_unused]] const TDoubles vibratoIncrement = Load<TDoubles>(s.VibratoIncrement);
    [[maybe_unused]] TInts vibratoSteps = Load<TInts>(s.VibratoSteps);
    [[maybe_unused]] const bool anyVibrato = kFiltered && Any(Narrow(vibratoIncrement != 0.0));
    // Held lanes keep their level: where all are, the envelope's arithmetic is left out.
    const bool allHeld = !Any(~held);
    // Cleared before the loop, so a lane that never stops reads 0 after the run.
    Store(s.Stopped, TInts{});
    int t = from;
    while (t < to) {
      // kLaneRing must be a power of two for the mask. For example, t = 300 with 8 lanes gives row
      // (300 & 255) · 8 = 352.
      const int row = (t & (kLaneRing - 1)) * kLanes;
      ++t;
      // The main phasor, held inside ±1.
      const TDoubles wideX = ToDoubles(mainX);
      // The rotation is done in double on the float x and the double y, and only x is narrowed
      // back to float each sample.
      const TDoubles turnedX = wideX * cosine - mainY * sine;
      mainY = mainY * cosine + wideX * sine;
      mainX = ToFloats(turnedX);
      // A lane past ±1 is set to ±0.998 by its sign. A NaN compares false and passes through.
      mainX = Abs(mainX) > one ? (mainX > zero ? top : bottom) : mainX;
      TFloats x = mainX;
      // The upward zero crossing restarts the cycle's ramp.
      crossing = (x > zero) & (previous < zero);
      crossings -= crossing;
      // A crossing lane restarts its ramp at 1.0, and the ramp then falls by rampStep every
      // sample.
      ramp = Select(Widen(crossing), unit, ramp);
      // The waveform and its shift.
      if constexpr (kShape == kLaneSine) {
        previous = x;
        if constexpr (kShift) {
          // Inside the window the sine is inverted; outside it holds at ∓g.
          const TInts inside = Narrow((-g < ramp) & (ramp < g));
          x = shift ? (inside ? -x : ToFloats(Select(ramp >= 0.0, -g, g))) : x;
        }
        ramp = ramp - rampStep;
      } else if constexpr (kShape == kLaneTriangle) {
        previous = x;
        x = TriangleShapes(x);
        if constexpr (kShift) {
          // Up to an amount of 50, the ramp is used as it is, except inside ±g, where it jumps to
          // ±1.75 g (g = 0.2 and ramp = 0.1 give 0.35). Above 50, the ramp is scaled by amount/50
          // and folded back past ±1.
          const TDoubles small = Select(Abs(ramp) <= g, Select(ramp > 0.0, 1.75 * g, -1.75 * g), ramp);
          const TDoubles tilt = amount / 50.0;
          const TDoubles y = ramp * tilt;
          // For example, amount = 100 gives tilt = 2, and a ramp of 0.75 gives y = 1.5, which
          // folds to 2 - 1.5 = 0.5.
          const TDoubles large = Select(y >= 1.0, tilt - y, Select(y <= -1.0, -(tilt + y), y));
          const TDoubles shifted = Select(amount <= 50.0, small, large);
          x = shift ? ToFloats(shifted) : x;
        }
        ramp = ramp - rampStep;
      } else if constexpr (kShape == kLaneSquare) {
        previous = x;
        // The gain is applied in double, then values at or beyond ±1 are set to ±0.998.
        const TFloats y = ToFloats(ToDoubles(x) * gain);
        const TFloats high1 = y >= one ? top : y;
        x = high1 <= minusOne ? bottom : high1;
        ramp = ramp - rampStep;
        // Here the shift compares the ramp after this sample's step, and gives +0.998 above g and
        // -0.998 elsewhere.
        if constexpr (kShift) x = shift ? (Narrow(ramp > g) ? top : bottom) : x;
      } else if constexpr (kShape == kLaneSaw1) {
        previous = x;
        // The saw is the ramp before its step, and its shift window tests the ramp after it. For
        // example, g = 0.5 with a stepped ramp of 0.3 gives -0.6.
        x = ToFloats(ramp);
        ramp = ramp - rampStep;
        // The shift's window is at most ±0.5 here (OscilatorLaneFits): −2 · ramp stays in ±1.
        if constexpr (kShift) x = (shift & Narrow((-g < ramp) & (ramp < g))) ? ToFloats(-2.0 * ramp) : x;
        // Limits the sample to ±1 whether shifted or not. A NaN lane becomes 1.
        x = x <= one ? (x < minusOne ? minusOne : x) : one;
      } else {
        static_assert(kShape == kLaneSaw2);
        x = ToFloats(ramp);
        // Here previous takes the ramp rather than the phasor, and the next sample's crossing test
        // compares the phasor against that.
        previous = x;
        ramp = ramp - rampStep;
        if constexpr (kShift) {
          const TDoubles r = ramp;
          // For example, g = 0.3 and r = 0.8 give 1.299999 - 0.8 = 0.499999. With an amount of 70,
          // the lift of 0.2 then raises it to 0.699999, since it is below 0.5.
          const TDoubles rising = Select(r > g, (0.999999 + g) - r, g - r);
          const TDoubles falling = Select(r <= -g, -((0.999999 + g) + r), -(g + r));
          TDoubles y = Select(r >= 0.0, rising, falling);
          const TDoubles lift = (amount - 50.0) / 100.0;
          y = Select(Abs(y) < 0.5, Select(y >= 0.0, y + lift, y - lift), y);
          x = shift ? ToFloats(y) : x;
        }
      }
      TInts cutoffEnds{};
      if constexpr (kFiltered) {
        // The vibrato's table.
        if (anyVibrato) {
          vibratoPhase = vibratoPhase + vibratoIncrement;
          // The phase wraps once at 1 at most. Each wrap is counted in vibratoSteps (a -1 mask
          // subtracted), and the table itself is turned by that count after the run.
          const TLongs stepped = vibratoPhase >= 1.0;
          vibratoPhase = Select(stepped, vibratoPhase - 1.0, vibratoPhase);
          vibratoSteps -= Narrow(stepped);
        }
        // The drive.
        if (anyDriven) {
          // The drive is computed for all lanes in double, but only lanes whose Driven mask is set
          // take the result.
          const TDoubles u = drive * ToDoubles(x);
          const TDoubles magnitude = Abs(u);
          const TDoubles d = 2.665590974740278 * u * u - 0.5469934844005947 * magnitude + 1.2617566758998824;
          x = driven ? ToFloats(u * d / (1.0 + magnitude * d)) : x;
        }
        // The coefficient and its feedback: the single form computes them only where the
        // cutoff moved, from the same floats, so every sample here yields the same values.
        TFloats f = heldF;
        if constexpr (!kCutoffHeld) {
          // The same capping as for a held cutoff, repeated each sample because the cutoff steps
          // below.
          f = cutoff >= one ? Splat<TFloats>(0.998f) : cutoff;
          feedback = resonance + resonance / (one - f);
        }
        // The three poles, the inversion, the level and the limit (a NaN passes).
        b0 = b0 + f * ((x - b0) + (b0 - b1) * feedback);
        b1 = b1 + (b0 - b1) * f;
        if constexpr (kCutoffHeld) {
          // A held cutoff uses `last`, which is f unless the bent state loaded its own value.
          b2 = b2 + (b1 - b2) * last;
        } else {
          b2 = b2 + (b1 - b2) * f;
        }
        if constexpr (kBent) {
          // The zeros after the stages, then the inverted form's all-pass on the path that
          // lags less (TLowPassMemory::Bent, Inverted).
          TFloats y = tap0 * b2 + tap1 * bend0 + tap2 * bend1 + tap3 * bend2;
          bend2 = bend1;
          bend1 = bend0;
          bend0 = b2;
          const TFloats delayed = delayFiltered ? y : x;
          const TFloats passed = eta * delayed + delay;
          // The all-pass memory moves only in inverted lanes. Other lanes keep the delay they
          // loaded, and that is stored back unchanged.
          delay = invert ? delayed - eta * passed : delay;
          const TInts onFiltered = invert & delayFiltered, onDry = invert & ~delayFiltered;
          y = onFiltered ? passed : y;
          const TFloats dry = onDry ? passed : x;
          // Inverted lanes output the dry signal, or its all-passed form, minus the filtered one.
          x = invert ? dry - y : y;
        } else {
          // Without the bend, an inverted lane outputs the input minus the low-pass, and any other
          // lane outputs the low-pass.
          x = invert ? x - b2 : b2;
        }
        x = level * x;
        // Both comparisons are false for a NaN, so it passes to the guard below.
        x = x > one ? top : (x < minusOne ? bottom : x);
        // The cutoff's step.
        if constexpr (!kCutoffHeld) {
          TDoubles v = ToDoubles(cutoff);
          // A held cutoff has Top equal to Bottom, an infinite pivot and a rise of 0, so it rises
          // by nothing and its end at +∞ is never met.
          v = Select(v > cutoffTop, cutoffTop, v);
          v = Select(v < cutoffBottom, cutoffBottom, v);
          const TLongs falls = v >= pivot;
          v = Select(falls, v - fall, v + rise);
          // A falling lane ends on reaching EndBelow, and a rising one on reaching EndAbove,
          // compared in double after the step.
          cutoffEnds = Narrow(Select(falls, v <= endBelow, v >= endAbove));
          cutoff = ToFloats(v);
        }
      }
      // The envelope's step.
      TInts stepEnds{};
      if (!allHeld) {
        const TDoubles a = ToDoubles(amplitude);
        // The step moves the level towards the target by rate, in double as the single form does,
        // and rounds it to float.
        TFloats next = ToFloats(a + (target - a) * rate);
        // Unused bounds are NaN and never compare true, so for example an attack ends only at high
        // = 0.5. Held lanes never end.
        stepEnds = ((next >= high) | (next <= low)) & ~held;
        const TFloats clamped = next >= clampAt ? top : next;
        // An ended step takes the sustain's end level where Replace is set, and otherwise keeps
        // its own value, set to 0.998 at or past ClampAt.
        next = stepEnds ? (replace ? endLevel : clamped) : next;
        amplitude = held ? amplitude : next;
      }
      const TInts amplitudeGuard = Abs(amplitude) > one;
      // The silent mask is sticky: one zero level in the run marks the lane.
      silent |= amplitude == zero;
      // The level and the output guard: a finite sample beyond ±1 trips it, a NaN becomes 0.
      TFloats out = amplitude * (x * level);
      const TInts inside = (out <= one) & (out >= minusOne);
      // out - out is 0 only for a finite out. So 1.5 trips the guard and stores 0, while an
      // infinity or a NaN stores 0 without tripping.
      const TInts outputGuard = ~inside & ((out - out) == zero);
      // The unlimited sample is kept for the report of a tripped guard.
      const TFloats tripped = out;
      out = inside ? out : zero;
      // The stopping sample is written before the break, and t has already passed it, so the count
      // returned includes it.
      Store(ring.Out + row, out);
      Store(ring.Level + row, amplitude);
      const TInts guard = amplitudeGuard | outputGuard;
      // One lane's stop ends the run for every lane. Stopped records, for each lane, which of the
      // three causes it met in this last sample.
      if (__builtin_expect(Any(stepEnds | guard | cutoffEnds), 0)) {
        Store(s.Stopped, (stepEnds & std::int32_t{kLaneStepEnds}) | (guard & std::int32_t{kLaneGuard}) |
                             (cutoffEnds & std::int32_t{kLaneCutoffEnds}));
        Store(s.Tripped, tripped);
        break;
      }
    }
    // Written back whether the loop ran to `to` or broke early, so the state matches the last
    // sample written to the ring.
    Store(s.MainX, mainX);
    Store(s.Previous, previous);
    Store(s.MainY, mainY);
    Store(s.Ramp, ramp);
    Store(s.Crossing, crossing);
    Store(s.Crossings, crossings);
    Store(s.Amplitude, amplitude);
    Store(s.Silent, silent);
    // The held coefficients and the zeros' taps are read-only here and are not stored.
    if constexpr (kFiltered) {
      Store(s.B0, b0);
      Store(s.B1, b1);
      Store(s.B2, b2);
      Store(s.Cutoff, cutoff);
      Store(s.Feedback, feedback);
      Store(s.VibratoPhase, vibratoPhase);
      Store(s.VibratoSteps, vibratoSteps);
      if constexpr (kBent) {
        Store(s.Bend[0], bend0);
        Store(s.Bend[1], bend1);
        Store(s.Bend[2], bend2);
        Store(s.Delay, delay);
      }
    }
    // The index after the last sample written, which is `to` unless a lane stopped.
    return t;
  }
};

}  // namespace
}  // namespace vornkv
