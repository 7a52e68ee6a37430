// vornkv-render: a command-line VST 2 host. Prints what a plug-in offers (`info`) or plays
// a MIDI file or text score through it into a WAV file (`render`).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "InfoReport.h"
#include "MidiFile.h"
#include "PluginLibrary.h"
#include "Portable.h"
#include "Renderer.h"
#include "Score.h"

namespace vornkv::render {
namespace {

// Help text that Run prints for --help, -h or help, and also prints with exit status 1 when no
// command is given at all.
constexpr const char* kHelp = R"(vornkv-render: a command-line host for VST 2 plug-ins

Usage:
  vornkv-render info PLUGIN
  vornkv-render render PLUGIN INPUT OUT.wav [options]
  vornkv-render --help

info     prints the plug-in's properties, its answers to the common can-do questions,
         every parameter (index: name = display text and unit) and every program.
render   plays INPUT through the plug-in and writes OUT.wav: stereo, 32-bit float
         samples (the plug-in's first two outputs; a mono plug-in is written to both
         channels). Prints the CPU time spent inside the plug-in's audio calls (on
         Windows the wall-clock time) and the real-time factor (seconds of audio per
         second spent in the plug-in) and, on Linux, the process's resident memory before
         the plug-in is loaded, after its open and at the peak of the render.

PLUGIN   a VST 2 plug-in binary (.so on Linux, .dll on Windows).
INPUT    a Standard MIDI File (type 0 or 1) or a text score (see below).

Options of render:
  --program N          select program N (0 = first) before playing
  --param INDEX=VALUE  set parameter INDEX to VALUE before playing; VALUE is the
                       normalised value 0..1 that every VST 2 host uses (0 is the
                       parameter's minimum, 1 its maximum); repeat for more
  --rate HZ            sample rate, default 44100
  --block FRAMES       largest block handed to the plug-in, default 512
  --tail SECONDS       rendered after the last note ends, default 2

Events play on their exact frame: blocks are split where events fall.

Text score: one item per line; '#' starts a comment.
  tempo BPM [BEAT]              tempo from BEAT on (default 0); 120 until the first
  control NUMBER VALUE [BEAT]   a MIDI controller change at BEAT (default 0); 7 is volume
  BEAT NOTES LENGTH [VELOCITY]  play NOTES at BEAT for LENGTH beats
BEAT and LENGTH count beats (quarter notes) and may have decimals. NOTES is a note or a
chord of notes joined by commas: MIDI numbers 0..127 or names such as C4 (middle C, 60),
F#3, Bb2. VELOCITY is 1..127, 100 when left out. Example:
  tempo 96
  0 C4,E4,G4 4 70     # a C major chord held for a bar
  0 E5 1 90
  1 D5 1
)";

// Sends one prefixed line to stderr and returns exit status 1, so that every caller can leave with
// `return Fail(...)`.
int Fail(const std::string& message) {
  std::fprintf(stderr, "vornkv-render: %s\n", message.c_str());
  return 1;
}

// Accepts the text only when std::from_chars consumes all of it. "12x", " 12" and "" are rejected,
// and a value out of the type's range gives errc::result_out_of_range and fails too.
template <typename Number>
bool ParseWhole(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  return failure == std::errc() && stop == end && !text.empty();
}

// std::from_chars for double also accepts "inf" and "nan", so the finiteness check is what rejects
// them.
bool ParseDecimal(const std::string& text, double& value) {
  return ParseWhole(text, value) && std::isfinite(value);
}

// Members are destroyed in reverse order of declaration, so Plugin is destroyed before the Library
// whose code it runs.
struct TLoaded {
  std::unique_ptr<TPluginLibrary> Library;
  std::unique_ptr<TPluginInstance> Plugin;
};

// On failure `error` holds the loader's message. Library may stay set when Create fails, and it is
// released with `loaded`. The instance is opened before success is reported.
bool LoadPlugin(const std::string& path, TVst2Host& host, TLoaded& loaded, std::string& error) {
  loaded.Library = TPluginLibrary::Load(path, error);
  if (!loaded.Library) return false;
  loaded.Plugin = TPluginInstance::Create(*loaded.Library, host, error);
  if (!loaded.Plugin) return false;
  loaded.Plugin->Open();
  return true;
}

// args[0] is the program, args[1] "info" and args[2] the plug-in, so exactly three are accepted.
int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 3) return Fail("info takes one argument, the plug-in (see --help)");
  TVst2Host host;
  TLoaded loaded;
  std::string error;
  if (!LoadPlugin(args[2], host, loaded, error)) return Fail(error);
  std::printf("Plug-in: %s\n", args[2].c_str());
  PrintInfo(*loaded.Plugin, stdout);
  // Closed here, while `loaded` still owns the instance and its library.
  loaded.Plugin->Close();
  return 0;
}

