// The editor window: creation at the fixed positions, the list boxes' contents and
// selection for the model, key preview through the lists' subclass, and forwarded keys.
#include "Win32EditorWindow.h"

#include <objbase.h>
#include <oleauto.h>

#include "ShowWaveTool.h"

#include "ForwardedKeys.h"
#include "VornKvModule.h"
#include "WideText.h"

namespace vornkv {
namespace {

constexpr const wchar_t* kFormClass = L"VornKvEditorForm";
constexpr const wchar_t* kCaption = L"Vorn Kv";
constexpr int kListLeft = 10;
constexpr int kListTops[3] = {10, 40, 70};
constexpr int kListWidth = 180;
constexpr int kListHeight = 18;
constexpr int kItemHeight = 13;
constexpr int kMargin = 10;  // the client area ends 10 pixels right of and below List3
constexpr int kFontHeight = -11;  // Verdana 8 point at 96 pixels per inch
constexpr UINT_PTR kFollowTimer = 1;
constexpr UINT kFollowInterval = 100;  // ms: how soon the lists show a change made elsewhere

// The lists' accessible names, by help language (0 Español, 1 English).
constexpr const wchar_t* kLabels[2][3] = {{L"Secci\u00F3n", L"Par\u00E1metro", L"Valor"},
                                          {L"Section", L"Parameter", L"Value"}};

// The module this code is linked into: the plug-in DLL, owner of the window class.
HINSTANCE ThisInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisInstance), &module);
  return module;
}

TListId IdOf(int list) { return static_cast<TListId>(list); }

// UI Automation's notification, looked up when first needed: systems without it (older
// Windows, Wine) load the plug-in all the same and use the off-screen text alone.
using THostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using TRaiseNotification = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text, BSTR activity);
using TSysAllocString = BSTR(WINAPI*)(const OLECHAR*);
using TSysFreeString = void(WINAPI*)(BSTR);
constexpr int kNotificationActionCompleted = 2;
constexpr int kNotificationImportantMostRecent = 1;

struct TUiaNotification {
  THostProviderFromHwnd HostProvider = nullptr;
  TRaiseNotification Raise = nullptr;
  TSysAllocString Alloc = nullptr;
  TSysFreeString Free = nullptr;
  bool Usable() const { return HostProvider != nullptr && Raise != nullptr && Alloc != nullptr && Free != nullptr; }
};

template <typename T>
T Lookup(HMODULE module, const char* name) {
  return module != nullptr ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

const TUiaNotification& UiaNotification() {
  static const TUiaNotification found = [] {
    TUiaNotification f;
    const HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
    const HMODULE ole = LoadLibraryW(L"oleaut32.dll");
    f.HostProvider = Lookup<THostProviderFromHwnd>(uia, "UiaHostProviderFromHwnd");
    f.Raise = Lookup<TRaiseNotification>(uia, "UiaRaiseNotificationEvent");
    f.Alloc = Lookup<TSysAllocString>(ole, "SysAllocString");
    f.Free = Lookup<TSysFreeString>(ole, "SysFreeString");
    return f;
  }();
  return found;
}

}  // namespace

TWin32EditorWindow::TWin32EditorWindow(TVSTSSModule& module) : module_(module) {}

TWin32EditorWindow::~TWin32EditorWindow() {
  closing_ = true;
  if (form_ != nullptr) DestroyWindow(form_);
  model_.reset();
  if (font_ != nullptr) DeleteObject(font_);
  // Fails while another instance's window still uses the class; the last one removes it,
  // so that the DLL can be unloaded and loaded again at another address.
  UnregisterClassW(kFormClass, ThisInstance());
}

int TWin32EditorWindow::Width() const { return kListLeft + kListWidth + kMargin; }
int TWin32EditorWindow::Height() const { return kListTops[2] + kListHeight + kMargin; }

