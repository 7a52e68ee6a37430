// The user's programs and samples written as source tables for the built-in stores
// ("Pgm.txt", "Wav.txt", Windows-1252), and the date stamp of the distributed sub-folders.
// The editor runs them and reports the outcome with its cues and messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FileSystem.h"

namespace vornkv {

enum class TExportResult {
  Written,      // the table was written
  Nothing,      // nothing to export: no file written
  WriteFailed,  // the table could not be written
};

// One block per name whose "<name>.pgm" lies directly in `programFolder`: a "// " comment,
// then each line quoted, joined by +#13#10+, the last ending with a comma.
std::string ProgramSourceBlock(const std::string& name, const std::string& programText);
// One block for a sample file: a "// " comment with its base name, its bytes after the
// 44-byte header as character codes, then a comma.
std::string WaveSourceBlock(const std::string& baseName, const std::string& fileBytes);

// Writes "Pgm.txt" into the program folder.
TExportResult WriteProgramSourceTable(TFileSystem& files, const std::string& programFolder,
                               const std::vector<std::string>& programNames);
// Writes "Wav.txt" into the sample folder, for each waveform name that is a path whose file
// name also lies directly in the sample folder (the file at the name's own path is read).
TExportResult WriteWaveSourceTable(TFileSystem& files, const std::string& sampleFolder,
                               const std::vector<std::string>& waveFormNames);

// Stamps the distributed program and sample sub-folders and their *.pgm and *.wav files
// with `marker`; `yield` runs after every folder and file. The number of files stamped.
int StampDistributedFolders(TFileSystem& files, const std::string& programFolder, const std::string& sampleFolder,
                         const TLocalDateTime& marker, const std::function<void()>& yield);

}  // namespace vornkv
