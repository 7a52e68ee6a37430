// Keys that a host forwards through the binary interface, turned into the platform's
// virtual-key codes that the window's own key messages carry.
#pragma once

namespace vornkv {

// The virtual-key code of a forwarded key (the interface's key code, else its character);
// 0 when it names no key.
unsigned VirtualKeyOfForwarded(int character, int key);

}  // namespace vornkv
