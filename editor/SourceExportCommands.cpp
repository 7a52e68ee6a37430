// Export commands: the store writes the tables, this reports the outcome. A table that
// cannot be written is refused with BAD and "Unable to save." instead of an unhandled error.
#include "SourceExportCommands.h"

#include "SourceExport.h"
#include "VornFunc.h"
#include "VornKvModule.h"

namespace vornkv {

namespace {

// Written plays the Good1 cue and nothing else. Any other result plays Bad and shows a message:
// the caller's own text when the store found nothing to export, otherwise "Unable to save.".
void Report(TPlatform& platform, TExportResult result, const char* nothingMessage) {
  if (result == TExportResult::Written) {
    platform.PlayCue(TCue::Good1, TCueMode::Asynchronous);
    return;
  }
  platform.PlayCue(TCue::Bad, TCueMode::Asynchronous);
  platform.ShowMessage(result == TExportResult::Nothing ? nothingMessage : "Unable to save.");
}

// Both folders are named sub-folders of the user folder, joined through the platform's file
// system. The program tables come from "kvPgm" and the sample tables from "kvWav".
std::string ProgramFolder(TPlatform& platform, const std::string& userFolder) {
  return JoinPath(platform.Files(), userFolder, "kvPgm");
}

std::string SampleFolder(TPlatform& platform, const std::string& userFolder) {
  return JoinPath(platform.Files(), userFolder, "kvWav");
}

}  // namespace

void PgmToInternalPgm(TPlatform& platform, const std::string& userFolder, const std::vector<std::string>& programNames) {
  Report(platform, WriteProgramSourceTable(platform.Files(), ProgramFolder(platform, userFolder), programNames), "No Pgm!");
}

void WavToInternalWav(TPlatform& platform, const std::string& userFolder, const std::vector<std::string>& waveFormNames) {
  Report(platform, WriteWaveSourceTable(platform.Files(), SampleFolder(platform, userFolder), waveFormNames), "No Wav!");
}

void FilesAndDirsDateTime(TPlatform& platform, const std::string& userFolder) {
  // The callback handed to the stamping passes the window's messages on while it works.
  // kFileMarkerTime is the stamp it applies.
  const int stamped = StampDistributedFolders(platform.Files(), ProgramFolder(platform, userFolder),
                                              SampleFolder(platform, userFolder), kFileMarkerTime,
                                              [&platform] { platform.ProcessMessages(); });
  // The cue plays only when at least one item was stamped. A result of zero or less gives no cue
  // and no message.
  if (stamped > 0) platform.PlayCue(TCue::Good1, TCueMode::Asynchronous);
}

}  // namespace vornkv
