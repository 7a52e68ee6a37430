// Table playback for the listening aid: Catmull-Rom interpolation between table values,
// like every table read of the engine.
#include "WavePlayer.h"

#include <algorithm>
#include <cmath>

namespace vornkv {
namespace {

// Cubic between y1 (t = 0) and y2 (t = 1), with slopes taken from the neighbours y0 and y3, in
// Horner form. At t = 1 the terms reduce to c - b + y1 = y2.
double CatmullRom(double y0, double y1, double y2, double y3, double t) {
  const double c = (y2 - y0) / 2.0;
  const double a = y1 - y2;
  const double b = c + a;
  const double e = b + a + (y3 - y1) / 2.0;
  return ((e * t - (b + e)) * t + c) * t + y1;
}

// Lowest byte first: value 0x0102 with 2 bytes appends 0x02, then 0x01.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::int16_t> RenderWaveForm(const std::vector<float>& table, int note, double seconds) {
  const auto frames = static_cast<std::size_t>(std::max(0.0, seconds) * kWavesSampleRate);
  std::vector<std::int16_t> out(frames, 0);
  const std::size_t length = table.size();
  if (length == 0) return out;
  const bool cycle = length <= kSingleCycleLimit;
  const double frequency = 440.0 * std::pow(2.0, (note - 69) / 12.0);
  const double period = cycle ? static_cast<double>(length) : kRecordedPeriod;
  const double increment = frequency * period / kWavesSampleRate;
  const auto count = static_cast<long long>(length);
  // Table value at a whole position: cycles wrap, a recording is silent outside itself.
  const auto at = [&](double position) -> double {
    const auto i = static_cast<long long>(position);
    // The double modulo maps negative indices into the cycle, so at position 0 the neighbour base
    // - 1 is the table's last value.
    if (cycle) return static_cast<double>(table[static_cast<std::size_t>(((i % count) + count) % count)]);
    return i >= 0 && i < count ? static_cast<double>(table[static_cast<std::size_t>(i)]) : 0.0;
  };
  // 0.005 × 44100 = 220.5 frames. The gain is the smallest of 1, the ramp up k/fade and the ramp
  // down (frames - k)/fade.
  const double fade = cycle ? 0.005 * kWavesSampleRate : 0.0;
  double position = 0.0;
  for (std::size_t k = 0; k < frames; ++k) {
    // A recording ends once read past its last value; the frames after it stay zero.
    if (!cycle && position >= static_cast<double>(length)) break;
    const double base = std::floor(position);
    double value = CatmullRom(at(base - 1), at(base), at(base + 1), at(base + 2), position - base);
    if (fade > 0.0) value *= std::min({1.0, static_cast<double>(k) / fade, static_cast<double>(frames - k) / fade});
    out[k] = static_cast<std::int16_t>(std::lround(std::clamp(0.8 * value, -1.0, 1.0) * 32767.0));
    position += increment;
    // The position wraps only once per frame, which suffices while the increment stays below the
    // cycle length.
    if (cycle && position >= static_cast<double>(length)) position -= static_cast<double>(length);
  }
  return out;
}

// The RIFF size counts the 36 header bytes after the size field plus the data. Byte rate is rate ×
// 2 and block align is 2 for 16-bit mono.
std::string WavImage(const std::vector<std::int16_t>& samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, 1, 2);  // mono
  PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
  PutLittleEndian(out, 2, 2);
  PutLittleEndian(out, 16, 2);
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  for (const std::int16_t s : samples) PutLittleEndian(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace vornkv
