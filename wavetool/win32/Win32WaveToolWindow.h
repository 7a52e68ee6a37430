// The modal "Wav file" window: four check lists (list views with check boxes, whose state
// screen readers announce), each after a label that names it, and the "Play loop" check
// box. Every key goes to the model first; the controls then show the model's state.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "GetWave.h"
#include "Win32WaveToolServices.h"

namespace vornkv {

class TWin32WaveToolWindow final : public TWin32WaveToolServices {
 public:
  TWin32WaveToolWindow(TPlatform& platform, std::string wavePath);
  ~TWin32WaveToolWindow() override;

  // Shows the window modally over `owner` and returns when it closes.
  void ShowModal(HWND owner);

 private:
  static constexpr int kControls = 5;  // the four lists and "Play loop", in focus order

  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ControlMessage(int control, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool Create(HWND owner);
  void Show();  // the model's lists, cursors, ticks and focus into the controls
  void ShowList(int control, const TCheckList& list);
  int ControlOf(HWND window) const;
  TCheckList& ListOf(int control);
  static TKeyShift Modifiers();

  TGetWave model_;
  HWND form_ = nullptr;
  HFONT font_ = nullptr;
  std::array<HWND, kControls> controls_{};
  std::array<WNDPROC, kControls> controlProcs_{};
  std::array<std::vector<std::string>, 4> shownItems_;
  bool done_ = false;
};

}  // namespace vornkv
