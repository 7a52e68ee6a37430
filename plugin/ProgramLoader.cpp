// The last start-up step: the built-in programs and the user's .pgm files under the
// program folder fill the host's program slots, after one question. Values are stored
// into the slots only; the live settings change when the host selects a slot.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FileNames.h"
#include "InternalPgm.h"
#include "ProgramFiles.h"
#include "ProgramText.h"
#include "ProgramValues.h"
#include "TextCase.h"
#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr std::uint32_t kFillListsCueInterval = 1000;  // ms between two "filllists" cues

std::string DisplayNameOf(const std::string& path) {
  std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

void TVSTSSModule::LoadPrograms() {
  if (!ProgramNames.empty()) return;  // once per instance: a second open keeps the list
  TFileSystem& files = Files();
  std::vector<std::string> userFiles =
      ProgramFolder.empty() ? std::vector<std::string>{} : ListFilesRecursive(JoinPath(files, ProgramFolder, "*.pgm"));
  std::stable_sort(userFiles.begin(), userFiles.end(),
                   [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
  ProgramFolders.clear();
  for (const std::string& path : userFiles) {
    const std::string folder = FolderOf(path);
    if (std::find(ProgramFolders.begin(), ProgramFolders.end(), folder) == ProgramFolders.end())
      ProgramFolders.push_back(folder);
  }

  if (!platform_.AskYesNo(kFolderQuestionCaption, kLoadProgramsQuestion, true)) return;

  const auto& builtIns = InternalPrograms();
  const TProgramValueResolver resolver(files, WaveFormNames, SampleFolders);
  const std::size_t entries = builtIns.size() + userFiles.size();
  std::optional<std::uint32_t> lastCue;
  int loaded = 0;
  for (std::size_t entry = 0; entry < entries; ++entry) {
    const bool builtIn = entry < builtIns.size();
    const std::string* path = builtIn ? nullptr : &userFiles[entry - builtIns.size()];
    if (!builtIn && !files.FileExists(*path)) continue;
    const std::uint32_t now = platform_.TickCount();
    if (!lastCue || now - *lastCue >= kFillListsCueInterval) {
      PlayCue(TCue::FillLists);
      lastCue = now;
    }
    std::vector<std::string> lines;
    if (builtIn) {
      lines = SplitProgramLines(builtIns[entry].Text);
    } else if (const auto bytes = files.ReadFile(*path, kLargestProgramFile)) {
      lines = DecodeProgramFile(*bytes);
    }
    if (!IsProgramLineCount(lines.size())) continue;

    const std::string name = builtIn ? builtIns[entry].Name : DisplayNameOf(*path);
    int slot = 0;
    if (loaded == 0) {
      SetProgramName(0, name);
    } else {
      slot = AddProgram(name);
    }
    ProgramNames.push_back(ProgramName(slot));
    MapProgramLines(lines, [&](int target, const std::string& line) {
      StoreProgramValue(slot, target, HeldToRange(target, resolver.Resolve(line)));
    });
    ++loaded;
    platform_.ProcessMessages();
  }
  if (loaded == 0) return;
  AddProgram(kMergeSlotName);
  PlayCue(TCue::Good1);
}

}  // namespace vornkv
