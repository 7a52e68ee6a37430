// A host's project through the Windows DLL: true ranges and whole steps as a host sets
// values, bank and program chunks carried to a fresh instance, broken chunks refused, and
// the commands out of the host's reach.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Asks for the bank with index 0, or for the current program only with index 1. The plug-in points
// `data` at its chunk and returns the chunk's size. Those bytes are copied into a string, so
// embedded NULs are kept. A size of 0 or less, or a null pointer, gives an empty string. An empty
// string never matches a real chunk in the checks.
std::string GetChunk(TPluginInstance& plugin, bool programOnly) {
  void* data = nullptr;
  const vst2::IntPtr size = plugin.Dispatch(vst2::kGetChunk, programOnly ? 1 : 0, 0, &data);
  if (size <= 0 || data == nullptr) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The chunk is taken by value, so `data()` gives the writable pointer the dispatcher's void*
// parameter needs, and the caller's string stays unchanged. The return is the plug-in's answer: 1
// means the chunk was taken and 0 means it was refused.
vst2::IntPtr SetChunk(TPluginInstance& plugin, bool programOnly, std::string chunk) {
  return plugin.Dispatch(vst2::kSetChunk, programOnly ? 1 : 0, static_cast<vst2::IntPtr>(chunk.size()), chunk.data());
}

// Reads parameters 0 to 856 in index order. Comparing two such vectors with == therefore checks
// every parameter, one by one.
std::vector<float> Values(TPluginInstance& plugin) {
  std::vector<float> values;
  for (int i = 0; i < 857; ++i) values.push_back(plugin.GetParameter(i));
  return values;
}

// Attack 39, interval -12, VCA waveform 172, smooth cutoff 150, split 44, AM 1.5, delay
// "Random", oscillator 2 a sine, transpose -6, a named program.
void MakeSound(TPluginInstance& plugin) {
  // Each value is a step over its row's step count. For example, 172/249 lands on waveform 172.
  // For interval, -50 + 0.38 × 100 gives -12, the same range the first case shows for 0 and 0.5.
  const std::pair<int, float> values[] = {{0, 4.0f / 9.0f}, {1, 0.39f},    {8, 0.38f},   {33, 172.0f / 249.0f},
                                          {77, 0.75f},      {87, 0.75f},   {14, 0.546875f}, {10, 100.0f / 199.0f},
                                          {100, 1.0f / 9.0f}, {850, 0.25f}, {853, 0.7f}};
  for (const auto& [index, value] : values) plugin.SetParameter(index, value);
  char name[] = "My sound";
  plugin.Dispatch(vst2::kSetProgramName, 0, 0, name);
}

// The 8-byte buffer holds at most 7 characters and a terminator. That is why a waveform shows as
// "White n".
std::string Display(TPluginInstance& plugin, int index) { return CallString(plugin, vst2::kGetParamDisplay, index, 8).Text; }

}  // namespace

