// Shared fixtures of the program tests: a module opened over a program folder prepared
// beforehand, program texts built line by line, and built-in texts put into the store.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "InternalPgm.h"
#include "ProgramText.h"
#include "TempFolder.h"
#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {

// A text of `blocks` oscillator blocks and the global block, every line "0" but those given
// (line number → text; global line g is line 100·blocks + g).
inline std::vector<std::string> ProgramLines(int blocks, const std::map<int, std::string>& lines,
                                             int extraLines = 0) {
  std::vector<std::string> text(static_cast<std::size_t>(blocks * 100 + extraLines + 54), "0");
  for (const auto& [line, value] : lines) text.at(static_cast<std::size_t>(line)) = value;
  return text;
}

// One switched-on block of type `type` with an envelope and level, as the built-ins have.
inline std::map<int, std::string> BlockLines(int block, int type, int level = 90) {
  const int b = 100 * block;
  return {{b, std::to_string(type)}, {b + 1, "39"},  {b + 2, "50"},  {b + 3, "100"}, {b + 4, "50"},
          {b + 5, "100"},            {b + 6, "29"},  {b + 7, std::to_string(level)}, {b + 18, "1"},
          {b + 43, "15"},            {b + 44, "50"}, {b + 45, "100"}, {b + 46, "50"}, {b + 47, "100"},
          {b + 48, "100"},           {b + 62, "4"}};
}

// "_Sine" as the built-in store holds it; "_Square" the same with type 3 and level 80.
inline std::string SineText() {
  auto lines = BlockLines(0, 1);
  lines[153] = "14";
  return JoinProgramLines(ProgramLines(1, lines));
}
inline std::string SquareText() {
  auto lines = BlockLines(0, 3, 80);
  lines[153] = "20";
  lines[101] = "1";  // global Drive
  return JoinProgramLines(ProgramLines(1, lines));
}

// Built-in texts for one test; the store is emptied again afterwards.
struct TBuiltInPrograms {
  explicit TBuiltInPrograms(std::vector<TInternalProgram> programs) { ReplaceInternalPrograms(std::move(programs)); }
  ~TBuiltInPrograms() { ReplaceInternalPrograms({}); }
  TBuiltInPrograms(const TBuiltInPrograms&) = delete;
  TBuiltInPrograms& operator=(const TBuiltInPrograms&) = delete;
};

struct TProgramFolderFixture {
  TTempFolder Root;
  TFakePlatform Platform;
  std::unique_ptr<TVSTSSModule> Module;

  TProgramFolderFixture() {
    Platform.Documents = Root.MakeFolder("Documents");
    Platform.Temp = Root.MakeFolder("Temp");
  }
  std::string ProgramFolder() const { return Root.Path() + "/Documents/vorn_kvst/kvPgm"; }
  // A file under the program folder (relative path), holding these lines.
  std::string WriteProgram(const std::string& relative, const std::vector<std::string>& lines) {
    return Root.Write("Documents/vorn_kvst/kvPgm/" + relative, JoinProgramLines(lines));
  }
  void Stamp(const std::string& path) {
    SetFileDateTime(Platform.Files(), path, kFileMarkerTime.Day, kFileMarkerTime.Month, kFileMarkerTime.Year,
                    kFileMarkerTime.Hour, kFileMarkerTime.Minute);
  }
  bool Stamped(const std::string& path) {
    auto& files = Platform.Files();
    return files.LastWriteTime(path) == files.LocalToFileTime(kFileMarkerTime);
  }
  // Opens a fresh module (the previous one, if any, ends first).
  TVSTSSModule& Open() {
    Module.reset();
    Module = std::make_unique<TVSTSSModule>(Platform);
    Module->VSTModuleOpen();
    return *Module;
  }
  std::vector<std::string> SlotNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < Module->ProgramCount(); ++i) names.push_back(Module->ProgramName(i));
    return names;
  }
  std::vector<std::string> ReadLines(const std::string& path) {
    const auto bytes = Platform.Files().ReadFile(path);
    return bytes ? DecodeProgramFile(*bytes) : std::vector<std::string>{};
  }
};

}  // namespace vornkv
