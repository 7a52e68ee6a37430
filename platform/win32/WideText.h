// UTF-8 <-> UTF-16 conversion at the border of the wide Win32 API: the core's strings are
// UTF-8, every Win32 call of the plug-in takes and returns UTF-16.
#pragma once

#include <string>

namespace vornkv {

// Malformed UTF-8 sequences become U+FFFD rather than failing the whole conversion.
std::wstring Utf8ToWide(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string WideToUtf8(const std::wstring& text);

}  // namespace vornkv
