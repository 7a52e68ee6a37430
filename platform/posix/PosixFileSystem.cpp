// POSIX file system calls behind TFileSystem. Linux keeps no settable creation time, so a
// stamp sets the access and modification times.
#include "PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace vornkv {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

// An empty path fails without calling stat; stat follows symbolic links, so a link whose target is
// gone reports failure.
bool StatPath(const std::string& path, struct stat& info) {
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

// Only a leading '/' makes a path absolute: "/a" is, while "a/b" and "" are not.
bool TPosixFileSystem::IsAbsolute(const std::string& path) const {
  return !path.empty() && path.front() == '/';
}

// Anything that is not a directory counts as a file, a FIFO or device node included; a dangling
// link does not exist here.
bool TPosixFileSystem::FileExists(const std::string& path) {
  struct stat info {};
  return StatPath(path, info) && !S_ISDIR(info.st_mode);
}

bool TPosixFileSystem::FolderExists(const std::string& path) {
  struct stat info {};
  return StatPath(path, info) && S_ISDIR(info.st_mode);
}

// An empty folder name lists the working directory; "." and ".." are dropped, and a folder that
// cannot be opened gives the same empty list as an empty folder. Entries come in readdir's order,
// unsorted.
std::vector<TFolderEntry> TPosixFileSystem::ListFolder(const std::string& folder) {
  std::vector<TFolderEntry> entries;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // "a" and "b" join as "a/b", "a/" and "b" as "a/b", and "" and "b" stay "b", which is relative
    // to the working directory.
    const std::string full = folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
    struct stat linkInfo {};
    // lstat describes the link itself, so IsLink is known; an entry that vanished since readdir is
    // skipped.
    if (::lstat(full.c_str(), &linkInfo) != 0) continue;
    TFolderEntry item;
    item.Name = name;
    item.IsLink = S_ISLNK(linkInfo.st_mode);
    struct stat info {};
    // A link counts as a folder only when its target resolves to a directory; a dangling link is
    // neither.
    item.IsFolder = item.IsLink ? (::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                                : S_ISDIR(linkInfo.st_mode);
    entries.push_back(std::move(item));
  }
  ::closedir(dir);
  return entries;
}

// Each prefix is made in turn, from the search that starts past a leading '/': "/x/y/z" makes
// "/x", then "/x/y", then "/x/y/z". mkdir errors such as an existing folder are ignored, and only
// the final FolderExists decides the result. The 0777 mode is reduced by the umask.
bool TPosixFileSystem::CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  ::mkdir(path.c_str(), 0777);
  return FolderExists(path);
}

bool TPosixFileSystem::DeleteFile(const std::string& path) {
  // unlink removes files and links, never directories.
  return !path.empty() && ::unlink(path.c_str()) == 0;
}

std::optional<std::string> TPosixFileSystem::ReadFile(const std::string& path, std::uint64_t maxBytes) {
  if (path.empty()) return std::nullopt;
  // Opened without waiting (a FIFO's open would wait for a writer) and read only when it is
  // a regular file: a device such as /dev/zero never ends.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // The size is checked before anything is read, so an oversized file costs no reading.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  bool failed = false;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read cut short by a signal is retried instead of being taken as an error.
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes is the end of the file; a negative count is an error, and the partial bytes are
    // discarded.
    if (got <= 0) {
      failed = got < 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > maxBytes) {  // it grew while being read
      failed = true;
      break;
    }
  }
  ::close(fd);
  if (failed) return std::nullopt;
  return bytes;
}

// "wb" creates or truncates the file. Buffered data may fail only when flushed, so fclose's result
// counts as much as fwrite's.
bool TPosixFileSystem::WriteFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

bool TPosixFileSystem::CreateEmptyFile(const std::string& path) {
  if (path.empty()) return false;
  // O_EXCL makes this fail when the path already exists, a dangling link included, so a true
  // result means this call made the file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool TPosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
  // On POSIX, rename replaces an existing target in one step.
  return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

// rename() would replace a file nobody may write (and root may write anything): a file
// without a single write permission bit counts as read-only for everyone.
bool TPosixFileSystem::IsReadOnly(const std::string& path) {
  struct stat info {};
  // Missing paths, folders and other non-regular files report false.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // access checks the real user's write permission.
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::optional<std::int64_t> TPosixFileSystem::LastWriteTime(const std::string& path) {
  struct stat info {};
  if (!StatPath(path, info)) return std::nullopt;
  // Seconds and nanoseconds combine into one count: 1 s and 500000000 ns give 1500000000.
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNanosecondsPerSecond + info.st_mtim.tv_nsec;
}

// Year is a full year and Month starts at 1, as the tm offsets show; seconds are left at zero.
// mktime normalises out-of-range fields, such as a day past the month's end.
std::optional<std::int64_t> TPosixFileSystem::LocalToFileTime(const TLocalDateTime& local) {
  std::tm calendar{};
  calendar.tm_year = local.Year - 1900;
  calendar.tm_mon = local.Month - 1;
  calendar.tm_mday = local.Day;
  calendar.tm_hour = local.Hour;
  calendar.tm_min = local.Minute;
  calendar.tm_isdst = -1;  // let the zone's rules decide, as local time does
  const std::time_t seconds = std::mktime(&calendar);
  // mktime reports a time it cannot represent as -1.
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(seconds) * kNanosecondsPerSecond;
}

// The same value goes to the access time (first) and the modification time (second). A flag of 0
// follows links, and AT_FDCWD resolves relative paths against the working directory.
bool TPosixFileSystem::SetFileTimes(const std::string& path, std::int64_t fileTime) {
  if (path.empty()) return false;
  timespec times[2];
  times[0].tv_sec = static_cast<time_t>(fileTime / kNanosecondsPerSecond);
  // 1500000000 ns splits into 1 s and 500000000 ns.
  times[0].tv_nsec = static_cast<long>(fileTime % kNanosecondsPerSecond);
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::optional<std::string> TPosixFileSystem::GetEnvironment(const std::string& name) {
  // A variable that is set but empty gives an empty string, not nothing.
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace vornkv
