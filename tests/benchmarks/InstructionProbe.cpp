// Renders samples of one computed waveform class alone, with only the rendering loop
// measured by callgrind (its instrumentation is switched on around the loop):
//   valgrind --tool=callgrind --instr-atstart=no engine_instruction_probe <type> <samples>
// where <type> is a waveform type 1..9, or m1, m2 for the modulated oscillators of
// BenchmarkVoices.h; a leading v (v4, vm1) renders the whole voice in 512-sample blocks
// through ProcessAdding, as the module does, instead of the oscillator sample by sample.
// tests/benchmarks/instructions prints the instructions per oscillator-sample of each class.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchmarkVoices.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <type 1..9, or m1, m2> <samples>\n", argv[0]);
    return 2;
  }
  const bool wholeVoice = argv[1][0] == 'v';
  const char* type = argv[1] + (wholeVoice ? 1 : 0);
  std::unique_ptr<vornkv::bench::TSteadyVoice> voice;
  if (type[0] == 'm') {
    const auto modulated = vornkv::bench::ModulatedOscilators();
    const std::size_t which = static_cast<std::size_t>(std::atoi(type + 1));
    if (which < 1 || which > modulated.size()) return 2;
    voice = std::make_unique<vornkv::bench::TSteadyVoice>(modulated[which - 1].Settings);
  } else {
    voice = std::make_unique<vornkv::bench::TSteadyVoice>(static_cast<std::uint8_t>(std::atoi(type)));
  }
  vornkv::TOscilator& oscilator = voice->Oscilator();
  const long samples = std::atol(argv[2]);
  for (int i = 0; i < 64; ++i) oscilator.Process();  // past the attack
  volatile float sink = 0.0f;
  if (wholeVoice) {
    static float block[512];
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < samples; i += 512) voice->Voice.ProcessAdding(block, 512);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%g\n", static_cast<double>(block[511]));
    return 0;
  }
  CALLGRIND_START_INSTRUMENTATION;
  for (long i = 0; i < samples; ++i) sink = sink + oscilator.Process();
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("%g\n", static_cast<double>(sink));
  return 0;
}
