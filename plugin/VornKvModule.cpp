// The module's state and its start-up sequence.
#include "VornKvModule.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "InternalWaveForms.h"
#include "VornFunc.h"
#include "Windows1252.h"

namespace vornkv {
namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

// The temp file is one line. It is Windows-1252 like every text of the plug-in; a folder
// name that the code page cannot hold is written as UTF-8 with a byte-order mark instead,
// so that no folder is ever lost.
std::string FirstLine(const std::string& bytes) {
  std::string text = bytes.rfind(kUtf8Bom, 0) == 0 ? bytes.substr(3) : Windows1252ToUtf8(bytes);
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

std::string EncodeLine(const std::string& line) {
  if (auto encoded = Utf8ToWindows1252(line)) return *encoded + "\r\n";
  return kUtf8Bom + line + "\r\n";
}

}  // namespace

TVSTSSModule::TVSTSSModule(TPlatform& platform) : platform_(platform) {
  properties_.EffectName = "Vorn Kv";
  properties_.ProductName = "Vorn Kv";
  properties_.VendorName = "Vornsoft";
  properties_.Version = 1000;
  properties_.UniqueId = ('V' << 24) | ('R' << 16) | ('N' << 8) | 'K';
  properties_.NumInputs = 2;
  properties_.NumOutputs = 2;
  properties_.DeclaredParameters = kParameterCount;
  properties_.IsSynth = true;
  properties_.CanMono = true;
  properties_.CanReplace = true;
  properties_.ProgramChunks = true;
  properties_.CanDo = {"receiveVstMidiEvent", "sendVstMidiEvent", "sendVstEvents", "2in2out",
                       "receiveVstEvents",    "plugAsChannelInsert", "plugAsSend"};
}

TVSTSSModule::~TVSTSSModule() = default;

void TVSTSSModule::VSTModuleOpen() {
  // The instrument is set up once. A host that opens again (a bridge re-running its set-up,
  // a host recovering from an error) finds it as it was: a second set-up would rebuild the
  // waveform tables that sounding voices read, ask the folder question again and drop the
  // sound the user made.
  if (opened_) return;
  opened_ = true;
  SilenceFlag = 0;
  RegisterParameters();
  SetOpenDefaults();
  ReadUserSettings();
  const bool tempFileValid = ChooseUserFolder();
  CreateProgramFolder();
  LoadBuiltInWaveForms();
  ListUserSamples();
  if (!tempFileValid) RememberUserFolder();
  LoadUserSamples();
  SetParameterRanges();  // before the programs: their values are held to these ranges
  LoadPrograms();
  TakeStartUpValues();
}

void TVSTSSModule::SetOpenDefaults() {
  MaxVoices = 16;
  LastNoteFrequency = 0.0f;
  Monophonic = 0.0f;
  ModuleDrive = 0.0f;
  HelpLanguage = 0.0f;
  Transpose = 0.0f;
  GlobalDetune = 0.0f;
  LevelWarning = 0.0f;
  OutputLevel = 0.5f;
  TSettingsEdit settings(*this);
  for (int k = 0; k < kOscilatorCount; ++k) {
    OscOff[k] = 0;
    OscOffSavedType[k] = -1;
    settings[k] = TOscilatorSettings{};
  }
  settings[0].Type = kTypeSaw1;
}

void TVSTSSModule::ReadUserSettings() {
  TFileSystem& files = Files();
  const std::string documents = platform_.DocumentsFolder();
  UserFolder = documents.empty() ? std::string() : JoinPath(files, documents, "vorn_kvst");
  const std::string temp = ExpandEnvironmentReferences(files, platform_.TempSetting());
  // The temp file always carries our own name: a Temp setting that names a file rather
  // than a folder must never make us read, stamp or delete that file.
  TempFile = temp.empty() ? std::string() : JoinPath(files, temp, "vorn_kvst.tmp");
}

bool TVSTSSModule::ChooseUserFolder() {
  TFileSystem& files = Files();
  if (!TempFile.empty() && files.FileExists(TempFile)) {
    const auto written = files.LastWriteTime(TempFile);
    const auto marker = files.LocalToFileTime(kFileMarkerTime);
    if (written && marker && *written == *marker) {
      if (const auto bytes = files.ReadFile(TempFile, kLargestSettingsFile)) {
        const std::string line = FirstLine(*bytes);
        if (!line.empty() && files.FolderExists(line)) UserFolder = line;
      }
      return true;
    }
    files.DeleteFile(TempFile);
    return false;
  }
  platform_.InformationBeep();
  const auto entry = platform_.AskText(kFolderQuestionCaption, kFolderQuestionPrompt, UserFolder);
  if (entry && (entry->empty() || files.FolderExists(*entry))) {
    const std::string chosen = entry->empty() ? std::string(kEmptyEntryFolder) : *entry;
    if (!EqualIgnoringCase(chosen, UserFolder)) UserFolder = chosen;
  }
  return false;
}

void TVSTSSModule::CreateProgramFolder() {
  ProgramFolder = JoinPath(Files(), UserFolder, "kvPgm");
  // A relative folder would land wherever the host happens to run: create only real paths.
  if (Files().IsAbsolute(UserFolder)) Files().CreateFolders(ProgramFolder);
}

// Step 7: the built-in tables, each normalised to a peak of ±1, with the host's messages
// handled after each one. LFOTable points into WaveForms, so appending to WaveForms later
// must not move its elements (reserve the full count before the user samples arrive).
void TVSTSSModule::LoadBuiltInWaveForms() {
  WaveForms.clear();
  WaveForms.reserve(kBuiltInWaveFormCount);
  for (int i = 0; i < kBuiltInWaveFormCount; ++i) {
    WaveForms.push_back(ConvertInternalWaveForm(i));
    Platform().ProcessMessages();
  }
  LFOTable.store(&WaveForms[kLFOTableWaveForm], std::memory_order_release);
}

void TVSTSSModule::RememberUserFolder() {
  TFileSystem& files = Files();
  if (TempFile.empty() || !files.WriteFile(TempFile, EncodeLine(UserFolder))) return;
  SetFileDateTime(files, TempFile, kFileMarkerTime.Day, kFileMarkerTime.Month, kFileMarkerTime.Year,
                  kFileMarkerTime.Hour, kFileMarkerTime.Minute);
}

}  // namespace vornkv
