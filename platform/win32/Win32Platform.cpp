// Windows side of the platform interface.
#include "Win32Platform.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cwchar>

#include "InputDialog.h"
#include "MessageBoxKeepingFocus.h"
#include "WideText.h"

namespace vornkv {
namespace {

constexpr const wchar_t* kMessageCaption = L"Vorn Kv";

// The module this code is linked into (the plug-in DLL), found from one of its own
// addresses; the reference count is left alone, so nothing is to be released.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&ThisModule), &module))
    return nullptr;
  return module;
}

// A string value of a key of the current user; empty when the key or the value is
// missing or not a string. The key is opened for reading only, never created.
std::wstring ReadUserRegistryString(const wchar_t* keyName, const wchar_t* valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::wstring value;
  DWORD type = 0;
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
  while (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    value.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    status = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    if (status == ERROR_MORE_DATA) {  // it grew in between: ask for the new size
      status = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
      continue;
    }
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
    // Stored strings need not end in a terminator; cut at the first one there is.
    value.resize(std::min<std::size_t>(size / sizeof(wchar_t), value.size()));
    value.resize(wcsnlen(value.c_str(), value.size()));
    RegCloseKey(key);
    return value;
  }
  RegCloseKey(key);
  return {};
}

HWND DialogOwner() { return GetActiveWindow(); }

// A message box over the active window, with the focus given back afterwards (the editor's
// list keeps every later key: after F1 and OK, F2 and the arrows still reach it).
int MessageBoxKeepingFocus(const std::string& text, const std::wstring& caption, UINT style) {
  return vornkv::MessageBoxKeepingFocus(DialogOwner(), Utf8ToWide(text), caption, style);
}

}  // namespace

TWin32Platform::TWin32Platform() : module_(ThisModule()) {
  for (int i = 0; i < kCueCount; ++i) cueResources_[i] = Utf8ToWide(CueResourceName(static_cast<TCue>(i)));
}

std::string TWin32Platform::DocumentsFolder() {
  return WideToUtf8(
      ReadUserRegistryString(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", L"Personal"));
}

std::string TWin32Platform::TempSetting() {
  return WideToUtf8(ReadUserRegistryString(L"Environment", L"Temp"));
}

void TWin32Platform::PlayCue(TCue cue, TCueMode mode) {
  const auto index = static_cast<std::size_t>(cue);
  if (index >= cueResources_.size()) return;
  const DWORD timing = mode == TCueMode::Synchronous ? SND_SYNC : SND_ASYNC;
  PlaySoundW(cueResources_[index].c_str(), static_cast<HMODULE>(module_), SND_RESOURCE | timing);
}

void TWin32Platform::InformationBeep() { MessageBeep(MB_ICONASTERISK); }

void TWin32Platform::SystemBeep(std::uint32_t code) { MessageBeep(code); }

std::optional<std::string> TWin32Platform::AskText(const std::string& caption, const std::string& prompt,
                                                   const std::string& proposed) {
  return ShowInputDialog(caption, prompt, proposed);
}

bool TWin32Platform::AskYesNo(const std::string& caption, const std::string& text, bool defaultYes) {
  // The start-up's one question ("Load programs?") carries the warning icon.
  const UINT style = MB_YESNO | MB_ICONWARNING | (defaultYes ? MB_DEFBUTTON1 : MB_DEFBUTTON2);
  // Escape or closing the box gives IDCANCEL under some systems: anything but Yes is No.
  return MessageBoxKeepingFocus(text, Utf8ToWide(caption), style) == IDYES;
}

void TWin32Platform::ShowMessage(const std::string& text) {
  MessageBoxKeepingFocus(text, kMessageCaption, MB_OK);
}

void TWin32Platform::ShowInformation(const std::string& caption, const std::string& text) {
  MessageBoxKeepingFocus(text, Utf8ToWide(caption), MB_OK | MB_ICONINFORMATION);
}

bool TWin32Platform::AskYesNoInformation(const std::string& caption, const std::string& text) {
  return MessageBoxKeepingFocus(text, Utf8ToWide(caption), MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

char TWin32Platform::DecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[1] == L'\0' &&
      (separator[0] == L'.' || separator[0] == L','))
    return static_cast<char>(separator[0]);
  return ',';
}

std::uint32_t TWin32Platform::TickCount() { return GetTickCount(); }

void TWin32Platform::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void TWin32Platform::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Not ours to consume: put it back for the host's own loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::unique_ptr<TPlatform> CreateSystemPlatform() { return std::make_unique<TWin32Platform>(); }

}  // namespace vornkv
