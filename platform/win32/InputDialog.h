// The one-line input dialog: caption, a prompt label, an edit box holding the proposed
// text, OK and Cancel. Built from an in-memory template, so it needs no resource.
#pragma once

#include <optional>
#include <string>

namespace vornkv {

// Control identifiers, for anything that drives the dialog from outside (tests, automation).
// OK and Cancel are the standard IDOK (1) and IDCANCEL (2).
inline constexpr int kInputDialogPromptId = 100;
inline constexpr int kInputDialogEditId = 101;

// Modal to the calling thread's active window. Nothing on Cancel, Escape or closing.
std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                           const std::string& proposed);

}  // namespace vornkv
