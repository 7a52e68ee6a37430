// Letter case in names and paths: the plug-in compares waveform names, program and sample
// file names ignoring case, and sorts user files on their full paths the same way.
#pragma once

#include <string>
#include <string_view>

namespace vornkv {

// The UTF-8 text with ASCII and Latin-1 capitals (À..Þ) made small; other bytes as they are.
std::string FoldCase(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// Ordinal order of the folded texts: the order user file lists are sorted in.
bool LessIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vornkv
