// Renders samples of one computed waveform class alone, with only the rendering loop
// measured by callgrind (its instrumentation is switched on around the loop):
//   valgrind --tool=callgrind --instr-atstart=no engine_instruction_probe <type> <samples>
// tests/benchmarks/instructions prints the instructions per oscillator-sample of each class.
#include <cstdio>
#include <cstdlib>

#include "BenchmarkVoices.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <type 1..9> <samples>\n", argv[0]);
    return 2;
  }
  vornkv::bench::TSteadyVoice voice(static_cast<std::uint8_t>(std::atoi(argv[1])));
  vornkv::TOscilator& oscilator = voice.Oscilator();
  const long samples = std::atol(argv[2]);
  for (int i = 0; i < 64; ++i) oscilator.Process();  // past the attack
  volatile float sink = 0.0f;
  CALLGRIND_START_INSTRUMENTATION;
  for (long i = 0; i < samples; ++i) sink = sink + oscilator.Process();
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("%g\n", static_cast<double>(sink));
  return 0;
}
