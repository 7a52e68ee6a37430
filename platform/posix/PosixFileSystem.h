// TFileSystem on POSIX: '/' paths, modification times in nanoseconds since the epoch.
#pragma once

#include "FileSystem.h"

namespace vornkv {

// Each failure shows as false, nothing or an empty list, never as an exception or an error code.
class TPosixFileSystem final : public TFileSystem {
 public:
  // Only '/' separates path parts here.
  char Separator() const override { return '/'; }
  bool IsAbsolute(const std::string& path) const override;
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  std::vector<TFolderEntry> ListFolder(const std::string& folder) override;
  bool CreateFolders(const std::string& path) override;
  bool DeleteFile(const std::string& path) override;
  // A default argument binds by the static type, so a call through a TFileSystem reference uses
  // the base class's default rather than this one.
  std::optional<std::string> ReadFile(const std::string& path, std::uint64_t maxBytes = kLargestFileRead) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool CreateEmptyFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool IsReadOnly(const std::string& path) override;
  std::optional<std::int64_t> LastWriteTime(const std::string& path) override;
  std::optional<std::int64_t> LocalToFileTime(const TLocalDateTime& local) override;
  bool SetFileTimes(const std::string& path, std::int64_t fileTime) override;
  std::optional<std::string> GetEnvironment(const std::string& name) override;
};

}  // namespace vornkv
