// The open of an instance whose program folder holds 500 user programs (1 to 8 oscillator
// blocks, decimal values with the comma, waveform names and a few user sample names), in
// ten sub-folders: the start-up's program load must stay well under the time a host
// allows for opening a plug-in.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "InternalPgm.h"
#include "ProgramText.h"
#include "TempFolder.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

std::string RandomProgramText(std::mt19937& random, int blocks = 0) {
  if (blocks == 0) blocks = std::uniform_int_distribution<int>(1, 8)(random);
  std::vector<std::string> lines;
  std::uniform_real_distribution<double> real(-50.0, 100.0);
  for (int b = 0; b < blocks; ++b) {
    for (int n = 0; n < 100; ++n) {
      if (n == 0) {
        lines.push_back(std::to_string(std::uniform_int_distribution<int>(1, 9)(random)));
      } else if (n == 99 || n == 33) {
        const int pick = std::uniform_int_distribution<int>(0, 3)(random);
        lines.push_back(pick == 0 ? "Piano" : pick == 1 ? "White noise" : pick == 2 ? "My sample" : "12");
      } else if (n % 3 == 0) {
        lines.push_back(FormatDecimal(static_cast<float>(real(random)), ','));
      } else {
        lines.push_back(std::to_string(std::uniform_int_distribution<int>(0, 100)(random)));
      }
    }
  }
  for (int g = 0; g < 54; ++g) lines.push_back(g == 53 ? "50" : "0");
  return JoinProgramLines(lines);
}

void BM_OpenWith500UserPrograms(benchmark::State& state) {
  TTempFolder root;
  TFakePlatform platform;
  platform.Documents = root.MakeFolder("Documents");
  platform.Temp = root.MakeFolder("Temp");
  std::mt19937 random(500);
  for (int i = 0; i < 500; ++i)
    root.Write("Documents/vorn_kvst/kvPgm/Folder " + std::to_string(i % 10) + "/Program " + std::to_string(i) + ".pgm",
               RandomProgramText(random));
  for (auto _ : state) {
    TVSTSSModule module(platform);
    module.VSTModuleOpen();
    if (module.ProgramNames.size() != 500) state.SkipWithError("not every program loaded");
    state.PauseTiming();
    platform.Cues.clear();
    platform.Questions.clear();
    platform.YesNoQuestions.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWith500UserPrograms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Until the built-in texts arrive: 269 texts of the sizes they will have (76 of one block,
// 104 of two, 54 of three, 20 of four, 7 of five, 5 of six, 3 of eight; about 76,000
// lines), and no user program.
void BM_OpenWith269BuiltInSizedTexts(benchmark::State& state) {
  TTempFolder root;
  TFakePlatform platform;
  platform.Documents = root.MakeFolder("Documents");
  platform.Temp = root.MakeFolder("Temp");
  std::mt19937 random(269);
  std::vector<TInternalProgram> programs;
  const std::pair<int, int> sizes[] = {{1, 76}, {2, 104}, {3, 54}, {4, 20}, {5, 7}, {6, 5}, {8, 3}};
  for (const auto& [blocks, count] : sizes)
    for (int i = 0; i < count; ++i)
      programs.push_back({"_Built-in " + std::to_string(programs.size()), RandomProgramText(random, blocks)});
  ReplaceInternalPrograms(std::move(programs));
  for (auto _ : state) {
    TVSTSSModule module(platform);
    module.VSTModuleOpen();
    if (module.ProgramNames.size() != 269) state.SkipWithError("not every program loaded");
    state.PauseTiming();
    platform.Cues.clear();
    platform.Questions.clear();
    platform.YesNoQuestions.clear();
    state.ResumeTiming();
  }
  ReplaceInternalPrograms({});
}
BENCHMARK(BM_OpenWith269BuiltInSizedTexts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same open without any program file: what the rest of the start-up costs.
void BM_OpenWithoutPrograms(benchmark::State& state) {
  TTempFolder root;
  TFakePlatform platform;
  platform.Documents = root.MakeFolder("Documents");
  platform.Temp = root.MakeFolder("Temp");
  for (auto _ : state) {
    TVSTSSModule module(platform);
    module.VSTModuleOpen();
  }
}
BENCHMARK(BM_OpenWithoutPrograms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace vornkv

BENCHMARK_MAIN();
