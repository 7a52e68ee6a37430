// Isolated home, the loaded plug-in, child processes and the WAV reader of the binary tests.
#include "BinaryTestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "Portable.h"
#include "TempFolder.h"

namespace vornkv::binarytest {

// Both statics are initialised on the first call only, and in order, so the folder exists before
// the lambda sets the variables. The folder is removed at static destruction, at process exit.
const std::string& IsolatedHome() {
  static const TTempFolder folder;
  static const bool prepared = [] {
    std::filesystem::create_directories(folder / "Documents");
    std::filesystem::create_directories(folder / ".config");
    // The overwrite flag 1 replaces the caller's values. Children started later through popen
    // inherit them.
    setenv("HOME", folder.Path().c_str(), 1);
    setenv("TMPDIR", folder.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    return true;
  }();
  (void)prepared;
  return folder.Path();
}

render::TPluginLibrary& VornKvLibrary() {
  // Runs first so that the environment points at the test folder before the library loads.
  IsolatedHome();
  static const std::unique_ptr<render::TPluginLibrary> library = [] {
    std::string error;
    auto loaded = render::TPluginLibrary::Load(VORNKV_PLUGIN_PATH, error);
    // If this throws, the static stays uninitialised, so the next call tries the load again.
    if (!loaded) throw std::runtime_error(error);
    return loaded;
  }();
  return *library;
}

std::unique_ptr<render::TPluginInstance> OpenVornKv(render::TVst2Host& host) {
  std::string error;
  auto plugin = render::TPluginInstance::Create(VornKvLibrary(), host, error);
  if (!plugin) throw std::runtime_error(error);
  plugin->Open();
  return plugin;
}

TCommandResult RunCommand(const std::vector<std::string>& arguments) {
  IsolatedHome();
  std::string command;
  for (const std::string& argument : arguments) {
    std::string quoted = "'";
    // Each argument goes inside single quotes, and an embedded quote closes, escapes and reopens
    // them: it's becomes 'it'\''s'.
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += quoted + "' ";
  }
  // Sends stderr into the same pipe, so Output holds both streams.
  command += "2>&1";
  TCommandResult result;
  std::FILE* pipe = popen(command.c_str(), "r");
  // If popen fails, the result keeps ExitCode -1 and an empty Output.
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, got);
  const int status = pclose(pipe);
  // A child ended by a signal reports -1.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool ReadFloatWav(const std::string& path, TFloatWav& wav) {
  const auto bytes = render::ReadWholeFile(path);
  if (!bytes || bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 || bytes->compare(8, 4, "WAVE") != 0)
    return false;
  const auto little = [&](std::size_t at, int count) {
    std::uint32_t value = 0;
    // Reads little-endian from the last byte backwards: the bytes 10 00 give 16.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>((*bytes)[at + static_cast<std::size_t>(i)]);
    return value;
  };
  bool haveFormat = false;
  // Chunks start after the 12-byte RIFF/WAVE header.
  for (std::size_t at = 12; at + 8 <= bytes->size();) {
    const std::string id = bytes->substr(at, 4);
    const std::size_t size = little(at + 4, 4);
    const std::size_t body = at + 8;
    // Compares against the bytes left rather than adding to body, so a huge size can't wrap
    // around.
    if (size > bytes->size() - body) return false;
    if (id == "fmt " && size >= 16) {
      wav.Format = static_cast<int>(little(body, 2));
      wav.Channels = static_cast<int>(little(body + 2, 2));
      wav.SampleRate = static_cast<int>(little(body + 4, 4));
      wav.BitsPerSample = static_cast<int>(little(body + 14, 2));
      haveFormat = true;
    } else if (id == "data" && haveFormat && wav.Format == 3 && wav.BitsPerSample == 32 && wav.Channels > 0) {
      // Trailing bytes that don't fill a whole float are dropped.
      wav.Samples.resize(size / 4);
      std::memcpy(wav.Samples.data(), bytes->data() + body, wav.Samples.size() * 4);
      wav.Frames = static_cast<std::int64_t>(wav.Samples.size()) / wav.Channels;
      return true;
    }
    // Chunks are padded to an even size, so a 7-byte body puts the next chunk at body + 8.
    at = body + size + (size & 1);
  }
  // No usable data chunk was found. The fields of wav may already hold values from the fmt chunk.
  return false;
}

}  // namespace vornkv::binarytest
