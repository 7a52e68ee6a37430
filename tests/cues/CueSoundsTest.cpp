// The five cue sounds: the bytes built into the library equal the committed files, and each
// file has the format, length, level and character that its meaning asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "CueSounds.h"
#include "Platform.h"
#include "PosixFileSystem.h"

namespace vornkv {
namespace {

// The rate the WAV header must declare, and the rate DominantFrequency uses to turn a trial
// frequency into a phase step per sample.
constexpr double kSampleRate = 8000;

// One row per cue: the cue, its file name under VORNKV_CUE_FOLDER, and its sample count, from
// which the format test derives the file size as 44 header bytes plus 2 bytes a sample (3688
// samples give 7420 bytes).
struct TCueFacts {
  TCue Cue;
  const char* File;
  std::size_t Samples;
};

// At 8000 Hz, 4802 samples last about 0.6 s, 3688 about 0.46 s and 1781 about 0.22 s.
const TCueFacts kCues[] = {
    {TCue::Bad, "bad.wav", 3688},           {TCue::Good1, "good1.wav", 4802},
    {TCue::Good2, "good2.wav", 4802},       {TCue::FindFiles, "findfiles.wav", 1781},
    {TCue::FillLists, "filllists.wav", 1781},
};

// A cue without bytes yields an empty string rather than a string built from a null pointer, so it
// fails the comparisons instead of crashing.
std::string Embedded(TCue cue) {
  const TCueSound sound = CueSound(static_cast<int>(cue));
  return sound.Bytes == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(sound.Bytes), sound.Size);
}

// An unreadable file becomes an empty string, which the first test asserts against.
std::string CommittedFile(const char* name) {
  return TPosixFileSystem().ReadFile(std::string(VORNKV_CUE_FOLDER) + "/" + name).value_or("");
}

// Assembles four bytes least significant first; each char goes through uint8_t so bytes of 0x80
// and above are not sign-extended, and the top byte is widened to 32 bits before its shift by 24
// (bytes 40 1F 00 00 give 8000).
std::uint32_t Little32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t Little16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Reads every whole pair after the 44-byte header as a signed 16-bit sample; an odd trailing byte
// is dropped by the at + 1 bound.
std::vector<double> Samples(const std::string& wav) {
  std::vector<double> out;
  for (std::size_t at = 44; at + 1 < wav.size(); at += 2) out.push_back(static_cast<std::int16_t>(Little16(wav, at)));
  return out;
}

// The strongest frequency (300 … 1300 Hz, 5 Hz steps) in a Hann-windowed stretch of 320 samples
// centred at fraction `where` of the sound.
double DominantFrequency(const std::vector<double>& x, double where) {
  const std::size_t length = 320;
  // The stretch starts 160 samples before the centre: at 0.05 of 3688 samples that is 184 - 160 =
  // 24, and at 0.95 it is 3503 - 160 = 3343, ending at 3663.
  const std::size_t first = static_cast<std::size_t>(where * static_cast<double>(x.size())) - length / 2;
  double best = 0, bestPower = -1;
  // Tries 201 frequencies; re and im correlate the windowed stretch with a cosine and a sine, so
  // re² + im² is the power at f, and the strict comparison keeps the lowest f on a tie.
  for (double f = 300; f <= 1300; f += 5) {
    double re = 0, im = 0;
    for (std::size_t n = 0; n < length; ++n) {
      // The Hann window tapers both ends of the stretch to zero, so the cut edges do not spread
      // power into neighbouring trial frequencies.
      const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / (length - 1));
      const double angle = 2 * std::numbers::pi * f * static_cast<double>(n) / kSampleRate;
      re += x[first + n] * window * std::cos(angle);
      im += x[first + n] * window * std::sin(angle);
    }
    if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = f;
  }
  return best;
}

// Sums squares from fraction `from` to fraction `to` of the sound, both indexes truncated: 0.5 to
// 1.0 of 4802 samples covers indexes 2401 to 4801.
double Energy(const std::vector<double>& x, double from, double to) {
  double sum = 0;
  for (auto n = static_cast<std::size_t>(from * static_cast<double>(x.size()));
       n < static_cast<std::size_t>(to * static_cast<double>(x.size())); ++n)
    sum += x[n] * x[n];
  return sum;
}

TEST(CueSounds, EmbeddedBytesAreTheCommittedFiles) {
  for (const auto& cue : kCues) {
    const std::string file = CommittedFile(cue.File);
    ASSERT_FALSE(file.empty()) << cue.File;
    EXPECT_EQ(Embedded(cue.Cue), file) << cue.File;
  }
  // Indexes outside 0 … kCueCount - 1 must give no bytes and no size.
  EXPECT_EQ(CueSound(-1).Bytes, nullptr);
  EXPECT_EQ(CueSound(kCueCount).Size, 0u);
}

