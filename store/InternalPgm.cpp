// The built-in program store (empty until the built-in program texts are added).
#include "InternalPgm.h"

namespace vornkv {
namespace {

std::vector<TInternalProgram>& Store() {
  static std::vector<TInternalProgram> programs;
  return programs;
}

}  // namespace

const std::vector<TInternalProgram>& InternalPrograms() { return Store(); }

void ReplaceInternalPrograms(std::vector<TInternalProgram> programs) { Store() = std::move(programs); }

}  // namespace vornkv