bool TWin32EditorWindow::Open(void* parent) {
  if (form_ != nullptr || parent == nullptr) return false;
  const HINSTANCE instance = ThisInstance();
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  formClass.lpfnWndProc = &FormProc;
  formClass.hInstance = instance;
  formClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  formClass.lpszClassName = kFormClass;
  if (RegisterClassExW(&formClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  // WS_EX_CONTROLPARENT: a host's dialog navigation steps into the lists instead of
  // treating the whole editor as one control.
  form_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, kCaption, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                          Width(), Height(), static_cast<HWND>(parent), nullptr, instance, this);
  if (form_ == nullptr) return false;
  font_ = CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Verdana");
  for (int i = 0; i < 3; ++i) {
    // Each label comes just before its list in z-order, where screen readers look for a
    // list's name. It has no size, so the lists keep their places.
    labels_[i] = CreateWindowExW(0, L"STATIC", kLabels[0][i], WS_CHILD | WS_VISIBLE | SS_LEFT, kListLeft,
                                 kListTops[i], 0, 0, form_, nullptr, instance, nullptr);
    lists_[i] = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", kLabels[0][i],
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kListLeft,
                                kListTops[i], kListWidth, kListHeight, form_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), instance, nullptr);
    if (labels_[i] == nullptr || lists_[i] == nullptr) return false;
    SendMessageW(labels_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(lists_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(lists_[i], LB_SETITEMHEIGHT, 0, kItemHeight);
    SetWindowLongPtrW(lists_[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listProcs_[i] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(lists_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
  }
  // Last in z-order, so no list takes it for its label; outside the client area, so unseen.
  announcer_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, -2000, -2000, 400, 20, form_,
                               nullptr, instance, nullptr);
  model_ = std::make_unique<TVSTGUI>(module_, *this);
  SetTimer(form_, kFollowTimer, kFollowInterval, nullptr);
  return true;
}

// ---- the view ----

void TWin32EditorWindow::SetItems(TListId list, const std::vector<std::string>& items) {
  const HWND box = lists_[static_cast<int>(list)];
  SendMessageW(box, WM_SETREDRAW, FALSE, 0);
  SendMessageW(box, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items)
    SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(item).c_str()));
  SendMessageW(box, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(box, nullptr, TRUE);
}

void TWin32EditorWindow::SetSelected(TListId list, int index) {
  SendMessageW(lists_[static_cast<int>(list)], LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TWin32EditorWindow::Selected(TListId list) const {
  const LRESULT index = SendMessageW(lists_[static_cast<int>(list)], LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void TWin32EditorWindow::SetFocus(TListId list) { ::SetFocus(lists_[static_cast<int>(list)]); }

// The label and the list's own window text both carry the name: screen readers that do not
// look for a label before the list (and Wine's accessibility layer) read the window text.
void TWin32EditorWindow::SetLanguage(int helpLanguage) {
  const int language = helpLanguage == 1 ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    SetWindowTextW(labels_[i], kLabels[language][i]);
    SetWindowTextW(lists_[i], kLabels[language][i]);
  }
}

// ---- what a screen reader is told ----

void TWin32EditorWindow::Announce(const std::string& text) {
  if (form_ == nullptr || closing_) return;
  const std::wstring wide = Utf8ToWide(text);
  if (announcer_ != nullptr) {
    SetWindowTextW(announcer_, wide.c_str());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, announcer_, OBJID_CLIENT, CHILDID_SELF);
  }
  const TUiaNotification& uia = UiaNotification();
  if (!uia.Usable()) return;
  IUnknown* provider = nullptr;
  const HWND focus = lists_[lastFocus_] != nullptr ? lists_[lastFocus_] : form_;
  if (FAILED(uia.HostProvider(focus, &provider)) || provider == nullptr) return;
  BSTR said = uia.Alloc(wide.c_str());
  BSTR activity = uia.Alloc(L"VornKvResult");
  uia.Raise(provider, kNotificationActionCompleted, kNotificationImportantMostRecent, said, activity);
  uia.Free(activity);
  uia.Free(said);
  provider->Release();
}

void TWin32EditorWindow::ListsChangedByEditor() {
  if (form_ == nullptr || closing_) return;
  const HWND focus = GetFocus();
  const int list = ListOf(focus);
  if (list < 0) return;
  const LRESULT selected = SendMessageW(focus, LB_GETCURSEL, 0, 0);
  const LONG child = selected == LB_ERR ? CHILDID_SELF : static_cast<LONG>(selected) + 1;
  NotifyWinEvent(EVENT_OBJECT_FOCUS, focus, OBJID_CLIENT, child);
  if (child != CHILDID_SELF) NotifyWinEvent(EVENT_OBJECT_SELECTION, focus, OBJID_CLIENT, child);
}

// ---- keys ----

TShiftState TWin32EditorWindow::Modifiers() const {
  if (forwarding_) return forwardedShift_;
  TShiftState shift;
  shift.Shift = GetKeyState(VK_SHIFT) < 0;
  shift.Ctrl = GetKeyState(VK_CONTROL) < 0;
  shift.Alt = GetKeyState(VK_MENU) < 0;
  return shift;
}

int TWin32EditorWindow::ListOf(HWND window) const {
  for (int i = 0; i < 3; ++i)
    if (lists_[i] == window) return i;
  return -1;
}

// A host forwards keys through the interface. Some keep the window's own key message for
// themselves and forward instead, others forward and then dispatch the message as well.
// Every forwarded key acts, and is answered "used"; when the same press then arrives as
// the list's message (same key, same message time: the host forwarded it while handling
// that very message), the message is the copy and is dropped. So each press acts once.
bool TWin32EditorWindow::ForwardedKey(bool down, int character, int key, int modifiers) {
  if (form_ == nullptr || model_ == nullptr || closing_) return false;
  const unsigned virtualKey = VirtualKeyOfForwarded(character, key);
  if (virtualKey == 0) return false;
  forwarding_ = true;
  forwardedShift_.Shift = (modifiers & kForwardedShift) != 0;
  forwardedShift_.Ctrl = (modifiers & kForwardedControl) != 0;
  forwardedShift_.Alt = (modifiers & kForwardedAlt) != 0;
  // Repeat count 1; a release also carries "was down" and "being released".
  const LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001u);
  const int list = lastFocus_;
  SendMessageW(lists_[list], down ? WM_KEYDOWN : WM_KEYUP, virtualKey, flags);
  forwarding_ = false;
  forwarded_ = {virtualKey, down, GetMessageTime(), true};
  return true;
}

bool TWin32EditorWindow::IsForwardedCopy(UINT message, WPARAM key) {
  if (forwarding_ || !forwarded_.Pending) return false;
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (forwarded_.Key != key || forwarded_.Down != down || forwarded_.Time != GetMessageTime()) return false;
  forwarded_.Pending = false;
  return true;
}

bool TWin32EditorWindow::ForwardedKeyDown(int character, int key, int modifiers) {
  return ForwardedKey(true, character, key, modifiers);
}

bool TWin32EditorWindow::ForwardedKeyUp(int character, int key, int modifiers) {
  return ForwardedKey(false, character, key, modifiers);
}

LRESULT CALLBACK TWin32EditorWindow::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {  // the form itself never keeps the focus: the list does
    auto* self = reinterpret_cast<TWin32EditorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && !self->closing_) ::SetFocus(self->lists_[self->lastFocus_]);
    return 0;
  }
  if (message == WM_TIMER && wParam == kFollowTimer) {
    auto* self = reinterpret_cast<TWin32EditorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && !self->closing_ && self->model_ != nullptr) self->model_->FollowModule();
    return 0;
  }
  if (message == WM_NCDESTROY) {  // also when the host destroys its window first
    auto* self = reinterpret_cast<TWin32EditorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
      self->closing_ = true;
      self->form_ = nullptr;  // never destroy a handle that may be reused by then
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TWin32EditorWindow::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TWin32EditorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const int list = self != nullptr ? self->ListOf(window) : -1;
  if (list < 0) return DefWindowProcW(window, message, wParam, lParam);
  return self->ListMessage(list, window, message, wParam, lParam);
}

LRESULT TWin32EditorWindow::ListMessage(int list, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC original = listProcs_[list];
  TVSTGUI* model = closing_ ? nullptr : model_.get();
  switch (message) {
    case WM_GETDLGCODE:  // every key is the list's own: Tab, the arrows and Enter included
      return CallWindowProcW(original, window, message, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTARROWS |
             DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (IsForwardedCopy(message, wParam)) return 0;
      int key = static_cast<int>(wParam);
      const TShiftState shift = Modifiers();
      if (model != nullptr) model->FormKeyDown(IdOf(list), key, shift);
      if (key == VK_TAB) {  // the focus order: List1, List2, List3 and round again
        ::SetFocus(lists_[(list + (shift.Shift ? 2 : 1)) % 3]);
        return 0;
      }
      if (key == 0) return 0;
      return CallWindowProcW(original, window, message, static_cast<WPARAM>(key), lParam);
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      if (IsForwardedCopy(message, wParam)) return 0;
      const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
      if (model != nullptr) model->FormKeyUp(IdOf(list), static_cast<int>(wParam), Modifiers());
      return result;
    }
    case WM_CHAR:
      if (wParam == L'\t') return 0;
      // Quick typing selects by what it spells; otherwise the list's own first-letter search.
      if (model != nullptr && wParam < 0x80 && model->TypeAhead(IdOf(list), static_cast<char>(wParam))) return 0;
      break;
    case WM_SETFOCUS:
      lastFocus_ = list;
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
      const int next = ListOf(reinterpret_cast<HWND>(wParam));
      if (model != nullptr && list == 0 && next > 0) model->List1Exit();
      return result;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      lists_[list] = nullptr;
      return CallWindowProcW(original, window, message, wParam, lParam);
    default:
      break;
  }
  return CallWindowProcW(original, window, message, wParam, lParam);
}

bool TWin32EditorWindow::OpenWaveTool(const std::string& userFolder) {
  if (form_ == nullptr) return false;
  const int opener = lastFocus_;
  ShowWaveTool(module_.Platform(), form_, userFolder);  // modal: returns when the tool closes
  // The keys go back to the list that opened the tool, as after a message box.
  if (!closing_ && lists_[opener] != nullptr && IsWindowVisible(lists_[opener])) ::SetFocus(lists_[opener]);
  return true;
}

}  // namespace vornkv
