// TVSTSSModule, the plug-in: all state of the instrument and the handlers of the
// framework's events. Parameters, MIDI, audio and commands live in files of their own;
// this file holds the state and the start-up sequence.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OscilatorSettings.h"
#include "Platform.h"
#include "Relaxed.h"
#include "VSTModule.h"
#include "WaveForm.h"

namespace vornkv {

inline constexpr int kOscilatorCount = 8;
inline constexpr int kParametersPerOscilator = 100;
inline constexpr int kParameterCount = 857;
inline constexpr int kBuiltInWaveFormCount = 249;
inline constexpr int kLFOTableWaveForm = 96;

// The fixed local date and time stamped on every file the plug-in writes for itself and
// compared with a file's last-write time to recognise such a file.
inline constexpr TLocalDateTime kFileMarkerTime{2001, 1, 1, 1, 1};

// Texts of the folder question at open.
inline constexpr const char* kFolderQuestionCaption = "Vorn Kv";
inline constexpr const char* kFolderQuestionPrompt = "Pgm and Wav path:";
inline constexpr const char* kEmptyEntryFolder = "Y:\\VK_NROV";

class TVSTSSModule : public TVSTModule {
 public:
  explicit TVSTSSModule(TPlatform& platform);
  ~TVSTSSModule() override;

  void VSTModuleOpen() override;
  void VSTModuleProcess(const float* const* inputs, float* const* outputs, int frames) override;
  void VSTModuleProcessMidi(const TMidiEvent& event) override;

  // A new list of the full paths below the pattern's folder, at any depth, whose names match
  // the pattern's mask ("folder/*.wav"). Links to folders are not followed.
  std::vector<std::string> ListFilesRecursive(const std::string& pattern);

  // A copy of oscillator k's settings; the only way voices, the editor and saving read them.
  TOscilatorSettings OscilatorSettings(int k) const { return OscSettings[k]; }

  TPlatform& Platform() { return platform_; }
  TFileSystem& Files() { return platform_.Files(); }
  void PlayCue(TCue cue, TCueMode mode = TCueMode::Asynchronous) { platform_.PlayCue(cue, mode); }

  // ---- module state ----
  std::array<TOscilatorSettings, kOscilatorCount> OscSettings{};
  std::array<std::int32_t, kOscilatorCount> OscOffSavedType{};
  std::array<std::uint8_t, kOscilatorCount> OscOff{};
  TRelaxed<std::uint8_t> MaxVoices{0};

  TRelaxed<float> Monophonic, ModuleDrive, OutputLevel, GlobalLPFCutoff, GlobalLPFWaveForm,
      GlobalLPFSpeed, HelpLanguage, Transpose, GlobalDetune, LevelWarning;
  TRelaxed<float> CopySource, CopyDestination, MergeProgramA, MergeProgramB;
  TRelaxed<float> LastNoteFrequency;
  TRelaxed<std::uint8_t> SilenceFlag{0};
  std::atomic<const TWaveForm*> LFOTable{nullptr};

  std::vector<TWaveForm> WaveForms;
  std::vector<std::string> WaveFormNames;
  std::vector<std::string> ProgramNames;
  std::vector<std::string> ProgramFolders;
  std::string UserFolder;
  std::string ProgramFolder;
  std::string TempFile;

 protected:
  // Start-up steps, in the order VSTModuleOpen runs them.
  void RegisterParameters();          // step 2
  void SetOpenDefaults();             // step 3
  void ReadUserSettings();            // step 4
  bool ChooseUserFolder();            // step 5; true when the temp file was already valid
  void CreateProgramFolder();         // step 6
  void LoadBuiltInWaveForms();        // step 7
  void ListUserSamples();             // step 8
  void RememberUserFolder();          // step 9
  void LoadUserSamples();             // step 10
  void LoadPrograms();                // step 11

 private:
  TPlatform& platform_;
  std::vector<std::string> userSamplePaths_;
};

}  // namespace vornkv
