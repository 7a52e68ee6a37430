// The runner and the shared helpers of the Windows test host.
#include "WineTest.h"

#include <cstdio>
#include <exception>

namespace wine_test {
namespace {

// Case totals for the whole run; failedChecks alone is reset by each RunCase, so a case passes
// exactly when none of its own checks failed.
int passed = 0;
int failed = 0;
int failedChecks = 0;  // of the running case
std::string runningCase;

// Joins the two 32-bit halves: high 1 and low 2 give 4294967298.
std::int64_t ToInt64(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// The inverse of ToInt64: the low 32 bits go to dwLowDateTime and the high 32 to dwHighDateTime.
FILETIME ToFileTime(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

}  // namespace

// Cases run one after another on the calling thread; only exceptions derived from std::exception
// are turned into a failed check, any other throw leaves RunCase without counting the case.
void RunCase(const std::string& name, const std::function<void()>& body) {
  runningCase = name;
  failedChecks = 0;
  const DWORD start = GetTickCount();
  try {
    body();
  } catch (const std::exception& error) {
    Check(false, std::string("exception: ") + error.what());
  }
  // Exactly one of the two totals grows per case.
  const bool ok = failedChecks == 0;
  (ok ? passed : failed) += 1;
  // The tick difference is taken in unsigned DWORD arithmetic, so it stays right across a wrap of
  // GetTickCount.
  std::printf("%s %s (%lu ms)\n", ok ? "PASS" : "FAIL", name.c_str(), GetTickCount() - start);
  // Flushed at once so the line is already in the log if the process ends abruptly or is
  // terminated later.
  std::fflush(stdout);
}

// Returns `ok` unchanged so callers can write if (!Check(...)) return; and stop a case at the
// first failure that makes the rest meaningless.
bool Check(bool ok, const std::string& message) {
  if (!ok) {
    ++failedChecks;
    std::printf("  failed: %s\n", message.c_str());
    std::fflush(stdout);
  }
  return ok;
}

int PassedCases() { return passed; }
int FailedCases() { return failed; }

// Two passes: the first call only measures, the second fills. The explicit length means no
// terminator is converted or stored; empty input returns early because a zero length makes the
// conversion fail.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

// Same two-pass scheme as Wide, in the other direction.
std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

// "C:\a" with "b" and "C:\a\" with "b" both give "C:\a\b"; an empty folder gives the name alone.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty() || folder.back() == L'\\') return folder + name;
  return folder + L'\\' + name;
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CreateFolders(const std::wstring& path) {
  // The search starts at index 3 so the root's backslash in "C:\" is skipped: "C:\x\y" creates
  // "C:\x", then the full path. Failures, such as an existing folder, are ignored.
  for (std::size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  CreateDirectoryW(path.c_str(), nullptr);
}

// Reads 64 KiB at a time until a read returns nothing at the end of the file; a read that fails
// ends the loop with what was read so far. Nullopt only when the file cannot be opened.
std::optional<std::string> ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS replaces any existing file; the result is true only when every byte was written.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// "." and ".." carry the directory attribute, so they are dropped with the sub-folders; a missing
// folder gives an empty list.
std::vector<std::wstring> ListFiles(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(JoinPath(folder, L"*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(data.cFileName);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return names;
}

std::optional<TFileTimes> ReadFileTimes(const std::wstring& path) {
  // Asks for attributes only, and FILE_FLAG_BACKUP_SEMANTICS lets the same call open a folder.
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  FILETIME creation, access, write;
  const BOOL ok = GetFileTime(file, &creation, &access, &write);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return TFileTimes{ToInt64(creation), ToInt64(access), ToInt64(write)};
}

bool StampFile(const std::wstring& path, std::int64_t fileTime) {
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const FILETIME time = ToFileTime(fileTime);
  // Creation, last-access and last-write times all get the same value.
  const BOOL ok = SetFileTime(file, &time, &time, &time);
  CloseHandle(file);
  return ok != FALSE;
}

// Seconds and milliseconds stay zero; the null time zone means the machine's current one, daylight
// saving included for that date.
std::int64_t LocalToFileTime(int year, int month, int day, int hour, int minute) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(year);
  local.wMonth = static_cast<WORD>(month);
  local.wDay = static_cast<WORD>(day);
  local.wHour = static_cast<WORD>(hour);
  local.wMinute = static_cast<WORD>(minute);
  SYSTEMTIME universal;
  FILETIME time{};
  TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal);
  SystemTimeToFileTime(&universal, &time);
  return ToInt64(time);
}

std::int64_t Now() {
  FILETIME time;
  GetSystemTimeAsFileTime(&time);
  return ToInt64(time);
}

TRegistryValue SaveRegistryValue(const std::wstring& key, const std::wstring& name) {
  TRegistryValue saved{key, name, false, 0, {}};
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return saved;
  DWORD size = 0;
  // First query for the size, then read into a buffer of that size; the second resize keeps only
  // the bytes actually returned. A missing key or value leaves Existed false, so
  // RestoreRegistryValue deletes the value instead.
  if (RegQueryValueExW(handle, name.c_str(), nullptr, &saved.Type, nullptr, &size) == ERROR_SUCCESS) {
    saved.Data.resize(size);
    saved.Existed = RegQueryValueExW(handle, name.c_str(), nullptr, &saved.Type, saved.Data.data(), &size) ==
                    ERROR_SUCCESS;
    saved.Data.resize(size);
  }
  RegCloseKey(handle);
  return saved;
}

void RestoreRegistryValue(const TRegistryValue& value) {
  if (!value.Existed) {
    DeleteRegistryValue(value.Key, value.Name);
    return;
  }
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, value.Key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(handle, value.Name.c_str(), 0, value.Type, value.Data.data(), static_cast<DWORD>(value.Data.size()));
  RegCloseKey(handle);
}

bool SetRegistryString(const std::wstring& key, const std::wstring& name, const std::wstring& text, DWORD type) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The size counts the terminator: "ab" is stored as 3 × 2 = 6 bytes, an empty text as 2.
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const bool ok =
      RegSetValueExW(handle, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
  RegCloseKey(handle);
  return ok;
}

void DeleteRegistryValue(const std::wstring& key, const std::wstring& name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) return;
  RegDeleteValueW(handle, name.c_str());
  RegCloseKey(handle);
}

// Modifiers go down first and come up in reverse order: Alt+F4 is Alt down, F4 down, F4 up, Alt
// up. One SendInput call keeps the sequence from being interleaved with other input.
void SendKeyStroke(WORD key, bool shift, bool alt) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD code, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (alt) add(VK_MENU, false);
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  if (alt) add(VK_MENU, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HWND MakeHostWindow() {
  WNDCLASSW hostClass{};
  hostClass.lpfnWndProc = DefWindowProcW;
  hostClass.hInstance = GetModuleHandleW(nullptr);
  hostClass.lpszClassName = L"VornKvTestHost";
  // The class is registered once per process; later calls return failure and the existing class is
  // used.
  RegisterClassW(&hostClass);  // fails harmlessly when a window before registered it
  HWND host = CreateWindowExW(0, hostClass.lpszClassName, L"Test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400,
                              300, nullptr, nullptr, hostClass.hInstance, nullptr);
  BringToFront(host);
  return host;
}

// Needs five checks in a row with `window` in front, each after up to 20 ms of message handling,
// so at least about 100 ms; any loss resets the count and calls SetForegroundWindow again. Gives
// up after 3 s.
bool BringToFront(HWND window) {
  // The X server's focus events reach Wine after the call that caused them (a destroyed
  // window's focus may come back late and move the foreground again), so the window must
  // stay in front for a few checks in a row.
  const DWORD end = GetTickCount() + 3000;
  int inFront = 0;
  while (static_cast<int>(end - GetTickCount()) > 0 && inFront < 5) {
    if (GetForegroundWindow() != window) {
      inFront = 0;
      SetForegroundWindow(window);
    } else {
      ++inFront;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return inFront >= 5;
}

}  // namespace wine_test
