// A message box that gives the keyboard focus back to the control that had it.
#include "MessageBoxKeepingFocus.h"

namespace vornkv {

int MessageBoxKeepingFocus(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
  const HWND focus = GetFocus();
  const int answer = MessageBoxW(owner, text.c_str(), caption.c_str(), style);
  if (focus != nullptr && IsWindow(focus) && IsWindowVisible(focus) && IsWindowEnabled(focus) && GetFocus() != focus)
    SetFocus(focus);
  return answer;
}

}  // namespace vornkv
