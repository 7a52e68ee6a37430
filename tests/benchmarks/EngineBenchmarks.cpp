// Speed of the engine: each computed waveform class alone (time per oscillator-sample, sample
// by sample through the reference pipeline and in the voice's runs), the
// whole plug-in module rendering 20 voices of 5 oscillators (real-time factor), filtered
// voices sounding or decaying into silence, and a chord of Sines voices starting inside one
// audio call.
// Reports figures; it checks nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "BenchmarkVoices.h"
#include "DenormalsOff.h"
#include "FakePlatform.h"
#include "LaneRing.h"
#include "TempFolder.h"
#include "VornKvModule.h"

namespace vornkv::bench {
namespace {

constexpr int kBlock = 512;

template <class Setting>
void OscilatorAlone(benchmark::State& state, const Setting& setting) {
  TSteadyVoice voice(setting);
  TOscilator& oscilator = voice.Oscilator();
  float sink = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) sink += oscilator.Process();
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBlock), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}

// The same through the voice in 512-frame blocks, as the module renders it: the run form.
template <class Setting>
void OscilatorInRuns(benchmark::State& state, const Setting& setting, int note = 69, float frequency = 440.0f,
                     float rate = 44100.0f) {
  TSteadyVoice voice(setting, note, frequency, rate);
  std::vector<float> block(kBlock);
  for (auto _ : state) {
    voice.Voice.ProcessAdding(block.data(), kBlock);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBlock), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}

// A module opened on a platform of its own, with empty documents and temp folders.
struct TBenchmarkModule {
  TBenchmarkModule() {
    Platform.Documents = Root.MakeFolder("Documents");
    Platform.Temp = Root.MakeFolder("Temp");
    Module = std::make_unique<TVSTSSModule>(Platform);
    Module->VSTModuleOpen();
  }
  TTempFolder Root;
  TFakePlatform Platform;
  std::unique_ptr<TVSTSSModule> Module;
};

