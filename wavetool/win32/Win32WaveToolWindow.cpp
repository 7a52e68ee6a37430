// The wave tool window: creation, the modal loop, keys through the controls' subclass and
// the model's state shown in the controls.
#include "Win32WaveToolWindow.h"

#include <commctrl.h>
#include <mmsystem.h>

#include "FileNames.h"
#include "ShowWaveTool.h"
#include "VornFunc.h"
#include "WideText.h"

namespace vornkv {
namespace {

constexpr const wchar_t* kFormClass = L"VornKvWaveTool";
// Layout in pixels: each row is kRowHeight tall, with a label of kLabelHeight above a list of
// kListHeight.
constexpr int kLeft = 10, kWidth = 200, kRowHeight = 60, kLabelHeight = 16, kListHeight = 40;
constexpr const wchar_t* kLabels[4] = {L"Options", L"First points", L"Last points", L"Sample"};
// Index i here matches controls_[i], kLabels[i] and ListOf(i), and this order is also the Tab
// order.
constexpr TWaveToolControl kControlIds[5] = {TWaveToolControl::OptionsList, TWaveToolControl::FirstPoints,
                                             TWaveToolControl::LastPoints, TWaveToolControl::SampleList,
                                             TWaveToolControl::PlayLoop};

// Returns the module that holds this function, so the class belongs to that module. The reference
// count is left unchanged, so nothing needs freeing.
HINSTANCE ThisInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisInstance), &module);
  return module;
}

}  // namespace

TWin32WaveToolWindow::TWin32WaveToolWindow(TPlatform& platform, std::string wavePath)
    : model_(platform, *this, std::move(wavePath)) {}

// The form is destroyed first because a class cannot be unregistered while windows of it exist.
TWin32WaveToolWindow::~TWin32WaveToolWindow() {
  if (form_ != nullptr) DestroyWindow(form_);
  if (font_ != nullptr) DeleteObject(font_);
  UnregisterClassW(kFormClass, ThisInstance());
}

