// Every built-in waveform through the Windows DLL: oscillator 1 set to "Sample" by the
// host's string-to-parameter call, each of the 249 waveforms played at note 69 in short
// renders: finite output, sound where there should be, cycles repeating every 22 cycles of
// 440 Hz (exactly 2205 frames), recordings silent after their one pass.
#include <cmath>
#include <string>
#include <vector>

#include "PluginAudio.h"
#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

constexpr int kWaveforms = 249;

double Correlation(const std::vector<float>& x, std::size_t begin, std::size_t count, std::size_t lag) {
  double mean = 0;
  for (std::size_t i = begin; i < begin + count; ++i) mean += static_cast<double>(x[i]);
  mean /= static_cast<double>(count);
  double xy = 0, xx = 0, yy = 0;
  for (std::size_t i = begin; i < begin + count; ++i) {
    const double a = static_cast<double>(x[i]) - mean, b = static_cast<double>(x[i + lag]) - mean;
    xy += a * b;
    xx += a * a;
    yy += b * b;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}

}  // namespace

void RunSampleWalkCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  TPluginInstance plugin(library);
  RunCase("samples: every built-in waveform plays with finite output at note 69", [&] {
    if (!Check(plugin.IsValid(), "an instance")) return;
    const TScenario s = MakeScenario(workRoot, L"samples");
    const std::wstring user = JoinPath(s.Root, L"user");
    CreateFolders(user);
    WriteTempFile(s, user, MarkerFileTime());
    OpenPlugin(plugin, {});
    plugin.Resume(44100.0f, 512);
    char sample[] = "Sample";
    if (!Check(plugin.Dispatch(vst2::kString2Parameter, 0, 0, sample) == 1, "oscillator 1 set to Sample")) return;
    TNoteEvents on(0x90, 69, 100), off(0x80, 69, 0);
    int cycles = 0, recordings = 0;
    for (int i = 0; i < kWaveforms; ++i) {
      std::string index = std::to_string(i);
      if (!Check(plugin.Dispatch(vst2::kString2Parameter, 99, 0, index.data()) == 1, "waveform " + index)) return;
      plugin.Dispatch(vst2::kProcessEvents, 0, 0, &on.List);
      const std::vector<float> out = Render(plugin, 40960);
      plugin.Dispatch(vst2::kProcessEvents, 0, 0, &off.List);
      Render(plugin, 4096);
      bool finite = true;
      double early = 0, late = 0;
      for (std::size_t f = 0; f < out.size(); ++f) {
        finite = finite && std::isfinite(out[f]);
        (f < 4096 ? early : late) = std::fmax(f < 4096 ? early : late, std::fabs(static_cast<double>(out[f])));
      }
      if (!Check(finite, "waveform " + index + ": finite output") || !Check(early > 0.001, "waveform " + index + " sounds"))
        return;
      // A cycle sounds on, repeating every 2205 frames; a recording (at most 33584 values at
      // about 4 values a frame) has ended before frame 8400.
      double tail = 0;
      for (std::size_t f = 8400; f < out.size(); ++f) tail = std::fmax(tail, std::fabs(static_cast<double>(out[f])));
      if (tail > 0.0) {
        ++cycles;
        if (!Check(Correlation(out, 4096, 4096, 2205) > 0.999, "waveform " + index + " repeats at 440 Hz")) return;
      } else {
        ++recordings;
      }
    }
    // Bells 03 and 04 and electric guitars 05 to 08 are recordings too.
    Check(cycles == 208 && recordings == 41,
          "208 cycles and 41 recordings, " + std::to_string(cycles) + " and " + std::to_string(recordings));
  });
}

}  // namespace wine_test
