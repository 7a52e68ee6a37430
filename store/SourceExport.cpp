// Source-table export. Program lines and sample bytes are copied as they are on disk;
// only the names, held as UTF-8 inside, are converted to Windows-1252 for the comments.
#include "SourceExport.h"

#include <algorithm>
#include <cctype>

#include "FileNames.h"
#include "ProgramText.h"
#include "VornFunc.h"
#include "WavImage.h"
#include "Windows1252.h"

namespace vornkv {

namespace {

const char* const kCrLf = "\r\n";

// When the conversion gives nothing, the UTF-8 name goes into the comment line as it stands.
std::string CommentName(const std::string& name) { return Utf8ToWindows1252(name).value_or(name); }

// The lines of a text as a line-list sees them: CR LF, LF or CR end a line, and a final
// line break adds no empty line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // A CR LF pair counts as one break, while two LFs in a row give an empty line between:
  // "a\r\nb\n\nc" gives "a", "b", "" and "c".
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // Only a non-empty last piece is kept, so "a\n" gives just "a" and an empty text gives no lines
  // at all.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Compares byte by byte through std::tolower, so "Bass.PGM" matches ".pgm"; a name shorter than
// the suffix never matches.
bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// Only the last dot of the file name counts: "Saw/Bright.x.wav" gives "Bright.x", and a name
// without a dot is returned whole.
std::string BaseNameOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

TExportResult WriteTable(TFileSystem& files, const std::string& path, const std::string& text) {
  // An empty table writes nothing at all, so any table already on disk is kept.
  if (text.empty()) return TExportResult::Nothing;
  // Through a temporary file, so that a failed write leaves the old table whole.
  const std::string temporary = path + ".tmp";
  // If either the write or the rename fails, the temporary is deleted and WriteFailed is reported.
  if (files.WriteFile(temporary, text) && files.RenameFile(temporary, path)) return TExportResult::Written;
  files.DeleteFile(temporary);
  return TExportResult::WriteFailed;
}

}  // namespace

// Example: name "Lead" with text "A\r\nB" gives "// Lead", then "'A'+#13#10+", then "'B',", each
// ending in CR LF.
std::string ProgramSourceBlock(const std::string& name, const std::string& programText) {
  std::vector<std::string> lines = LinesOf(programText);
  if (lines.empty()) lines.emplace_back();  // an empty program still gives one entry
  std::string block = "// " + CommentName(name) + kCrLf;
  for (std::size_t i = 0; i < lines.size(); ++i)
    block += "'" + lines[i] + (i + 1 < lines.size() ? "'+#13#10+" : "',") + kCrLf;
  return block;
}

std::string WaveSourceBlock(const std::string& baseName, const std::string& fileBytes) {
  return "// " + CommentName(baseName) + kCrLf + WavBytesAsText(fileBytes) + "," + kCrLf;
}

TExportResult WriteProgramSourceTable(TFileSystem& files, const std::string& programFolder,
                               const std::vector<std::string>& programNames) {
  std::string text;
  for (const std::string& name : programNames) {
    // A name that is not a plain file name is skipped before any path is built from it.
    if (!IsPlainFileName(name + ".pgm")) continue;
    const std::string path = JoinPath(files, programFolder, name + ".pgm");
    if (!files.FileExists(path)) continue;
    const auto program = files.ReadFile(path, kLargestProgramFile);
    // Missing files and failed reads (ReadFile is given kLargestProgramFile) add nothing and raise
    // no error; the table holds only what could be read.
    if (program) text += ProgramSourceBlock(name, *program);
  }
  return WriteTable(files, JoinPath(files, programFolder, "Pgm.txt"), text);
}

TExportResult WriteWaveSourceTable(TFileSystem& files, const std::string& sampleFolder,
                               const std::vector<std::string>& waveFormNames) {
  std::string text;
  for (const std::string& entry : waveFormNames) {
    if (FolderOf(entry).empty()) continue;  // a built-in name, not a file
    // The existence test looks for the entry's file name directly in the sample folder, but the
    // bytes are read from the entry's own path.
    if (!files.FileExists(JoinPath(files, sampleFolder, FileNameOf(entry)))) continue;
    const auto bytes = files.ReadFile(entry);
    if (bytes) text += WaveSourceBlock(BaseNameOf(entry), *bytes);
  }
  return WriteTable(files, JoinPath(files, sampleFolder, "Wav.txt"), text);
}

int StampDistributedFolders(TFileSystem& files, const std::string& programFolder, const std::string& sampleFolder,
                         const TLocalDateTime& marker, const std::function<void()>& yield) {
  // Holds a reference to a parameter string; the array is used only inside this call, while the
  // parameters live.
  struct TGroup {
    const std::string& folder;
    std::vector<const char*> subFolders;
    const char* extension;
  };
  const TGroup groups[] = {
      {programFolder, {"Attack", "More", "Saw oct", "Sine"}, ".pgm"},
      {sampleFolder, {"Attack", "Drums", "More", "Saw", "Sine", "Soft LFO"}, ".wav"},
  };
  const auto stamp = [&](const std::string& path) {
    SetFileDateTime(files, path, marker.Day, marker.Month, marker.Year, marker.Hour, marker.Minute);
    // Runs after every stamp, folders included, so the caller gets control between file
    // operations.
    if (yield) yield();
  };
  int stampedFiles = 0;
  for (const TGroup& group : groups)
    for (const char* subFolder : group.subFolders) {
      const std::string folder = JoinPath(files, group.folder, subFolder);
      // A missing sub-folder is skipped without a stamp or a yield.
      if (!files.FolderExists(folder)) continue;
      stamp(folder);
      for (const TFolderEntry& entry : files.ListFolder(folder)) {
        // Not recursive: nested folders and files with other extensions are neither stamped nor
        // counted, and a stamped sub-folder itself adds nothing to the count.
        if (entry.IsFolder || !EndsWithIgnoringCase(entry.Name, group.extension)) continue;
        stamp(JoinPath(files, folder, entry.Name));
        ++stampedFiles;
      }
    }
  return stampedFiles;
}

}  // namespace vornkv
