// The editor as a Win32 window: a child of the host's window holding three one-line list
// boxes, each preceded by a label that gives it its accessible name. The form sees every
// key before the focused list (the lists are subclassed) and hands it to the model.
// Threads: the host's window thread only.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "EditorView.h"
#include "EditorWindow.h"
#include "VSTGUI.h"

namespace vornkv {

class TVSTSSModule;

class TWin32EditorWindow final : public TEditorWindow, public TEditorView {
 public:
  explicit TWin32EditorWindow(TVSTSSModule& module);
  ~TWin32EditorWindow() override;

  // TEditorWindow
  bool Open(void* parent) override;
  void* Handle() const override { return form_; }
  int Width() const override;
  int Height() const override;
  bool ForwardedKeyDown(int character, int key, int modifiers) override;
  bool ForwardedKeyUp(int character, int key, int modifiers) override;

  // TEditorView
  void SetItems(TListId list, const std::vector<std::string>& items) override;
  void SetSelected(TListId list, int index) override;
  int Selected(TListId list) const override;
  void SetFocus(TListId list) override;
  void SetLanguage(int helpLanguage) override;
  bool OpenWaveTool(const std::string& userFolder) override;
  void Announce(const std::string& text) override;
  void ListsChangedByEditor() override;

 private:
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ListMessage(int list, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool ForwardedKey(bool down, int character, int key, int modifiers);
  // True for the window message of a press that was already forwarded and acted on.
  bool IsForwardedCopy(UINT message, WPARAM key);
  TShiftState Modifiers() const;
  int ListOf(HWND window) const;

  TVSTSSModule& module_;
  std::unique_ptr<TVSTGUI> model_;  // made once the lists exist
  HWND form_ = nullptr;
  HFONT font_ = nullptr;
  std::array<HWND, 3> labels_{};
  std::array<HWND, 3> lists_{};
  HWND announcer_ = nullptr;  // off-screen text whose changes MSAA screen readers read
  std::array<WNDPROC, 3> listProcs_{};
  int lastFocus_ = 0;           // the list that had the focus last
  bool closing_ = false;        // the window is being destroyed: the model hears nothing more
  bool forwarding_ = false;     // a forwarded key is being handled: its modifiers count
  TShiftState forwardedShift_;
  struct TForwardedPress {
    WPARAM Key = 0;
    bool Down = false;
    LONG Time = 0;
    bool Pending = false;
  } forwarded_;  // the last forwarded key, until its window message comes
};

}  // namespace vornkv
