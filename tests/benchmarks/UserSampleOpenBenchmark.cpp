// The open time with a full sample folder: 200 user samples of one second each, in mixed
// formats, against the same open with an empty folder (the built-ins alone).
#include <benchmark/benchmark.h>

#include <memory>

#include "FakePlatform.h"
#include "SndFileDecoder.h"
#include "TempFolder.h"
#include "VornKvModule.h"
#include "WavFixtures.h"

namespace vornkv {
namespace {

using namespace fixtures;

// One second of each format: 16-bit mono, 16-bit stereo, 24-bit, float; with `compressed`
// also IMA ADPCM and µ-law in turn.
TBytes SecondOf(int i, bool compressed) {
  const int kinds = compressed ? 6 : 4;
  switch (i % kinds) {
    case 0: return PCMWave(16, 1, 44100);
    case 1: return PCMWave(16, 2, 44100);
    case 2: return PCMWave(24, 1, 44100);
    case 3: return PCMWave(32, 1, 44100, true);
    case 4: return ImaAdpcmWave(44);  // 22050 Hz, 22220 frames: one second
    default: return G711Wave(false, 8000);
  }
}

void OpenWithSamples(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool compressed = state.range(1) != 0;
  TTempFolder root;
  const std::string documents = root.MakeFolder("Documents");
  for (int i = 0; i < count; ++i)
    root.Write("Documents/vorn_kvst/kvWav/set" + std::to_string(i / 50) + "/s" + std::to_string(i) + ".wav",
               SecondOf(i, compressed));
  TSndFileDecoder decoder;
  for (auto _ : state) {
    TFakePlatform platform;
    platform.Documents = documents;
    platform.Temp = root.MakeFolder("Temp");
    platform.Decoder = &decoder;
    auto module = std::make_unique<TVSTSSModule>(platform);
    module->VSTModuleOpen();
    benchmark::DoNotOptimize(module->WaveForms.data());
  }
}
BENCHMARK(OpenWithSamples)->Args({0, 0})->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vornkv

BENCHMARK_MAIN();
