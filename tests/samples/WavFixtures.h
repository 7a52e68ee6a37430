// Generators of small wave files for the tests: any format record and chunk layout, PCM
// of every width, float, and the compressed formats (IMA and MS ADPCM, A-law, µ-law)
// encoded here, so that no fixture comes from elsewhere. Header only: the Windows test
// host uses it too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace vornkv::fixtures {

using TBytes = std::string;

// Little-endian, low byte first; bits above 16 are dropped.
inline void Put16(TBytes& b, std::uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so a 32-bit value is little-endian too.
inline void Put32(TBytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Passing declaredSize writes a size that may disagree with the body, for malformed fixtures. An
// odd body gets one pad byte that the size does not count, as RIFF requires.
inline TBytes Chunk(const char* id, const TBytes& body, std::uint32_t declaredSize = UINT32_MAX) {
  TBytes b(id, 4);
  Put32(b, declaredSize == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : declaredSize);
  b += body;
  if (body.size() & 1) b += '\0';
  return b;
}

inline TBytes Riff(const TBytes& chunks, const char* form = "WAVE") {
  TBytes b = "RIFF";
  // The RIFF size counts the 4-byte form id plus the chunks, not the 8-byte RIFF header.
  Put32(b, static_cast<std::uint32_t>(chunks.size() + 4));
  return b + form + chunks;
}

// The 16 (PCM, float) or 18 + extra bytes of a format record.
inline TBytes FormatBody(int tag, int channels, int rate, int blockAlign, int bits, const TBytes* extra = nullptr) {
  TBytes b;
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  // The byte rate is rate × blockAlign, e.g. 44100 × 2 = 88200 for 16-bit mono.
  Put32(b, rate * blockAlign);
  Put16(b, blockAlign);
  Put16(b, bits);
  if (extra) {
    // With extra, a size word and then the bytes follow, so an empty extra still gives the 18-byte
    // record.
    Put16(b, static_cast<std::uint32_t>(extra->size()));
    b += *extra;
  }
  return b;
}

// fmt comes before data, and both chunks carry their true sizes.
inline TBytes Wave(const TBytes& format, const TBytes& data) { return Riff(Chunk("fmt ", format) + Chunk("data", data)); }

// A test sound: a sine of `cycles` over `frames`, amplitude 0.8; channel c shifted by c/4 cycle.
inline double Tone(int frame, int frames, int channel = 0, double cycles = 3.0) {
  // With 3 cycles, frame frames/12 is a quarter cycle, so channel 0 reads 0.8 there and channel 1,
  // a further quarter cycle on, reads 0.
  return 0.8 * std::sin(2.0 * std::numbers::pi * (cycles * frame / frames + 0.25 * channel));
}

// Values are scaled by 32767, so -1.0 maps to -32767 and -32768 is never produced.
inline std::int16_t ToPCM16(double v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); }

// PCM of width 8, 16, 24 or 32 bits (integer), or 32-bit float, `channels` interleaved.
inline TBytes PCMWave(int bits, int channels, int frames, bool isFloat = false, int rate = 44100) {
  const int bytes = bits / 8;
  TBytes data;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      const double v = Tone(f, frames, c);
      if (isFloat) {
        float x = static_cast<float>(v);
        std::uint32_t u;
        std::memcpy(&u, &x, 4);
        Put32(data, u);
      } else if (bits == 8) {
        // 8-bit PCM is unsigned around 127.5: 0 becomes lround(127.5) = 128, and 0.8 becomes 230.
        data += static_cast<char>(std::lround((v + 1.0) * 127.5));
      } else {
        // Wider integers scale by 2^(bits-1) - 1 (8388607 for 24 bits) and are written low byte
        // first; the cast to unsigned keeps the two's-complement bytes of negative values.
        const std::int64_t whole = std::llround(v * static_cast<double>((1LL << (bits - 1)) - 1));
        for (int i = 0; i < bytes; ++i) data += static_cast<char>((static_cast<std::uint64_t>(whole) >> (8 * i)) & 0xFF);
      }
    }
  // Per the WAVE format, tag 3 marks IEEE float and tag 1 integer PCM; the 16-byte record has no
  // size word.
  return Wave(FormatBody(isFloat ? 3 : 1, channels, rate, channels * bytes, bits), data);
}

