// Conversion between the UTF-8 strings used inside and the Windows-1252 texts on disk.
#pragma once

#include <optional>
#include <string>

namespace vornkv {

// Every byte of Windows-1252 has a UTF-8 form (the five unassigned bytes map to the C1
// controls of the same number, as Windows does).
std::string Windows1252ToUtf8(const std::string& bytes);

// Nothing when the text holds a character that Windows-1252 cannot store, or is not UTF-8.
std::optional<std::string> Utf8ToWindows1252(const std::string& text);

}  // namespace vornkv
