// The plug-in's window as the binary-interface adapter sees it. The module knows nothing of
// windows: the library's entry point hands the adapter a factory where a window system
// exists (Windows); without one the plug-in reports no editor and hosts show their own
// parameter list.
// Threads: every call comes on the host's window thread.
#pragma once

#include <functional>
#include <memory>

namespace vornkv {

class TVSTModule;

// Modifier bits of keys that a host forwards, as the binary interface gives them.
inline constexpr int kForwardedShift = 1;
inline constexpr int kForwardedAlt = 2;
inline constexpr int kForwardedCommand = 4;
inline constexpr int kForwardedControl = 8;

class TEditorWindow {
 public:
  virtual ~TEditorWindow() = default;
  // Creates the window as a child of the host's `parent` window; false when it cannot.
  virtual bool Open(void* parent) = 0;
  // The native handle of the open window (null when none).
  virtual void* Handle() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // A key the host forwards instead of (or as well as) delivering it to the window:
  // `character` (0 when none), the interface's own key code, the modifier bits above.
  // True when the editor used it. A key is acted on once, however it arrives.
  virtual bool ForwardedKeyDown(int character, int key, int modifiers) = 0;
  virtual bool ForwardedKeyUp(int character, int key, int modifiers) = 0;
};

using TEditorFactory = std::function<std::unique_ptr<TEditorWindow>(TVSTModule& module)>;

}  // namespace vornkv
