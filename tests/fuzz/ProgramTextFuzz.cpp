// Fuzz target for the program text reader: any bytes a .pgm file may hold are split, counted,
// mapped to parameters and resolved without a crash, every target lies among the 857
// parameters, every value is finite, and a number the reader takes is written back to a
// text that reads as the same float.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramText.h"
#include "ProgramValues.h"

namespace {

// A file system without files: resolution asks it whether a sample exists.
class TNoFiles final : public vornkv::TFileSystem {
 public:
  char Separator() const override { return '/'; }
  bool IsAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
  bool FileExists(const std::string&) override { return false; }
  bool FolderExists(const std::string&) override { return false; }
  std::vector<vornkv::TFolderEntry> ListFolder(const std::string&) override { return {}; }
  bool CreateFolders(const std::string&) override { return false; }
  bool DeleteFile(const std::string&) override { return false; }
  std::optional<std::string> ReadFile(const std::string&, std::uint64_t) override { return std::nullopt; }
  bool WriteFile(const std::string&, const std::string&) override { return false; }
  bool CreateEmptyFile(const std::string&) override { return false; }
  bool RenameFile(const std::string&, const std::string&) override { return false; }
  bool IsReadOnly(const std::string&) override { return false; }
  std::optional<std::int64_t> LastWriteTime(const std::string&) override { return std::nullopt; }
  std::optional<std::int64_t> LocalToFileTime(const vornkv::TLocalDateTime&) override { return std::nullopt; }
  bool SetFileTimes(const std::string&, std::int64_t) override { return false; }
  std::optional<std::string> GetEnvironment(const std::string&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TNoFiles files;
  static const std::vector<std::string> names{"Sine", "Piano", "/samples/Pad.wav", "White noise"};
  static const std::vector<std::string> folders{"/samples/"};
  static const vornkv::TProgramValueResolver resolver(files, names, folders);

  const std::vector<std::string> lines =
      vornkv::DecodeProgramFile(std::string(reinterpret_cast<const char*>(data), size));
  if (vornkv::IsProgramLineCount(lines.size())) {
    vornkv::MapProgramLines(lines, [](int target, const std::string& line) {
      if (target < 0 || target > 856) std::abort();
      if (!std::isfinite(resolver.Resolve(line))) std::abort();
    });
  }
  for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
    const auto number = vornkv::ParseDecimal(lines[i]);
    if (!number) continue;
    const auto value = static_cast<float>(*number);
    for (const char separator : {',', '.'}) {
      const auto again = vornkv::ParseDecimal(vornkv::FormatDecimal(value, separator));
      if (!again || static_cast<float>(*again) != value) std::abort();
    }
  }
  return 0;
}
