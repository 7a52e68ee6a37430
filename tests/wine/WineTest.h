// The Windows test host's own small test runner and the helpers its cases share:
// named cases made of checks, wide/UTF-8 text, files, file times and registry values.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wine_test {

// ---- runner ----

// Runs one case; it passes when none of its checks failed. Exceptions fail it too.
void RunCase(const std::string& name, const std::function<void()>& body);
// Records a failed check of the running case (with the message) when `ok` is false.
bool Check(bool ok, const std::string& message);
int PassedCases();
int FailedCases();

// ---- text ----

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// ---- files ----

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
bool FolderExists(const std::wstring& path);
bool FileExists(const std::wstring& path);
void CreateFolders(const std::wstring& path);
std::optional<std::string> ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// The files of a folder, by name (no sub-folders).
std::vector<std::wstring> ListFiles(const std::wstring& folder);

struct TFileTimes {
  std::int64_t Creation = 0, LastAccess = 0, LastWrite = 0;
};
// Read without touching the file's contents, so the last-access time stays as it is.
std::optional<TFileTimes> ReadFileTimes(const std::wstring& path);
bool StampFile(const std::wstring& path, std::int64_t fileTime);
// A local date and time as a FILETIME value, the way the plug-in converts its marker.
std::int64_t LocalToFileTime(int year, int month, int day, int hour, int minute);
std::int64_t Now();

// ---- registry (current user) ----

// A value as it was, to be put back at the end of the run.
struct TRegistryValue {
  std::wstring Key, Name;
  bool Existed = false;
  DWORD Type = 0;
  std::vector<BYTE> Data;
};
TRegistryValue SaveRegistryValue(const std::wstring& key, const std::wstring& name);
void RestoreRegistryValue(const TRegistryValue& value);
bool SetRegistryString(const std::wstring& key, const std::wstring& name, const std::wstring& text, DWORD type);
void DeleteRegistryValue(const std::wstring& key, const std::wstring& name);

// One real key press (down and up) into the system's input, with Shift and Alt held around
// it when asked: it reaches whichever window has the keyboard focus.
void SendKeyStroke(WORD key, bool shift = false, bool alt = false);

// A visible top-level window brought to the foreground, standing for the host's window
// that the editor or the wave tool opens in.
HWND MakeHostWindow();

// Makes `window` the foreground window, handling this thread's messages until it stays so:
// real key presses reach the focus of the foreground window only. False if it did not.
bool BringToFront(HWND window);

inline constexpr const wchar_t* kShellFoldersKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr const wchar_t* kEnvironmentKey = L"Environment";

}  // namespace wine_test
