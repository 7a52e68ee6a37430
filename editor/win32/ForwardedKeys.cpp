// The binary interface's own key codes, in its order, as virtual-key codes.
#include "ForwardedKeys.h"

#include <windows.h>

namespace vornkv {
namespace {

// Index: the interface's key code 1..57.
constexpr unsigned kVirtualKeys[] = {
    0,          VK_BACK,     VK_TAB,      VK_CLEAR,   VK_RETURN, VK_PAUSE,   VK_ESCAPE, VK_SPACE,
    VK_NEXT,    VK_END,      VK_HOME,     VK_LEFT,    VK_UP,     VK_RIGHT,   VK_DOWN,   VK_PRIOR,
    VK_NEXT,    VK_SELECT,   VK_PRINT,    VK_RETURN,  VK_SNAPSHOT, VK_INSERT, VK_DELETE, VK_HELP,
    VK_NUMPAD0, VK_NUMPAD1,  VK_NUMPAD2,  VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6, VK_NUMPAD7,
    VK_NUMPAD8, VK_NUMPAD9,  VK_MULTIPLY, VK_ADD,     VK_SEPARATOR, VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE,
    VK_F1,      VK_F2,       VK_F3,       VK_F4,      VK_F5,     VK_F6,      VK_F7,     VK_F8,
    VK_F9,      VK_F10,      VK_F11,      VK_F12,     VK_NUMLOCK, VK_SCROLL, VK_SHIFT,  VK_CONTROL,
    VK_MENU,    VK_OEM_PLUS,
};

}  // namespace

// The interface's key code wins when it indexes the table (1..57, e.g. 4 gives VK_RETURN); key 0
// or a larger code falls back to the character.
unsigned VirtualKeyOfForwarded(int character, int key) {
  if (key > 0 && key < static_cast<int>(sizeof kVirtualKeys / sizeof kVirtualKeys[0])) return kVirtualKeys[key];
  // WCHAR holds one UTF-16 unit, so a character outside 1..0xFFFF names no key.
  if (character <= 0 || character > 0xFFFF) return 0;
  const SHORT scan = VkKeyScanW(static_cast<WCHAR>(character));
  // VkKeyScanW gives -1 when the current layout has no key for the character; otherwise its low
  // byte is the virtual key, and the high byte's shift state is dropped because modifiers arrive
  // separately.
  return scan == -1 ? 0 : static_cast<unsigned>(scan & 0xFF);
}

}  // namespace vornkv
