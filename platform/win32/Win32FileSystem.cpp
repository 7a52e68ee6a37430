// Win32 file system calls behind TFileSystem. Every path crosses as UTF-16 to the W API.
#include "Win32FileSystem.h"

#include <windows.h>

#include <algorithm>

#include "WideText.h"

// windows.h maps these names onto its A/W functions; here they are our own methods.
#undef DeleteFile
#undef CreateFile

namespace vornkv {
namespace {

// Full sharing lets the attribute-only open in SetFileTimes succeed while other handles to the
// file are open for reading, writing or deletion.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Length of the part of a path that cannot be created: "C:\" or "\\server\share\".
std::size_t RootLength(const std::wstring& path) {
  // "C:\x" gives 3 and "C:x" gives 2, so a drive-relative path keeps only the drive as its root.
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':')
    return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  // Skips the server and the share: for "\\srv\sh\a" the position goes 2 → 6 → 9, so the root is
  // "\\srv\sh\"; without the last separator the whole string is root.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t position = 2;
    for (int part = 0; part < 2 && position < path.size(); ++part) {
      while (position < path.size() && !IsSeparator(path[position])) ++position;
      if (position < path.size()) ++position;
    }
    return position;
  }
  // A single leading separator is the root of the current drive; anything else is relative and has
  // no root.
  return IsSeparator(path.empty() ? L'\0' : path[0]) ? 1 : 0;
}

// An empty path gives INVALID_FILE_ATTRIBUTES without a system call, so FileExists, FolderExists
// and IsReadOnly report false for it.
DWORD Attributes(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(Utf8ToWide(path).c_str());
}