// Both instances open against a scenario whose user folder holds the marker temp file. The cases
// run in order and share state. The second case puts MakeSound into `first`, and the third and
// fourth cases read that sound back.
void RunHostStateCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  const TScenario s = MakeScenario(workRoot, L"hoststate");
  const std::wstring user = JoinPath(s.Root, L"user");
  CreateFolders(user);
  WriteTempFile(s, user, MarkerFileTime());
  TPluginInstance first(library);
  TPluginInstance second(library);
  // Without two effects nothing below can run. One failing case is recorded in place of all the
  // others.
  if (!first.IsValid() || !second.IsValid()) {
    RunCase("host state: two instances to test", [] { Check(false, "the entry point returned no effect"); });
    return;
  }
  OpenPlugin(first, {});
  OpenPlugin(second, {});

  RunCase("host state: values reach the whole range in whole steps", [&] {
    Check((first.Effect()->flags & vst2::kFlagProgramChunks) != 0, "the program-chunks flag is set");
    first.SetParameter(1, 0.39f);
    Check(Display(first, 1) == "39", "attack 0.39 of 0..100 shows \"" + Display(first, 1) + "\"");
    // 0.5 + 1/256 lies between two steps. The check wants it snapped down to the 0 step, with the
    // stored value exactly 0.5 and not the fraction that was sent.
    first.SetParameter(8, 0.5f + 1.0f / 256.0f);  // interval 0.39: whole steps
    Check(Display(first, 8) == "0" && first.GetParameter(8) == 0.5f, "a fractional interval is taken as 0");
    first.SetParameter(8, 0.0f);
    Check(Display(first, 8) == "-50", "interval at 0 shows \"" + Display(first, 8) + "\"");
    first.SetParameter(33, 1.0f);
    Check(CallString(first, vst2::kGetParamDisplay, 33, 8).Text == "White n", "a waveform at 1 is \"White noise\"");
  });

  RunCase("host state: a bank chunk comes back in a fresh instance", [&] {
    MakeSound(first);
    const std::string bank = GetChunk(first, false);
    // `rfind(prefix, 0) == 0` is a prefix test. The slot line must carry the program name,
    // followed by rows 0, 1 and 8 in whole units: 4, 39 and -12.
    Check(bank.rfind("VornKv chunk 2\nbank 1 0\n", 0) == 0 && bank.find("\nslot My sound\n0 4\n1 39\n8 -12\n") != std::string::npos,
          "the bank chunk's text");
    Check(SetChunk(second, false, bank) == 1, "the fresh instance takes the chunk");
    Check(Values(second) == Values(first), "all 857 values equal");
    Check(CallString(second, vst2::kGetProgramName, 0, 24).Text == "My sound", "the slot name");
    // Writing the chunk back from the fresh instance must give the same bytes. A load followed by
    // a save loses nothing.
    Check(GetChunk(second, false) == bank, "the chunk written back is the same");
    Check(Display(second, 8) == "-12" && Display(second, 77) == "150", "interval -12, smooth cutoff 150");
  });

  RunCase("host state: a program chunk comes back in the current slot", [&] {
    const std::string program = GetChunk(first, true);
    Check(program.rfind("VornKv chunk 2\nprogram\n", 0) == 0 && program.find("\nslot My sound\n") != std::string::npos,
          "the program chunk's text");
    // Attack is changed first, so the equality below shows that the program chunk set it back.
    second.SetParameter(1, 0.0f);
    Check(SetChunk(second, true, program) == 1, "taken");
    Check(Values(second) == Values(first), "all 857 values equal");
  });

  RunCase("host state: broken chunks are refused and change nothing", [&] {
    const std::string bank = GetChunk(first, false);
    const std::vector<float> values = Values(first);
    const std::string header = "VornKv chunk 1\n";
    // The four chunks are: the bank cut short by 5 bytes; the bank with its 14-character "VornKv
    // chunk 2" head turned into version 9; a bank claiming 4294967295 slots; and a program with a
    // NaN value. Each one is offered both as a bank and as a program.
    for (const std::string& chunk : {bank.substr(0, bank.size() - 5), std::string("VornKv chunk 9") + bank.substr(14),
                                     header + "bank 4294967295 0\nslot x\nend\n", header + "program\nslot x\n1 nan\nend\n"}) {
      Check(SetChunk(first, false, chunk) == 0 && SetChunk(first, true, chunk) == 0, "refused: " + chunk.substr(0, 30));
    }
    std::string small = bank;
    // 4 GB where a pointer-sized integer holds it, else the largest size one can say.
    const vst2::IntPtr huge = sizeof(vst2::IntPtr) > 4 ? static_cast<vst2::IntPtr>(0xFFFFFFFFu) + 1
                                                       : std::numeric_limits<vst2::IntPtr>::max();
    // A small buffer comes with a size of 4294967296 on 64-bit builds. The plug-in must refuse it
    // from the size alone.
    Check(first.Dispatch(vst2::kSetChunk, 0, huge, small.data()) == 0, "an impossible size refused");
    // After every refusal, the values and the bank chunk must match what they were before the
    // broken chunks.
    Check(Values(first) == values && GetChunk(first, false) == bank, "nothing changed");
  });

  RunCase("host state: the host cannot trigger a command", [&] {
    // For each command row, the host may sweep the value from 0 to 1 in tenths. The row must still
    // read 0, and no program file may be written.
    for (const int command : {848, 854, 855, 856}) {
      Check(first.Dispatch(vst2::kCanBeAutomated, command) == 0, "command " + std::to_string(command) + " not automatable");
      for (int step = 0; step <= 10; ++step) first.SetParameter(command, static_cast<float>(step) / 10.0f);
      Check(first.GetParameter(command) == 0.0f, "command " + std::to_string(command) + " reads 0");
    }
    Check(ListFiles(JoinPath(user, L"kvPgm")).empty(), "no program file saved");
  });
}

}  // namespace wine_test