// ---- G.711 ----
inline std::uint8_t MuLaw(std::int16_t sample) {
  // The magnitude is clipped and biased. The exponent is the position of its highest set bit among
  // bits 14 to 7, the mantissa is the four bits below that, and the byte is inverted: 0 gives 132,
  // exponent 0, mantissa 0, byte 0xFF.
  constexpr int kBias = 0x84, kClip = 32635;
  int s = sample;
  const int sign = s < 0 ? 0x80 : 0;
  if (s < 0) s = -s;
  s = std::min(s, kClip) + kBias;
  int exponent = 7;
  for (int mask = 0x4000; (s & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
  const int mantissa = (s >> (exponent + 3)) & 0x0F;
  return static_cast<std::uint8_t>(~(sign | (exponent << 4) | mantissa));
}

inline std::uint8_t ALaw(std::int16_t sample) {
  // The 3 low bits are dropped. Positives carry the sign bit, and negatives fold to -s - 1, so an
  // input of -1 here becomes 0. The segment is found by doubling from 32, and 0x55 inverts the
  // even bits, so 0 encodes to 0xD5.
  int s = sample >> 3;  // 13-bit
  int sign = 0x80;
  if (s < 0) {
    sign = 0;
    s = -s - 1;
  }
  int exponent = 0;
  while (s >= 32 << exponent && exponent < 7) ++exponent;
  const int mantissa = exponent == 0 ? (s >> 1) & 0x0F : (s >> exponent) & 0x0F;
  return static_cast<std::uint8_t>((sign | (exponent << 4) | mantissa) ^ 0x55);
}

inline TBytes G711Wave(bool alaw, int frames) {
  TBytes data;
  for (int f = 0; f < frames; ++f) {
    const std::int16_t s = ToPCM16(Tone(f, frames));
    data += static_cast<char>(alaw ? ALaw(s) : MuLaw(s));
  }
  const TBytes noExtra;
  // One byte per frame at 8000 Hz; the format tag is 6 for A-law and 7 for µ-law, and the empty
  // extra writes a zero size word.
  return Wave(FormatBody(alaw ? 6 : 7, 1, 8000, 1, 8, &noExtra), data);
}

// ---- IMA ADPCM, mono, 256-byte blocks of 505 samples ----
inline TBytes ImaAdpcmWave(int blocks) {
  static const int kSteps[89] = {
      7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
      31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
      130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
      544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
      2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
      9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static const int kIndexStep[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  constexpr int kBlockAlign = 256, kPerBlock = 505;
  // Each block is a 4-byte header (the first sample as the exact predictor, the step index, a zero
  // byte) followed by 504 samples at two per byte: 4 + 252 = 256.
  const int frames = blocks * kPerBlock;
  TBytes data;
  // The step index carries over between blocks and each header records it, so the decoder resumes
  // with the encoder's step.
  int index = 0;
  for (int b = 0; b < blocks; ++b) {
    int predicted = ToPCM16(Tone(b * kPerBlock, frames));
    Put16(data, static_cast<std::uint16_t>(predicted));
    data += static_cast<char>(index);
    data += '\0';
    std::uint8_t pending = 0;
    for (int i = 1; i < kPerBlock; ++i) {
      const int target = ToPCM16(Tone(b * kPerBlock + i, frames));
      const int step = kSteps[index];
      int diff = target - predicted, nibble = 0;
      if (diff < 0) {
        nibble = 8;
        diff = -diff;
      }
      // The magnitude is approximated by step, step/2 and step/4, while delta rebuilds the amount
      // the decoder will add (step/8 plus each part chosen), so predicted tracks the decoded
      // output rather than the source.
      int delta = step >> 3;
      if (diff >= step) { nibble |= 4; diff -= step; delta += step; }
      if (diff >= step / 2) { nibble |= 2; diff -= step / 2; delta += step / 2; }
      if (diff >= step / 4) { nibble |= 1; delta += step / 4; }
      predicted = std::clamp(nibble & 8 ? predicted - delta : predicted + delta, -32768, 32767);
      // The three magnitude bits choose the change of index, and the index is kept within the
      // 89-entry table.
      index = std::clamp(index + kIndexStep[nibble & 7], 0, 88);
      // Odd samples fill the low nibble and the next even one the high nibble, so i = 1..504
      // yields 252 bytes.
      if (i % 2 == 1) {
        pending = static_cast<std::uint8_t>(nibble);
      } else {
        data += static_cast<char>(pending | (nibble << 4));
      }
    }
    // Pads each block to 256 bytes if its samples fall short.
    data.resize(static_cast<std::size_t>(b + 1) * kBlockAlign, '\0');
  }
  TBytes extra;
  Put16(extra, kPerBlock);
  // The extra bytes hold the 505 samples per block; tag 0x11 is IMA ADPCM.
  return Wave(FormatBody(0x11, 1, 22050, kBlockAlign, 4, &extra), data);
}

// ---- MS ADPCM, mono, 256-byte blocks of 500 samples, predictor 0 throughout ----
inline TBytes MsAdpcmWave(int blocks) {
  static const int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
  static const int kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  constexpr int kBlockAlign = 256, kPerBlock = 500;
  const int frames = blocks * kPerBlock;
  TBytes data;
  for (int b = 0; b < blocks; ++b) {
    // The header holds two raw samples, s1 the second frame and s2 the first, written after the
    // predictor byte and a starting delta of 16; with 498 nibbles in 249 bytes, the block is 7 +
    // 249 = 256 bytes.
    int s2 = ToPCM16(Tone(b * kPerBlock, frames)), s1 = ToPCM16(Tone(b * kPerBlock + 1, frames));
    int delta = 16;
    data += '\0';  // predictor 0: (256, 0), the previous sample
    Put16(data, static_cast<std::uint16_t>(delta));
    Put16(data, static_cast<std::uint16_t>(s1));
    Put16(data, static_cast<std::uint16_t>(s2));
    std::uint8_t pending = 0;
    for (int i = 2; i < kPerBlock; ++i) {
      const int target = ToPCM16(Tone(b * kPerBlock + i, frames));
      // Predictor 0 pairs 256 with 0, so the prediction is just the previous sample.
      const int predicted = (s1 * 256) / 256;
      // The error is rounded to a multiple of delta and clamped to the signed 4-bit range; nibble
      // & 15 is its two's-complement code.
      const int nibble = std::clamp(static_cast<int>(std::lround(static_cast<double>(target - predicted) / delta)), -8, 7);
      const int sample = std::clamp(predicted + nibble * delta, -32768, 32767);
      s2 = s1;
      s1 = sample;
      // That code selects the adaptation factor (scaled by 256), and delta never drops below 16.
      delta = std::max(16, delta * kAdapt[nibble & 15] / 256);
      // Unlike the IMA encoder, this puts the first sample of each pair in the high nibble.
      if (i % 2 == 0) {
        pending = static_cast<std::uint8_t>((nibble & 15) << 4);
      } else {
        data += static_cast<char>(pending | (nibble & 15));
      }
    }
  }
  // The extra bytes hold the samples per block, the coefficient count 7 and the seven pairs: 4 +
  // 28 = 32 bytes.
  TBytes extra;
  Put16(extra, kPerBlock);
  Put16(extra, 7);
  for (const auto& pair : kCoefficients) {
    Put16(extra, static_cast<std::uint16_t>(pair[0]));
    Put16(extra, static_cast<std::uint16_t>(pair[1]));
  }
  // Tag 2 is MS ADPCM: 256-byte blocks of 4-bit samples at 22050 Hz.
  return Wave(FormatBody(2, 1, 22050, kBlockAlign, 4, &extra), data);
}

}  // namespace vornkv::fixtures
