// The five cues: embedded as WAVE resources exactly as committed, and played by the
// plug-in so that the sound device receives those very bytes.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

constexpr const char* kCueResources[] = {"BAD", "GOOD1", "GOOD2", "FINDFILES", "FILLLISTS"};

std::wstring CommittedCue(const std::wstring& cueFolder, std::string resource) {
  std::transform(resource.begin(), resource.end(), resource.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return JoinPath(cueFolder, Wide(resource + ".wav"));
}

std::optional<std::string> Resource(HMODULE module, const char* name) {
  HRSRC found = FindResourceW(module, Wide(name).c_str(), L"WAVE");
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

// Waits until a file appears in the folder that was not there before and stops growing.
std::optional<std::wstring> NewCapture(const std::wstring& folder, const std::vector<std::wstring>& before) {
  std::wstring found;
  ULONGLONG lastSize = ~0ull;
  for (int tries = 0; tries < 60; ++tries) {
    Sleep(50);
    for (const std::wstring& name : ListFiles(folder))
      if (std::find(before.begin(), before.end(), name) == before.end()) found = name;
    if (found.empty()) continue;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(JoinPath(folder, found).c_str(), GetFileExInfoStandard, &data)) continue;
    const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size == lastSize && size > 44) return JoinPath(folder, found);
    lastSize = size;
  }
  return std::nullopt;
}

// The bytes of a RIFF WAVE file's "data" chunk (to the end of the file when it says more).
std::string DataChunk(const std::string& wav) {
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::uint32_t size = static_cast<unsigned char>(wav[at + 4]) | static_cast<unsigned char>(wav[at + 5]) << 8 |
                               static_cast<unsigned char>(wav[at + 6]) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 7])) << 24;
    if (wav.compare(at, 4, "data") == 0) return wav.substr(at + 8, size);
    at += 8 + size + (size & 1);
  }
  return {};
}

// The device received the cue's samples unchanged: a loaded machine can make the audio
// driver pad the stream with a period of silence, so zeros around them are allowed.
bool HoldsSoundWithSilenceAround(const std::string& captured, const std::string& sound) {
  const std::size_t at = sound.empty() ? std::string::npos : captured.find(sound);
  if (at == std::string::npos) return false;
  auto silent = [](auto first, auto last) { return std::all_of(first, last, [](char c) { return c == 0; }); };
  return silent(captured.begin(), captured.begin() + static_cast<std::ptrdiff_t>(at)) &&
         silent(captured.begin() + static_cast<std::ptrdiff_t>(at + sound.size()), captured.end());
}

}  // namespace

void RunCueResourceCases(const TPluginLibrary& library, const std::wstring& cueFolder) {
  RunCase("cues: the five WAVE resources are the committed sounds", [&] {
    for (const char* name : kCueResources) {
      const auto embedded = Resource(library.Module(), name);
      if (!Check(embedded.has_value(), std::string("WAVE resource ") + name)) continue;
      Check(embedded->size() > 44 && embedded->compare(0, 4, "RIFF") == 0 && embedded->compare(8, 4, "WAVE") == 0,
            std::string(name) + " is a RIFF WAVE file");
      const auto committed = ReadBytes(CommittedCue(cueFolder, name));
      if (!Check(committed.has_value(), "committed file for " + std::string(name))) continue;
      Check(*embedded == *committed, std::string(name) + " equals its committed file byte for byte");
    }
  });
}

void RunCueCaptureCase(TPluginInstance& plugin, const std::wstring& cueFolder, const std::wstring& captureFolder) {
  if (captureFolder.empty()) {
    std::printf("(cue capture not run: no capture folder given)\n");
    return;
  }
  RunCase("cues: \"bad\" played by the plug-in reaches the sound device unchanged", [&] {
    // With the level warning on, a block whose first sample is 0.95 sounds "bad" (from the
    // plug-in's own delivery thread, once the block is done): the one cue of this block.
    // The commands that play cues are the editor's; a host cannot trigger them.
    const auto before = ListFiles(captureFolder);
    plugin.SetParameter(852, 1.0f);  // Level warning: Yes
    plugin.SetParameter(853, 1.0f);  // Output level 100
    float loud[64], other[64] = {};
    std::fill(std::begin(loud), std::end(loud), 0.95f);
    float* outputs[] = {loud, other};
    plugin.Effect()->process(plugin.Effect(), nullptr, outputs, 64);  // accumulating: adds to 0.95
    plugin.SetParameter(852, 0.0f);
    const auto captured = NewCapture(captureFolder, before);
    if (!Check(captured.has_value(), "a cue was captured in " + Utf8(captureFolder))) return;
    Check(ListFiles(captureFolder).size() == before.size() + 1, "exactly one cue played");
    const auto bytes = ReadBytes(*captured);
    const auto committed = ReadBytes(CommittedCue(cueFolder, "BAD"));
    Check(bytes && committed && HoldsSoundWithSilenceAround(DataChunk(*bytes), DataChunk(*committed)),
          "the captured sound holds bad.wav's samples unchanged, silence around them (" +
              std::to_string(bytes ? bytes->size() : 0) + " bytes, " + std::to_string(committed ? committed->size() : 0) +
              " in the file)");
  });
}

}  // namespace wine_test
