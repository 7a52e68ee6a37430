// The naming rules of the user samples: their order, their base names, which names are
// refused as ambiguous, and the folder list that program loading searches.
#pragma once

#include <string>
#include <vector>

namespace vornkv {

// Sorts full paths ignoring letter case, both separators ranking alike, so that every
// platform numbers the same files the same way.
void SortSamplePaths(std::vector<std::string>& paths);

// The file name without folder and extension ("Saw/Bright.wav" → "Bright").
std::string SampleBaseName(const std::string& path);

// True when the name reads as a whole decimal number (optional blanks and sign first): such
// a name would read as a waveform number in a program text.
bool ReadsAsNumber(const std::string& name);

// The distinct folders of the paths, each ending in its separator, in order of first
// appearance.
std::vector<std::string> SampleFolderList(const std::vector<std::string>& sortedPaths);

}  // namespace vornkv
