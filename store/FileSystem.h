// The file system as the core sees it: every file and folder operation of the programs
// and samples subsystem goes through this interface, so that the same code runs on
// Windows, on Linux and against a test double. Paths are UTF-8 strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vornkv {

// A local calendar date and time to the minute (seconds are always 0).
struct TLocalDateTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
};

// The most a whole-file read takes: the largest wave file the sample reader accepts (its
// image is addressed with 32-bit signed offsets). Readers of smaller formats ask for less.
inline constexpr std::uint64_t kLargestFileRead = 0x7FFFFFFF;
// A small settings text (a remembered folder, the desktop's folder names).
inline constexpr std::uint64_t kLargestSettingsFile = 1 << 16;

struct TFolderEntry {
  std::string Name;       // the entry's name, without its folder
  bool IsFolder = false;  // a folder (or a link to one)
  bool IsLink = false;    // a symbolic link, junction or other reparse point
};

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  virtual char Separator() const = 0;
  virtual bool IsAbsolute(const std::string& path) const = 0;

  virtual bool FileExists(const std::string& path) = 0;    // an existing file, not a folder
  virtual bool FolderExists(const std::string& path) = 0;  // an existing folder

  // Every entry of a folder except "." and ".."; empty when the folder cannot be read.
  virtual std::vector<TFolderEntry> ListFolder(const std::string& folder) = 0;

  // Creates the folder together with any missing parent; true when it exists afterwards.
  virtual bool CreateFolders(const std::string& path) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;

  // Whole-file reads and writes of raw bytes. WriteFile replaces the file. A read takes only
  // a regular file (after following links) of at most `maxBytes`: a FIFO, a device or an
  // endless file reads as unreadable rather than stopping the caller or filling memory.
  virtual std::optional<std::string> ReadFile(const std::string& path, std::uint64_t maxBytes = kLargestFileRead) = 0;
  virtual bool WriteFile(const std::string& path, const std::string& bytes) = 0;
  // Creates a new empty file; fails when the file cannot be created.
  virtual bool CreateEmptyFile(const std::string& path) = 0;
  // Gives a file another name in the same folder, replacing a file of that name at once
  // (never a half-written target). False when it cannot.
  virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
  // An existing file that must not be changed: the read-only attribute on Windows, no write
  // permission for anyone (or none for this user) on POSIX.
  virtual bool IsReadOnly(const std::string& path) = 0;

  // File times are opaque platform units, comparable with each other only.
  virtual std::optional<std::int64_t> LastWriteTime(const std::string& path) = 0;
  virtual std::optional<std::int64_t> LocalToFileTime(const TLocalDateTime& local) = 0;
  // Sets creation (where the platform keeps one), last-access and last-write times of a
  // file or a folder. False when the path cannot be opened.
  virtual bool SetFileTimes(const std::string& path, std::int64_t fileTime) = 0;

  virtual std::optional<std::string> GetEnvironment(const std::string& name) = 0;
};

}  // namespace vornkv