TEST(CueSounds, AreMonoPcm8000Hz16BitOfTheirLengthsPeakingAtMinus3dBWithoutClicks) {
  for (const auto& cue : kCues) {
    SCOPED_TRACE(cue.File);
    const std::string wav = Embedded(cue.Cue);
    // Asserted first, so the header reads below, up to offset 43, stay inside the string.
    ASSERT_EQ(wav.size(), 44 + 2 * cue.Samples);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own first 8 bytes.
    EXPECT_EQ(Little32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Little32(wav, 16), 16u);
    EXPECT_EQ(Little16(wav, 20), 1);  // PCM
    EXPECT_EQ(Little16(wav, 22), 1);  // mono
    EXPECT_EQ(Little32(wav, 24), 8000u);
    // Byte rate 8000 samples a second × 2 bytes = 16000, block alignment 2 bytes, 16 bits a
    // sample.
    EXPECT_EQ(Little32(wav, 28), 16000u);
    EXPECT_EQ(Little16(wav, 32), 2);
    EXPECT_EQ(Little16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Little32(wav, 40), 2 * cue.Samples);

    const auto x = Samples(wav);
    double peak = 0;
    for (double s : x) peak = std::max(peak, std::abs(s));
    // Peak against full scale 32767: -3 dB is a peak near 0.708 × 32767 ≈ 23197, and the tolerance
    // is 0.1 dB.
    EXPECT_NEAR(20 * std::log10(peak / 32767), -3.0, 0.1);
    // Starting and ending at rest: no click when the device starts or stops.
    EXPECT_EQ(x.front(), 0);
    EXPECT_EQ(x.back(), 0);
  }
}

TEST(CueSounds, BadFallsAndTheGoodOnesRiseAnOctaveBetween880And440Hz) {
  struct TSweep {
    TCue Cue;
    double StartHz, EndHz;
  };
  // Stretches centred at 5 % and 95 % of an even-pitch octave sweep sit 0.05 octave inside it.
  const TSweep sweeps[] = {{TCue::Bad, 850, 455}, {TCue::Good1, 455, 850}, {TCue::Good2, 455, 850}};
  for (const auto& sweep : sweeps) {
    SCOPED_TRACE(CueName(sweep.Cue));
    const auto x = Samples(Embedded(sweep.Cue));
    std::vector<double> pitch;
    for (double where : {0.05, 0.25, 0.5, 0.75, 0.95}) pitch.push_back(DominantFrequency(x, where));
    EXPECT_NEAR(pitch.front(), sweep.StartHz, 15);
    EXPECT_NEAR(pitch.back(), sweep.EndHz, 15);
    // A falling sweep must fall at every step; for a rising one, no step may fall, so equal
    // neighbours pass.
    for (std::size_t i = 1; i < pitch.size(); ++i) EXPECT_EQ(pitch[i] < pitch[i - 1], sweep.StartHz > sweep.EndHz);
  }
}

TEST(CueSounds, Good1FadesWhileGood2GrowsLouder) {
  const auto good1 = Samples(Embedded(TCue::Good1));
  const auto good2 = Samples(Embedded(TCue::Good2));
  // Good1's second half must hold under a quarter of its first half's energy, and Good2's over 2.5
  // times.
  EXPECT_LT(Energy(good1, 0.5, 1.0), 0.25 * Energy(good1, 0.0, 0.5));
  EXPECT_GT(Energy(good2, 0.5, 1.0), 2.5 * Energy(good2, 0.0, 0.5));
}

TEST(CueSounds, FindFilesTicksAtTheStartAndFillListsAtTheEnd) {
  const auto find = Samples(Embedded(TCue::FindFiles));
  const auto fill = Samples(Embedded(TCue::FillLists));
  // Exact zeros: FindFiles is silent from a quarter of the way on, and FillLists until three
  // quarters.
  EXPECT_EQ(Energy(find, 0.25, 1.0), 0);
  EXPECT_GT(Energy(find, 0.0, 0.25), 0);
  EXPECT_EQ(Energy(fill, 0.0, 0.75), 0);
  EXPECT_GT(Energy(fill, 0.75, 1.0), 0);
  // At 0.1 of 1781 samples the stretch spans 18 to 337, and at 0.9 it spans 1442 to 1761, both
  // inside the ticks.
  EXPECT_NEAR(DominantFrequency(find, 0.1), 720, 15);
  EXPECT_NEAR(DominantFrequency(fill, 0.9), 720, 15);
}

}  // namespace
}  // namespace vornkv
