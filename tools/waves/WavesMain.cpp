// vornkv-waves: the built-in waveforms for the ear.
//   vornkv-waves list                              index, name, length, stored peak (tabs)
//   vornkv-waves play INDEX NOTE SECONDS OUT.wav   the waveform at a MIDI note, to a WAV file
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "InternalWaveForms.h"
#include "WavePlayer.h"

namespace {

using namespace vornkv;

// Status 2 marks a usage error, kept apart from the write failure's 1.
int Usage() {
  std::fprintf(stderr,
               "usage: vornkv-waves list\n"
               "       vornkv-waves play INDEX NOTE SECONDS OUT.wav\n"
               "  INDEX 0..%d, NOTE a MIDI note 0..127, SECONDS 0..600\n",
               kInternalWaveFormCount - 1);
  return 2;
}

// Rejects empty text, trailing characters and values outside [low, high]. For example, "12a" fails
// because `end` stops at 'a'.
bool ParseInt(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
  value = static_cast<int>(parsed);
  return true;
}

int List() {
  const auto names = InternalWaveFormNames();
  for (int i = 0; i < kInternalWaveFormCount; ++i) {
    const auto bytes = InternalWaveFormString(i);
    // A waveform beyond the end of the name list is shown with an empty name.
    std::printf("%d\t%s\t%d\t%d\n", i, i < static_cast<int>(names.size()) ? names[i].c_str() : "",
                InternalWaveFormLength(i), SampleStringPeak(bytes));
  }
  return 0;
}

int Play(char** args) {
  int index = 0;
  int note = 0;
  char* end = nullptr;
  // The negated range test also rejects NaN, which fails every comparison.
  const double seconds = std::strtod(args[2], &end);
  if (!ParseInt(args[0], 0, kInternalWaveFormCount - 1, index) || !ParseInt(args[1], 0, 127, note) ||
      end == args[2] || *end != '\0' || !(seconds >= 0.0 && seconds <= 600.0))
    return Usage();
  const auto samples = RenderWaveForm(ConvertInternalWaveForm(index), note, seconds);
  std::ofstream file(args[3], std::ios::binary);
  const std::string image = WavImage(samples, kWavesSampleRate);
  file.write(image.data(), static_cast<std::streamsize>(image.size()));
  // Checked after the write, so both an unopenable path and a failed write end up here.
  if (!file) {
    std::fprintf(stderr, "vornkv-waves: cannot write %s\n", args[3]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "list") return List();
  // argv + 2 makes args[0..3] INDEX, NOTE, SECONDS and OUT.wav.
  if (argc == 6 && std::string(argv[1]) == "play") return Play(argv + 2);
  return Usage();
}