// The format is chosen from the file's bytes, not its extension. A parse error is prefixed with
// the path, e.g. "song.txt: ...".
std::optional<TEventList> ReadInput(const std::string& path, std::string& error) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  auto events = LooksLikeMidiFile(*bytes) ? ReadMidiFile(*bytes, error) : ParseScore(*bytes, error);
  if (!events) error = path + ": " + error;
  return events;
}

// args[2] is the plug-in, args[3] the input and args[4] the WAV. Options from index 5 come in
// name/value pairs. A repeated option overwrites its earlier value, except --param, which
// accumulates.
int RunRender(const std::vector<std::string>& args) {
  if (args.size() < 5) return Fail("render needs PLUGIN INPUT OUT.wav (see --help)");
  TRenderSettings settings;
  // Progress is shown only when stderr is a terminal.
  settings.ShowProgress = IsTerminal(stderr);
  std::vector<std::pair<int, std::string>> parameterTexts;
  for (std::size_t i = 5; i < args.size(); ++i) {
    const std::string& option = args[i];
    // An option in last place has no value after it and is refused before `++i` would read past
    // the end.
    if (i + 1 >= args.size()) return Fail("option " + option + " needs a value");
    const std::string& value = args[++i];
    if (option == "--program") {
      if (!ParseWhole(value, settings.Program) || settings.Program < 0)
        return Fail("--program needs a program number 0 or more, not \"" + value + "\"");
    } else if (option == "--param") {
      // "--param 3=0.25" splits at the first '=' into index 3 and value 0.25; text without '=' is
      // refused.
      const auto equals = value.find('=');
      int index = -1;
      double normalised = -1.0;
      if (equals == std::string::npos || !ParseWhole(value.substr(0, equals), index) ||
          !ParseDecimal(value.substr(equals + 1), normalised) || index < 0 || normalised < 0.0 || normalised > 1.0)
        return Fail("--param needs INDEX=VALUE with VALUE from 0 to 1, not \"" + value + "\"");
      // Stored as float, the type of VST 2 parameter values.
      settings.Parameters.emplace_back(index, static_cast<float>(normalised));
    } else if (option == "--rate") {
      if (!ParseWhole(value, settings.SampleRate) || settings.SampleRate < 1000 || settings.SampleRate > 768000)
        return Fail("--rate needs a sample rate from 1000 to 768000 Hz, not \"" + value + "\"");
    } else if (option == "--block") {
      if (!ParseWhole(value, settings.BlockSize) || settings.BlockSize < 1 || settings.BlockSize > 65536)
        return Fail("--block needs a block size from 1 to 65536 frames, not \"" + value + "\"");
    } else if (option == "--tail") {
      if (!ParseDecimal(value, settings.TailSeconds) || settings.TailSeconds < 0.0 || settings.TailSeconds > 3600.0)
        return Fail("--tail needs a number of seconds from 0 to 3600, not \"" + value + "\"");
    } else {
      return Fail("unknown option " + option + " (see --help)");
    }
  }

  std::string error;
  const auto events = ReadInput(args[3], error);
  if (!events) return Fail(error);
  // Refused before the plug-in is loaded, so a too-long input costs no load.
  if (events->EndSeconds > 24.0 * 3600.0) return Fail(args[3] + " lasts more than a day");

  TVst2Host host;
  host.SampleRate = settings.SampleRate;
  host.BlockSize = settings.BlockSize;
  TLoaded loaded;
  // ResidentMemory yields an optional reading, which is taken before the load and again after the
  // open.
  const auto memoryBeforeLoad = ResidentMemory();
  if (!LoadPlugin(args[2], host, loaded, error)) return Fail(error);
  const auto memoryAfterOpen = ResidentMemory();
  TPluginInstance& plugin = *loaded.Plugin;
  const vst2::Effect& effect = plugin.Effect();
  // Program and parameter indices can only be checked once the plug-in reports its counts.
  // Negative values were already refused while parsing.
  if (settings.Program >= effect.numPrograms)
    return Fail("--program " + std::to_string(settings.Program) + ": the plug-in has " +
                std::to_string(effect.numPrograms) + " programs (0 to " + std::to_string(effect.numPrograms - 1) + ")");
  for (const auto& [index, value] : settings.Parameters)
    if (index >= effect.numParams)
      return Fail("--param " + std::to_string(index) + ": the plug-in has " + std::to_string(effect.numParams) +
                  " parameters (0 to " + std::to_string(effect.numParams - 1) + ")");

  TRenderResult result;
  if (!Render(plugin, *events, settings, args[4], result, error)) return Fail(error);
  const auto memoryAfterRender = ResidentMemory();
  // The memory reading is taken before Close, so the peak covers the render with the plug-in still
  // open.
  plugin.Close();

  // For example, 88200 frames at 44100 Hz give 2.000 s.
  const double audioSeconds = static_cast<double>(result.Frames) / settings.SampleRate;
  std::printf("Wrote %s: %.3f s, %lld frames, %d Hz, stereo 32-bit float\n", args[4].c_str(), audioSeconds,
              static_cast<long long>(result.Frames), settings.SampleRate);
  // A peak of 0.5 prints -6.0 dBFS. A zero peak is reported as silent because log10(0) is minus
  // infinity.
  if (result.Peak > 0.0f)
    std::printf("Peak level: %.1f dBFS\n", 20.0 * std::log10(static_cast<double>(result.Peak)));
  else
    std::printf("Peak level: silent\n");
  std::printf("%s in audio calls: %.3f s\n", CallClockName(), result.CpuSeconds);
  // For example, 10 s of audio rendered in 0.5 s inside the plug-in gives a factor of 20.0.
  if (result.CpuSeconds > 0.0)
    std::printf("Real-time factor: %.1f\n", audioSeconds / result.CpuSeconds);
  else
    std::printf("Real-time factor: too fast to measure\n");
  // The memory line is printed only when all three readings exist. The last figure is the peak
  // value, not the current one.
  if (memoryBeforeLoad && memoryAfterOpen && memoryAfterRender) {
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("Resident memory: %.1f MiB before loading, %.1f MiB after open, %.1f MiB at the peak\n",
                memoryBeforeLoad->Now / kMiB, memoryAfterOpen->Now / kMiB, memoryAfterRender->Peak / kMiB);
  }
  return 0;
}

// Help that is asked for exits with 0; a missing command prints the same help but exits with 1.
int Run(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1] == "--help" || args[1] == "-h" || args[1] == "help") {
    std::fputs(kHelp, stdout);
    return args.size() < 2 ? 1 : 0;
  }
  if (args[1] == "info") return RunInfo(args);
  if (args[1] == "render") return RunRender(args);
  return Fail("unknown command \"" + args[1] + "\" (see --help)");
}

}  // namespace
}  // namespace vornkv::render

// The console is prepared before any output, and the arguments reach Run as UTF-8 strings.
int main(int argc, char** argv) {
  vornkv::render::PrepareConsole();
  return vornkv::render::Run(vornkv::render::Utf8Arguments(argc, argv));
}
