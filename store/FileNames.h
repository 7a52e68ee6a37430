// Names that the plug-in turns into file names (program names, which a host can set to
// anything): only a plain name of one file in the folder it is meant for is accepted.
#pragma once

#include <string>
#include <string_view>

namespace vornkv {

// True for a name that stays one file in its folder on every platform: not empty, not "."
// or "..", no folder separator, drive colon, wildcard or control character, and not a
// device name that Windows reserves (CON, PRN, AUX, NUL, COM1..9, LPT1..9, with any
// extension).
bool IsPlainFileName(std::string_view name);

// The folder part of a path, up to and including its last separator ('/' or '\').
std::string FolderOf(const std::string& path);
// The part after the folder.
std::string FileNameOf(const std::string& path);

}  // namespace vornkv
