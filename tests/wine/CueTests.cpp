// The five cues: embedded as WAVE resources exactly as committed, and played by the
// plug-in so that the sound device receives those very bytes.
#include <algorithm>
#include <cctype>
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
    Check(bytes && committed && *bytes == *committed,
          "the captured sound equals bad.wav byte for byte (" + std::to_string(bytes ? bytes->size() : 0) + " bytes, " +
              std::to_string(committed ? committed->size() : 0) + " expected)");
  });
}

}  // namespace wine_test
