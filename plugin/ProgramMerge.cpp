// "Merge PGMs": a new sound in the last slot from the oscillator blocks of two programs
// (those of a first, then those of b, eight at most) and the global lines of a.
#include <string>
#include <vector>

#include "FileNames.h"
#include "InternalPgm.h"
#include "ParameterTable.h"
#include "ProgramFiles.h"
#include "ProgramText.h"
#include "ProgramValues.h"
#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {

std::vector<std::string> ProgramSourceLines(TVSTSSModule& module, int slot) {
  const auto& builtIns = InternalPrograms();
  if (slot < 0 || slot >= module.ProgramCount()) return {};
  if (slot < static_cast<int>(builtIns.size())) return SplitProgramLines(builtIns[static_cast<std::size_t>(slot)].Text);
  // A user program is taken only from the program folder itself and only as this plug-in
  // wrote it (stamped with the marker time); the slot's name must stay inside the folder.
  const std::string name = module.ProgramName(slot);
  if (module.ProgramFolder.empty() || !IsPlainFileName(name)) return {};
  TFileSystem& files = module.Files();
  const std::string path = JoinPath(files, module.ProgramFolder, name + ".pgm");
  const auto written = files.LastWriteTime(path);
  const auto marker = files.LocalToFileTime(kFileMarkerTime);
  if (!written || !marker || *written != *marker) return {};
  const auto bytes = files.ReadFile(path, kLargestProgramFile);
  return bytes ? DecodeProgramFile(*bytes) : std::vector<std::string>{};
}

void MergeProgramSlots(TVSTSSModule& module, int a, int b) {
  if (a == b) return;
  auto first = ProgramSourceLines(module, a);
  auto second = ProgramSourceLines(module, b);
  constexpr std::size_t kGlobals = kProgramGlobalLines;
  constexpr std::size_t kBlock = kProgramBlockLines;
  if (first.size() < kGlobals || second.size() < kGlobals) {
    module.PlayCue(TCue::Bad);
    return;
  }
  const std::vector<std::string> globals(first.end() - kGlobals, first.end());
  first.resize(first.size() - kGlobals);
  second.resize(second.size() - kGlobals);
  if (first.size() % kBlock != 0 || second.size() % kBlock != 0) {
    module.PlayCue(TCue::Bad);
    return;
  }

  // At most eight blocks from either source: more would spill into the global parameters.
  std::vector<std::string> merged;
  const auto take = [&merged](const std::vector<std::string>& lines, TVSTSSModule* pump) {
    for (std::size_t start = 0; start < lines.size(); start += kBlock) {
      if (merged.size() >= kProgramMaxBlocks * kBlock) return;
      if (lines[start] == "0") continue;
      merged.insert(merged.end(), lines.begin() + static_cast<std::ptrdiff_t>(start),
                    lines.begin() + static_cast<std::ptrdiff_t>(start + kBlock));
      if (pump != nullptr) pump->Platform().ProcessMessages();
    }
  };
  take(first, nullptr);
  take(second, &module);

  const int target = module.ProgramCount() - 1;
  for (int i = 0; i < module.ParameterCount(); ++i) module.StoreProgramValue(target, i, 0.0f);
  const TProgramValueResolver resolver(module.Files(), module.WaveFormNames, module.SampleFolders);
  for (std::size_t j = 0; j < merged.size(); ++j) {
    const int index = static_cast<int>(j);
    module.StoreProgramValue(target, index, module.HeldToRange(index, resolver.Resolve(merged[j])));
  }
  for (std::size_t g = 0; g < kGlobals; ++g) {
    const int index = kProgramGlobalTarget + static_cast<int>(g);
    module.StoreProgramValue(target, index, module.HeldToRange(index, DecimalOrZero(globals[g])));
  }
  module.SetCurrentProgram(target);
  module.PlayCue(TCue::Good1);
}

}  // namespace vornkv
