// A message box after which the keyboard focus is back on the control that had it.
#pragma once

#include <windows.h>

#include <string>

namespace vornkv {

// MessageBoxW, then the focus back where it was. When a box closes its owner is activated
// again, and an owner that leaves activation to the default handling takes the focus
// itself: a list that had it would lose every later key.
int MessageBoxKeepingFocus(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);

}  // namespace vornkv