std::int64_t ToInt64(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

// The inverse of ToInt64; a negative value passes through as its bit pattern.
FILETIME ToFileTime(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(bits & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(bits >> 32);
  return time;
}

// Closes a file handle when it leaves scope.
class THandle {
 public:
  explicit THandle(HANDLE handle) : handle_(handle) {}
  ~THandle() {
    if (IsValid()) CloseHandle(handle_);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  // CreateFileW fails with INVALID_HANDLE_VALUE and other calls fail with null, so both count as
  // no handle and are never closed.
  bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// An empty path fails exactly like a failed CreateFileW, so callers test the result one way.
HANDLE OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (path.empty()) return INVALID_HANDLE_VALUE;
  return CreateFileW(Utf8ToWide(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

}  // namespace

// Works on the UTF-8 bytes, which is enough because drive letters and separators are ASCII; "C:"
// alone, "C:x" and "\x" are not absolute, and the UNC test takes backslashes only.
bool TWin32FileSystem::IsAbsolute(const std::string& path) const {
  if (path.size() >= 3 && IsDriveLetter(static_cast<wchar_t>(path[0])) && path[1] == ':' &&
      IsSeparator(static_cast<wchar_t>(path[2])))
    return true;
  return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

bool TWin32FileSystem::FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TWin32FileSystem::FolderExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<TFolderEntry> TWin32FileSystem::ListFolder(const std::string& folder) {
  std::vector<TFolderEntry> entries;
  std::wstring pattern = Utf8ToWide(folder);
  if (!pattern.empty() && !IsSeparator(pattern.back())) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern.c_str(), &data);
  // A folder that cannot be searched gives the same empty list as a folder with nothing in it.
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring name = data.cFileName;
    // The folder's own entry and its parent's are not part of its contents.
    if (name == L"." || name == L"..") continue;
    TFolderEntry entry;
    entry.Name = WideToUtf8(name);
    entry.IsFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.IsLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return entries;
}

// "C:\a\b\" is first trimmed to "C:\a\b", then "C:\a" and "C:\a\b" are made in that order; the
// root is never trimmed or created.
bool TWin32FileSystem::CreateFolders(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  while (wide.size() > RootLength(wide) && IsSeparator(wide.back())) wide.pop_back();
  if (wide.empty()) return false;
  // Each missing level in turn; levels that exist or cannot be made are found out below.
  for (std::size_t position = RootLength(wide); position <= wide.size(); ++position) {
    if (position == wide.size() || IsSeparator(wide[position])) {
      const std::wstring level = wide.substr(0, position);
      if (!level.empty() && GetFileAttributesW(level.c_str()) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryW(level.c_str(), nullptr);
    }
  }
  // The answer comes from FolderExists, not from CreateDirectoryW, so a level made meanwhile by
  // someone else still counts as success.
  return FolderExists(path);
}

bool TWin32FileSystem::DeleteFile(const std::string& path) {
  return !path.empty() && DeleteFileW(Utf8ToWide(path).c_str()) != FALSE;
}

std::optional<std::string> TWin32FileSystem::ReadFile(const std::string& path, std::uint64_t maxBytes) {
  // Sharing write access lets a file that another program holds open for writing still be read.
  THandle file(OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL));
  if (!file.IsValid()) return std::nullopt;
  // Only a file on a disk: a pipe or a device never ends.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size;
  // Checked before reading, so an oversized file costs no buffer.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
    return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    // The global qualifier reaches the Win32 function, not this method of the same name.
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    bytes.append(buffer, got);
    if (bytes.size() > maxBytes) return std::nullopt;  // it grew while being read
  }
  return bytes;
}

bool TWin32FileSystem::WriteFile(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file, so a failed write leaves it empty or partly written.
  THandle file(OpenFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
  if (!file.IsValid()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // At most 1 MiB (1 << 20 bytes) per call keeps each count within a DWORD.
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 20);
    DWORD written = 0;
    // A call that writes nothing counts as a failure; otherwise the loop would never end.
    if (!::WriteFile(file.Get(), bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}

bool TWin32FileSystem::CreateEmptyFile(const std::string& path) {
  // CREATE_NEW fails when the file already exists, so success means this call made it; the handle
  // closes on return.
  THandle file(OpenFile(path, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
  return file.IsValid();
}

bool TWin32FileSystem::RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  // Write-through makes the call return only once the move is on disk.
  return MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool TWin32FileSystem::IsReadOnly(const std::string& path) {
  const DWORD attributes = Attributes(path);
  // A folder with the read-only attribute is reported as not read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

std::optional<std::int64_t> TWin32FileSystem::LastWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !GetFileAttributesExW(Utf8ToWide(path).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  return ToInt64(data.ftLastWriteTime);
}

std::optional<std::int64_t> TWin32FileSystem::LocalToFileTime(const TLocalDateTime& local) {
  // Seconds and milliseconds stay zero from the empty initializer; an impossible date makes a call
  // fail and gives nothing.
  SYSTEMTIME localTime{};
  localTime.wYear = static_cast<WORD>(local.Year);
  localTime.wMonth = static_cast<WORD>(local.Month);
  localTime.wDay = static_cast<WORD>(local.Day);
  localTime.wHour = static_cast<WORD>(local.Hour);
  localTime.wMinute = static_cast<WORD>(local.Minute);
  SYSTEMTIME universal;
  FILETIME fileTime;
  // The null zone means the current time zone, with its rules for the given date.
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &localTime, &universal) ||
      !SystemTimeToFileTime(&universal, &fileTime))
    return std::nullopt;
  return ToInt64(fileTime);
}

bool TWin32FileSystem::SetFileTimes(const std::string& path, std::int64_t fileTime) {
  // Backup semantics let the same call open a folder; writing attributes is all the stamp
  // needs, so read-only files can be stamped too.
  THandle file(OpenFile(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS));
  if (!file.IsValid()) return false;
  const FILETIME time = ToFileTime(fileTime);
  // Creation, last-access and last-write times all get the same value.
  return SetFileTime(file.Get(), &time, &time, &time) != FALSE;
}

std::optional<std::string> TWin32FileSystem::GetEnvironment(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::wstring wideName = Utf8ToWide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    // A stale error code must not make an empty variable look missing.
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    // Zero is returned both for a missing variable and for an empty one; only the error code tells
    // them apart, giving nothing or "".
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // When the value fits, the length excludes the terminator; a 300-character value first returns
    // 301 from the 256-wide buffer, and the second call returns 300, which fits.
    if (length < value.size()) {
      value.resize(length);
      return WideToUtf8(value);
    }
    value.resize(length);  // the needed size, terminator included; the variable may still grow
  }
}

}  // namespace vornkv
