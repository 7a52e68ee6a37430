// The built-in program store, read from the embedded program files: the name text (names
// separated by CR LF) and the texts, each ended by one NUL byte, in the same order.
#include "InternalPgm.h"

#include <algorithm>
#include <string_view>

#include "InternalPgmData.h"

namespace vornkv {
namespace {

std::vector<TInternalProgram> EmbeddedPrograms() {
  const std::string_view names(embedded::kProgramNames,
                               static_cast<std::size_t>(embedded::kProgramNamesEnd - embedded::kProgramNames));
  const std::string_view texts(embedded::kProgramTexts,
                               static_cast<std::size_t>(embedded::kProgramTextsEnd - embedded::kProgramTexts));
  std::vector<TInternalProgram> programs;
  std::size_t name = 0, text = 0;
  while (name < names.size() && text < texts.size()) {
    const std::size_t nameEnd = std::min(names.find("\r\n", name), names.size());
    const std::size_t textEnd = std::min(texts.find('\0', text), texts.size());
    programs.push_back({std::string(names.substr(name, nameEnd - name)), std::string(texts.substr(text, textEnd - text))});
    name = nameEnd + 2;
    text = textEnd + 1;
  }
  return programs;
}

std::vector<TInternalProgram>& Store() {
  static std::vector<TInternalProgram> programs = EmbeddedPrograms();
  return programs;
}

}  // namespace

const std::vector<TInternalProgram>& InternalPrograms() { return Store(); }

void ReplaceInternalPrograms(std::vector<TInternalProgram> programs) { Store() = std::move(programs); }

void RestoreBuiltInPrograms() { Store() = EmbeddedPrograms(); }

}  // namespace vornkv