// The module with 20 sounding voices of five oscillators (Saw 1, Sine, Square, Triangle,
// Saw 2), rendered block by block as a host would.
// Held chords through the whole plug-in: `voices` notes of `oscilators` oscillators set by
// `setUp`.
void WholePlugin(benchmark::State& state, int voices, int oscilators, void (*setUp)(TVSTSSModule&)) {
  TBenchmarkModule opened;
  TVSTSSModule* const module = opened.Module.get();
  setUp(*module);
  for (int v = 0; v < voices; ++v)
    module->VSTModuleProcessMidi(TMidiEvent{0x90, static_cast<std::uint8_t>(40 + v * 2), 100, 0});
  std::vector<float> left(kBlock), right(kBlock);
  float* outputs[] = {left.data(), right.data()};
  for (auto _ : state) {
    std::fill(left.begin(), left.end(), 0.0f);
    module->VSTModuleProcess(nullptr, outputs, kBlock);
    benchmark::DoNotOptimize(left.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  // Seconds of audio per second of computing.
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / 44100.0, benchmark::Counter::kIsRate);
  state.counters["ns_per_oscillator_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlock * voices * oscilators,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 20 voices of five computed oscillators, held.
void FiveComputed(TVSTSSModule& module) {
  const float types[] = {kTypeSaw1, kTypeSine, kTypeSquare, kTypeTriangle, kTypeSaw2};
  for (int k = 0; k < 5; ++k) module.SetParameter(100 * k, types[k]);
  for (int k = 0; k < 5; ++k) module.SetParameter(100 * k + 5, 100.0f);  // sustain: the notes hold
}

// 16 voices of two Saw 1 oscillators, each through the resonant low-pass with its envelope
// and a vibrato, held (a patch like the peer benchmark's).
void TwoFilteredSaws(TVSTSSModule& module) {
  const std::pair<int, float> settings[] = {{0, kTypeSaw1}, {5, 100.0f}, {35, 20.0f}, {37, 30.0f},
                                            {43, 50.0f},    {44, 45.0f}, {45, 70.0f}, {46, 50.0f},
                                            {47, 40.0f},    {54, 60.0f}, {55, 50.0f}};
  for (int k = 0; k < 2; ++k)
    for (const auto& [index, value] : settings) module.SetParameter(100 * k + index, value);
  module.SetParameter(109, 7.0f);  // the second detuned
}

// Eight voices of a program with eight Sines oscillators on the harmonic string 13 (every
// harmonic on) starting inside one audio call: the eight note-ons, each synthesising eight
// cycles, and the block that follows. With eight oscillators the voice limit is 8, so
// every round's notes take the places of the last round's.
void SinesChordStart(benchmark::State& state, std::array<std::uint8_t, 8> notes) {
  TBenchmarkModule opened;
  TVSTSSModule* const module = opened.Module.get();
  for (int k = 0; k < 8; ++k) {
    module->SetParameter(100 * k, kTypeSines);
    module->SetParameter(100 * k + 97, 13.0f);
    module->SetParameter(100 * k + 5, 100.0f);
  }
  std::vector<float> left(kBlock), right(kBlock);
  float* outputs[] = {left.data(), right.data()};
  for (auto _ : state) {
    for (const std::uint8_t note : notes) module->VSTModuleProcessMidi(TMidiEvent{0x90, note, 100, 0});
    std::fill(left.begin(), left.end(), 0.0f);
    module->VSTModuleProcess(nullptr, outputs, kBlock);
    benchmark::DoNotOptimize(left.data());
  }
}

// Eight held voices of a sampled waveform through the high-pass and the resonant low-pass:
// a looping single cycle that keeps sounding, or a recording past its end whose filters'
// memory decays toward zero through subnormal numbers, each with the audio call's
// flush-to-zero mode (as the plug-in's entry points set it) or in the host's mode.
void FilteredVoices(benchmark::State& state, bool silentTail, bool denormalsOff) {
  TBenchmarkModule opened;
  TVSTSSModule* const module = opened.Module.get();
  module->SetParameter(0, kTypeSample);
  module->SetParameter(99, silentTail ? 42.0f : 0.0f);  // "Electric gtr 05", or a single cycle
  module->SetParameter(5, 100.0f);
  module->SetParameter(23, 5.0f);  // low corners: the memory decays slowly
  module->SetParameter(54, 8.0f);
  module->SetParameter(55, 50.0f);
  for (int v = 0; v < 8; ++v)
    module->VSTModuleProcessMidi(TMidiEvent{0x90, static_cast<std::uint8_t>(45 + v * 2), 100, 0});
  std::vector<float> left(kBlock), right(kBlock);
  float* outputs[] = {left.data(), right.data()};
  const auto render = [&] {
    std::optional<TDenormalsOff> mode;
    if (denormalsOff) mode.emplace();
    std::fill(left.begin(), left.end(), 0.0f);
    module->VSTModuleProcess(nullptr, outputs, kBlock);
  };
  for (int block = 0; block < 300; ++block) render();  // 3.5 s: past the recordings' ends
  for (auto _ : state) {
    render();
    benchmark::DoNotOptimize(left.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

struct TRegistration {
  TRegistration() {
    for (const TNamedType& named : kComputedTypes) {
      const std::uint8_t type = named.Type;
      benchmark::RegisterBenchmark((std::string("Oscilator/") + named.Name).c_str(),
                                   [type](benchmark::State& state) { OscilatorAlone(state, type); });
      benchmark::RegisterBenchmark((std::string("OscilatorInRuns/") + named.Name).c_str(),
                                   [type](benchmark::State& state) { OscilatorInRuns(state, type); });
    }
    for (const TNamedSettings& named : ModulatedOscilators()) {
      const TOscilatorSettings settings = named.Settings;
      benchmark::RegisterBenchmark((std::string("Oscilator/") + named.Name).c_str(),
                                   [settings](benchmark::State& state) { OscilatorAlone(state, settings); });
      benchmark::RegisterBenchmark((std::string("OscilatorInRuns/") + named.Name).c_str(),
                                   [settings](benchmark::State& state) { OscilatorInRuns(state, settings); });
      // At a host rate other than 44.1 kHz the filters take their rate conversions.
      benchmark::RegisterBenchmark((std::string("OscilatorInRuns48kHz/") + named.Name).c_str(),
                                   [settings](benchmark::State& state) {
                                     OscilatorInRuns(state, settings, 69, 440.0f, 48000.0f);
                                   });
    }
    // The fastest table read the settings allow (the top note, Interval 50, Phase-inverted
    // "7": about 7,600 positions a sample of the 401-value cycle), beside a Saw 1 set alike.
    for (const std::uint8_t type : {kTypeSample, kTypeSaw1}) {
      TOscilatorSettings fastest;
      fastest.Type = type;
      fastest.Interval = 50.0f;
      fastest.PhaseInverted = 8.0f;  // the list's "7"
      benchmark::RegisterBenchmark(type == kTypeSample ? "OscilatorInRuns/SampleFastestRead" : "OscilatorInRuns/Saw1FastestRead",
                                   [fastest](benchmark::State& state) { OscilatorInRuns(state, fastest, 108, 4186.009f); });
    }
    // Each also through the baseline lanes (SSE2), which the Windows builds take.
    for (const bool baseline : {false, true}) {
      const std::string suffix = baseline ? "/BaselineLanes" : "";
      benchmark::RegisterBenchmark(("WholePlugin/20Voices5Oscilators" + suffix).c_str(), [baseline](benchmark::State& state) {
        lanes::ForceBaseline(baseline);
        WholePlugin(state, 20, 5, FiveComputed);
        lanes::ForceBaseline(false);
      })->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("WholePlugin/16Voices2FilteredSaws" + suffix).c_str(), [baseline](benchmark::State& state) {
        lanes::ForceBaseline(baseline);
        WholePlugin(state, 16, 2, TwoFilteredSaws);
        lanes::ForceBaseline(false);
      })->Unit(benchmark::kMicrosecond);
    }
    for (const bool denormalsOff : {false, true})
      for (const bool silentTail : {false, true})
        benchmark::RegisterBenchmark(
            (std::string("FilteredVoices/") + (silentTail ? "SilentTail" : "Sounding") +
             (denormalsOff ? "/DenormalsOff" : "/HostMode")).c_str(),
            [=](benchmark::State& state) { FilteredVoices(state, silentTail, denormalsOff); })
            ->Iterations(200)  // 2.3 s more, while the tail's memory is still subnormal
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SinesChordStart/C2E2G2C3E3G3C4E4", [](benchmark::State& state) {
      SinesChordStart(state, {36, 40, 43, 48, 52, 55, 60, 64});
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SinesChordStart/Notes21to28", [](benchmark::State& state) {
      SinesChordStart(state, {21, 22, 23, 24, 25, 26, 27, 28});
    })->Unit(benchmark::kMillisecond);
  }
} registration;

}  // namespace
}  // namespace vornkv::bench

BENCHMARK_MAIN();
