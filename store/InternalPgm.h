// The built-in program store: (name, text) pairs in store order. Position i is the
// program's slot when every built-in loads, and a merge of slot i below the store's count
// takes text i. The store starts with the embedded texts of data/programs; tests may
// replace them with texts of their own.
#pragma once

#include <string>
#include <vector>

namespace vornkv {

struct TInternalProgram {
  std::string Name;
  std::string Text;  // CR LF lines, the comma as decimal separator
};

// The store. Read at open and by merges; not changed while a module exists.
const std::vector<TInternalProgram>& InternalPrograms();

// Replaces the store's contents (tests only; call while no module is open).
void ReplaceInternalPrograms(std::vector<TInternalProgram> programs);

// Puts the embedded texts back (tests only).
void RestoreBuiltInPrograms();

}  // namespace vornkv
