// The program commands "Merge PGMs" (848) and "Save Program" (856). Requested on the
// audio thread (host automation), their file work is handed to the module's program file
// worker; anywhere else it is done at once.
#include "ProgramFiles.h"
#include "Rounding.h"
#include "VornKvModule.h"

namespace vornkv {

// Merges MergeProgramA and MergeProgramB (its value is ignored). One-shot: the command
// consumes its arguments (B := A) before acting, so a repeat, or a program applied later
// (which runs this handler again), changes nothing.
void TVSTSSModule::VSTSSModuleMergePGMsParameterChange(int, float&) {
  const auto a = RoundedWhole(MergeProgramA);
  const auto b = RoundedWhole(MergeProgramB);
  if (!a || !b || *a == *b) return;
  MergeProgramB = MergeProgramA.Load();
  if (OnAudioThread()) {
    programFiles_.RequestMerge(static_cast<int>(*a), static_cast<int>(*b));
  } else {
    MergeProgramSlots(*this, static_cast<int>(*a), static_cast<int>(*b));
  }
}

// Value 2.0 saves under the current program's name, any other value that rounds to 1 or
// 2 under the next numbered name; the value then reads 0. Other values do nothing.
void TVSTSSModule::VSTSSModuleSaveProgram(int, float& value) {
  const auto whole = RoundedWhole(value);
  if (!whole || (*whole != 1 && *whole != 2)) return;
  const bool named = value == 2.0f;
  value = 0.0f;
  if (OnAudioThread()) {
    programFiles_.RequestSave(named);
  } else {
    LastEditorSave = SaveProgramFile(*this, named);
  }
}

}  // namespace vornkv