// A negative GetKeyState means the key is down.
TKeyShift TWin32WaveToolWindow::Modifiers() {
  return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

TCheckList& TWin32WaveToolWindow::ListOf(int control) {
  switch (control) {
    case 0: return model_.OptionsList;
    case 1: return model_.fpList;
    case 2: return model_.lpList;
    // Any index from 3 up gives the sample list.
    default: return model_.SampleList;
  }
}

int TWin32WaveToolWindow::ControlOf(HWND window) const {
  for (int i = 0; i < kControls; ++i)
    if (controls_[i] == window) return i;
  // Returns -1 for a window that is not one of the controls, including a control already cleared
  // on destruction.
  return -1;
}

bool TWin32WaveToolWindow::Create(HWND owner) {
  const HINSTANCE instance = ThisInstance();
  INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&common);
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  formClass.lpfnWndProc = &FormProc;
  formClass.hInstance = instance;
  formClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  formClass.lpszClassName = kFormClass;
  // A class that is already registered, as when the tool opens again, is not an error.
  if (RegisterClassExW(&formClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  // The height ends just below "Play loop".
  RECT frame{0, 0, kLeft * 2 + kWidth, 4 * kRowHeight + 30};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  // Turns the client size of 220 by 270 into the outer window size for this style.
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
  // this travels as the create parameter, and FormProc stores it on WM_NCCREATE.
  form_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kFormClass, L"Wav file", style, CW_USEDEFAULT,
                          CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, instance, this);
  if (form_ == nullptr) return false;
  // window_ makes the form the owner of the services' boxes and dialogs and the target of MCI
  // notices.
  window_ = form_;
  // A negative height asks for a character height of 11 pixels.
  font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Verdana");
  for (int i = 0; i < kControls; ++i) {
    // Row i starts at 8 + 60·i. For example, the "Last points" label sits at 128 and its list at
    // 144 to 184; "Play loop" runs from 248 to 268, inside the 270-pixel client.
    const int top = 8 + i * kRowHeight;
    HWND control;
    if (i < 4) {
      // The label just before the list in z-order gives the list its accessible name.
      HWND label = CreateWindowExW(0, L"STATIC", kLabels[i], WS_CHILD | WS_VISIBLE | SS_LEFT, kLeft, top, kWidth,
                                   kLabelHeight, form_, nullptr, instance, nullptr);
      SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      control = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, kLabels[i],
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                    LVS_NOCOLUMNHEADER,
                                kLeft, top + kLabelHeight, kWidth, kListHeight, form_, nullptr, instance, nullptr);
      if (control == nullptr) return false;
      ListView_SetExtendedListViewStyle(control, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
      LVCOLUMNW column{};
      column.mask = LVCF_WIDTH;
      // One column with no header, 176 pixels wide.
      column.cx = kWidth - 24;
      ListView_InsertColumn(control, 0, &column);
    } else {
      control = CreateWindowExW(0, L"BUTTON", L"Play loop", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, kLeft,
                                top, kWidth, 20, form_, nullptr, instance, nullptr);
      if (control == nullptr) return false;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    controls_[i] = control;
    // The owner pointer is stored before the subclass goes in, so ControlProc finds it from the
    // first message on.
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The old procedure is kept in controlProcs_ for every message the subclass passes on.
    controlProcs_[i] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
  }
  Show();
  return true;
}

void TWin32WaveToolWindow::ShowList(int control, const TCheckList& list) {
  const HWND view = controls_[control];
  // Items are rebuilt only when their text differs from what was last shown, so a cursor move or a
  // tick does not refill the list.
  if (shownItems_[control] != list.Items) {
    ListView_DeleteAllItems(view);
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
      std::wstring text = Utf8ToWide(list.Items[i]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      item.pszText = text.data();
      ListView_InsertItem(view, &item);
    }
    shownItems_[control] = list.Items;
  }
  // Ticks are set on every call, one per item from Checked.
  for (std::size_t i = 0; i < list.Items.size(); ++i)
    ListView_SetCheckState(view, static_cast<UINT>(i), list.Checked[i] ? TRUE : FALSE);
  // A negative index leaves the list without a selection.
  if (list.Index >= 0) {
    ListView_SetItemState(view, list.Index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(view, list.Index, FALSE);
  }
}

void TWin32WaveToolWindow::Show() {
  for (int i = 0; i < 4; ++i) ShowList(i, ListOf(i));
  SendMessageW(controls_[4], BM_SETCHECK, model_.PlayLoopChecked ? BST_CHECKED : BST_UNCHECKED, 0);
  // SetFocus runs only when the focus is elsewhere; the control's WM_SETFOCUS then writes the same
  // value back to the model.
  for (int i = 0; i < kControls; ++i)
    if (kControlIds[i] == model_.Focus && GetFocus() != controls_[i]) ::SetFocus(controls_[i]);
}

void TWin32WaveToolWindow::ShowModal(HWND owner) {
  // The owner's top-level window is the one disabled, so the whole owning window is blocked while
  // the tool is open.
  HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (!Create(top)) return;
  // The owner is enabled again afterwards only if it was enabled now.
  const bool ownerEnabled = top != nullptr && IsWindowEnabled(top);
  if (ownerEnabled) EnableWindow(top, FALSE);
  ShowWindow(form_, SW_SHOW);
  Show();
  MSG message;
  // The loop ends when WM_CLOSE sets done_, on WM_QUIT, or when GetMessageW fails.
  while (!done_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (ownerEnabled) EnableWindow(top, TRUE);
  if (form_ != nullptr) {
    DestroyWindow(form_);
    form_ = nullptr;
  }
  // Hands activation back to the owner once the form is gone.
  if (top != nullptr) SetActiveWindow(top);
}

LRESULT CALLBACK TWin32WaveToolWindow::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer is null until WM_NCCREATE stores it, so earlier messages only reach
  // DefWindowProcW.
  auto* self = reinterpret_cast<TWin32WaveToolWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_CLOSE:
      if (self != nullptr) {
        // Returning without DefWindowProcW keeps the form alive; ShowModal destroys it after the
        // loop ends.
        self->model_.FormCloseQuery();
        self->done_ = true;
      }
      return 0;
    case MM_MCINOTIFY:
      // wParam carries the notice flag, for example MCI_NOTIFY_FAILURE.
      if (self != nullptr) self->RecorderNotified(wParam);
      return 0;
    case WM_COMMAND:
      // The auto check box toggles itself, and the model just copies its new state.
      if (self != nullptr && reinterpret_cast<HWND>(lParam) == self->controls_[4] && HIWORD(wParam) == BN_CLICKED)
        self->model_.PlayLoopChecked = SendMessageW(self->controls_[4], BM_GETCHECK, 0, 0) == BST_CHECKED;
      return 0;
    case WM_NCDESTROY:
      // Clears form_ so that neither ShowModal nor the destructor destroys the form a second time.
      if (self != nullptr) self->form_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TWin32WaveToolWindow::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TWin32WaveToolWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const int control = self != nullptr ? self->ControlOf(window) : -1;
  // Unknown windows get default handling.
  if (control < 0) return DefWindowProcW(window, message, wParam, lParam);
  return self->ControlMessage(control, window, message, wParam, lParam);
}

LRESULT TWin32WaveToolWindow::ControlMessage(int control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC original = controlProcs_[control];
  switch (message) {
    case WM_GETDLGCODE:
      // Every key, Tab and arrows included, goes to the control instead of to the form's dialog
      // navigation.
      return CallWindowProcW(original, window, message, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const int key = static_cast<int>(wParam);
      if (key == VK_TAB) {  // the focus order: the four lists, "Play loop" and round again
        // Example: from control 0, Shift+Tab gives (0 + 4) % 5 = 4, which is "Play loop"; Tab from
        // 4 gives 0.
        const int next = (control + (GetKeyState(VK_SHIFT) < 0 ? kControls - 1 : 1)) % kControls;
        model_.Focus = kControlIds[next];
        ::SetFocus(controls_[next]);
        return 0;
      }
      // Alt+F4 goes to the original procedure, so the system's close still works.
      if (key == VK_F4 && GetKeyState(VK_MENU) < 0) return CallWindowProcW(original, window, message, wParam, lParam);
      model_.Focus = kControlIds[control];  // a key arrives at the focused control
      model_.FormKeyDown(key, Modifiers());
      Show();
      return 0;  // the model moved the cursor: the control must not move it again
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      model_.Focus = kControlIds[control];
      model_.FormKeyUp(static_cast<int>(wParam), Modifiers());
      // Show is skipped once the form has been destroyed during the key-up.
      if (form_ != nullptr) Show();
      return 0;
    case WM_CHAR:
      return 0;  // space would toggle a check box of its own
    case WM_SETFOCUS:
      // Focus by mouse or by SetFocus also updates the model, and the message still reaches the
      // control.
      model_.Focus = kControlIds[control];
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (control < 4) {  // clicks only focus: the ticks and the cursor are the model's
        ::SetFocus(window);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      // The original procedure is restored before the message is passed on, and the slot is
      // cleared so ControlProc stops forwarding to this control.
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      controls_[control] = nullptr;
      return CallWindowProcW(original, window, message, wParam, lParam);
    default:
      break;
  }
  return CallWindowProcW(original, window, message, wParam, lParam);
}

void ShowWaveTool(TPlatform& platform, void* owner, const std::string& userFolder) {
  TFileSystem& files = platform.Files();
  // The folder path ends with the separator: the user folder joined with "kvWav", then the
  // separator.
  const std::string wavePath = JoinPath(files, userFolder, "kvWav") + files.Separator();
  TWin32WaveToolWindow window(platform, wavePath);
  window.ShowModal(static_cast<HWND>(owner));
}

}  // namespace vornkv
