// The built-in program store: (name, text) pairs in store order. Position i is the
// program's slot when every built-in loads, and a merge of slot i below the store's count
// takes text i. The texts arrive with the built-in program data; until then the store is
// empty, and tests fill it with texts of their own.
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

}  // namespace vornkv
