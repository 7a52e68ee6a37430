// The user samples at open: the WAV files under UserFolder/kvWav (any depth) are listed,
// names that would be ambiguous are refused, the rest are numbered after the 249 built-ins
// with "White noise" last, and each is loaded as mono floats.
#include <algorithm>
#include <cctype>
#include <exception>

#include "InternalWaveForms.h"
#include "PCMWaveReader.h"
#include "UserSampleNames.h"
#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

constexpr const char* kWhiteNoiseName = "White noise";
constexpr const char* kNotIncluded = ", not included.";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Step 8: list, sort, build the folder list, refuse ambiguous names (from the last file to
// the first, one cue and message each) and number the rest.
void TVSTSSModule::ListUserSamples() {
  WaveFormNames = InternalWaveFormNames();
  std::vector<std::string> files;
  if (Files().IsAbsolute(UserFolder)) {
    const std::string sampleFolder = JoinPath(Files(), UserFolder, "kvWav");
    files = ListFilesRecursive(JoinPath(Files(), sampleFolder, "*.wav"));
  }
  SortSamplePaths(files);
  SampleFolders = SampleFolderList(files);

  const std::size_t builtIns = WaveFormNames.size();
  std::vector<bool> accepted(files.size(), true);
  for (std::size_t i = files.size(); i-- > 0;) {
    const std::string name = SampleBaseName(files[i]);
    const bool builtInName = std::any_of(WaveFormNames.begin(), WaveFormNames.begin() + static_cast<std::ptrdiff_t>(builtIns),
                                         [&](const std::string& b) { return SameIgnoringCase(b, name); });
    if (ReadsAsNumber(name) || builtInName) {
      accepted[i] = false;
      PlayCue(TCue::Bad);
      Platform().ShowMessage(name + kNotIncluded);
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    if (accepted[i]) WaveFormNames.push_back(files[i]);
  WaveFormNames.push_back(kWhiteNoiseName);
}

// Step 10: each accepted file into WaveForms at its number. A file gone since the listing
// leaves its entry empty; a file the reader refuses is skipped with its numbered message,
// so that no file can stop the opening.
void TVSTSSModule::LoadUserSamples() {
  const std::size_t first = kBuiltInWaveFormCount;
  const std::size_t whiteNoise = WaveFormNames.size() - 1;
  // One resize for all: WaveForms never moves again, and the LFO table is pointed at its
  // entry's new place.
  if (whiteNoise > WaveForms.size()) WaveForms.resize(whiteNoise);
  if (WaveForms.size() > kLFOTableWaveForm) LFOTable.store(&WaveForms[kLFOTableWaveForm], std::memory_order_release);
  for (std::size_t q = first; q < whiteNoise; ++q) {
    const std::string& path = WaveFormNames[q];
    if (!Files().FileExists(path)) continue;
    Platform().ProcessMessages();
    try {
      WaveForms[q] = LoadUserSample(Files(), Platform().WaveDecoder(), path).Samples;
    } catch (const EWaveError& error) {
      PlayCue(TCue::Bad);
      Platform().ShowMessage(SampleBaseName(path) + ": " + error.what());
    } catch (const std::exception&) {  // no memory for a huge file: left out like a refused one
      PlayCue(TCue::Bad);
      Platform().ShowMessage(SampleBaseName(path) + kNotIncluded);
    }
  }
}

}  // namespace vornkv
