// "Save Program": the live settings written as a program text. The file is written next
// to its target under a temporary name and renamed over it only when complete, so a
// failed save never leaves a half-written file or harms the file it would replace.
#include <string>
#include <vector>

#include "FileNames.h"
#include "ParameterTable.h"
#include "ProgramFiles.h"
#include "ProgramText.h"
#include "ProgramWriter.h"
#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr const char* kSaveTemporaryName = "KVSave.tmp";

TProgramBlock BlockOf(const TOscilatorSettings& settings) {
  TProgramBlock block;
  for (int n = 0; n < kOscilatorRowCount; ++n) {
    const auto field = kOscilatorRows[static_cast<std::size_t>(n)].Field;
    block.Line[static_cast<std::size_t>(n)] = field != nullptr ? static_cast<double>(settings.*field) : 0.0;
  }
  block.Line[0] = settings.Type;
  block.SmoothCutoffHigh = settings.SmoothCutoffHigh;
  return block;
}

// The target's name: the current slot's display name, refused unless it is a plain file
// name (a host may set any name); or the first free numbered name.
std::string ChooseTarget(TVSTSSModule& module, bool named) {
  TFileSystem& files = module.Files();
  if (!named) return FreeNumberedName(files, module.ProgramFolder, kNumberedProgramName);
  const std::string name = module.ProgramName(module.CurrentProgram());
  if (module.ProgramFolder.empty() || !IsPlainFileName(name)) return {};
  return JoinPath(files, module.ProgramFolder, name + ".pgm");
}

// A file of the same name in another program folder is the one a named save replaces.
std::string SameNameElsewhere(TVSTSSModule& module, const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string name = FileNameOf(target);
  for (const std::string& other : module.ProgramFolders) {
    if (other == folder) continue;
    if (module.Files().FileExists(other + name)) return other + name;
  }
  return target;
}

bool WriteThroughTemporary(TFileSystem& files, const std::string& target, const std::string& bytes) {
  if (files.IsReadOnly(target)) return false;
  const std::string temporary = FreeNumberedName(files, FolderOf(target), kSaveTemporaryName);
  if (temporary.empty()) return false;
  if (!files.WriteFile(temporary, bytes) || !files.RenameFile(temporary, target)) {
    files.DeleteFile(temporary);
    return false;
  }
  SetFileDateTime(files, target, kFileMarkerTime.Day, kFileMarkerTime.Month, kFileMarkerTime.Year,
                  kFileMarkerTime.Hour, kFileMarkerTime.Minute);
  return true;
}

}  // namespace

std::string SaveProgramFile(TVSTSSModule& module, bool named) {
  TFileSystem& files = module.Files();
  const auto refuse = [&module] {
    module.PlayCue(TCue::Bad, TCueMode::Synchronous);
    module.Platform().ShowMessage(kUnableToSavePgm);
  };
  std::string target = ChooseTarget(module, named);
  if (target.empty() || !files.IsAbsolute(target) || !CanCreateFile(files, target)) {
    refuse();
    return {};
  }

  std::vector<TProgramBlock> blocks;
  for (int k = 0; k < kOscilatorCount; ++k) {
    const TOscilatorSettings settings = module.OscilatorSettings(k);
    if (settings.Type != kTypeNone) blocks.push_back(BlockOf(settings));
  }
  if (module.OutputLevel <= 0.0f) module.OutputLevel = 0.5f;  // a silent program is saved audible
  TProgramGlobals globals;
  globals.Monophonic = module.Monophonic;
  globals.Drive = module.ModuleDrive;
  globals.LPFCutoff = module.GlobalLPFCutoff;
  globals.LPFResonanceTarget = module.GlobalLPFResonanceTarget;
  globals.LPFWaveForm = module.GlobalLPFWaveForm;
  globals.LPFSpeed = module.GlobalLPFSpeed;
  globals.OutputLevel = module.OutputLevel;
  const TWaveFormNaming naming{module.WaveFormNames, kBuiltInWaveFormCount};
  const auto lines = WriteProgramLines(blocks, globals, naming, module.Platform().DecimalSeparator());
  if (blocks.empty()) {  // no oscillator on: nothing worth a file
    module.PlayCue(TCue::Bad);
    return {};
  }

  // Numbered names are free in the program folder by construction: only a named save
  // looks for its file elsewhere (a numbered one would replace an unrelated program).
  if (named) target = SameNameElsewhere(module, target);
  if (!WriteThroughTemporary(files, target, EncodeProgramFile(lines))) {
    refuse();
    return {};
  }
  module.PlayCue(TCue::Good1);
  std::string name = FileNameOf(target);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace vornkv
