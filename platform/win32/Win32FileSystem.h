// TFileSystem on Windows: '\' paths through the wide API, file times as FILETIME values
// (100 ns units since 1601-01-01 UTC).
#pragma once

#include "FileSystem.h"

namespace vornkv {

class TWin32FileSystem final : public TFileSystem {
 public:
  char Separator() const override { return '\\'; }
  // A drive letter followed by ":\" (or ":/"), or a UNC path starting with "\\".
  bool IsAbsolute(const std::string& path) const override;
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  // Reparse points (symbolic links, junctions, mount points) are reported as links.
  std::vector<TFolderEntry> ListFolder(const std::string& folder) override;
  bool CreateFolders(const std::string& path) override;
  bool DeleteFile(const std::string& path) override;
  std::optional<std::string> ReadFile(const std::string& path, std::uint64_t maxBytes = kLargestFileRead) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool CreateEmptyFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool IsReadOnly(const std::string& path) override;
  std::optional<std::int64_t> LastWriteTime(const std::string& path) override;
  // The local date and time through the time zone's rules for that date.
  std::optional<std::int64_t> LocalToFileTime(const TLocalDateTime& local) override;
  bool SetFileTimes(const std::string& path, std::int64_t fileTime) override;
  std::optional<std::string> GetEnvironment(const std::string& name) override;
};

}  // namespace vornkv
